// Decides which conference windows a viewer has and which display each shows, as the presenter's displays come and go
// and as the user or the meeting-room product asks. Rectangles are in screen coordinates.
#pragma once

#include "controllers/Controller.h"
#include "models/sharing/HostInfo.h"
#include "models/windows/ConferenceWindowUI.h"

#include <functional>
#include <vector>

namespace CorvaneClient
{

class CControllerManager;
class CMonitorData;

class CConferenceWindowUIController : public CController<CConferenceWindowUI>
{
public:
    CConferenceWindowUIController(const CMonitorData& monitors, const CControllerManager& manager);

    // The application calls these when it creates and destroys the viewer's views. The windows follow the presenter's
    // displays a few times a turn of the message loop.
    void SubscribeToHostInfo(IHostInfoModel& hostInfo) { m_hostInfo.Subscribe(hostInfo); }
    void UnsubscribeFromHostInfo();
    // Whether a change of the host information waits for the windows to follow it.
    bool IsHostInfoDue() const { return m_hostInfoDue; }

    // With kAllWindows, every window gets the opposite of what the first has. Full screen needs a presenter.
    void ToggleFullScreen(int key);
    void ToggleFitToWindow(int key);
    void ToggleKeepOnTop(int key);

    // Collapses or expands the window's thumbnails.
    void ToggleDisplayFlag(int key) { SetDisplayFlag(!GetDisplayFlag(key), key); }

    // Shows or hides the window.
    void SetDisplayViewFlag(int key, bool visible)
    {
        FollowHostInfo();
        SetWindowVisible(key, visible);
    }

    // Chooses the display that the window shows.
    void SetDisplayViewValue(int key, int displayId)
    {
        FollowHostInfo();
        SetWindowDisplayId(key, displayId);
    }

    void SetConferenceWindowRect(int key, const CRect& rect, bool notify);

    // Moves the window of the rectangle's monitor there, and gives it the display unless that is kNoDisplay. On a
    // monitor without a window, it creates one.
    void HandleShowConferenceWindowAtRect(const CRect& rect, int displayId);

    // Creates a hidden window, unless that monitor has one.
    void HandleCreateConferenceWindowAtRect(const CRect& rect);
    void HandleHideConferenceWindowAtRect(const CRect& rect);

    // The first display that no visible window shows, else the very first; kNoDisplay when nothing is shared.
    int ChooseDisplayForWindow() const;

private:
    // What the host information's changes since the last turn ask of the windows.
    struct DueWork
    {
        bool presenterLeft = false; // the windows give up the displays of one who presented
        bool sharingEnded = false;  // and full screen, when nobody took over
        bool announced = false;     // a window that shows nothing takes a display
        std::vector<int> stoppedDisplays;
    };

    void NoteHostInfo(HostInfoHint hint, const HostInfoNote& note);
    bool NotePresenter();
    void FollowHostInfo();

    const CMonitorData& m_monitors;
    std::uint32_t m_lastPresenterId = 0;
    DueWork m_due;
    bool m_hostInfoDue = false;
    std::function<void()> m_followHostInfo;
    IHostInfoObserver m_hostInfo{this, &CConferenceWindowUIController::NoteHostInfo};
};

} // namespace CorvaneClient
