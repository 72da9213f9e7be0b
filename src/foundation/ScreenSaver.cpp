/*
 * Keeps the display on and asks a running screen saver to close, in a way that depends on the
 * Windows version. KeepDisplayAwake ends in CloseScreenSaver, which restarts the idle timer
 * whether or not it found a screen saver.
 */
#include "foundation/ScreenSaver.h"

#include "foundation/WindowsVersion.h"
#include "foundation/WindowHelpers.h"
#include "framework/Handles.h"

namespace
{
constexpr wchar_t kScreenSaverClass[] = L"WindowsScreenSaverClass";

using CDesktopHandle = CScopedHandle<HDESK, ::CloseDesktop>;

bool IsSystemFlagSet(UINT query)
{
    BOOL flag = FALSE;
    return SystemParametersInfoW(query, 0, &flag, 0) && flag;
}

bool CloseScreenSaverWindow()
{
    const HWND window = FindWindowW(kScreenSaverClass, nullptr);
    // The message is only posted: true means that closing was requested, not that the window is
    // gone.
    return window && PostMessageW(window, WM_CLOSE, 0, 0);
}

BOOL CALLBACK CloseIfScreenSaver(HWND window, LPARAM)
{
    if (IsWindowVisible(window) && GetWindowClassName(window) == kScreenSaverClass)
        PostMessageW(window, WM_CLOSE, 0, 0);
    return TRUE;
}

// Windows NT 4 runs the screen saver on a desktop of its own.
bool CloseScreenSaverDesktop()
{
    static std::atomic<bool> closing = false;
    if (closing.exchange(true))
        return false;
    // Comes after the test, so that a caller turned away does not clear the flag of the one still
    // at work.
    const CScopeExit done([] { closing = false; });

    const CDesktopHandle desktop(OpenDesktopW(L"Screen-saver", 0, FALSE, DESKTOP_READOBJECTS | DESKTOP_WRITEOBJECTS));
    if (!desktop)
        return false;
    EnumDesktopWindows(desktop, CloseIfScreenSaver, 0);
    return true;
}
} // namespace

bool KeepDisplayAwake()
{
    // Without ES_CONTINUOUS this only restarts the idle timers, so it has to be called again and
    // again.
    if (IsWindows98OrLater() || IsWindows2000OrLater())
        SetThreadExecutionState(ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED);
    return CloseScreenSaver();
}

bool CloseScreenSaver()
{
    bool closed = false;
    if (IsWindows2000OrLater())
        closed = IsSystemFlagSet(SPI_GETSCREENSAVERRUNNING) && CloseScreenSaverWindow();
    else if (IsWindowsNTPlatform())
        closed = CloseScreenSaverDesktop();
    else
        closed = CloseScreenSaverWindow();
    ResetScreenSaverTimer();
    return closed;
}

void ResetScreenSaverTimer()
{
    // Asked first, so that a screen saver the user has switched off is not switched on.
    if (IsSystemFlagSet(SPI_GETSCREENSAVEACTIVE))
        SystemParametersInfoW(SPI_SETSCREENSAVEACTIVE, TRUE, nullptr, SPIF_SENDCHANGE);
}

bool IsSecureDesktopActive()
{
    const CDesktopHandle desktop(OpenInputDesktop(0, FALSE, 0));
    // A failure for another reason counts as no secure desktop.
    return !desktop && GetLastError() == ERROR_ACCESS_DENIED;
}
