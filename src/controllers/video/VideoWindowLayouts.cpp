// The video window's layouts: the strip, in either orientation, and the expanded grid.
#include "controllers/ControllerManager.h"
#include "controllers/video/VideoTileGeometry.h"
#include "controllers/video/VideoWindowLayoutHighResController.h"
#include "controllers/windows/WindowPositionController.h"
#include "models/display/MonitorData.h"
#include "registrations/LayoutMetrics.h"

namespace CorvaneClient
{

using namespace LayoutMetrics;

namespace
{

// The grid's upper size limit is fixed rather than worked out from tiles, so the window may grow
// past what its tiles fill; LayoutExpanded caps the tiles themselves with GetMaxTileHeight.
constexpr CSize kMaxGridSize{10000, 10000};

CRect AtOrigin(CSize size)
{
    return {CPoint(), size};
}

// Takes each side by itself, so the result may equal neither argument: (300,100) and (200,150)
// give (300,150).
CSize Larger(CSize a, CSize b)
{
    return {std::max(a.cx, b.cx), std::max(a.cy, b.cy)};
}

CSize Smaller(CSize a, CSize b)
{
    return {std::min(a.cx, b.cx), std::min(a.cy, b.cy)};
}

// The size from the layout before this one, as long as SetStreams has not run yet. Without streams
// it is zero, which lets the default win in the callers' std::max.
CSize GetFirstTileSize(IVideoWindowLayoutHighResModel& layout)
{
    return layout.GetStreams().empty() ? CSize() : layout.GetStreams().front().rect.Size();
}

} // namespace

void CVideoWindowLayoutHighResController::Relayout(WindowChange change)
{
    // Moving the window comes back here, by way of the window-position model.
    const bool outer = std::exchange(m_inRelayout, true);
    Layout(change);
    // Puts back the outer value instead of false, so that a nested call does not clear the flag
    // while the outer layout still runs.
    m_inRelayout = outer;
}

void CVideoWindowLayoutHighResController::Layout(WindowChange change)
{
    // The limits come first: LayoutExpanded reads the minimum size, and ClampStrip may replace it
    // with a smaller window's.
    ComputeSizeLimits();
    // Cleared for each layout; in these layouts only ClampStrip sets it again.
    SetLayoutClamped(false);
    if (IsExpanded())
        LayoutExpanded(change);
    else
        LayoutStrip(change);
}

int CVideoWindowLayoutHighResController::GetMaxTileHeight() const
{
    // A coarse picture is not blown up as far.
    constexpr int kFinePictureHeight = 150;
    constexpr int kFineZoom = 11;
    constexpr int kCoarseZoom = 4;
    return (m_compressor->GetHeight() >= kFinePictureHeight ? kFineZoom : kCoarseZoom) * kVideoTileMinHeight;
}

void CVideoWindowLayoutHighResController::ComputeSizeLimits()
{
    if (IsExpanded())
    {
        const CVideoGridGeometry grid(GetModel());
        // The window stays wide enough for one smallest tile of default shape, even when the
        // grid's band is narrower or there are no streams.
        const int width =
            std::max(grid.GetBandWidth(), static_cast<int>(kVideoTileMinHeight * kDefaultVideoAspectRatio));
        const CSize smallest = Larger(grid.GetSize(kVideoTileMinHeight), {width, 0});
        SetMinimumWindowSize(grid.WindowAround(AtOrigin(smallest)).Size());
        SetMaximumWindowSize(WindowFromClient(AtOrigin(kMaxGridSize)).Size());
        return;
    }

    const CVideoStripGeometry strip(GetModel(), GetWindowOrientation());
    const auto sizeFor = [&](int tileHeight) {
        const int thickness = strip.GetThicknessForTileHeight(tileHeight);
        return CSize(strip.GetLength(thickness), thickness);
    };
    // The panel's longer side counts, whichever way the panel lies now, so the smallest strip is
    // long enough for it in either direction.
    const int panelLength = std::max(GetControlsPanelRect().Width(), GetControlsPanelRect().Height());
    const CSize smallest = Larger(sizeFor(kVideoTileMinHeight), {panelLength, strip.GetThickness(panelLength)});
    SetMinimumWindowSize(WindowFromClient(AtOrigin(strip.Turn(smallest))).Size());
    SetMaximumWindowSize(WindowFromClient(AtOrigin(strip.Turn(sizeFor(GetMaxTileHeight())))).Size());
}

void CVideoWindowLayoutHighResController::LayoutStrip(WindowChange change)
{
    // From here on the strip is reckoned as if horizontal: width is its length and height its
    // thickness. Turn converts to and from screen coordinates for a vertical strip.
    const CVideoStripGeometry strip(GetModel(), GetWindowOrientation());
    CRect client = StartStrip(strip, change);
    const CRect start = strip.Turn(strip.WindowAround(client));
    // A new default size is fitted to one monitor, while a mere reposition may leave the window
    // spread over several.
    const CRect area =
        OrPrimaryWorkArea(change == WindowChange::Resize ? GetWorkAreaAt(start) : GetWorkAreaUnion(start));

    // The length follows from the thickness, so the stored window's own length has no say here.
    client.right = client.left + strip.GetLength(client.Height());
    StripPlan plan{strip.WindowAround(client), client.Height()};
    // With 1920 of room, a strip planned at 2400 is clamped to 1920. Outside Relayout it keeps its
    // 2400.
    if (const int room = strip.Turn(area).Width(); m_inRelayout && plan.window.Width() > room)
        plan = ClampStrip(strip, client, room);

    CRect window = strip.Turn(plan.window);
    if (change != WindowChange::None)
    {
        window = ShiftInside(window, area);
        MoveWindow(window);
    }
    // With None the rectangle is recorded without asking the window to move. After a move, this
    // and SetStreams come last, so the outer layout's result replaces that of a nested one.
    SetWindowRect(window);
    SetStreams(strip.PlaceTiles(plan.thickness, plan.offset));
}

// The client rectangle, turned, with the thickness that the strip should have.
CRect CVideoWindowLayoutHighResController::StartStrip(const CVideoStripGeometry& strip, WindowChange change) const
{
    const CRect window = GetWindowRect();
    CRect client = strip.StripInside(strip.Turn(window));
    if (change != WindowChange::Resize)
    {
        // A strip as thick as this is long enough for the panel. The floor of 1 keeps an empty
        // window from giving a strip without thickness.
        const int forPanel = strip.GetThickness(strip.Turn(GetControlsPanelRect()).Width());
        client.bottom = client.top + std::max({client.Height(), forPanel, 1});
        return client;
    }

    // Taking the first tile's present extent across the strip into account keeps the picture from
    // shrinking below it when the style changes.
    client.bottom = client.top + std::max<int>(strip.GetThicknessForTileHeight(kVideoStripTileHeight),
                                               strip.Turn(GetFirstTileSize(GetModel())).cy);
    // The thinner strip can miss the screen although the old window was partly on it. With a work
    // area from 0, a window from -500 to 300 and a strip 100 thick would end at -400, so it starts
    // at the old window's visible corner, 0.
    if (GetWorkAreaUnion(strip.Turn(client)).IsRectEmpty())
        client.MoveToXY(strip.Turn(window & GetWorkAreaUnion(window)).TopLeft());
    return client;
}

// The strip gets thinner toward the nearer edge of the screen. Below the smallest thickness only its tiles shrink.
CVideoWindowLayoutHighResController::StripPlan CVideoWindowLayoutHighResController::ClampStrip(
    const CVideoStripGeometry& strip, const CRect& client, int windowLength)
{
    CRect clamped = client;
    // The window around an empty client is all frame, so its width is what the frame takes: 1920
    // less a frame of 16 leaves 1904 for the strip.
    clamped.right = clamped.left + windowLength - strip.WindowAround({}).Width();
    const MonitorHalf half = GetMonitorHalf(strip.Turn(clamped));

    const int thickness = std::max(strip.GetThickness(clamped.Width()), 1);
    const int band = std::max(thickness, strip.GetThicknessForTileHeight(kVideoTileMinHeight));
    // Bottom and right both become the lower edge once turned. Holding that edge makes the strip
    // shrink toward it instead of drifting away.
    if (half == MonitorHalf::Bottom || half == MonitorHalf::Right)
        clamped.top = clamped.bottom - band;
    else
        clamped.bottom = clamped.top + band;

    const CRect window = strip.WindowAround(clamped);
    // The window stays at the smallest band while the tiles get thinner. The minimum from
    // ComputeSizeLimits is replaced, so that this clamped window is itself allowed.
    if (thickness < band)
    {
        SetMinimumWindowSize(strip.Turn(window.Size()));
        SetLayoutClamped(true);
    }
    // The offset centres the tiles across the band: a band of 90 and a thickness of 60 give 15 on
    // either side.
    return {window, thickness, (band - thickness) / 2};
}

void CVideoWindowLayoutHighResController::LayoutExpanded(WindowChange change)
{
    const CVideoGridGeometry grid(GetModel());
    CRect window = change == WindowChange::Resize ? GetDefaultGridWindow(grid) : GetWindowRect();
    const CSize size = Larger(window.Size(), GetMinimumWindowSize());
    // A window that is already large enough is left where it is, and only its tiles are placed
    // anew. One below the minimum is enlarged even with None, but then it is not shifted.
    if (change == WindowChange::Resize || size != window.Size())
    {
        window = CRect(window.TopLeft(), size);
        if (change != WindowChange::None)
            window = ShiftInside(window, OrPrimaryWorkArea(GetWorkAreaUnion(window)));
        // Must precede the move and PlaceTiles, since tiles are placed with regard to the panel's
        // rectangle, also in a layout that the move sets off.
        CentreControlsPanel(window);
        MoveWindow(window);
        SetWindowRect(window);
    }

    const CSize tileArea = grid.TileAreaInside(window).Size();
    const int tileHeight = std::min(grid.FitTileHeight(tileArea), GetMaxTileHeight());
    SetStreams(grid.PlaceTiles(tileArea, tileHeight, GetControlsPanelRect()));
}

CRect CVideoWindowLayoutHighResController::GetDefaultGridWindow(const CVideoGridGeometry& grid) const
{
    const int tileHeight = std::max<int>(kVideoGridTileHeight, GetFirstTileSize(GetModel()).cy);
    // The zero height makes this a bound on the width only.
    const CSize oneTile(std::lround(kVideoGridTileHeight * kDefaultVideoAspectRatio), 0);
    // The new window is built around the present tile area's corner, so the tiles start at the
    // same place on the screen.
    const CPoint origin = grid.TileAreaInside(GetWindowRect()).TopLeft();
    const CRect window = grid.WindowAround({origin, Larger(grid.GetSize(tileHeight), oneTile)});

    const CRect area = OrPrimaryWorkArea(GetWorkAreaAt(window));
    const CSize size = Smaller(window.Size(), area.Size());
    // A window that was not cut keeps its position here; LayoutExpanded shifts it onto the screen
    // afterwards.
    return size == window.Size() ? window : ShiftInside({window.TopLeft(), size}, area);
}

void CVideoWindowLayoutHighResController::CentreControlsPanel(const CRect& window)
{
    CRect client = ClientFromWindow(window);
    // Only the width and height are used below, so the panel's position counts from the corner of
    // the enlarged area. With a margin of 10, a client 800 wide becomes 820, and a panel 200 wide
    // starts at 410 - 100 = 310.
    client.InflateRect(kVideoExpandedMargin, kVideoExpandedMargin);
    CRect panel = GetControlsPanelRect();
    panel.MoveToXY(client.Width() / 2 - panel.Width() / 2, client.Height() - panel.Height() - kVideoPanelMargin);
    SetControlsPanelRect(panel);
}

// A window that is on no monitor is brought back.
CRect CVideoWindowLayoutHighResController::OrPrimaryWorkArea(const CRect& area) const
{
    return area.IsRectEmpty() ? m_monitors.GetMonitorWorkRect(m_monitors.GetPrimaryMonitor()) : area;
}

void CVideoWindowLayoutHighResController::MoveWindow(const CRect& window)
{
    m_manager.GetWindowPositionController()->HandleSetWindowPos(WindowKind::VideoPopup, window, false);
}

} // namespace CorvaneClient
