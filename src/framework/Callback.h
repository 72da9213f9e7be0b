// Keeps exceptions out of Windows, through whose frames they cannot unwind.
#pragma once

#include <exception>

// Receives the description of each exception that is stopped, on the thread that threw it. Until one is set, the
// description goes to the debugger. Returns the previous reporter.
using CallbackErrorReporter = void (*)(const char* description);
CallbackErrorReporter SetCallbackErrorReporter(CallbackErrorReporter reporter);

void ReportCallbackError(const char* description) noexcept;

// Runs the body of a function that Windows calls. Returns false when it threw.
template <class Body>
bool GuardCallback(Body&& body) noexcept
{
    try
    {
        body();
        return true;
    }
    catch (const std::exception& error)
    {
        ReportCallbackError(error.what());
    }
    catch (...)
    {
        ReportCallbackError("unknown exception");
    }
    return false;
}
