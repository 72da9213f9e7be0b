/*
 * Keeps the video window's layout in step with the streams, the user's actions and the window's
 * size. Encoder and decoder hints become AddStream and RemoveStream, so the local webcam and
 * remote ones are handled alike, each under its user's id. A change is first written to the base
 * class's model and then applied by Layout or Relayout, so setters must come before those calls.
 * Window sizes come from the strip geometry, built afresh on each call from the current streams,
 * and monitor questions go to the shared monitor model. Statistics on use are recorded along the
 * way.
 */
#include "controllers/video/VideoWindowLayoutHighResController.h"

#include "controllers/ControllerManager.h"
#include "controllers/display/MonitorController.h"
#include "controllers/video/VideoCompressorController.h"
#include "controllers/video/VideoDecompressorController.h"
#include "controllers/video/VideoTileGeometry.h"
#include "controllers/windows/WindowPositionController.h"
#include "foundation/OSBitmap.h"
#include "foundation/StatCollector.h"
#include "registrations/LayoutMetrics.h"

namespace CorvaneClient
{

using namespace LayoutMetrics;

namespace
{

void Record(const char* event)
{
    GetStatCollector()->Record(StatCategory::Video, "s", event);
}

void Record(const char* event, int value)
{
    GetStatCollector()->Record(StatCategory::Video, "si", event, value);
}

double GetPictureAspectRatio(const COSBitmap& picture)
{
    // A picture without a positive height gets the usual ratio instead of a division by zero.
    return picture.GetHeight() > 0 ? static_cast<double>(picture.GetWidth()) / picture.GetHeight()
                                   : kDefaultVideoAspectRatio;
}

// How far an interval must move to lie inside another; its start counts first.
int GetShiftInside(int start, int end, int areaStart, int areaEnd)
{
    // Inside 0 to 100, an interval from -20 to 30 moves by 20 and one from 90 to 140 moves by -40;
    // one that already fits moves by 0.
    return start < areaStart ? areaStart - start : std::min(areaEnd - end, 0);
}

} // namespace

CVideoWindowLayoutHighResController::CVideoWindowLayoutHighResController(CControllerManager& manager)
    : m_manager(manager), m_monitors(manager.GetMonitorController()->GetModel())
{
    m_positions.Subscribe(manager.GetWindowPositionController());
    m_compressor.Subscribe(manager.GetVideoCompressorController());
    m_decompressor.Subscribe(manager.GetVideoDecompressorController());
}

void CVideoWindowLayoutHighResController::AddStream(std::uint32_t streamId, double aspectRatio)
{
    // A repeated id keeps its tile and its first aspect ratio, and causes neither a new layout nor
    // a record.
    if (HasStream(streamId))
        return;
    CVideoWindowLayoutHighRes::AddStream({.streamId = streamId, .aspectRatio = aspectRatio});
    Relayout(WindowChange::Reposition);
    Record("AddStream", GetStreamCount());
}

void CVideoWindowLayoutHighResController::RemoveStream(std::uint32_t streamId)
{
    CVideoWindowLayoutHighRes::RemoveStream(streamId);
    Relayout(WindowChange::Reposition);
    Record("RemoveStream");
}

void CVideoWindowLayoutHighResController::HandleToggleWindowOrientation()
{
    SetWindowOrientation(IsVertical() ? VideoWindowOrientation::Horizontal : VideoWindowOrientation::Vertical);
    // Reads the orientation just set. The result is what UpdateControlsPlacement chooses for a
    // window that is large enough: beside the tiles when horizontal, below when vertical.
    SetControlsBeside(!IsVertical());
    StartNewStyle();
}

void CVideoWindowLayoutHighResController::HandleToggleExpanded()
{
    SetExpanded(!IsExpanded());
    StartNewStyle();
}

// Shared by both toggles, which must have set the new style already, since the layout and the
// record read it. The maximized state is cleared first so that it does not carry over into the new
// style.
void CVideoWindowLayoutHighResController::StartNewStyle()
{
    SetMaximized(false, false);
    Relayout(WindowChange::Resize);
    LogLayoutStart();
}

void CVideoWindowLayoutHighResController::ToggleThumbnail(std::uint32_t streamId)
{
    SetThumbnail(streamId, !IsThumbnail(streamId));
    Layout(WindowChange::Reposition);
    // Asked again after the switch, so this tells the new state.
    if (IsThumbnail(streamId))
        Record("AddThumbnail", GetThumbnailCount());
    else
        Record("RemoveThumbnail");
}

// The tests run from the most specific area to the least: thumbnail band, tile position, window.
// `index` is written for TilePosition alone, so callers must give it a value beforehand. The point
// is relative to the window, whose rectangle is taken here as starting at zero.
VideoDropKind CVideoWindowLayoutHighResController::HitTest(CPoint point, int& index) const
{
    const CSize margins(2 * kVideoExpandedMargin, 2 * kVideoExpandedMargin + kVideoThumbBandGap);
    const CSize grid = ClientFromWindow(GetWindowRect()).Size() + margins;
    if (IsExpanded() && CRect(0, grid.cy - GetThumbnailAreaHeight(), grid.cx, grid.cy).PtInRect(point))
        return VideoDropKind::ThumbnailBand;

    if (const std::optional<int> dropIndex = FindDropIndex(GetModel(), point))
    {
        index = *dropIndex;
        return VideoDropKind::TilePosition;
    }
    return CRect(CPoint(), GetWindowRect().Size()).PtInRect(point) ? VideoDropKind::Inside : VideoDropKind::Outside;
}

void CVideoWindowLayoutHighResController::DropStream(std::uint32_t streamId, CPoint point)
{
    int index = 0;
    const VideoDropKind kind = HitTest(point, index);
    MoveStream(streamId, kind, index);
    Relayout(WindowChange::None);
}

void CVideoWindowLayoutHighResController::SetFrameMargins(int left, int top, int right, int bottom)
{
    CVideoWindowLayoutHighRes::SetFrameMargins(left, top, right, bottom);
    // The limits apply to the whole window, so they have to follow a change of its frame.
    ComputeSizeLimits();
}

void CVideoWindowLayoutHighResController::SetControlsPanelOutside(bool outside)
{
    CVideoWindowLayoutHighRes::SetControlsPanelOutside(outside);
    // The thumbnails of the expanded window leave room around the panel, so its return inside
    // calls for a new layout.
    if (!outside && IsExpanded())
        Layout(WindowChange::None);
}

bool CVideoWindowLayoutHighResController::UpdateControlsPlacement(bool windowTooSmall)
{
    // A large vertical window has the panel below and a small one beside; for a horizontal window
    // it is the reverse. The return value tells whether the placement changed.
    const bool beside = IsVertical() == windowTooSmall;
    const bool changed = beside != GetControlsBeside();
    SetControlsBeside(beside);
    return changed;
}

CRect CVideoWindowLayoutHighResController::GetWorkAreaAt(const CRect& rect) const
{
    // The top left corner decides. If it lies off the screens, a monitor that the rectangle
    // touches is taken, and without one the result is an empty rectangle.
    int monitor = m_monitors.MonitorFromPoint(rect.TopLeft());
    if (monitor == kNoMonitor)
        monitor = m_monitors.FindMonitorIntersecting(rect).value_or(kNoMonitor);
    return monitor == kNoMonitor ? CRect() : m_monitors.GetMonitorWorkRect(monitor);
}

CRect CVideoWindowLayoutHighResController::GetWorkAreaUnion(const CRect& rect) const
{
    CRect area;
    for (int monitor = 0; monitor < m_monitors.GetMonitorCount(); ++monitor)
    {
        // Touching is tested against the full monitor, but the work area is what counts towards
        // the result. A window across two monitors side by side gets an area spanning both.
        if (m_monitors.GetMonitorRect(monitor).Intersects(rect))
            area |= m_monitors.GetMonitorWorkRect(monitor);
    }
    return area;
}

CRect CVideoWindowLayoutHighResController::ShiftInside(CRect rect, const CRect& area)
{
    rect.OffsetRect(GetShiftInside(rect.left, rect.right, area.left, area.right),
                    GetShiftInside(rect.top, rect.bottom, area.top, area.bottom));
    return rect;
}

MonitorHalf CVideoWindowLayoutHighResController::GetMonitorHalf(const CRect& rect) const
{
    const CSize fromMiddle = rect.CenterPoint() - m_monitors.GetWorkRectOfLargestOverlap(rect).CenterPoint();
    // A vertical strip is judged by left and right, a horizontal one by top and bottom. A window
    // exactly in the middle counts as right or bottom.
    if (IsVertical())
        return fromMiddle.cx >= 0 ? MonitorHalf::Right : MonitorHalf::Left;
    return fromMiddle.cy >= 0 ? MonitorHalf::Bottom : MonitorHalf::Top;
}

int CVideoWindowLayoutHighResController::GetHorizontalWindowWidth(int height) const
{
    // The width of a horizontal strip is its length, while in a vertical strip the height is. The
    // orientation is given explicitly, so the size can be asked for whichever way the window
    // currently stands.
    return CVideoStripGeometry(GetModel(), VideoWindowOrientation::Horizontal).GetWindowLength(height);
}

int CVideoWindowLayoutHighResController::GetHorizontalWindowHeight(int width) const
{
    return CVideoStripGeometry(GetModel(), VideoWindowOrientation::Horizontal).GetWindowThickness(width);
}

int CVideoWindowLayoutHighResController::GetVerticalWindowWidth(int height) const
{
    return CVideoStripGeometry(GetModel(), VideoWindowOrientation::Vertical).GetWindowThickness(height);
}

int CVideoWindowLayoutHighResController::GetVerticalWindowHeight(int width) const
{
    return CVideoStripGeometry(GetModel(), VideoWindowOrientation::Vertical).GetWindowLength(width);
}

int CVideoWindowLayoutHighResController::GetThumbnailAreaHeight()
{
    // The caption's share is half its height, rounded up: a caption of 15 adds 8.
    return (kVideoThumbBandCaption + 1) / 2 + kVideoThumbBandHeight + kVideoExpandedMargin + kVideoThumbBandGap;
}

int CVideoWindowLayoutHighResController::GetControlsBottomMargin() const
{
    // In the expanded window this centres a button within the band and its margin: with a margin
    // of 20, a band of 80 and a button of 40, it is 30.
    return IsExpanded() ? (kVideoExpandedMargin + kVideoThumbBandHeight - kVideoPanelButtonSize) / 2
                        : kVideoPanelMargin.Pixels();
}

CPoint CVideoWindowLayoutHighResController::GetControlsPanelPosition(const CRect& client, const CRect& panel) const
{
    // Placement beside the tiles applies to the strip alone; the expanded window keeps its panel
    // at the bottom centre.
    if (GetControlsBeside() && !IsExpanded())
        return {client.Width() - panel.Width() - kVideoPanelMargin, client.Height() / 2 - panel.Height() / 2};
    return {client.Width() / 2 - panel.Width() / 2, client.Height() - panel.Height() - GetControlsBottomMargin()};
}

bool CVideoWindowLayoutHighResController::IsWindowTooSmallForControls(const CRect& window) const
{
    // An empty rectangle has no size to judge and does not count as too small. Otherwise falling
    // short in one direction is enough.
    return !window.IsRectEmpty() && !IsExpanded() &&
           (window.Width() < kVideoPanelInsideMinWidth || window.Height() < kVideoPanelInsideMinHeight);
}

bool CVideoWindowLayoutHighResController::IsWindowFillingWorkArea() const
{
    constexpr int kTolerance = 5;
    const CSize room = GetWorkAreaUnion(GetWindowRect()).Size() - GetWindowRect().Size();
    // One direction is enough: in an area of 1920 x 1040, a window of 1916 x 300 leaves 4 across
    // and so counts as filling it.
    return room.cx <= kTolerance || room.cy <= kTolerance;
}

void CVideoWindowLayoutHighResController::OnWindowVisible(bool visible)
{
    GetStatCollector()->Record(StatCategory::WebcamWindow, "si", "WindowVisible", visible);
    if (visible)
    {
        LogWindowThird(GetWindowRect());
        LogLayoutStart();
        return;
    }
    // Closes the period that LogLayoutStart opened when the window was shown. Hiding does not stop
    // the webcam, so sharing that goes on unseen is recorded separately.
    Record("TimeEnd");
    if (m_compressor->IsSharing())
        Record("HiddenWindowSharing");
}

void CVideoWindowLayoutHighResController::LogWindowThird(const CRect& window)
{
    constexpr int kThirds = 3;
    const int monitor = m_monitors.MonitorFromPoint(window.CenterPoint());
    if (IsExpanded() || monitor == kNoMonitor)
        return;

    const CVideoStripGeometry strip(GetModel(), GetWindowOrientation());
    // Turning makes y the direction across the strip, so a vertical strip is measured from left to
    // right and a horizontal one from top to bottom.
    const CRect screen = strip.Turn(m_monitors.GetMonitorRect(monitor));
    const int centre = strip.Turn(window).CenterPoint().y;
    int third = 0;
    // On a screen 1080 high a third is 360: a centre at 500 passes 360 but not 720 and gives 1,
    // while one at exactly 360 still gives 0.
    while (third < kThirds && screen.top + (third + 1) * (screen.Height() / kThirds) < centre)
        ++third;
    // A third is recorded only when it differs from the last one recorded. The division drops a
    // remainder, so on a height of 1082 a centre at 1081 gives 3 and is left out.
    if (third < kThirds && std::exchange(m_loggedThird, third) != third)
        Record("WinPosThird", third);
}

void CVideoWindowLayoutHighResController::LogLayoutStart() const
{
    if (IsExpanded())
        Record("ExpandedStart");
    else
        Record(IsVertical() ? "VerticalStart" : "HorizontalStart");
}

void CVideoWindowLayoutHighResController::UpdateWindowPosition(WindowKind kind, const std::optional<CRect>& previous)
{
    // A mere move, or a first position with nothing to compare, leaves the tiles as they are; a
    // new size needs a layout.
    if (kind != WindowKind::VideoPopup || !previous || previous->Size() == GetWindowRect().Size())
        return;
    if (IsLayoutClamped())
        Relayout(WindowChange::None);
    else
        Layout(WindowChange::None);
}

void CVideoWindowLayoutHighResController::UpdateCompressor(VideoCompressorHint hint)
{
    // The picture's size is read once the encoder has started, because the bitmap is dereferenced
    // here.
    if (hint == VideoCompressorHint::EncoderStarted)
        AddStream(m_manager.GetMyUserId(), GetPictureAspectRatio(*m_compressor->GetBitmap()));
    else if (hint == VideoCompressorHint::EncoderStopped)
        RemoveStream(m_manager.GetMyUserId());
}

void CVideoWindowLayoutHighResController::UpdateDecompressor(VideoDecompressorHint hint, std::uint32_t streamId)
{
    if (hint == VideoDecompressorHint::StreamAdded)
        AddStream(streamId, GetPictureAspectRatio(*m_decompressor->GetStreamBitmap(streamId)));
    else if (hint == VideoDecompressorHint::StreamRemoved)
        RemoveStream(streamId);
}

} // namespace CorvaneClient
