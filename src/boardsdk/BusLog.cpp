#include "boardsdk/BusLog.h"

#include "boardsdk/Locks.h"

#include <cstdarg>
#include <cstdio>

namespace
{
// Made on first use, so that a static initialiser elsewhere may already log.
CSCriticalSection& LogLock()
{
    static CSCriticalSection lock;
    return lock;
}

BusLogSinkIntf* g_pLogSink = nullptr;
char g_logLine[kBusLogLineSize];
} // namespace

void LogMessage(const char* format, ...)
{
    const CCriticalSectionProtectScope hold(LogLock());
    if (!g_pLogSink)
        return;
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(g_logLine, sizeof g_logLine, format, arguments);
    va_end(arguments);
    if (length < 0)
        return;
    g_pLogSink->Write({g_logLine, std::min<size_t>(length, sizeof g_logLine - 1)});
}

BusLogSinkIntf* SetLogSink(BusLogSinkIntf* sink)
{
    const CCriticalSectionProtectScope hold(LogLock());
    return std::exchange(g_pLogSink, sink);
}
