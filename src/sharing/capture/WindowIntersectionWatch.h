// Watches, system-wide, for another program's window that ends a move or a resize, or comes back from the task bar,
// over a shared display; the presenter window of that display then comes back on top, and an acetate that was up is
// hidden. User-interface thread: the system delivers the events to the thread that installed the watch.
#pragma once

#include "framework/Geometry.h"

#include <vector>

namespace CorvaneClient
{

class CControllerManager;

// The presenter windows, one for each shared display while the client presents.
class IPresenterWindows
{
public:
    struct Entry
    {
        HWND window = nullptr;
        int displayId = -1;
    };

    virtual ~IPresenterWindows() = default;

    // In the application's order; the first receives the watch's notices.
    virtual std::vector<Entry> GetPresenterWindows() const = 0;
    virtual bool IsAnyTabMenuOpen() const = 0;
    virtual void BringToForeground(HWND presenterWindow) = 0;
};

// Once for the process; it lasts until the process ends. The windows outlive the watch.
void InstallWindowIntersectionWatch(IPresenterWindows& windows);
void RemoveWindowIntersectionWatch();
bool IsWindowIntersectionWatchInstalled();

// The reaction to the notice "CORVANE_DoWindowIntersection" (wParam the window, lParam the event), which the first
// presenter window receives.
void HandleTopMostWindowIntersection(HWND window, DWORD event, CControllerManager& manager, IPresenterWindows& windows);

} // namespace CorvaneClient
