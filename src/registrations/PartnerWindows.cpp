#include "registrations/PartnerWindows.h"

#include "foundation/Log.h"
#include "registrations/DeploymentSettings.h"

namespace
{

HWND FindWindowWithConfiguredTitle(const wchar_t* windowClass, DeploymentSetting titleSetting)
{
    const std::wstring title = GetDeploymentSetting(titleSetting);
    return title.empty() ? nullptr : FindWindowW(windowClass, title.c_str());
}

} // namespace

std::vector<HWND> FindPartnerWindows()
{
    std::vector<HWND> windows = {
        FindWindowW(kCollaborateWindowClass, kCollaborateWindowTitle),
        FindWindowW(kSimulatorWindowClass, kSimulatorWindowTitle),
        FindWindowWithConfiguredTitle(kWelcomeCommWindowClass, DeploymentSetting::WelcomeCommWindowTitle),
        FindWindowW(kShellWindowClass, kShellWindowTitle),
    };
    std::erase(windows, nullptr);
    return windows;
}

HWND FindTopBarWindow()
{
    return FindWindowWithConfiguredTitle(kCollaborateWindowClass, DeploymentSetting::TopBarWindowTitle);
}

HWND FindOtherCommunicationWindow(HWND own)
{
    HWND found = FindWindowW(kCommunicationWindowClass, kCommunicationWindowTitle);
    LogTrace(L"Found corvanecommwnd: %d. Our commwnd: %d", HandleToLong(found), HandleToLong(own));
    if (found && found == own)
    {
        found = FindWindowExW(nullptr, own, kCommunicationWindowClass, kCommunicationWindowTitle);
        LogTrace(L"Found next corvanecommwnd: %d", HandleToLong(found));
    }
    return found;
}

bool IsAnotherClientRunning()
{
    for (HWND window = nullptr; (window = FindWindowExW(nullptr, window, kInvisibleWindowClass, nullptr));)
    {
        DWORD processId = 0;
        if (GetWindowThreadProcessId(window, &processId) && processId != GetCurrentProcessId())
            return true;
    }
    return false;
}
