#include "foundation/Clock.h"

#include <sys/timeb.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace
{
constexpr uint32_t kMillisecondsPerSecond = 1000;
constexpr double kElapsedStepsPerSecond = 1e7;

std::atomic<int64_t> g_elapsedClockOrigin = 0;

int64_t PerformanceCounter()
{
    LARGE_INTEGER counter = {};
    QueryPerformanceCounter(&counter);
    return counter.QuadPart;
}
} // namespace

const ISystemFunctions& SystemClock()
{
    // Never destroyed, so that the destructors of globals may still ask the time.
    static const ISystemFunctions* const clock = std::make_unique<CSystemFunctions>().release();
    return *clock;
}

DWORD CDeadline::RemainingMs() const
{
    if (m_timeoutMs == INFINITE)
        return INFINITE;
    return m_timeoutMs - std::min(m_timeoutMs, m_stopwatch.ElapsedMs());
}

TimeStamp GetCurrentTimeStamp()
{
    __timeb64 now = {};
    _ftime64(&now);
    return {now.time, now.millitm, now.timezone, now.dstflag};
}

double GetElapsedSeconds()
{
    LARGE_INTEGER frequency = {};
    QueryPerformanceFrequency(&frequency);
    const double seconds =
        static_cast<double>(PerformanceCounter() - g_elapsedClockOrigin) / static_cast<double>(frequency.QuadPart);
    return std::round(seconds * kElapsedStepsPerSecond) / kElapsedStepsPerSecond;
}

void StartElapsedClock()
{
    g_elapsedClockOrigin = PerformanceCounter();
}
