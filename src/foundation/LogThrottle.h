// A line that others can make the program write thousands of times a second, such as one for each participant record
// that a crowd sends: a few such lines a second are written, and the first written after a second in which some were
// left out says how many. Keeps the log cheap and readable through a flood; a line of one event is never lost
// without a count. One throttle for each kind of line, on one thread.
#pragma once

#include "foundation/Clock.h"
#include "foundation/Log.h"

#include <cstddef>
#include <map>
#include <string_view>
#include <utility>

// How many lines of one kind a second are written of those that others can make the program write at every message.
inline constexpr std::size_t kMostTracedLinesPerSecond = 5;

class CLogThrottle
{
public:
    static constexpr DWORD kPeriodMs = 1000;

    // The clock must outlive the throttle.
    CLogThrottle(const ISystemFunctions& clock, std::size_t mostPerSecond) : m_clock(clock), m_most(mostPerSecond) {}

    // Whether the line was written, so that the lines that belong with it can follow it or be left out with it.
    template <class... Args>
    bool Log(LogLevel level, LogFormat format, const Args&... args)
    {
        if (!Admit(level, format))
            return false;
        LogAt(level, format, args...);
        return true;
    }

    std::size_t GetLeftOutCount() const { return m_leftOut; }

private:
    // Whether this line is written; first says how many were left out, when a new second begins.
    bool Admit(LogLevel level, const LogFormat& format);

    const ISystemFunctions& m_clock;
    const std::size_t m_most;
    DWORD m_periodStart = 0;
    bool m_started = false;
    std::size_t m_written = 0; // in this period
    std::size_t m_leftOut = 0; // since the last line written
};

// A throttle for each place in the code that logs through it, made at its first line: for a class of which others can
// make several lines at every message, such as the handlers of a topic, each of which says what came. Each place's
// lines are written and counted as one CLogThrottle does it, apart from the others'.
class CLogThrottles
{
public:
    // The clock must outlive the throttles.
    CLogThrottles(const ISystemFunctions& clock, std::size_t mostPerSecond) : m_clock(clock), m_most(mostPerSecond) {}
    // On the system's clock, for a model, which has none of its own.
    explicit CLogThrottles(std::size_t mostPerSecond);

    template <class... Args>
    void Log(LogLevel level, LogFormat format, const Args&... args)
    {
        At(format).Log(level, format, args...);
    }

private:
    using Place = std::pair<std::string_view, int>;

    CLogThrottle& At(const LogFormat& format);

    const ISystemFunctions& m_clock;
    const std::size_t m_most;
    std::map<Place, CLogThrottle> m_places; // as many as the class has log calls
};
