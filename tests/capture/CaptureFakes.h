// The application and the machine as a capture view sees them, with what a test wants to vary.
#pragma once

#include "sharing/capture/CaptureServices.h"

namespace CorvaneClient
{

// Counts the hide and show calls, so a test can check that they balance. The mirror driver
// controller is a plain pointer that the host does not own, null unless a test sets it.
struct CFakeCaptureHost : ICaptureHost
{
    bool CanUseRedrawHooks() const override { return redrawHooksUsable; }
    void HideClientWindows() override { ++hides; }
    void ShowClientWindows() override { ++shows; }
    void ShowPresenterWindowBorder(bool, int) override {}
    CMirrorDriverController* GetMirrorDriverController() override { return mirrorDriver; }

    bool redrawHooksUsable = false;
    int hides = 0;
    int shows = 0;
    CMirrorDriverController* mirrorDriver = nullptr;
};

// The getters read the fields at each call, so a test can change the machine while a capture is
// running.
struct CFakeCaptureMachine : ICaptureMachine
{
    WindowsVersion GetWindowsVersion() const override { return version; }
    bool IsSecureDesktopActive() const override { return secureDesktop; }
    bool IsRemoteDesktopSession() const override { return remoteDesktop; }
    bool IsUserAdministrator() const override { return administrator; }

    // Windows 7 with Service Pack 1 unless a test says otherwise.
    WindowsVersion version{VER_PLATFORM_WIN32_NT, 6, 1, 7601};
    bool secureDesktop = false;
    bool remoteDesktop = false;
    bool administrator = true;
};

} // namespace CorvaneClient
