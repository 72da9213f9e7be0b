// The arithmetic of the video window's two styles. Each class works on the layout model as it was at construction.
#pragma once

#include "models/video/VideoWindowLayoutHighRes.h"

#include <optional>

namespace CorvaneClient
{

// All streams in a line. It is worked out as a horizontal strip: "length" runs along the tiles and "thickness" across
// them, and Turn leads from the screen's coordinates to those of the strip, and back.
class CVideoStripGeometry
{
public:
    CVideoStripGeometry(IVideoWindowLayoutHighResModel& layout, VideoWindowOrientation orientation);

    CRect Turn(const CRect& rect) const;
    CSize Turn(CSize size) const { return m_vertical ? CSize(size.cy, size.cx) : size; }

    // Between the strip's rectangle and its window's, both turned.
    CRect WindowAround(const CRect& strip) const { return Turn(m_layout.WindowFromClient(Turn(strip))); }
    CRect StripInside(const CRect& window) const { return Turn(m_layout.ClientFromWindow(Turn(window))); }

    int GetLength(int thickness) const;
    int GetThickness(int length) const;
    // Of a strip whose tiles, if they had the usual aspect ratio, would be this high.
    int GetThicknessForTileHeight(int height) const;

    // Of the whole window, with its frame.
    int GetWindowLength(int windowThickness) const;
    int GetWindowThickness(int windowLength) const;

    // `offset` moves the tiles across the strip. The result is not turned.
    VideoLayoutStreams PlaceTiles(int thickness, int offset) const;

private:
    double GetProportion(double aspectRatio) const { return m_vertical ? 1 / aspectRatio : aspectRatio; }

    IVideoWindowLayoutHighResModel& m_layout;
    const bool m_vertical;
    double m_proportions = 0; // of length to thickness, summed over the tiles
    int m_gaps = 0;
};

// The shown streams in centred rows of equal height, with the thumbnails in a band below.
class CVideoGridGeometry
{
public:
    explicit CVideoGridGeometry(IVideoWindowLayoutHighResModel& layout);

    // Up to four tiles stand two to a row, more three to a row.
    static int GetColumnCount(int tileCount);

    // Between the area of the rows and its window.
    CRect WindowAround(CRect tileArea) const;
    CRect TileAreaInside(const CRect& window) const;

    // What the rows need: without any, no width and the height of one.
    CSize GetSize(int tileHeight) const;
    int FitTileHeight(CSize tileArea) const;

    // What the thumbnails need on both sides of the controls panel.
    int GetBandWidth() const;

    VideoLayoutStreams PlaceTiles(CSize tileArea, int tileHeight, CRect controlsPanel) const;

private:
    struct Row
    {
        int GetGaps() const;
        int GetWidth(int tileHeight) const;
        double GetAspectRatio() const;

        std::vector<double> aspectRatios;
    };

    int GetRowCount() const { return std::max(1, static_cast<int>(m_rows.size())); }
    const Row* FindWidestRow(int tileHeight) const;
    void PlaceThumbnails(VideoLayoutStreams& streams, int tileAreaHeight, CRect controlsPanel) const;

    IVideoWindowLayoutHighResModel& m_layout;
    std::vector<Row> m_rows;
};

// The index of the stream behind which a tile dropped at the point belongs: -1 for the front.
std::optional<int> FindDropIndex(IVideoWindowLayoutHighResModel& layout, CPoint point);

} // namespace CorvaneClient
