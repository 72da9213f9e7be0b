/*
 * Runs ShellExecuteW on a detached thread and waits a bounded time for its answer, so that the
 * caller gets a plain true or false while a slow launch goes on by itself.
 */
#include "client/shell/ShellExecute.h"

#include "foundation/Log.h"
#include "foundation/Thread.h"

#include <future>
#include <objbase.h>
#include <shellapi.h>
#include <thread>

namespace CorvaneClient
{
namespace
{
constexpr std::chrono::milliseconds kLaunchTimeout{5000};
constexpr INT_PTR kHighestShellError = 32;

const wchar_t* NullIfEmpty(const std::wstring& text)
{
    return text.empty() ? nullptr : text.c_str();
}
} // namespace

bool ShellExecuteOnThread(HWND owner, const std::wstring& verb, const std::wstring& file,
                          const std::wstring& parameters, const std::wstring& directory, int show)
{
    // The task copies its arguments, because the thread may still use them after the wait has
    // timed out and the caller's strings are gone.
    std::packaged_task<bool()> launch([=] {
        SetThreadName(GetCurrentThreadId(), "ShellExecuteThread");
        // The shell's handlers may be COM objects.
        const bool comStarted = SUCCEEDED(CoInitialize(nullptr));
        const auto result = reinterpret_cast<INT_PTR>(
            ShellExecuteW(owner, verb.c_str(), file.c_str(), NullIfEmpty(parameters), NullIfEmpty(directory), show));
        LogTrace(L"shellexecute returned %d", static_cast<int>(result));
        if (comStarted)
            CoUninitialize();
        // ShellExecuteW reports errors as values up to 32, so 2 gives false and 42 gives true.
        return result > kHighestShellError;
    });
    std::future<bool> launched = launch.get_future();
    std::thread(std::move(launch)).detach();
    return launched.wait_for(kLaunchTimeout) == std::future_status::ready && launched.get();
}

} // namespace CorvaneClient
