// A clock that moves only when the test says so. Any thread may read it.
#pragma once

#include "foundation/Clock.h"

#include <atomic>

class CManualClock : public ISystemFunctions
{
public:
    // Starts a second before the tick count wraps, so that every test also crosses the wrap.
    explicit CManualClock(DWORD start = MAXDWORD - 999) : m_start(start), m_now(start) {}

    DWORD GetTickCount() const override { return m_now + (m_followsRealTime ? ::GetTickCount() - m_realStart : 0); }
    COleDateTime Now() const override
    {
        const DWORD elapsed = m_now - m_start;
        return COleDateTime(2020, 6, 1, 12, 0, 0).PlusSeconds(m_wholeSeconds ? elapsed / 1000 : elapsed / 1000.0);
    }
    void Advance(DWORD milliseconds) { m_now += milliseconds; }
    // From now on it also moves with the system's clock, for a test of how the code spreads its work over time.
    void FollowRealTime()
    {
        m_realStart = ::GetTickCount();
        m_followsRealTime = true;
    }
    // Tells the time of day in whole seconds, as the system's clock does.
    void TellWholeSeconds() { m_wholeSeconds = true; }

private:
    const DWORD m_start;
    std::atomic<DWORD> m_now;
    std::atomic<bool> m_wholeSeconds = false;
    std::atomic<DWORD> m_realStart = 0;
    std::atomic<bool> m_followsRealTime = false;
};
