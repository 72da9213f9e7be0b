// How the video window is sized, moved and maximised. The system's maximise command is disabled: the window maximises
// itself, to the work area in the expanded view and to the longest strip that fits in the filmstrip view.
#include "client/video/VideoControlsPanel.h"
#include "client/video/VideoWindowHighRes.h"
#include "controllers/ControllerManager.h"
#include "controllers/video/VideoWindowLayoutHighResController.h"
#include "controllers/windows/WindowPositionController.h"
#include "registrations/LayoutMetrics.h"

namespace CorvaneClient
{

using namespace LayoutMetrics;

namespace
{

// Turns mouse input into the system's own size and move commands and corrects what the system
// proposes while they run. A press in a sizing zone starts sizing at once, while a press elsewhere
// waits in m_dragPending for the first mouse move. OnSizing and OnMoving then adjust the proposed
// rectangle, and OnSize and OnMove store the resulting place in the position model. Maximising
// runs through the layout controller: ToggleMaximized changes the state there, and ApplyMaximized
// moves the window when the layout announces it.
constexpr int kSizingZoneWidth = 15; // not scaled: the zones follow the mouse, not the drawing
constexpr int kSmallestSize = 10;    // below it the window is only being created or hidden
constexpr int kWorkAreaTestInset = 3;
// The band of the caption that sizes the window from its top: above the window's edge, and below it.
constexpr int kTopBandAbove = 6;
constexpr int kTopBandBelow = 4;
constexpr UINT kMoveByMouse = SC_MOVE + 1;

// In the order in which they are tested.
constexpr VideoSizingEdge kZoneEdges[] = {
    VideoSizingEdge::Left,  VideoSizingEdge::TopLeft,     VideoSizingEdge::Top,    VideoSizingEdge::TopRight,
    VideoSizingEdge::Right, VideoSizingEdge::BottomRight, VideoSizingEdge::Bottom, VideoSizingEdge::BottomLeft};

// The cast cuts off towards zero, so adding a half rounds values from zero upwards: 2.4 gives 2
// and 2.5 gives 3. Negative values would not round this way.
int Nearest(double value)
{
    return static_cast<int>(value + 0.5);
}

const wchar_t* GetSizingCursor(VideoSizingEdge edge)
{
    switch (edge)
    {
    case VideoSizingEdge::Left:
    case VideoSizingEdge::Right:
        return IDC_SIZEWE;
    case VideoSizingEdge::Top:
    case VideoSizingEdge::Bottom:
        return IDC_SIZENS;
    case VideoSizingEdge::TopLeft:
    case VideoSizingEdge::BottomRight:
        return IDC_SIZENWSE;
    // The remaining two corners, top-right and bottom-left, share the other diagonal.
    default:
        return IDC_SIZENESW;
    }
}

void SetCursorShape(const wchar_t* cursor)
{
    ::SetCursor(::LoadCursorW(nullptr, cursor));
}

// Packs the coordinates into two 16-bit halves, the form mouse messages use. Negative ones, from a
// monitor left of or above the primary, survive because the receiver reads the halves as signed.
LPARAM ScreenPoint(CPoint point)
{
    return MAKELPARAM(point.x, point.y);
}

int ScaledSystemMetric(int index)
{
    return ScaleToScreenDpi(::GetSystemMetrics(index));
}

} // namespace

void CVideoWindowHighRes::ApplyMaximized(bool maximized)
{
    CVideoWindowLayoutHighResController* const layout = GetLayout();
    if (!layout)
        return;
    if (!maximized)
        return MoveWindow(layout->GetModel().GetRestoreRect(), true);

    const CRect window = GetWindowRect();
    CRect workArea = layout->GetWorkAreaAt(window);
    // Has to be stored before the window is moved, or restoring would lead back to the maximised
    // rectangle.
    layout->SetRestoreRect(window);
    if (layout->GetModel().IsExpanded())
    {
        // Leaves one pixel plus the frame's width on each side: with a frame of 3, a work area
        // from 0 to 1920 gives a window from 4 to 1916.
        workArea.DeflateRect(1 + ScaledSystemMetric(SM_CXDLGFRAME), 1 + ScaledSystemMetric(SM_CYDLGFRAME));
        return MoveWindow(workArea, true);
    }
    MoveWindow(GetMaximizedFilmstripRect(window, workArea), true);
}

// The longest strip that the work area holds, from the window's corner; its tiles get no smaller than the least.
CRect CVideoWindowHighRes::GetMaximizedFilmstripRect(const CRect& window, const CRect& workArea)
{
    // ApplyMaximized has already checked that there is a layout controller.
    CVideoWindowLayoutHighResController& layout = *GetLayout();
    const CSize largest = layout.GetModel().GetMaximumWindowSize();
    CSize size;
    if (layout.GetModel().GetWindowOrientation() == VideoWindowOrientation::Horizontal)
    {
        // The length is chosen first, limited by the model's maximum and the work area; the other
        // side is derived from it.
        size.cx = std::min<int>(largest.cx, workArea.Width());
        size.cy = layout.GetHorizontalWindowHeight(size.cx);
        // A long strip of many tiles can come out too low. The height is then raised to the
        // minimum, and the layout is told that it no longer matches the length.
        if (size.cy < kVideoTileMinHeight)
        {
            layout.SetLayoutClamped(true);
            size.cy = kVideoTileMinHeight;
        }
    }
    else
    {
        size.cy = std::min<int>(largest.cy, workArea.Height());
        size.cx = layout.GetVerticalWindowWidth(size.cy);
        // The least width that belongs to the least height. With a height of 90 and a ratio of 1.5
        // it would be 135; fractions are cut off.
        const int narrowest = static_cast<int>(kVideoTileMinHeight * kDefaultVideoAspectRatio);
        if (size.cx < narrowest)
        {
            layout.SetLayoutClamped(true);
            size.cx = narrowest;
        }
    }
    // Keeps the window's top-left corner as the starting point and moves the strip only as needed
    // to fit the work area.
    return CVideoWindowLayoutHighResController::ShiftInside({window.TopLeft(), size}, workArea);
}

void CVideoWindowHighRes::OnSizing(UINT edge, RECT& proposed)
{
    CVideoWindowLayoutHighResController* const layout = GetLayout();
    if (!layout)
        return;
    // Sizing by hand ends the maximised state, in both views.
    layout->SetVideoWindowMaximized(false, false);
    CRect rect(proposed);
    // The expanded view may take any shape. An unchanged rectangle needs no correction, and
    // returning leaves the system's proposal as it is.
    if (layout->GetModel().IsExpanded() || rect == GetWindowRect())
        return;

    // The system's edge codes are the values of VideoSizingEdge, so the cast is direct.
    KeepAspectRatio(static_cast<VideoSizingEdge>(edge), rect);
    CRect inner = rect;
    inner.DeflateRect(kWorkAreaTestInset, kWorkAreaTestInset);
    // Refusing a size means proposing the present rectangle, so the window stands still under the
    // drag. The inset makes a sliver of up to 3 pixels on the work area count as outside.
    if (layout->GetWorkAreaUnion(inner).IsRectEmpty() || layout->IsMaximizeToggleBlocked())
        rect = GetWindowRect();
    // The system sizes the window to whatever is written back here.
    proposed = rect;
}

// The edge that the user drags decides which side follows.
void CVideoWindowHighRes::KeepAspectRatio(VideoSizingEdge edge, CRect& rect) const
{
    // Width divided by height. OnSizing calls this after checking the layout controller, so the
    // model is there.
    const double ratio = GetLayoutModel()->GetAspectRatio();
    switch (edge)
    {
    case VideoSizingEdge::Left:
    case VideoSizingEdge::Right:
        // The width leads and the top stays: 300 wide at a ratio of 1.5 becomes 200 high.
        rect.bottom = rect.top + Nearest(rect.Width() / ratio);
        break;
    case VideoSizingEdge::TopLeft:
    case VideoSizingEdge::BottomLeft:
        // With a left corner dragged, the right edge must stay put, so the left one follows the
        // height.
        rect.left = rect.right - Nearest(rect.Height() * ratio);
        break;
    default:
        // Top, bottom and the right corners: the left edge stays and the right one follows, so 200
        // high at 1.5 becomes 300 wide.
        rect.right = rect.left + Nearest(rect.Height() * ratio);
        break;
    }
}

void CVideoWindowHighRes::OnMoving(UINT, RECT& proposed)
{
    CVideoWindowLayoutHighResController* const layout = GetLayout();
    if (!layout || !layout->GetModel().IsMaximized())
        return;
    const CRect restore = layout->GetModel().GetRestoreRect();
    // A maximised filmstrip stays maximised while it is moved; only its restore rectangle travels
    // along.
    if (!layout->GetModel().IsExpanded())
    {
        // Restoring is to bring the window back where it is now.
        const CPoint centre = GetWindowRect().CenterPoint();
        // The old size is centred on the window: a centre of (500, 300) and a size of 200 by 100
        // give a corner at (400, 250).
        const CSize size = restore.Size();
        layout->SetRestoreRect({CPoint(centre.x - size.cx / 2, centre.y - size.cy / 2), size});
        return;
    }

    // Moving a maximised window takes it out of the maximised state, under the pointer.
    CPoint cursor;
    ::GetCursorPos(&cursor);
    const CRect moving(proposed);
    const int halfWidth = restore.Width() / 2;
    // The restored window is centred on the pointer horizontally and keeps the proposed top, so
    // the caption stays in the user's grip. A pointer at 800 and a width of 300 give 650 to 950.
    const CRect rect(cursor.x - halfWidth, moving.top, cursor.x + halfWidth, moving.top + restore.Height());
    proposed = CVideoWindowLayoutHighResController::ShiftInside(rect, layout->GetWorkAreaAt(moving));
    layout->SetVideoWindowMaximized(false, false);
}

void CVideoWindowHighRes::OnGetMinMaxInfo(MINMAXINFO& info)
{
    const IVideoWindowLayoutHighResModel* const layout = GetLayoutModel();
    if (!layout)
        return;
    const CSize smallest = layout->GetMinimumWindowSize();
    const CSize largest = layout->GetMaximumWindowSize();
    // Sizes of zero are not passed on, which leaves the system's own limits in force.
    if (smallest.cx > 0 && smallest.cy > 0)
        info.ptMinTrackSize = {smallest.cx, smallest.cy};
    // None before the first layout.
    if (largest.cx > 0 && largest.cy > 0)
        info.ptMaxTrackSize = {largest.cx, largest.cy};
}

void CVideoWindowHighRes::OnSize(UINT, CSize client)
{
    // Leaving early also keeps such a passing size from being stored as the window's place.
    if (client.cx < kSmallestSize || client.cy < kSmallestSize)
        return;
    if (m_panel)
        m_panel->PositionPanel();
    // Paints during the drag instead of when the message queue runs empty.
    UpdateWindow();
    StorePlace();
    // The zones are in client coordinates, so they change with the size but not with a move;
    // OnMove has no need of this.
    UpdateSizingZones();
}

void CVideoWindowHighRes::OnMove(CPoint)
{
    if (m_panel)
        m_panel->PositionPanel();
    UpdateWindow();
    StorePlace();
}

void CVideoWindowHighRes::StorePlace()
{
    // A window that is being created has no place of its own yet.
    const CRect rect = GetWindowRect();
    if (rect.IsRectEmpty())
        return;
    // This is the rectangle that ApplyVisibility and the next Create read back.
    if (auto* positions = g_pControllerManager->GetWindowPositionController(false))
        positions->HandleSetWindowPos(WindowKind::VideoPopup, rect, false);
}

void CVideoWindowHighRes::UpdateSizingZones()
{
    const CRect c = GetClientRect();
    constexpr int z = kSizingZoneWidth;
    // The order must match kZoneEdges, which is looked up with the same index. In a client area of
    // 200 by 100, the left zone spans 0 to 15 across and 15 to 85 down, between two corners of 15
    // by 15.
    m_sizingZones = {
        CRect(c.left, c.top + z, c.left + z, c.bottom - z),     CRect(c.left, c.top, c.left + z, c.top + z),
        CRect(c.left + z, c.top, c.right - z, c.top + z),       CRect(c.right - z, c.top, c.right, c.top + z),
        CRect(c.right - z, c.top + z, c.right, c.bottom - z),   CRect(c.right - z, c.bottom - z, c.right, c.bottom),
        CRect(c.left + z, c.bottom - z, c.right - z, c.bottom), CRect(c.left, c.bottom - z, c.left + z, c.bottom)};
}

std::optional<VideoSizingEdge> CVideoWindowHighRes::HitTestSizingZone(CPoint point) const
{
    // The first hit wins. That matters when the client area is narrower than 30, where opposite
    // corners overlap.
    for (std::size_t zone = 0; zone < m_sizingZones.size(); ++zone)
    {
        if (m_sizingZones[zone].PtInRect(point))
            return kZoneEdges[zone];
    }
    return std::nullopt;
}

bool CVideoWindowHighRes::IsExpandedAndMaximized() const
{
    const IVideoWindowLayoutHighResModel* const layout = GetLayoutModel();
    return layout && layout->IsExpanded() && layout->IsMaximized();
}

// Called for presses on the window itself and, with converted coordinates, by the tiles. The style
// has no WS_THICKFRAME, so the sizing edges have to be provided here: the edge code added to
// SC_SIZE tells the system which one is dragged.
void CVideoWindowHighRes::BeginMoveOrSize(CPoint point)
{
    if (const std::optional<VideoSizingEdge> edge = HitTestSizingZone(point))
        return static_cast<void>(
            Send(WM_SYSCOMMAND, SC_SIZE + static_cast<UINT>(*edge), ScreenPoint(ClientToScreen(point))));
    // Moving waits for the first mouse move, so a plain click starts no move and a double click
    // can still reach ToggleMaximized. A maximised expanded window is not dragged by its client
    // area.
    if (!IsExpandedAndMaximized())
        m_dragPending = true;
}

void CVideoWindowHighRes::OnLButtonDown(UINT, CPoint point)
{
    Default();
    BeginMoveOrSize(point);
}

void CVideoWindowHighRes::OnMouseMove(UINT, CPoint point)
{
    // The flag is cleared before sending, because the system runs the whole move inside Send and
    // mouse messages arriving meanwhile must not start another.
    if (std::exchange(m_dragPending, false))
        Send(WM_SYSCOMMAND, kMoveByMouse, ScreenPoint(ClientToScreen(point)));
    if (const std::optional<VideoSizingEdge> edge = HitTestSizingZone(point))
        SetCursorShape(GetSizingCursor(*edge));
    else
        SetCursorShape(IsExpandedAndMaximized() ? IDC_ARROW : IDC_SIZEALL);
}

void CVideoWindowHighRes::OnLButtonUp(UINT, CPoint)
{
    Default();
    m_dragPending = false;
}

void CVideoWindowHighRes::OnKillFocus(HWND)
{
    Default();
    // The button may be released over another window once focus is gone, and OnLButtonUp would
    // then not come to cancel the drag.
    m_dragPending = false;
}

void CVideoWindowHighRes::OnLButtonDblClk(UINT, CPoint)
{
    Default();
    ToggleMaximized();
}

void CVideoWindowHighRes::OnNcLButtonDblClk(UINT, CPoint)
{
    // The default action for a caption double click is the system's maximise, which OnCreate
    // greyed out, so the toggle below is what takes effect.
    Default();
    ToggleMaximized();
}

void CVideoWindowHighRes::ToggleMaximized()
{
    CVideoWindowLayoutHighResController* const layout = GetLayout();
    // Changes the state in the layout controller and leaves the window alone; OnLayoutUpdate
    // reacts to the announcement by calling ApplyMaximized.
    if (layout && !layout->IsMaximizeToggleBlocked())
        layout->SetVideoWindowMaximized(!layout->GetModel().IsMaximized(), true);
}

bool CVideoWindowHighRes::IsInTopResizeBand(CPoint screen) const
{
    const int top = GetWindowRect().top;
    // Both ends count: with the window's top at 100, the band runs from 94 to 104.
    return screen.y >= top - kTopBandAbove && screen.y <= top + kTopBandBelow;
}

void CVideoWindowHighRes::OnNcLButtonDown(UINT hitTest, CPoint screen)
{
    // Other presses, including those lower in the caption, get the system's handling, which moves
    // the window.
    if (hitTest != HTCAPTION || !IsInTopResizeBand(screen))
        return static_cast<void>(Default());
    SetCursorShape(IDC_SIZENS);
    Send(WM_SYSCOMMAND, SC_SIZE + WMSZ_TOP, ScreenPoint(screen));
}

void CVideoWindowHighRes::OnNcMouseMove(UINT hitTest, CPoint screen)
{
    if (hitTest != HTCAPTION)
        return static_cast<void>(Default());
    // Shows the same band that OnNcLButtonDown acts on, so the cursor announces what a press will
    // do.
    SetCursorShape(IsInTopResizeBand(screen) ? IDC_SIZENS : IDC_ARROW);
}

} // namespace CorvaneClient
