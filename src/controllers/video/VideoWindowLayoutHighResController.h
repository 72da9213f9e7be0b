// Decides where the video window stands, how large it may be and where each tile lies in it, and keeps its streams in
// step with the local and the remote webcams. Window rectangles are in screen coordinates.
#pragma once

#include "controllers/Controller.h"
#include "models/video/VideoCompressor.h"
#include "models/video/VideoDecompressor.h"
#include "models/video/VideoWindowLayoutHighRes.h"
#include "models/windows/WindowPosition.h"

namespace CorvaneClient
{

class CMonitorData;
class CVideoGridGeometry;
class CVideoStripGeometry;

enum class MonitorHalf
{
    Left = 0,
    Right = 1,
    Top = 2,
    Bottom = 3
};

class CVideoWindowLayoutHighResController : public CController<CVideoWindowLayoutHighRes>
{
public:
    explicit CVideoWindowLayoutHighResController(CControllerManager& manager);

    void AddStream(std::uint32_t streamId, double aspectRatio);
    void RemoveStream(std::uint32_t streamId);

    // The user's commands.
    void HandleToggleWindowOrientation();
    void HandleToggleExpanded();
    void ToggleThumbnail(std::uint32_t streamId);
    using CVideoWindowLayoutHighRes::Refresh;

    // Dragging a tile, in the window's client coordinates. For a tile position, `index` is as for MoveStream.
    VideoDropKind HitTest(CPoint point, int& index) const;
    void DropStream(std::uint32_t streamId, CPoint point);

    // What the window reports.
    using CVideoWindowLayoutHighRes::SetControlsBeside;
    using CVideoWindowLayoutHighRes::SetControlsPanelRect;
    using CVideoWindowLayoutHighRes::SetLayoutClamped;
    using CVideoWindowLayoutHighRes::SetRestoreRect;
    using CVideoWindowLayoutHighRes::SetVideoPopupOpen;
    using CVideoWindowLayoutHighRes::SetVideoWindowPlaced;
    void SetVideoWindowMaximized(bool maximized, bool notify) { SetMaximized(maximized, notify); }
    void SetFrameMargins(int left, int top, int right, int bottom);
    void SetControlsPanelOutside(bool outside);

    // The panel is at the strip's end, or along its side when the window is too small. True when that is a change.
    bool UpdateControlsPlacement(bool windowTooSmall);

    // The work area of the monitor with the top-left corner, or else of the last one touched; and that of all touched.
    // Both are empty off the screen.
    CRect GetWorkAreaAt(const CRect& rect) const;
    CRect GetWorkAreaUnion(const CRect& rect) const;
    static CRect ShiftInside(CRect rect, const CRect& area);
    CRect KeepOnScreen(const CRect& rect) const { return ShiftInside(rect, GetWorkAreaUnion(rect)); }
    // Top or bottom for a horizontal strip, left or right for a vertical one.
    MonitorHalf GetMonitorHalf(const CRect& rect) const;

    // The window's other side, for a strip that just holds the streams.
    int GetHorizontalWindowWidth(int height) const;
    int GetHorizontalWindowHeight(int width) const;
    int GetVerticalWindowWidth(int height) const;
    int GetVerticalWindowHeight(int width) const;

    static int GetThumbnailAreaHeight();
    int GetControlsBottomMargin() const;
    CPoint GetControlsPanelPosition(const CRect& client, const CRect& panel) const;
    bool IsWindowTooSmallForControls(const CRect& window) const;
    bool IsWindowFillingWorkArea() const;
    bool IsMaximizeToggleBlocked() const { return IsLayoutClamped() && IsWindowFillingWorkArea(); }

    // Statistics, for the window-position controller.
    void OnWindowVisible(bool visible);
    void LogWindowThird(const CRect& window);

private:
    // What a layout may do to the window. Each includes the one before.
    enum class WindowChange
    {
        None,
        Reposition,
        Resize // to the style's default size
    };

    // In the strip's turned coordinates.
    struct StripPlan
    {
        CRect window;
        int thickness = 0;
        int offset = 0;
    };

    // VideoWindowLayouts.cpp. Only Relayout shrinks a strip that is longer than the work area.
    void Relayout(WindowChange change);
    void Layout(WindowChange change);
    void ComputeSizeLimits();
    int GetMaxTileHeight() const;
    void LayoutStrip(WindowChange change);
    CRect StartStrip(const CVideoStripGeometry& strip, WindowChange change) const;
    StripPlan ClampStrip(const CVideoStripGeometry& strip, const CRect& client, int windowLength);
    void LayoutExpanded(WindowChange change);
    CRect GetDefaultGridWindow(const CVideoGridGeometry& grid) const;
    void CentreControlsPanel(const CRect& window);
    CRect OrPrimaryWorkArea(const CRect& area) const;
    void MoveWindow(const CRect& window);

    CRect GetWindowRect() const { return m_positions->GetStoredWindowRect(WindowKind::VideoPopup); }
    bool IsVertical() const { return GetWindowOrientation() == VideoWindowOrientation::Vertical; }
    void StartNewStyle();
    void LogLayoutStart() const;

    void UpdateWindowPosition(WindowKind kind, const std::optional<CRect>& previous);
    void UpdateCompressor(VideoCompressorHint hint);
    void UpdateDecompressor(VideoDecompressorHint hint, std::uint32_t streamId);

    CControllerManager& m_manager;
    const CMonitorData& m_monitors;
    bool m_inRelayout = false;
    std::optional<int> m_loggedThird;
    IWindowPositionObserver m_positions{this, &CVideoWindowLayoutHighResController::UpdateWindowPosition};
    IVideoCompressorObserver m_compressor{this, &CVideoWindowLayoutHighResController::UpdateCompressor};
    IVideoDecompressorObserver m_decompressor{this, &CVideoWindowLayoutHighResController::UpdateDecompressor};
};

} // namespace CorvaneClient
