#include "framework/Callback.h"

#include "framework/Win32.h"

#include <atomic>

namespace
{
std::atomic<CallbackErrorReporter> g_reporter = nullptr;
}

CallbackErrorReporter SetCallbackErrorReporter(CallbackErrorReporter reporter)
{
    return g_reporter.exchange(reporter);
}

void ReportCallbackError(const char* description) noexcept
{
    if (const CallbackErrorReporter reporter = g_reporter)
        reporter(description);
    else
        ::OutputDebugStringA(description);
}
