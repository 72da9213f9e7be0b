// The floating window of a meeting's webcams: a tile for each stream and a small controls panel. Where everything lies
// is the layout model's: the window follows it, and hands the user's sizing, moving and double clicks to the layout
// controller. Its place and visibility are those of the video window's kind in the window-position model.
// User-interface thread only.
//
// The application creates it for each meeting with Create and destroys it when the meeting ends.
#pragma once

#include "controls/AutoHatching.h"
#include "controls/FollowingObserver.h"
#include "controls/ShownWithoutActivation.h"
#include "models/application/LanguageInfo.h"
#include "models/meeting/ControlSettings.h"
#include "models/video/VideoCompressor.h"
#include "models/video/VideoWindowLayoutHighRes.h"
#include "models/windows/WindowPosition.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QDBitmap;

namespace CorvaneClient
{

class CVideoControlsPanel;
class CVideoTileHighRes;
class CVideoWindowLayoutHighResController;

// The sizing edges, as WM_SIZING gives them.
enum class VideoSizingEdge
{
    Left = WMSZ_LEFT,
    Right = WMSZ_RIGHT,
    Top = WMSZ_TOP,
    TopLeft = WMSZ_TOPLEFT,
    TopRight = WMSZ_TOPRIGHT,
    Bottom = WMSZ_BOTTOM,
    BottomLeft = WMSZ_BOTTOMLEFT,
    BottomRight = WMSZ_BOTTOMRIGHT
};

class CVideoWindowHighRes : public CAutoHatchingWnd
{
public:
    CVideoWindowHighRes();
    ~CVideoWindowHighRes() override;

    // Hidden, owned by `owner`, with the style of the layout model's view, at the stored rectangle of the video window
    // or else at the screen's corner. `topmost` is for the meeting-room product, which places the client's windows
    // over its own.
    bool Create(CWindow owner, bool topmost);

    // For the tiles, in this window's client coordinates.
    std::optional<VideoSizingEdge> HitTestSizingZone(CPoint point) const;
    void BeginMoveOrSize(CPoint point);
    void EndDrag() { m_dragPending = false; }
    void OnMouseMove(UINT keys, CPoint point);
    void OnLButtonDblClk(UINT keys, CPoint point);
    // Shows where a dragged tile would go; the point (0, 0) hides it.
    void UpdateDropIndicator(CPoint point, std::uint32_t streamId);

    // What the tests look at.
    const std::vector<std::unique_ptr<CVideoTileHighRes>>& GetTiles() const { return m_tiles; }
    CVideoTileHighRes* FindTile(std::uint32_t streamId) const;
    CVideoControlsPanel* GetPanel() const { return m_panel.get(); }
    const CRect& GetDropIndicator() const { return m_dropIndicator; }

    bool PreTranslateMessage(MSG& message) override { return CAutoHatchingWnd::PreTranslateMessage(message); }

private:
    // VideoWindowHighRes.cpp
    int OnCreate();
    void OnDestroy();
    void OnClose();
    void SubscribeAll();
    void UnsubscribeAll();

    void AddTile(std::uint32_t streamId);
    // A tile for each stream of the layout, and none for a stream that went. True when that changed the tiles.
    bool FollowStreams();
    void RefreshLayout();
    void PlaceTiles(bool reportToPresenter);
    void ClearSharedWindowEntries();
    bool IsReportingToPresenter() const;

    void UpdateFrameInsets();
    void ApplyLayoutStyle();
    void UpdateShareEnable();
    void UpdateTitle();
    void ApplyVisibility();

    void OnControlSettingsUpdate(ControlSettingsHint hint);
    void OnLayoutUpdate(VideoLayoutHint hint);
    void OnCompressorUpdate(VideoCompressorHint hint);
    void OnLanguageUpdate(LanguageHint hint);

    // VideoWindowHighResSizing.cpp
    void ApplyMaximized(bool maximized);
    CRect GetMaximizedFilmstripRect(const CRect& window, const CRect& workArea);
    void OnSizing(UINT edge, RECT& proposed);
    void KeepAspectRatio(VideoSizingEdge edge, CRect& rect) const;
    void OnMoving(UINT edge, RECT& proposed);
    void OnGetMinMaxInfo(MINMAXINFO& info);
    void OnSize(UINT type, CSize client);
    void OnMove(CPoint clientOrigin);
    void StorePlace();
    void UpdateSizingZones();

    void OnLButtonDown(UINT keys, CPoint point);
    void OnLButtonUp(UINT keys, CPoint point);
    void OnKillFocus(HWND other);
    void OnNcLButtonDown(UINT hitTest, CPoint screen);
    void OnNcLButtonDblClk(UINT hitTest, CPoint screen);
    void OnNcMouseMove(UINT hitTest, CPoint screen);
    bool IsInTopResizeBand(CPoint screen) const;
    void ToggleMaximized();
    bool IsExpandedAndMaximized() const;

    // VideoWindowHighResPainting.cpp
    void OnPaint();
    void PaintBackground(CDC dc, const CRect& client) const;
    void PaintPlaceholder(CDC dc, const CRect& client) const;
    CRect GetPlaceholderRect(const CRect& client) const;
    void PaintSizeGrip(CDC dc, const CRect& client) const;
    void PaintDropIndicator(CDC dc, const CRect& client);
    CRect GetInsertionBar(int slot, std::uint32_t streamId) const;
    CRect GetThumbnailBand(const CRect& client) const;

    CVideoWindowLayoutHighResController* GetLayout() const;
    const IVideoWindowLayoutHighResModel* GetLayoutModel() const;

    std::unique_ptr<CVideoControlsPanel> m_panel;
    std::vector<std::unique_ptr<CVideoTileHighRes>> m_tiles;
    std::shared_ptr<QDBitmap> m_sizeGrip;
    CRect m_dropIndicator;
    CRect m_announcedRect; // by the layout, on the screen
    bool m_dragPending = false;
    CShownWithoutActivation m_quietShow;
    // Left, top-left, top, top-right, right, bottom-right, bottom, bottom-left.
    std::array<CRect, 8> m_sizingZones{};

    CFollowingObserver<CControlSettings> m_controlSettings{this, &CVideoWindowHighRes::OnControlSettingsUpdate};
    // Webcams that come and go by the thousand are followed a few times a turn: the tiles then are those of the streams
    // that stand, and the window stands where the layout last put it.
    CFollowingObserver<CVideoWindowLayoutHighRes> m_layout{
        this, &CVideoWindowHighRes::OnLayoutUpdate, [this](VideoLayoutHint hint, const VideoLayoutChange& change) {
            if (hint == VideoLayoutHint::WindowRect)
                m_announcedRect = change.windowRect;
            return true;
        }};
    IVideoCompressorObserver m_compressor{this, &CVideoWindowHighRes::OnCompressorUpdate};
    CFollowingObserver<CWindowPosition> m_positions{
        this, &CVideoWindowHighRes::ApplyVisibility,
        [](WindowKind kind, const std::optional<CRect>&) { return kind == WindowKind::VideoPopup; }};
    ILanguageObserver m_language{this, &CVideoWindowHighRes::OnLanguageUpdate};
};

} // namespace CorvaneClient
