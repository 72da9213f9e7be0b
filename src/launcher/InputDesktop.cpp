#include "launcher/InputDesktop.h"

#include "framework/Handles.h"
#include "launcher/ToolWindows.h"

#include <future>
#include <thread>

namespace
{
constexpr auto kWorkerTimeLimit = std::chrono::seconds(15);
constexpr ACCESS_MASK kDesktopAccess = DESKTOP_READOBJECTS | DESKTOP_CREATEWINDOW | DESKTOP_ENUMERATE |
                                       DESKTOP_WRITEOBJECTS | DESKTOP_SWITCHDESKTOP | GENERIC_WRITE;

HDESK GetCurrentDesktop()
{
    return GetThreadDesktop(GetCurrentThreadId());
}

// When the input desktop cannot be entered, the tool comes up on the thread's own.
DWORD LaunchOnInputDesktopThread(const SiblingLaunchRequest& request)
{
    const HDESK own = GetCurrentDesktop();
    const CScopedHandle<HDESK, ::CloseDesktop> input(OpenInputDesktop(0, FALSE, kDesktopAccess));
    const bool moved = own && input && GetUserObjectName(own) != GetUserObjectName(input) && SetThreadDesktop(input);
    const CScopeExit moveBack([&] {
        if (moved)
            SetThreadDesktop(own);
    });

    if (ActivateWindow(FindToolWindow(request.tool), SW_SHOWNORMAL))
        return ERROR_SUCCESS;

    const auto launch = [&] {
        return LaunchOnDesktop(request.start, GetUserObjectName(GetProcessWindowStation()),
                               GetUserObjectName(GetCurrentDesktop()));
    };
    return launch() == ERROR_SUCCESS ? ERROR_SUCCESS : launch();
}
} // namespace

std::wstring GetUserObjectName(HANDLE object)
{
    wchar_t name[256] = {};
    return object && GetUserObjectInformationW(object, UOI_NAME, name, sizeof name, nullptr) ? name : std::wstring();
}

DWORD ActivateOrLaunchOnInputDesktop(const SiblingLaunchRequest& request)
{
    // The worker has its own copy of the request, because it may outlive this call.
    std::packaged_task<DWORD()> task([request] { return LaunchOnInputDesktopThread(request); });
    std::future<DWORD> result = task.get_future();
    try
    {
        std::thread(std::move(task)).detach();
    }
    catch (const std::system_error&)
    {
        return ERROR_MAX_THRDS_REACHED;
    }
    return result.wait_for(kWorkerTimeLimit) == std::future_status::ready ? result.get() : WAIT_TIMEOUT;
}
