// Records named events with the time at which they happened, for timing the stages of a job. One thread at a time.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

struct TimedEvent
{
    std::wstring name;
    std::wstring text;
    double preciseTime = 0; // From GetElapsedSeconds().
    int64_t wallTime = 0;   // Seconds since 1970, UTC.
    int value = 0;
};

class CEventTimer
{
public:
    // A disabled timer records nothing.
    explicit CEventTimer(bool enabled);
    // When there are more than `maximum` events, the oldest `trimCount` go. A maximum of 0 disables the timer.
    CEventTimer(size_t maximum, size_t trimCount) : m_maximum(maximum), m_trimCount(trimCount) {}

    // An empty name stands for the default name.
    void AddEvent(const std::wstring& name, const std::wstring& text, int value);
    void AddNamedEvent(const std::wstring& name) { AddEvent(name, {}, 0); }
    void Clear() { m_events.clear(); }

    // Also forgets all events.
    void SetDefaultName(const std::wstring& name);

    // The events of exactly that name, or all of them, oldest first.
    std::vector<TimedEvent> GetEvents(const std::wstring& name = {}) const;
    // Compares the name without case. -1 when there is no such event.
    int GetSecondsSinceLastEvent(const std::wstring& name = {}) const;
    size_t GetCount() const { return m_events.size(); }

private:
    std::deque<TimedEvent> m_events;
    std::wstring m_defaultName;
    size_t m_maximum;
    size_t m_trimCount;
};
