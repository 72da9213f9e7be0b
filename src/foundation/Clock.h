// Ways to tell the time. Everything here may be used from any thread.
//
// Code that waits or measures takes a `const ISystemFunctions&`: the product passes SystemClock(), and a test passes a
// CManualClock (support/ManualClock.h).
#pragma once

#include "framework/OleDateTime.h"
#include "framework/Win32.h"

#include <cstdint>

class ISystemFunctions
{
public:
    virtual ~ISystemFunctions() = default;

    // Milliseconds since the system started. Wraps every 49.7 days: subtract two counts, never compare them.
    virtual DWORD GetTickCount() const = 0;

    // The local date and time.
    virtual COleDateTime Now() const = 0;
};

class CSystemFunctions : public ISystemFunctions
{
public:
    DWORD GetTickCount() const override { return ::GetTickCount(); }
    COleDateTime Now() const override { return COleDateTime::Now(); }
};

const ISystemFunctions& SystemClock();

// Milliseconds since construction or Restart(), across a wrap of the tick count. The clock must outlive it.
class CStopwatch
{
public:
    explicit CStopwatch(const ISystemFunctions& clock = SystemClock()) : m_clock(&clock), m_start(clock.GetTickCount())
    {
    }

    void Restart() { m_start = m_clock->GetTickCount(); }
    DWORD ElapsedMs() const { return m_clock->GetTickCount() - m_start; }

private:
    const ISystemFunctions* m_clock;
    DWORD m_start;
};

// A time-out that is counted from construction or Restart(). One of INFINITE never expires.
class CDeadline
{
public:
    explicit CDeadline(DWORD timeoutMs, const ISystemFunctions& clock = SystemClock())
        : m_stopwatch(clock), m_timeoutMs(timeoutMs)
    {
    }

    void Restart() { m_stopwatch.Restart(); }
    bool HasExpired() const { return RemainingMs() == 0; }
    // Fit for the Windows wait functions: 0 once expired, INFINITE for an endless time-out.
    DWORD RemainingMs() const;

private:
    CStopwatch m_stopwatch;
    DWORD m_timeoutMs;
};

// Wall-clock time with milliseconds.
struct TimeStamp
{
    int64_t seconds = 0; // Since 1970, UTC.
    uint16_t milliseconds = 0;
    int16_t timeZoneMinutes = 0; // West of UTC.
    int16_t daylightSaving = 0;
};

TimeStamp GetCurrentTimeStamp();

// Seconds, in steps of 100 ns, since StartElapsedClock() or else since the performance counter's own origin.
double GetElapsedSeconds();
void StartElapsedClock();
