// CHostInfoPresenterController: moving the shared area, for the user and for the meeting-room product.
#include "controllers/ControllerManager.h"
#include "controllers/display/MonitorController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "foundation/Log.h"

namespace CorvaneClient
{

bool CHostInfoPresenterController::IsMeetingRoomClient() const
{
    return m_manager.GetApplicationStateModel().GetClientMode() == ClientMode::MeetingRoom;
}

// The index is checked first because GetMonitor is called with it; an index that is not valid
// counts as not shared.
bool CHostInfoPresenterController::IsMonitorShared(int monitor) const
{
    return GetMonitors().IsValidMonitorIndex(monitor) && GetMonitors().GetMonitor(monitor).shared;
}

// SetSharedMonitors takes the whole list, so the present one is copied and extended. Duplicates
// are not filtered here: callers first make sure that the monitor is not shared yet.
void CHostInfoPresenterController::AddSharedMonitor(int monitor)
{
    std::vector<int> monitors = GetMonitors().GetSharedMonitors();
    monitors.push_back(monitor);
    m_manager.GetMonitorController()->SetSharedMonitors(monitors);
}

void CHostInfoPresenterController::HandleSetChangeSharedRectTo(const CRect& rect, int displayId)
{
    LogTrace(L"HandleSetChangeSharedRectTo: %d,%d-%d,%d", rect.left, rect.top, rect.right, rect.bottom);
    // In meeting-room mode, a rectangle equal to the one last recorded for this display asks for
    // nothing new and is dropped.
    if (IsMeetingRoomClient() && rect == GetZBDisplayRect(displayId))
        return;
    if (!IsMonitorShared(displayId))
        AddSharedMonitor(displayId);
    SetRequestedSharedRect(rect, displayId);
}

void CHostInfoPresenterController::HandleSetLastSharedRectReceivedFromZB(const CRect& rect)
{
    const int monitor = GetMonitors().MonitorFromRect(rect);
    if (IsMonitorShared(monitor))
    {
        LogTrace(L"The rectangle L%d T%d R%d B%d is on shared monitor %d.", rect.left, rect.top, rect.right,
                 rect.bottom, monitor);
        MoveSharedRectOnMonitor(rect, monitor);
    }
    else
    {
        LogTrace(L"The rectangle L%d T%d R%d B%d is NOT on ANY shared monitor.", rect.left, rect.top, rect.right,
                 rect.bottom);
        if (IsMeetingRoomClient())
            AddSharedRectOnNewMonitor(rect, monitor);
    }

    if (IsMeetingRoomClient())
    {
        // Recorded last on purpose: the steps above compare the new rectangle with the recorded
        // one. Stored earlier, each rectangle would look like a repeat and no move would be
        // carried out.
        SetZBSharedArea(rect, monitor);
        LogTrace(L"HandleSetLastSharedRectReceivedFromZB to %d,%d-%d,%d for display %d", rect.left, rect.top,
                 rect.right, rect.bottom, monitor);
    }
}

// If (0, 0, 800, 600) is already recorded for the monitor and arrives again, the stored ZB
// rectangle is emptied and nothing moves. Another rectangle is stored, requested as the shared
// area, and ends a region selection.
void CHostInfoPresenterController::MoveSharedRectOnMonitor(const CRect& rect, int monitor)
{
    if (IsMeetingRoomClient() && rect == GetZBDisplayRect(monitor))
    {
        SetZBSharedRect({});
        LogTrace(L"Zorbel telling us to share the same rect, so ignoring");
        return;
    }
    LogTrace(L"Got new rectangle to share on existing monitor %d, so moving shared rect", monitor);
    if (IsMeetingRoomClient())
        SetZBSharedRect(rect);
    HandleSetChangeSharedRectTo(rect, monitor);
    SetRegionSelection(false);
}

void CHostInfoPresenterController::AddSharedRectOnNewMonitor(const CRect& rect, int monitor)
{
    SetZBSharedRect(rect);
    // The rectangle is set before the monitor joins the list, so that whoever reacts to the new
    // monitor finds its area.
    m_manager.GetMonitorController()->SetSharedRect(rect);
    LogTrace(L"Got new rectangle to share on new monitor %d, so adding this rect", monitor);
    AddSharedMonitor(monitor);
}

void CHostInfoPresenterController::SetZBSharedArea(const CRect& rect, int displayId)
{
    if (IsMeetingRoomClient())
        SetZBDisplayRect(rect, displayId);
    else
        LogError(L"We are using Zorbel specific code, but we are not Zorbel.");
}

void CHostInfoPresenterController::SetZBSharedRect(const CRect& rect)
{
    if (!IsMeetingRoomClient())
        LogError(L"We should not be getting ZBP variables if we are not ZBP.");
    // The value is stored in either mode. The qualified name reaches the model's setter instead of
    // this method.
    CHostInfo::SetZBSharedRect(rect);
}

} // namespace CorvaneClient
