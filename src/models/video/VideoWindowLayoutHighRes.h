// The video window: which streams it shows and where their tiles lie, its style, size limits, frame and controls panel.
#pragma once

#include "framework/Geometry.h"
#include "models/Observer.h"

#include <cstdint>

namespace CorvaneClient
{

inline constexpr double kDefaultVideoAspectRatio = 1.222;

// One stream's tile.
struct CVideoLayoutMetrics
{
    std::uint32_t streamId = 0; // the sender's participant id, also for the local webcam
    CRect rect{};               // in the window's client coordinates; empty until laid out
    double aspectRatio = kDefaultVideoAspectRatio;
    bool thumbnail = false; // counts only while the window is expanded
};

using VideoLayoutStreams = std::vector<CVideoLayoutMetrics>;

// Of the strip, which the window is unless it is expanded to a grid.
enum class VideoWindowOrientation
{
    Horizontal = 0,
    Vertical = 1
};

// Where a dragged tile is.
enum class VideoDropKind
{
    TilePosition = 0,
    Inside = 1,
    Outside = 2,
    ThumbnailBand = 3
};

enum class VideoLayoutHint
{
    Changed = 0,
    StreamAdded = 1,   // data: streamId
    StreamRemoved = 2, // data: streamId
    StreamsLaidOut = 3,
    Style = 4,      // the orientation or the expanded flag was set
    WindowRect = 5, // data: windowRect
    Refresh = 6,
    Thumbnail = 7, // data: streamId, which went into the thumbnail band or came out of it
    Maximized = 8,
    ControlsPlacement = 9
};

struct VideoLayoutChange
{
    std::uint32_t streamId = 0;
    CRect windowRect{}; // on the screen
};

class CVideoWindowLayoutHighRes : public CObservable<VideoLayoutHint, VideoLayoutChange>
{
public:
    // In display order.
    const VideoLayoutStreams& GetStreams() const { return m_streams; }
    int GetStreamCount() const { return static_cast<int>(m_streams.size()); }
    bool HasStream(std::uint32_t streamId) const;

    // For an unknown stream, an empty rectangle and false.
    CRect GetStreamRect(std::uint32_t streamId) const { return GetStream(streamId).rect; }
    bool IsThumbnail(std::uint32_t streamId) const { return GetStream(streamId).thumbnail; }

    // A stream is "shown" when it has a full tile, not a thumbnail.
    bool IsShown(const CVideoLayoutMetrics& stream) const { return !m_expanded || !stream.thumbnail; }
    int GetTileCount() const;
    int GetThumbnailCount() const { return GetStreamCount() - GetTileCount(); }
    bool HasThumbnails() const { return GetThumbnailCount() > 0; }
    // Also while the window is not expanded.
    std::vector<std::uint32_t> GetThumbnailIds() const;

    // These two give stream id 0 when there is none.
    CVideoLayoutMetrics GetFirstShownStream() const;
    CVideoLayoutMetrics GetShownStreamBefore(int index) const;

    VideoWindowOrientation GetWindowOrientation() const { return m_orientation; }
    bool IsExpanded() const { return m_expanded; }
    bool IsMaximized() const { return m_maximized; }
    CRect GetRestoreRect() const { return m_restoreRect; }
    CSize GetMinimumWindowSize() const { return m_minimumSize; }
    CSize GetMaximumWindowSize() const { return m_maximumSize; }
    double GetAspectRatio() const { return m_aspectRatio; }

    // Whether the strip had to be made smaller than its smallest to fit the work area.
    bool IsLayoutClamped() const { return m_clamped; }
    // Whether the window opens by itself when a webcam is shared.
    bool IsVideoPopupOpen() const { return m_popupOpen; }
    bool IsVideoWindowPlaced() const { return m_placed; }

    CRect GetControlsPanelRect() const { return m_controlsRect; }
    bool IsControlsPanelOutside() const { return m_controlsOutside; }
    // Beside the tiles, or else below them.
    bool GetControlsBeside() const { return m_controlsBeside; }

    // The "client" rectangle is the window's less the frame margins.
    CRect ClientFromWindow(CRect rect) const;
    CRect WindowFromClient(CRect rect) const;

    void AddStream(const CVideoLayoutMetrics& stream);
    void RemoveStream(std::uint32_t streamId);
    void SetStreams(VideoLayoutStreams streams) { SetAndNotify(m_streams, std::move(streams), Hint::StreamsLaidOut); }

    // Also moves the stream to the end.
    void SetThumbnail(std::uint32_t streamId, bool thumbnail);
    // At a tile position the stream goes behind the one at `index`, or to the front for -1.
    void MoveStream(std::uint32_t streamId, VideoDropKind kind, int index);

    void SetWindowOrientation(VideoWindowOrientation value) { SetAndNotify(m_orientation, value, Hint::Style); }
    void SetExpanded(bool expanded) { SetAndNotify(m_expanded, expanded, Hint::Style); }
    // Maximising notifies even when the window is maximised already.
    void SetMaximized(bool maximized, bool notify);
    void SetRestoreRect(const CRect& rect) { m_restoreRect = rect; }
    void SetMinimumWindowSize(CSize size) { m_minimumSize = size; }
    void SetMaximumWindowSize(CSize size) { m_maximumSize = size; }
    void SetFrameMargins(int left, int top, int right, int bottom) { m_margins = {left, top, right, bottom}; }

    // Announces the rectangle, and keeps only its aspect ratio.
    void SetWindowRect(const CRect& rect);
    void Refresh() { NotifyObservers(Hint::Refresh); }

    void SetLayoutClamped(bool clamped) { m_clamped = clamped; }
    void SetVideoPopupOpen(bool open) { m_popupOpen = open; }
    void SetVideoWindowPlaced(bool placed) { m_placed = placed; }
    void SetControlsPanelRect(const CRect& rect) { m_controlsRect = rect; }
    void SetControlsPanelOutside(bool outside) { m_controlsOutside = outside; }
    void SetControlsBeside(bool beside) { SetIfChanged(m_controlsBeside, beside, Hint::ControlsPlacement); }

private:
    VideoLayoutStreams::const_iterator Find(std::uint32_t streamId) const;
    CVideoLayoutMetrics GetStream(std::uint32_t streamId) const;
    void MoveBehind(std::uint32_t streamId, int index, bool thumbnail);

    VideoLayoutStreams m_streams;
    VideoWindowOrientation m_orientation = VideoWindowOrientation::Horizontal;
    bool m_expanded = false;
    bool m_maximized = false;
    CRect m_restoreRect;
    CSize m_minimumSize;
    CSize m_maximumSize;
    CRect m_margins;
    double m_aspectRatio = kDefaultVideoAspectRatio;
    bool m_clamped = false;
    bool m_popupOpen = true;
    bool m_placed = false;
    CRect m_controlsRect;
    bool m_controlsOutside = false;
    bool m_controlsBeside = true;
};

using IVideoWindowLayoutHighResModel = const CVideoWindowLayoutHighRes;
using IVideoWindowLayoutHighResObserver = CObserver<CVideoWindowLayoutHighRes>;

} // namespace CorvaneClient
