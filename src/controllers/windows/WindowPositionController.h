// Places, shows and hides the client's secondary windows. It also hides the participant pop-up when sharing stops,
// and brings it back when sharing starts. Rectangles are in screen coordinates.
#pragma once

#include "controllers/Controller.h"
#include "foundation/Clock.h"
#include "models/sharing/HostInfo.h"
#include "models/windows/WindowPosition.h"

#include <functional>

namespace CorvaneClient
{

class CMonitorData;

class CWindowPositionController : public CController<CWindowPosition>
{
public:
    explicit CWindowPositionController(CControllerManager& manager);

    using CWindowPosition::GetSavedModel;
    using CWindowPosition::SetOptionsFromMeetingRoom;

    // Tells nobody: for a position loaded at start-up, or one that a dialog keeps for this run.
    void SetSavedWindowRect(WindowKind kind, const CRect& rect, bool maximized)
    {
        StoreSavedWindowRect(kind, rect, maximized);
    }

    // Has the position saved for the next run; the window itself is not told.
    void SetWindowRect(WindowKind kind, const CRect& rect, bool maximized)
    {
        StoreWindowRectToSave(kind, rect, maximized);
    }

    // These the window follows.
    void HandleSetWindowPos(WindowKind kind, const CRect& rect, bool maximized);
    void HandleSetWindowVisible(WindowKind kind, bool visible);
    void ToggleWindowVisible(WindowKind kind);

    // For a hidden window, only while the meeting-room product drives the client.
    void BringWindowToFront(WindowKind kind);

    // These centre the window on a monitor, which is the primary one when there is no such monitor.
    void MoveWindowToMonitor(WindowKind kind, int monitor, bool maximized);
    void MoveWindowToMonitorAtPoint(WindowKind kind, CPoint point, bool maximized);
    void MoveWindowToMonitorOfRect(WindowKind kind, const CRect& rect, bool maximized);
    void RestoreWindowOnDisplay(WindowKind kind, WindowKind onMonitorOf, bool maximized);

    // The application calls these when it enters and leaves the viewer's or the presenter's state. The pop-up follows
    // the presenter a few times a turn of the message loop.
    void SubscribeToHostInfo(IHostInfoModel& hostInfo) { m_hostInfo.Subscribe(hostInfo); }
    void UnsubscribeFromHostInfo() { m_hostInfo.Unsubscribe(); }
    // Whether a change of the host information waits for the pop-up to follow it.
    bool IsHostInfoDue() const { return m_hostInfoDue; }

private:
    bool IsIntegrated() const;
    void RecordPopupResize(const CRect& newRect);
    void NoteHostInfo(HostInfoHint hint);
    void FollowHostInfo();
    void RestorePopup();
    void PutPopupAway();

    CControllerManager& m_manager;
    const CMonitorData& m_monitors;
    CStopwatch m_sinceResizeStatistic;
    std::uint32_t m_lastPresenterId = 0;
    bool m_popupWasVisible = false;
    bool m_hostInfoDue = false;
    std::function<void()> m_followHostInfo;
    IHostInfoObserver m_hostInfo{this, &CWindowPositionController::NoteHostInfo};
};

} // namespace CorvaneClient
