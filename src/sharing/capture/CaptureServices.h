// What the capture views and the capture controllers ask of the application and of the machine. The application passes
// the real ones; tests pass fakes. User-interface thread.
#pragma once

#include "foundation/WindowsVersion.h"

#include <string>

namespace CorvaneClient
{

class CMirrorDriverController;

// The application's side.
class ICaptureHost
{
public:
    virtual ~ICaptureHost() = default;

    // The redraw-hooks setting is on, the library is current, and nothing on this machine rules them out.
    virtual bool CanUseRedrawHooks() const = 0;

    // The client's own windows, hidden around a capture of the whole display and shown again.
    virtual void HideClientWindows() = 0;
    virtual void ShowClientWindows() = 0;
    // The presenter window's coloured border and tab on a display.
    virtual void ShowPresenterWindowBorder(bool show, int displayId) = 0;

    // Null while none exists.
    virtual CMirrorDriverController* GetMirrorDriverController() = 0;
};

// The machine's side: what a test cannot change on the machine it runs on.
class ICaptureMachine
{
public:
    virtual ~ICaptureMachine() = default;

    virtual WindowsVersion GetWindowsVersion() const = 0;
    // The input desktop is locked or secure, so the screen cannot be read.
    virtual bool IsSecureDesktopActive() const = 0;
    virtual bool IsRemoteDesktopSession() const = 0;
    virtual bool IsUserAdministrator() const = 0;
};

// This computer.
class CCaptureMachine : public ICaptureMachine
{
public:
    WindowsVersion GetWindowsVersion() const override { return WindowsVersion::Current(); }
    bool IsSecureDesktopActive() const override;
    bool IsRemoteDesktopSession() const override;
    bool IsUserAdministrator() const override;
};

} // namespace CorvaneClient
