/*
 * Counts the lines written in the current one-second period and turns away the rest, with a
 * separate throttle, made on first use, for each file and line.
 */
#include "foundation/LogThrottle.h"

#include <utility>

bool CLogThrottle::Admit(LogLevel level, const LogFormat& format)
{
    const DWORD now = m_clock.GetTickCount();
    // The unsigned difference stays right when the tick count wraps round to zero.
    if (!m_started || now - m_periodStart >= kPeriodMs)
    {
        m_started = true;
        m_periodStart = now;
        m_written = 0;
    }
    if (m_written >= m_most)
    {
        ++m_leftOut;
        return false;
    }
    ++m_written;
    // Only the caller's line counts towards the limit, not this note.
    if (m_leftOut > 0)
        ::Log(format.file, format.line, level, false, L"%u lines like the next were left out of the log",
              static_cast<unsigned>(std::exchange(m_leftOut, 0)));
    return true;
}

CLogThrottle& CLogThrottles::At(const LogFormat& format)
{
    return m_places.try_emplace(Place(format.file, format.line), m_clock, m_most).first->second;
}

CLogThrottles::CLogThrottles(std::size_t mostPerSecond) : m_clock(SystemClock()), m_most(mostPerSecond) {}
