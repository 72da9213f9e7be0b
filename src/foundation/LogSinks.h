// Where log lines go: the logging kit, the log file, and the ring of last lines that the crash log shows.
// Everything here may be called from any thread.
#pragma once

#include "foundation/Log.h"

#include <array>
#include <string>
#include <string_view>

// Receives every message, without time stamp and suffix. Called on the logging thread, under the log lock.
class ILoggingKit
{
public:
    virtual ~ILoggingKit() = default;

    virtual void CreateLoggingContext() {}
    virtual void RegisterComponent(std::wstring_view /*name*/) {}
    virtual void LogMessage(const char* file, int line, LogLevel level, const std::wstring& text) = 0;
};

// Replaces the kit and returns the previous one. The caller keeps `kit` alive until it is replaced in turn.
// The first kit writes to the debugger's output.
ILoggingKit& SetLoggingKit(ILoggingKit& kit);

// "Corvane_Log.txt" in the user's documents folder.
std::wstring GetLogFilePath();

// Chooses the file that SetLogToFile switches on; there is none at start.
void SetLogFilePath(const std::wstring& path);

// Takes no lock, so the crash handler may call it.
void SetLogToFile(bool enabled);

// The last 99 lines in the ANSI code page, in fixed storage.
class CLogHistory
{
public:
    static constexpr size_t kSlotCount = 100;
    static constexpr size_t kSlotSize = 260;

    void AddToLogHistory(std::wstring_view line);

    // Calls visit(const char*) for each line, oldest first. Neither locks nor allocates.
    template <class Visitor>
    void ForEachLine(Visitor visit) const
    {
        const size_t end = m_next;
        for (size_t slot = m_oldest; slot != end; slot = Following(slot))
            visit(m_slots[slot].data());
    }

private:
    static size_t Following(size_t slot) { return (slot + 1) % kSlotCount; }

    std::array<std::array<char, kSlotSize>, kSlotCount> m_slots{};
    size_t m_oldest = 0;
    size_t m_next = 0;
};

// The process's ring, for the crash handler.
const CLogHistory& GetLogHistory();
