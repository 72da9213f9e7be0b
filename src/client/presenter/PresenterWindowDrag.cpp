// The frame under the pointer: its highlight and resize cursors, the drag of its edges and the double-click that
// shares the whole area. The shared rectangle reaches the controller only when the drag ends, which also resumes the
// sharing that the drag paused: at the button's release, or when the window loses the mouse or finds the button up
// without having seen it come up.
#include "client/presenter/PresenterWindow.h"

#include "client/shell/ClientApp.h"
#include "controllers/ControllerManager.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "foundation/Log.h"
#include "foundation/StatCollector.h"
#include "registrations/LayoutMetrics.h"

namespace CorvaneClient
{
namespace
{

constexpr int kEdgeBand = 10; // inside the frame, in pixels at any resolution
// How often a drag looks whether the button is still held.
constexpr UINT kDragWatchMs = 100;

CControllerManager& Manager()
{
    return *g_pControllerManager;
}

bool IsMeetingRoom()
{
    return CClientApp::GetClientMode() == ClientMode::MeetingRoom;
}

} // namespace

void CPresenterWindow::OnLButtonDown(UINT, CPoint point)
{
    if (m_preparing)
    {
        EndPreparation();
        return;
    }
    if (m_remoteControl.IsSubscribed() && m_remoteControl->GetStatusIndication() != RemoteControlIndication::None)
    {
        EndTransition();
        return;
    }
    m_pressPoint = point;
    if (!IsMeetingRoom())
    {
        const CRect fake = GetFakeClientRect();
        if (point.x < fake.left + kEdgeBand)
            m_dragEdges |= LeftEdge;
        if (point.x > fake.right - kEdgeBand)
            m_dragEdges |= RightEdge;
        if (point.y < fake.top + kEdgeBand)
            m_dragEdges |= TopEdge;
        if (point.y > fake.bottom - kEdgeBand)
            m_dragEdges |= BottomEdge;
    }
    if (m_dragEdges != 0)
    {
        SetCapture();
        RestartTimer(DragWatchTimer, kDragWatchMs, true);
    }
    m_pressPoint = ClientToScreen(point);
    GetStatCollector()->Record(StatCategory::Sharing, "s", "PresenterWindowResize");
}

void CPresenterWindow::OnMouseMove(UINT keys, CPoint point)
{
    // A move without the button means that its release went elsewhere: the drag ends there.
    if (m_dragEdges != 0 && (keys & MK_LBUTTON) == 0)
        return OnLButtonUp(keys, point);
    if (m_dragEdges != 0)
        return DragFrameTo(ClientToScreen(point));
    TrackMouseLeave();
    if (!IsMeetingRoom() && IsOnFrameAwayFromTab(point))
    {
        SetHover(true);
        SetResizeCursor(point);
    }
    else
    {
        SetHover(false);
    }
}

void CPresenterWindow::OnMouseLeave()
{
    m_hover = false;
    Invalidate(true);
    Default();
}

void CPresenterWindow::SetHover(bool hover)
{
    if (std::exchange(m_hover, hover) != hover)
        Invalidate(true);
}

// The tab sits in a notch of the frame; the frame around the notch belongs to the tab, not to the drag.
bool CPresenterWindow::IsOnFrameAwayFromTab(CPoint point) const
{
    if (!MayShowTab())
        return true;
    const int border = m_border.GetBorderWidth();
    const int inset = LayoutMetrics::kTabMinEdgeDistance;
    const CRect fake = GetFakeClientRect();
    CRect tab = Manager().GetCorvaneTabController()->GetModel().GetTabRect(TabFrame::Parent, GetDisplayId());
    if (tab.top == inset && (tab.right == fake.right || tab.left == fake.left))
    {
        tab.InflateRect(border, 0);
        tab.bottom += border;
    }
    else if (tab.left == inset && (tab.bottom == fake.bottom || tab.top == fake.top))
    {
        tab.InflateRect(0, border);
        tab.right += border;
    }
    else if (tab.right == fake.right - inset && (tab.top == fake.top || tab.bottom == fake.bottom))
    {
        tab.InflateRect(0, border);
        tab.left -= border;
    }
    else if (tab.bottom == fake.bottom - inset && (tab.right == fake.right || tab.left == fake.left))
    {
        tab.InflateRect(border, 0);
        tab.top -= border;
    }
    else
    {
        tab.InflateRect(border + 1, border + 1);
    }
    return !tab.PtInRect(point) && !(::GetKeyState(VK_LBUTTON) & 0x8000);
}

void CPresenterWindow::SetResizeCursor(CPoint point) const
{
    const CRect fake = GetFakeClientRect();
    const bool left = point.x < fake.left + kEdgeBand;
    const bool right = point.x > fake.right - kEdgeBand;
    const bool top = point.y < fake.top + kEdgeBand;
    const bool bottom = point.y > fake.bottom - kEdgeBand;
    const wchar_t* cursor = nullptr;
    if (left)
        cursor = top ? IDC_SIZENWSE : bottom ? IDC_SIZENESW : IDC_SIZEWE;
    else if (right)
        cursor = top ? IDC_SIZENESW : bottom ? IDC_SIZENWSE : IDC_SIZEWE;
    else if (top || bottom)
        cursor = IDC_SIZENS;
    if (cursor)
        ::SetCursor(::LoadCursorW(nullptr, cursor));
}

// Each edge under the drag follows the pointer, but the frame keeps its least size, snaps onto the bounds when an
// outward drag comes near them, and never leaves them.
void CPresenterWindow::DragFrameTo(CPoint screen)
{
    if (!m_dragStarted)
    {
        if (screen == m_pressPoint)
            return;
        m_lastPoint = m_pressPoint;
        m_dragStarted = true;
        Manager().GetHostInfoPresenterController()->HandlePauseSharing(GetDisplayId());
    }
    else if (screen == m_lastPoint || screen == m_warpedFrom)
    {
        // Input from before the pointer went onto the edge still comes from where it was.
        return;
    }

    const int minimum = LayoutMetrics::kPresenterMinFrameSize;
    CPoint cursor = screen;
    bool outward = false;
    struct Snap
    {
        bool wanted = false;
        int distance = 0;
    } left, right, top, bottom;

    if (m_dragEdges & LeftEdge)
    {
        const int d = m_lastPoint.x - screen.x;
        left = {true, std::abs(screen.x - m_maxBounding.left)};
        if (m_frame.Width() + d < minimum)
            cursor.x = m_frame.left = m_frame.right - minimum;
        else
            m_frame.left -= d;
        outward = d > 0;
    }
    if (m_dragEdges & RightEdge)
    {
        const int d = m_lastPoint.x - screen.x;
        right = {true, std::abs(screen.x - m_maxBounding.right)};
        if (m_frame.Width() - d < minimum)
            cursor.x = m_frame.right = m_frame.left + minimum;
        else
            m_frame.right -= d;
        outward = d < 0;
    }
    if (m_dragEdges & TopEdge)
    {
        const int d = m_lastPoint.y - screen.y;
        top = {true, std::abs(screen.y - m_maxBounding.top)};
        if (m_frame.Height() + d < minimum)
            cursor.y = m_frame.top = m_frame.bottom - minimum;
        else
            m_frame.top -= d;
        outward = d > 0;
    }
    if (m_dragEdges & BottomEdge)
    {
        const int d = m_lastPoint.y - screen.y;
        bottom = {true, std::abs(screen.y - m_maxBounding.bottom)};
        if (m_frame.Height() - d < minimum)
            cursor.y = m_frame.bottom = m_frame.top + minimum;
        else
            m_frame.bottom -= d;
        outward = d < 0;
    }

    if (outward)
    {
        const int snap = LayoutMetrics::kPresenterSnapDistance;
        if (left.wanted && left.distance < snap)
            cursor.x = m_frame.left = m_maxBounding.left;
        if (right.wanted && right.distance < snap)
            cursor.x = m_frame.right = m_maxBounding.right;
        if (top.wanted && top.distance < snap)
            cursor.y = m_frame.top = m_maxBounding.top;
        if (bottom.wanted && bottom.distance < snap)
            cursor.y = m_frame.bottom = m_maxBounding.bottom;
    }
    m_lastPoint = cursor;

    m_frame &= m_maxBounding;
    PositionStuff(false);
    // The pointer goes onto the edge only once the frame is there. Moving it ends the system's hold of the pointer on
    // some systems, and the release of the button then goes to whatever window lies under the pointer: while the frame
    // had not yet followed, that was another one, and the drag never ended.
    m_warpedFrom = cursor != screen ? std::optional(screen) : std::nullopt;
    if (m_warpedFrom)
        ::SetCursorPos(cursor.x, cursor.y);
    RecreateBackingBitmap();
}

void CPresenterWindow::OnLButtonUp(UINT, CPoint)
{
    EndDrag();
}

// Another window took the mouse, or the system took it back: the release will not come here.
void CPresenterWindow::OnCaptureChanged(HWND gainer)
{
    if (gainer == Handle() || m_dragEdges == 0)
        return;
    LogWarning(L"The frame's drag on display %d ended where it was: the window lost the mouse to %p", GetDisplayId(),
               static_cast<void*>(gainer));
    EndDrag();
}

void CPresenterWindow::OnCancelMode()
{
    if (m_dragEdges != 0)
    {
        LogWarning(L"The frame's drag on display %d was cancelled", GetDisplayId());
        EndDrag();
    }
    Default();
}

// The release may reach another window while this one still holds the mouse, as it does on some systems once the drag
// moved the pointer onto an edge; no message comes here after it while the pointer stays away from the frame, so the
// drag looks at the button itself. A tick comes only once the input that waits for this window was handled, so a
// release that does come here ends the drag first.
void CPresenterWindow::WatchDragButton()
{
    if (m_dragEdges == 0)
        return StopTimer(DragWatchTimer);
    // The state of the buttons as they are, not as the user swapped them.
    const int primary = ::GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
    if (::GetAsyncKeyState(primary) & 0x8000)
        return;
    LogWarning(L"The frame's drag on display %d ended where it was: the button came up elsewhere", GetDisplayId());
    EndDrag();
}

// However it ends, the drag lets the mouse go; while the client presents and is not leaving, it also hands the
// frame's area over and resumes the sharing that it paused. A drag left running would keep the mouse from the tab.
void CPresenterWindow::EndDrag()
{
    if (m_dragEdges == 0)
        return;
    StopTimer(DragWatchTimer);
    m_dragEdges = 0;
    m_dragStarted = false;
    m_warpedFrom.reset();
    if (Manager().GetApplicationState() == AppState::Presenter && !IsExiting())
    {
        const IHostInfoModel& hostInfo = *m_hostInfo.GetModel();
        Manager().GetHostInfoPresenterController()->HandleUnPauseSharing(
            {GetSharedRect(), hostInfo.GetBitsPerPixel(GetDisplayId()), GetDisplayId()});
    }
    if (HasCapture())
        ::ReleaseCapture();
    RepaintDesktop();
}

// The whole area, at a double-click on the frame.
void CPresenterWindow::OnLButtonDblClk(UINT, CPoint)
{
    if (IsMeetingRoom())
        return;
    CHostInfoPresenterController& hostInfo = *Manager().GetHostInfoPresenterController();
    hostInfo.HandlePauseSharing(GetDisplayId());
    m_frame = m_maxBounding;
    RecreateBackingBitmap();
    PositionStuff(false);
    hostInfo.HandleUnPauseSharing(
        {GetSharedRect(), hostInfo.GetModel().GetBitsPerPixel(GetDisplayId()), GetDisplayId()});
}

void CPresenterWindow::RepaintDesktop() const
{
    ::RedrawWindow(nullptr, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_NOERASE);
}

} // namespace CorvaneClient
