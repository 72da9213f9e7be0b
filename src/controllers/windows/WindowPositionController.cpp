#include "controllers/windows/WindowPositionController.h"

#include "controllers/ControllerManager.h"
#include "controllers/video/VideoWindowLayoutHighResController.h"
#include "controllers/application/VardelIntegrationController.h"
#include "controllers/display/MonitorController.h"
#include "foundation/Log.h"
#include "foundation/StatCollector.h"

namespace CorvaneClient
{

namespace
{

constexpr WindowKind kPopup = WindowKind::ParticipantPopup;

// One drag of a window's edge brings many sizes.
constexpr DWORD kResizeStatisticIntervalMs = 1000;

} // namespace

CWindowPositionController::CWindowPositionController(CControllerManager& manager)
    : m_manager(manager), m_monitors(manager.GetMonitorController()->GetModel()),
      m_sinceResizeStatistic(manager.GetClock()), m_followHostInfo(manager.FollowTurns([this] { FollowHostInfo(); }))
{
}

void CWindowPositionController::HandleSetWindowPos(WindowKind kind, const CRect& rect, bool maximized)
{
    if (kind == kPopup)
        RecordPopupResize(rect);
    StoreWindowRect(kind, rect, maximized);
    auto* videoLayout = m_manager.GetVideoWindowLayoutHighResController(false);
    if (videoLayout && kind == WindowKind::VideoPopup && IsStoredWindowVisible(kind))
        videoLayout->LogWindowThird(rect);
}

void CWindowPositionController::HandleSetWindowVisible(WindowKind kind, bool visible)
{
    if (kind == kPopup)
        FollowHostInfo();
    StoreWindowVisible(kind, visible);
    auto* videoLayout = m_manager.GetVideoWindowLayoutHighResController(false);
    if (videoLayout && kind == WindowKind::VideoPopup)
        videoLayout->OnWindowVisible(visible);
}

void CWindowPositionController::ToggleWindowVisible(WindowKind kind)
{
    if (kind == kPopup)
        FollowHostInfo();
    HandleSetWindowVisible(kind, !IsStoredWindowVisible(kind));
    if (kind == kPopup)
        GetStatCollector()->Record(StatCategory::Participants, "si", "WindowVisible", IsStoredWindowVisible(kind));
}

void CWindowPositionController::BringWindowToFront(WindowKind kind)
{
    if (kind == kPopup)
        FollowHostInfo();
    if (IsStoredWindowVisible(kind) || IsIntegrated())
        RequestBringToFront(kind);
}

// A window about which nothing is stored has no size to centre yet: it is given the monitor's centre as an empty
// rectangle, and centres itself there at its own size, as it does on a first start.
void CWindowPositionController::MoveWindowToMonitor(WindowKind kind, int monitor, bool maximized)
{
    const int target = m_monitors.IsValidMonitorIndex(monitor) ? monitor : m_monitors.GetPrimaryMonitor();
    const CRect area = m_monitors.GetMonitorRect(target);
    const CRect stored = GetStoredWindowRect(kind);
    const CPoint centre = area.CenterPoint();
    HandleSetWindowPos(kind,
                       stored == CWindowPosition::kUnknownRect ? CRect(centre, centre) : FitRectIntoRect(area, stored),
                       maximized);
}

void CWindowPositionController::MoveWindowToMonitorAtPoint(WindowKind kind, CPoint point, bool maximized)
{
    MoveWindowToMonitor(kind, m_monitors.MonitorFromPoint(point), maximized);
}

void CWindowPositionController::MoveWindowToMonitorOfRect(WindowKind kind, const CRect& rect, bool maximized)
{
    MoveWindowToMonitor(kind, m_monitors.MonitorFromRect(rect), maximized);
}

void CWindowPositionController::RestoreWindowOnDisplay(WindowKind kind, WindowKind onMonitorOf, bool maximized)
{
    const CRect reference = GetStoredWindowRect(onMonitorOf);
    if (!reference.IsRectEmpty())
        return MoveWindowToMonitorOfRect(kind, reference, maximized);
    LogTrace(L"Moved window to Primary monitor, Destination window rect not available");
    MoveWindowToMonitor(kind, m_monitors.GetPrimaryMonitor(), maximized);
}

bool CWindowPositionController::IsIntegrated() const
{
    return m_manager.GetVardelIntegrationController()->GetModel().GetIntegrationMode() != IntegrationMode::None;
}

void CWindowPositionController::RecordPopupResize(const CRect& newRect)
{
    if (m_sinceResizeStatistic.ElapsedMs() > kResizeStatisticIntervalMs && IsStoredWindowVisible(kPopup) &&
        newRect.Height() != GetStoredWindowRect(kPopup).Height())
    {
        GetStatCollector()->Record(StatCategory::Participants, "s", "Resize");
        m_sinceResizeStatistic.Restart();
    }
}

void CWindowPositionController::NoteHostInfo(HostInfoHint hint)
{
    if ((hint == HostInfoHint::Changed || hint == HostInfoHint::HostId) && !std::exchange(m_hostInfoDue, true))
        m_followHostInfo();
}

// From the presenter of the last turn to the one now: one who stopped and another who started meanwhile leave the
// pop-up as it was, as putting it away and bringing it back would. A command for the pop-up first settles what is due,
// so that it comes after the changes that came before it.
void CWindowPositionController::FollowHostInfo()
{
    if (!std::exchange(m_hostInfoDue, false) || !m_hostInfo.IsSubscribed())
        return;
    const std::uint32_t presenterId = m_hostInfo->GetPresenterId();
    const std::uint32_t lastPresenterId = std::exchange(m_lastPresenterId, presenterId);
    if (presenterId == lastPresenterId)
    {
        // Forgetting the presenter makes the end of the recovery look like the start of sharing.
        if (presenterId != 0 && m_hostInfo->IsHostRecovering())
        {
            m_lastPresenterId = 0;
            PutPopupAway();
        }
    }
    else if (presenterId != 0)
    {
        RestorePopup();
    }
    else if (!IsIntegrated())
    {
        PutPopupAway();
    }
}

void CWindowPositionController::RestorePopup()
{
    if (IsIntegrated())
        RequestBringToFront(kPopup);
    else
        ReturnWindowVisible(kPopup, m_popupWasVisible);
}

void CWindowPositionController::PutPopupAway()
{
    m_popupWasVisible = IsStoredWindowVisible(kPopup);
    StoreWindowVisible(kPopup, false);
}

} // namespace CorvaneClient
