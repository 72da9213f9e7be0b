// One stream's tile in the video window: the latest picture of a participant's webcam, or the local preview, with the
// sender's name over it. The user drags a tile to another place in the layout; in the expanded view its corner icon
// moves it into the thumbnail band and back. What the tile does not handle itself goes on to the video window.
//
// Decoded frames are announced on the user-interface thread; the tile only posts itself "VideoDataReady", so that
// a burst of frames costs one repaint.
#pragma once

#include "controls/FollowingObserver.h"
#include "foundation/Timerable.h"
#include "framework/Gdi.h"
#include "framework/ToolTipCtrl.h"
#include "framework/Wnd.h"
#include "models/video/VideoCompressor.h"
#include "models/video/VideoDecompressor.h"
#include "models/video/VideoWindowLayoutHighRes.h"

#include <memory>

class COSBitmap;
class QDBitmap;

namespace CorvaneClient
{

class CVideoWindowHighRes;

class CVideoTileHighRes : public CWnd, private CTimerable
{
public:
    // The stream id is the sender's participant id.
    CVideoTileHighRes(CVideoWindowHighRes& parentWindow, std::uint32_t streamId);
    ~CVideoTileHighRes() override;

    bool Create(const std::wstring& name, const CRect& rect);

    std::uint32_t GetStreamId() const { return m_streamId; }
    bool IsLocalStream() const;
    bool IsDragging() const { return m_dragging; }
    UINT GetCornerIconId() const { return m_cornerIconId; }
    // The text drawn over the picture; empty where none is drawn.
    std::wstring GetLabel() const;

    bool HitTestCornerIcon(CPoint point) const;

    bool PreTranslateMessage(MSG& message) override;

private:
    int OnCreate();
    void OnDestroy();
    void UnsubscribeAll();

    void OnPaint();
    void PaintFrame(CDC dc, const CRect& client) const;
    void DrawName(CDC dc, const std::wstring& text) const;
    std::shared_ptr<const COSBitmap> GetFrame() const;

    void OnLButtonDown(UINT keys, CPoint point);
    void OnMouseMove(UINT keys, CPoint point);
    void OnLButtonUp(UINT keys, CPoint point);
    void OnCaptureChanged(HWND gainer);
    void OnLButtonDblClk(UINT keys, CPoint point);
    void OnTimer(int timerId) override;
    void RaiseTile();
    CPoint ToParent(CPoint point) const;

    void OnDecompressorUpdate(VideoDecompressorHint hint, std::uint32_t streamId);
    void OnCompressorUpdate();
    void OnLayoutUpdate(VideoLayoutHint hint);
    void LoadCornerIcon();

    bool IsExpanded() const;
    bool IsThumbnail() const;

    const std::uint32_t m_streamId;
    CVideoWindowHighRes& m_parentWindow;
    std::wstring m_name;
    CToolTipCtrl m_toolTip;
    CBitmap m_backBuffer;
    CSize m_backBufferSize;
    bool m_cornerPressed = false;
    bool m_dragging = false;
    CPoint m_pressPoint;
    UINT m_cornerIconId = 0;
    std::shared_ptr<QDBitmap> m_cornerIcon;

    IVideoDecompressorObserver m_decompressor{this, &CVideoTileHighRes::OnDecompressorUpdate};
    IVideoCompressorObserver m_compressor{this, &CVideoTileHighRes::OnCompressorUpdate};
    // Each stream that comes or goes lays every tile out again: a tile follows a few times a turn.
    CFollowingObserver<CVideoWindowLayoutHighRes> m_layout{
        this, &CVideoTileHighRes::OnLayoutUpdate, [this](VideoLayoutHint hint, const VideoLayoutChange& change) {
            return hint == VideoLayoutHint::StreamsLaidOut ||
                   (hint == VideoLayoutHint::Thumbnail && change.streamId == m_streamId);
        }};
};

} // namespace CorvaneClient
