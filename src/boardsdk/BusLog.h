// The board bus's diagnostic log. The texts of the bus go through LogMessage; nothing shows them until a sink is
// installed. Any thread may call these functions.
#pragma once

#include <string_view>

// Receives each line of the bus log, at most kBusLogLineSize - 1 bytes, on the thread that wrote it, under the log
// lock.
class BusLogSinkIntf
{
public:
    virtual ~BusLogSinkIntf() = default;
    virtual void Write(std::string_view line) = 0;
};

inline constexpr int kBusLogLineSize = 4096;

// printf-style; a longer text is cut to the line size.
void LogMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Installs the process-wide sink (not owned; null removes it) and returns the previous one.
BusLogSinkIntf* SetLogSink(BusLogSinkIntf* sink);

// A hook for a debugger's trace; it shows nothing.
inline void DebugTrace(const char* /*format*/, ...) {}
