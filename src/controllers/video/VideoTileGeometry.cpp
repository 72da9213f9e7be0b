/*
 * Works out where video tiles go and how large their window must be, for a single strip and for a
 * grid of rows. The strip treats a vertical window as a horizontal one with its axes swapped, so
 * one formula links length and thickness in both orientations. The grid sorts the shown streams
 * into rows at construction and later walks the streams in the same order to place them. Placing
 * returns a changed copy of the stream list and leaves the layout model alone, whereas
 * FindDropIndex reads the rectangles already stored there.
 */
#include "controllers/video/VideoTileGeometry.h"

#include "registrations/LayoutMetrics.h"

#include <numeric>

namespace CorvaneClient
{

using namespace LayoutMetrics;

namespace
{

int Nearest(double value)
{
    return static_cast<int>(value + 0.5);
}

int SumOfGaps(int itemCount, int spacing)
{
    // Four items with a spacing of 6 need 18. Without the lower bound, no items would yield a
    // negative gap.
    return std::max(itemCount - 1, 0) * spacing;
}

int GetBandHeight()
{
    return kVideoThumbBandHeight + kVideoThumbBandCaption;
}

} // namespace

CVideoStripGeometry::CVideoStripGeometry(IVideoWindowLayoutHighResModel& layout, VideoWindowOrientation orientation)
    : m_layout(layout), m_vertical(orientation == VideoWindowOrientation::Vertical),
      m_gaps(kVideoFrameMargin + SumOfGaps(layout.GetStreamCount(), kVideoStripSpacing))
{
    for (const CVideoLayoutMetrics& stream : layout.GetStreams())
        m_proportions += GetProportion(stream.aspectRatio);
    // An empty strip is measured as if it held one ordinary tile, which also keeps GetThickness
    // from dividing by zero.
    if (layout.GetStreams().empty())
        m_proportions = GetProportion(kDefaultVideoAspectRatio);
}

CRect CVideoStripGeometry::Turn(const CRect& rect) const
{
    // Swapping the axes twice restores the rectangle, so the same method serves both directions.
    return m_vertical ? CRect(rect.top, rect.left, rect.bottom, rect.right) : rect;
}

int CVideoStripGeometry::GetLength(int thickness) const
{
    return static_cast<int>(thickness * m_proportions + m_gaps);
}

int CVideoStripGeometry::GetThickness(int length) const
{
    // The inverse of GetLength. With proportions of 3 and gaps of 20, a thickness of 100 gives a
    // length of 320, and 320 gives 100 again. Both cut off fractions, so a round trip may lose a
    // pixel.
    return static_cast<int>((length - m_gaps) / m_proportions);
}

int CVideoStripGeometry::GetThicknessForTileHeight(int height) const
{
    return m_vertical ? static_cast<int>(height * kDefaultVideoAspectRatio) : height;
}

int CVideoStripGeometry::GetWindowLength(int windowThickness) const
{
    // Wrapping an empty rectangle leaves just the window's frame. Being turned, its cx runs along
    // the strip and its cy across it.
    const CSize frame = WindowAround({}).Size();
    return GetLength(windowThickness - frame.cy) + frame.cx;
}

int CVideoStripGeometry::GetWindowThickness(int windowLength) const
{
    const CSize frame = WindowAround({}).Size();
    return GetThickness(windowLength - frame.cx) + frame.cy;
}

VideoLayoutStreams CVideoStripGeometry::PlaceTiles(int thickness, int offset) const
{
    VideoLayoutStreams streams = m_layout.GetStreams();
    CPoint position(kVideoFrameMargin, kVideoFrameMargin + offset);
    for (CVideoLayoutMetrics& stream : streams)
    {
        const int length = Nearest(thickness * GetProportion(stream.aspectRatio));
        // The position advances in strip coordinates; each finished rectangle is turned to suit
        // the window.
        stream.rect = Turn(CRect(position, CSize(length, thickness)));
        position.x += length + kVideoStripSpacing;
    }
    return streams;
}

int CVideoGridGeometry::Row::GetGaps() const
{
    return SumOfGaps(static_cast<int>(aspectRatios.size()), kVideoGridSpacing);
}

int CVideoGridGeometry::Row::GetWidth(int tileHeight) const
{
    int width = GetGaps();
    // Each tile is rounded by itself, as in PlaceTiles, so the sum matches what is placed: two
    // tiles of ratio 1.5 at height 101 take 152 each, 304 together rather than 303.
    for (const double aspectRatio : aspectRatios)
        width += Nearest(tileHeight * aspectRatio);
    return width;
}

double CVideoGridGeometry::Row::GetAspectRatio() const
{
    return std::accumulate(aspectRatios.begin(), aspectRatios.end(), 0.0);
}

CVideoGridGeometry::CVideoGridGeometry(IVideoWindowLayoutHighResModel& layout) : m_layout(layout)
{
    // Five shown streams give three columns and so rows of three and two. Thumbnails take no cell.
    const int columns = GetColumnCount(layout.GetTileCount());
    for (const CVideoLayoutMetrics& stream : layout.GetStreams())
    {
        if (!layout.IsShown(stream))
            continue;
        if (m_rows.empty() || std::ssize(m_rows.back().aspectRatios) == columns)
            m_rows.emplace_back();
        m_rows.back().aspectRatios.push_back(stream.aspectRatio);
    }
}

int CVideoGridGeometry::GetColumnCount(int tileCount)
{
    constexpr int kFewColumns = 2;
    constexpr int kManyColumns = 3;
    return tileCount <= kFewColumns * kFewColumns ? kFewColumns : kManyColumns;
}

CRect CVideoGridGeometry::WindowAround(CRect tileArea) const
{
    // The thumbnail band belongs to the client area but not to the tile area, so it is added
    // before the frame here and taken off after it in TileAreaInside.
    tileArea.bottom += GetBandHeight();
    return m_layout.WindowFromClient(tileArea);
}

CRect CVideoGridGeometry::TileAreaInside(const CRect& window) const
{
    CRect tileArea = m_layout.ClientFromWindow(window);
    tileArea.bottom -= GetBandHeight();
    return tileArea;
}

const CVideoGridGeometry::Row* CVideoGridGeometry::FindWidestRow(int tileHeight) const
{
    // The widest row depends on the height, because gaps do not scale. With gaps of 10, three
    // tiles of ratio 1 beat two of ratio 1.6 at height 40 (140 to 138) but lose at height 100 (320
    // to 330).
    const auto widest = std::ranges::max_element(m_rows, {}, [&](const Row& row) { return row.GetWidth(tileHeight); });
    return widest == m_rows.end() ? nullptr : &*widest;
}

CSize CVideoGridGeometry::GetSize(int tileHeight) const
{
    const Row* widest = FindWidestRow(tileHeight);
    return {widest ? widest->GetWidth(tileHeight) : 0,
            tileHeight * GetRowCount() + SumOfGaps(GetRowCount(), kVideoGridSpacing)};
}

int CVideoGridGeometry::FitTileHeight(CSize tileArea) const
{
    // The height is tried first and the width corrects it. For one row of two 1.6 tiles with a gap
    // of 10 in 640 x 400, a height of 400 would need 1290, so the result is 630 / 3.2, rounded to
    // 197.
    const int height = (tileArea.cy - SumOfGaps(GetRowCount(), kVideoGridSpacing)) / GetRowCount();
    const Row* widest = FindWidestRow(height);
    if (!widest || widest->GetWidth(height) <= tileArea.cx)
        return height;
    return Nearest((tileArea.cx - widest->GetGaps()) / widest->GetAspectRatio());
}

int CVideoGridGeometry::GetBandWidth() const
{
    // The panel is in the middle, so both sides need room for the larger half.
    const int places = m_layout.GetThumbnailCount() + m_layout.GetThumbnailCount() % 2;
    // Three thumbnails are counted as four places, two on each side.
    return places * kVideoThumbWidth + SumOfGaps(places, kVideoThumbSpacing) + m_layout.GetControlsPanelRect().Width() +
           2 * kVideoThumbSideGap;
}

VideoLayoutStreams CVideoGridGeometry::PlaceTiles(CSize tileArea, int tileHeight, CRect controlsPanel) const
{
    VideoLayoutStreams streams = m_layout.GetStreams();
    auto stream = streams.begin();
    int y = kVideoExpandedMargin + (tileArea.cy - GetSize(tileHeight).cy) / 2;
    for (const Row& row : m_rows)
    {
        int x = kVideoExpandedMargin + (tileArea.cx - Nearest(tileHeight * row.GetAspectRatio() + row.GetGaps())) / 2;
        for (const double aspectRatio : row.aspectRatios)
        {
            // Needs no end test as long as the layout is unchanged since construction: each ratio
            // in the rows came from a shown stream, in this same order.
            while (!m_layout.IsShown(*stream))
                ++stream;
            stream->rect = CRect(CPoint(x, y), CSize(Nearest(tileHeight * aspectRatio), tileHeight));
            x = stream->rect.right + kVideoGridSpacing;
            ++stream;
        }
        y += tileHeight + kVideoGridSpacing;
    }
    PlaceThumbnails(streams, tileArea.cy, controlsPanel);
    return streams;
}

void CVideoGridGeometry::PlaceThumbnails(VideoLayoutStreams& streams, int tileAreaHeight, CRect controlsPanel) const
{
    // The widened panel is what thumbnails must avoid. If it spans 100 to 200 and a 50 wide place
    // starts at 80, 30 are covered, so the place moves by 100 + 2 * 20 to 220, leaving 20 free on
    // either side.
    controlsPanel.InflateRect(kVideoThumbSideGap, 0);
    CRect place(CPoint(kVideoExpandedMargin, tileAreaHeight + kVideoExpandedMargin + kVideoThumbBandCaption),
                CSize(kVideoThumbWidth, kVideoThumbBandHeight));
    for (CVideoLayoutMetrics& stream : streams)
    {
        if (m_layout.IsShown(stream))
            continue;
        // Jumping the panel leaves as much room behind it as in front of it.
        if (const CRect covered = place & controlsPanel; !covered.IsRectEmpty())
            place.OffsetRect(controlsPanel.Width() + 2 * (place.Width() - covered.Width()), 0);
        stream.rect = place;
        place.OffsetRect(place.Width() + kVideoThumbSpacing, 0);
    }
}

std::optional<int> FindDropIndex(IVideoWindowLayoutHighResModel& layout, CPoint point)
{
    const bool downward = !layout.IsExpanded() && layout.GetWindowOrientation() == VideoWindowOrientation::Vertical;
    const int columns = CVideoGridGeometry::GetColumnCount(layout.GetTileCount());
    int tile = 0;
    int previous = -1;
    // The index counts all streams, thumbnails included, while `tile` counts just the shown ones
    // to find the row starts.
    for (int index = 0; index < layout.GetStreamCount(); ++index)
    {
        if (!layout.IsShown(layout.GetStreams()[index]))
            continue;

        // A gap takes the drops from the middle of one tile to the middle of the next.
        CRect zone = layout.GetStreams()[index].rect;
        zone.InflateRect(kVideoGridSpacing / 2, kVideoGridSpacing / 2);
        const CSize step = downward ? CSize(0, zone.Height()) : CSize(zone.Width(), 0);
        // With a gap of 10, a tile from 0 to 100 grows to -5 to 105 and moves by 55, so its zone
        // runs from 50 to 160, the middle of an equal neighbour.
        zone.OffsetRect(step.cx / 2, step.cy / 2);
        if (zone.PtInRect(point))
            return index;
        // The first tile of a row has no neighbour before it, so its front half gets a zone of its
        // own, which leads to the last shown stream of the row above, or to -1.
        if (tile % columns == 0 && (zone - step).PtInRect(point))
            return previous;
        previous = index;
        ++tile;
    }
    return std::nullopt;
}

} // namespace CorvaneClient
