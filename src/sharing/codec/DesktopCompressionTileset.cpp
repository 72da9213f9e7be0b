#include "sharing/codec/DesktopCompressionTileset.h"

#include "foundation/Log.h"
#include "foundation/OSBitmap.h"
#include "foundation/Region.h"
#include "sharing/codec/BlobRecords.h"
#include "sharing/codec/EqualBytes.h"
#include "sharing/codec/StreamedCopy.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <numeric>
#include <random>
#include <type_traits>
#include <xmmintrin.h>

namespace CorvaneClient
{
namespace
{
constexpr int kFallbackTileSize = 84;
constexpr int kStripCount = 2;
constexpr int kMaxJpegWidth = 32000;
// Touched tiles whose rows are asked for ahead, and the size of the pieces in which memory is read.
constexpr size_t kMostPrefetchedTiles = 32;
// When more than a sixteenth of the tiles were touched, the next frame clears all their states.
constexpr size_t kTouchedShareForClearingAll = 16;
constexpr size_t kCacheLineSize = 64;
constexpr size_t kSampleCount = CDesktopCompressionTileset::kPhotographSamples;
constexpr size_t kColorsOfAPhotograph = 10;
// The previous frame's update goes past the caches from this size on.
constexpr int64_t kLeastStreamedBytes = 1 << 20;

struct Sample
{
    unsigned x, y;
};

std::array<Sample, kSampleCount> DrawSamples()
{
    std::minstd_rand random;
    std::array<Sample, kSampleCount> samples;
    for (Sample& sample : samples)
        sample = {static_cast<unsigned>(random()), static_cast<unsigned>(random())};
    return samples;
}

// The pixel's bytes as a little-endian number.
template <int BytesPerPixel>
uint32_t ReadPixel(const BYTE* bytes)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes, BytesPerPixel);
    return value;
}

template <int BytesPerPixel>
bool HasColorsOfAPhotograph(const BYTE* corner, std::span<const size_t> offsets)
{
    std::array<uint32_t, kColorsOfAPhotograph> colors;
    auto end = colors.begin();
    for (const size_t offset : offsets)
    {
        const uint32_t color = ReadPixel<BytesPerPixel>(corner + offset);
        if (std::find(colors.begin(), end, color) == end)
            *end++ = color;
        if (end == colors.end())
            return true;
    }
    return false;
}

int CountPixels(const CRect& rect)
{
    return rect.Width() * rect.Height();
}

void AppendToRuns(std::vector<CRect>& runs, const CRect& rect)
{
    if (!runs.empty() && runs.back().top == rect.top && runs.back().right == rect.left)
        runs.back().right = rect.right;
    else
        runs.push_back(rect);
}

// Removes the rectangles of the first band from the list, and returns them.
std::span<const CRect> TakeBand(std::span<const CRect>& rects)
{
    const auto end = std::ranges::upper_bound(rects, rects.front().top, {}, &CRect::top);
    const std::span<const CRect> band(rects.begin(), end);
    rects = rects.subspan(band.size());
    return band;
}

// Joins each band with the next when that continues it exactly.
void JoinBands(std::span<const CRect> runs, std::vector<CRect>& joined)
{
    const auto isContinuedBy = [](const CRect& rect, const CRect& next) {
        return rect.bottom == next.top && rect.left == next.left && rect.right == next.right;
    };
    joined.clear();
    joined.reserve(runs.size());
    size_t lastBandSize = 0;
    while (!runs.empty())
    {
        const std::span<const CRect> band = TakeBand(runs);
        const std::span<CRect> lastBand = std::span(joined).last(lastBandSize);
        if (std::ranges::equal(lastBand, band, isContinuedBy))
        {
            for (CRect& rect : lastBand)
                rect.bottom = band.front().bottom;
        }
        else
            joined.insert(joined.end(), band.begin(), band.end());
        lastBandSize = band.size();
    }
}
} // namespace

CDesktopCompressionTileset::CDesktopCompressionTileset(const COSBitmap& current, COSBitmap& previous, int tileSize)
    : m_current(current), m_previous(previous), m_tileSize(tileSize > 0 ? tileSize : kFallbackTileSize),
      m_columns(current.GetWidth() / m_tileSize), m_rows(std::abs(current.GetHeight()) / m_tileSize),
      m_rightStrip(m_columns * m_tileSize, 0, current.GetWidth(), m_rows * m_tileSize),
      m_bottomStrip(0, m_rows * m_tileSize, current.GetWidth(), current.GetHeight()),
      m_states(GetTileCount() + kStripCount), m_frame(m_states.size()), m_tileSamples(MakeSampleOffsets(GetRect(0))),
      m_rightStripSamples(MakeSampleOffsets(m_rightStrip)), m_bottomStripSamples(MakeSampleOffsets(m_bottomStrip))
{
    LogTrace(L"Constructed compression tileset. Bitmap %dx%d tiles %dx%d tileset %dx%d", current.GetWidth(),
             current.GetHeight(), m_tileSize, m_tileSize, m_columns, m_rows);
    if (m_columns == 0 && m_rows == 0)
        LogTrace(L"Only one untiled strip");
    else
    {
        LogTrace(L"Untiled strips - Right Strip %d pixels wide. Bottom Strip %d pixels high. Total Untiled pixels: %d",
                 m_rightStrip.Width(), m_bottomStrip.Height(), GetUntiledPixelCount());
    }
}

CRect CDesktopCompressionTileset::GetRect(int tile) const
{
    if (tile >= GetTileCount())
        return tile == GetRightStrip() ? m_rightStrip : m_bottomStrip;
    return {CPoint(tile % m_columns * m_tileSize, tile / m_columns * m_tileSize), CSize(m_tileSize, m_tileSize)};
}

// A frame that touched many tiles has its states cleared as it ends (see UpdatePreviousFrame()); this clears those of
// the others, and of a frame that did not end.
void CDesktopCompressionTileset::BeginFrame()
{
    if (HasTouchedMany())
        ClearAllFrameStates();
    else
    {
        for (const int tile : m_touched)
            m_frame[tile] = FrameState();
    }
    m_touched.clear();
    m_changed.clear();
}

bool CDesktopCompressionTileset::HasTouchedMany() const
{
    return m_touched.size() * kTouchedShareForClearingAll > m_frame.size();
}

// The compiler makes a fill of three-byte states two stores a tile, 8,162 of them at 1080p: cleared as bytes, they are
// written as the C library writes a block.
void CDesktopCompressionTileset::ClearAllFrameStates()
{
    static_assert(std::is_trivially_copyable_v<FrameState>);
    std::memset(static_cast<void*>(m_frame.data()), 0, m_frame.size() * sizeof(FrameState));
}

void CDesktopCompressionTileset::MarkAllChanged()
{
    BeginFrame();
    Touch(GetBounds(m_current));
    m_changed = m_touched;
    for (const int tile : m_changed)
        m_frame[tile].isChanged = true;
}

bool CDesktopCompressionTileset::FindChanges(const CRegion& reported)
{
    BeginFrame();
    for (const CRect& rect : reported.GetRects())
        Touch(FlipRows(rect & GetBounds(m_current), m_current.GetHeight()));
    // Rectangles side by side, or a region's bands, which run the other way than the rows of tiles, touch tiles out of
    // order. A few are sorted; many are put in order by a pass over the states, which is faster than sorting them, but
    // costs a typed character several microseconds on a 1080p screen.
    if (!std::ranges::is_sorted(m_touched))
    {
        if (m_touched.size() * std::bit_width(m_touched.size()) < m_states.size())
            std::ranges::sort(m_touched);
        else
        {
            m_touched.clear();
            for (int tile = 0; tile <= GetBottomStrip(); ++tile)
            {
                if (m_frame[tile].isTouched)
                    m_touched.push_back(tile);
            }
        }
    }

    PrefetchTouchedTiles();
    JoinIntoRuns(m_touched, m_runs);
    for (const CRect& run : m_runs)
        CompareTiles(run);
    for (const int strip : {GetRightStrip(), GetBottomStrip()})
        m_frame[strip].isChanged = m_frame[strip].isTouched && HasChanged(GetRect(strip));

    std::ranges::copy_if(m_touched, std::back_inserter(m_changed),
                         [this](int tile) { return m_frame[tile].isChanged; });
    return !m_changed.empty();
}

void CDesktopCompressionTileset::Touch(int tile)
{
    if (!std::exchange(m_frame[tile].isTouched, true))
        m_touched.push_back(tile);
}

void CDesktopCompressionTileset::Touch(const CRect& rect)
{
    if (rect.IsRectEmpty())
        return;

    // The pixels just beyond the right and the lower edge of the screen rectangle count too.
    const int lastColumn = std::min<int>(m_columns - 1, rect.right / m_tileSize);
    const int lastRow = std::min<int>(m_rows - 1, (rect.bottom - 1) / m_tileSize);
    for (int row = std::max<int>(0, rect.top - 1) / m_tileSize; row <= lastRow; ++row)
    {
        for (int column = rect.left / m_tileSize; column <= lastColumn; ++column)
            Touch(row * m_columns + column);
    }
    for (const int strip : {GetRightStrip(), GetBottomStrip()})
    {
        if (!(rect & GetRect(strip)).IsRectEmpty())
            Touch(strip);
    }
}

// The comparison, the photographic test and the screen codec read the rows of a few tiles one after the other, in both
// bitmaps, and each row lies in a page of its own: asked for at once, they arrive together. That took 0.5 to 2.3 us off
// a typed character's frame. Of a larger change, what was asked for ahead would leave the cache before it is read.
void CDesktopCompressionTileset::PrefetchTouchedTiles() const
{
    if (m_touched.size() > kMostPrefetchedTiles)
        return;
    const size_t tileRowSize = m_tileSize * m_current.GetBytesPerPixel();
    for (const int tile : m_touched)
    {
        if (tile >= GetTileCount())
            continue;
        const CRect rect = GetRect(tile);
        for (int y = rect.top; y < rect.bottom; ++y)
        {
            const auto* current = reinterpret_cast<const char*>(m_current.GetPixelAddress(rect.left, y));
            const auto* previous = reinterpret_cast<const char*>(m_previous.GetPixelAddress(rect.left, y));
            for (size_t offset = 0; offset < tileRowSize; offset += kCacheLineSize)
            {
                _mm_prefetch(current + offset, _MM_HINT_T0);
                _mm_prefetch(previous + offset, _MM_HINT_T0);
            }
        }
    }
}

// Along the rows of pixels rather than tile by tile, so that memory is read in order. A tile found changed is not read
// further, and a run whose tiles have all changed ends there: a scrolled page changes nearly every tile in its first
// rows.
void CDesktopCompressionTileset::CompareTiles(const CRect& run)
{
    const size_t tileRowSize = m_tileSize * m_current.GetBytesPerPixel();
    const int tileCount = run.Width() / m_tileSize;
    FrameState* const states = &m_frame[run.top / m_tileSize * m_columns + run.left / m_tileSize];
    int unchangedCount = static_cast<int>(
        std::count_if(states, states + tileCount, [](const FrameState& state) { return !state.isChanged; }));
    for (int y = run.top; y < run.bottom && unchangedCount > 0; ++y)
    {
        const BYTE* const current = m_current.GetPixelAddress(run.left, y);
        const BYTE* const previous = m_previous.GetPixelAddress(run.left, y);
        for (int tile = 0; tile < tileCount;)
        {
            if (states[tile].isChanged)
            {
                ++tile;
                continue;
            }
            // The unchanged tiles from here on, compared as one stretch.
            const int end = static_cast<int>(std::find_if(states + tile, states + tileCount,
                                                          [](const FrameState& state) { return state.isChanged; }) -
                                             states);
            size_t offset = tile * tileRowSize;
            const size_t stop = end * tileRowSize;
            while ((offset += CountEqualBytes(current + offset, previous + offset, stop - offset)) < stop)
            {
                const size_t changed = offset / tileRowSize;
                states[changed].isChanged = true;
                --unchangedCount;
                offset = (changed + 1) * tileRowSize;
            }
            tile = end;
        }
    }
}

bool CDesktopCompressionTileset::HasChanged(const CRect& rect) const
{
    const size_t size = rect.Width() * m_current.GetBytesPerPixel();
    for (int y = rect.top; y < rect.bottom; ++y)
    {
        if (CountEqualBytes(m_current.GetPixelAddress(rect.left, y), m_previous.GetPixelAddress(rect.left, y), size) <
            size)
            return true;
    }
    return false;
}

CDesktopCompressionTileset::SampleOffsets CDesktopCompressionTileset::MakeSampleOffsets(const CRect& rect) const
{
    static const std::array<Sample, kSampleCount> samples = DrawSamples();
    SampleOffsets offsets{};
    if (rect.IsRectEmpty())
        return offsets;
    for (size_t index = 0; index < kSampleCount; ++index)
    {
        const auto [x, y] = samples[index];
        offsets[index] = static_cast<size_t>(y % rect.Height()) * m_current.GetStride() +
                         x % rect.Width() * m_current.GetBytesPerPixel();
    }
    return offsets;
}

bool CDesktopCompressionTileset::IsPhotographic(int tile) const
{
    const CRect rect = GetRect(tile);
    if (rect.IsRectEmpty())
        return false;
    const BYTE* const corner = m_current.GetPixelAddress(rect.left, rect.top);
    const SampleOffsets& offsets = tile < GetTileCount()     ? m_tileSamples
                                   : tile == GetRightStrip() ? m_rightStripSamples
                                                             : m_bottomStripSamples;
    switch (m_current.GetBytesPerPixel())
    {
    case 1:
        return HasColorsOfAPhotograph<1>(corner, offsets);
    case 2:
        return HasColorsOfAPhotograph<2>(corner, offsets);
    case 3:
        return HasColorsOfAPhotograph<3>(corner, offsets);
    default:
        return HasColorsOfAPhotograph<4>(corner, offsets);
    }
}

bool CDesktopCompressionTileset::ClassifyChanges(size_t first, size_t end)
{
    bool hasReturningTile = false;
    for (const int tile : std::span(m_changed).subspan(first, end - first))
    {
        TileState& state = m_states[tile];
        const bool isJpeg = IsPhotographic(tile);
        hasReturningTile |= std::exchange(state.isJpeg, isJpeg) && !isJpeg;
        // A key frame marks every tile changed, also those that kept their pixels.
        state.isSureToMissBudget = std::exchange(state.hasMissedBudget, false) && !isJpeg && !HasChanged(GetRect(tile));
    }
    return hasReturningTile;
}

void CDesktopCompressionTileset::MoveChangesToJpeg()
{
    for (const int tile : m_changed)
    {
        TileState& state = m_states[tile];
        state.hasMissedBudget = !state.isJpeg;
        state.isJpeg = true;
    }
}

bool CDesktopCompressionTileset::HasOnlyTilesThatMissedBudget() const
{
    bool hasScreenCodecTile = false;
    for (const int tile : m_changed)
    {
        const TileState& state = m_states[tile];
        if (!state.isJpeg && !state.isSureToMissBudget)
            return false;
        hasScreenCodecTile |= !state.isJpeg;
    }
    return hasScreenCodecTile;
}

bool CDesktopCompressionTileset::HasOnlyJpegChanges() const
{
    return std::ranges::all_of(m_changed, [this](int tile) { return m_states[tile].isJpeg; });
}

bool CDesktopCompressionTileset::IsMostlyJpeg() const
{
    const auto jpegTiles = std::ranges::count_if(m_changed, [this](int tile) { return m_states[tile].isJpeg; });
    return static_cast<size_t>(jpegTiles) * 2 > m_changed.size();
}

void CDesktopCompressionTileset::MarkScreenCodecAreaCopied()
{
    for (const int tile : m_changed)
        m_frame[tile].isCopied |= !m_states[tile].isJpeg;
}

void CDesktopCompressionTileset::MarkJpegAreaCopied()
{
    for (const int tile : m_changed)
        m_frame[tile].isCopied |= m_states[tile].isJpeg;
}

void CDesktopCompressionTileset::UpdatePreviousFrame()
{
    TileList uncopied;
    for (const int tile : m_changed)
    {
        if (!std::exchange(m_frame[tile].isCopied, false))
            uncopied.push_back(tile);
    }
    // The loop has just brought the states into the cache. Cleared by the next frame instead, after a key frame, they
    // came from memory that its pixels had pushed out, and cost the first change after it more than the rest of its
    // bookkeeping.
    if (HasTouchedMany())
    {
        ClearAllFrameStates();
        m_touched.clear();
    }
    const std::vector<CRect> area = Unite(uncopied);
    const int64_t pixels = std::accumulate(area.begin(), area.end(), int64_t{0},
                                           [](int64_t sum, const CRect& rect) { return sum + CountPixels(rect); });
    // Streamed, a photograph's frame took 3 to 6 % less CPU time: what the cache holds of a small change is worth
    // keeping.
    if (pixels * m_current.GetBytesPerPixel() < kLeastStreamedBytes)
    {
        for (const CRect& rect : area)
            m_previous.CopyRect(m_current, rect, rect.TopLeft());
        return;
    }
    for (const CRect& rect : area)
        StreamRect(m_previous, m_current, rect);
    EndStreamedCopies();
}

std::span<const CRect> CDesktopCompressionTileset::GetScreenCodecArea()
{
    m_screenCodecTiles.clear();
    std::ranges::copy_if(m_changed, std::back_inserter(m_screenCodecTiles),
                         [this](int tile) { return !m_states[tile].isJpeg; });
    Unite(m_screenCodecTiles, m_runs, m_screenCodecArea);
    return m_screenCodecArea;
}

std::vector<CRect> CDesktopCompressionTileset::GetJpegArea() const
{
    return Unite(GetChangedTiles(true));
}

std::vector<CRect> CDesktopCompressionTileset::GetUnchangedArea() const
{
    TileList unchanged;
    for (int tile = 0; tile <= GetBottomStrip(); ++tile)
    {
        if (!m_frame[tile].isChanged && !GetRect(tile).IsRectEmpty())
            unchanged.push_back(tile);
    }
    return Unite(unchanged);
}

std::vector<std::vector<CRect>> CDesktopCompressionTileset::GetJpegStrips() const
{
    const int tileLimit = (kMaxJpegWidth - m_current.GetWidth()) / m_tileSize;
    const std::vector<CRect> runs = JoinIntoRuns(GetChangedTiles(true));

    std::vector<std::vector<CRect>> strips;
    int tileCount = 0;
    for (std::span<const CRect> rest = runs; !rest.empty();)
    {
        if (strips.empty() || tileCount > tileLimit)
        {
            strips.emplace_back();
            tileCount = 0;
        }
        for (const CRect& run : TakeBand(rest))
        {
            strips.back().push_back(run);
            tileCount += run.Width() / m_tileSize;
        }
    }
    // The strips come last in the list of changes, whose frame states may have been cleared already.
    for (const int strip : {GetRightStrip(), GetBottomStrip()})
    {
        if (std::ranges::binary_search(m_changed, strip) && m_states[strip].isJpeg)
            strips.push_back({GetRect(strip)});
    }
    return strips;
}

int CDesktopCompressionTileset::CountScreenCodecTiles() const
{
    const auto isCounted = [this](int tile) { return tile < GetTileCount() && !m_states[tile].isJpeg; };
    return static_cast<int>(std::ranges::count_if(m_changed, isCounted));
}

int CDesktopCompressionTileset::GetUntiledPixelCount() const
{
    return CountPixels(m_rightStrip) + CountPixels(m_bottomStrip);
}

// An allocation costs some 0.2 us under Wine, and a typed character's frame made a dozen as these small lists grew:
// they take their room at once.
CDesktopCompressionTileset::TileList CDesktopCompressionTileset::GetChangedTiles(bool isJpeg) const
{
    const auto isWanted = [&](int tile) { return m_states[tile].isJpeg == isJpeg; };
    TileList tiles;
    tiles.reserve(std::ranges::count_if(m_changed, isWanted));
    std::ranges::copy_if(m_changed, std::back_inserter(tiles), isWanted);
    return tiles;
}

std::vector<CRect> CDesktopCompressionTileset::JoinIntoRuns(const TileList& tiles) const
{
    std::vector<CRect> runs;
    JoinIntoRuns(tiles, runs);
    return runs;
}

void CDesktopCompressionTileset::JoinIntoRuns(const TileList& tiles, std::vector<CRect>& runs) const
{
    runs.clear();
    runs.reserve(tiles.size());
    for (const int tile : tiles)
    {
        if (tile < GetTileCount())
            AppendToRuns(runs, GetRect(tile));
    }
}

std::vector<CRect> CDesktopCompressionTileset::Unite(const TileList& tiles) const
{
    std::vector<CRect> runs, joined;
    Unite(tiles, runs, joined);
    return joined;
}

void CDesktopCompressionTileset::Unite(const TileList& tiles, std::vector<CRect>& runs,
                                       std::vector<CRect>& joined) const
{
    JoinIntoRuns(tiles, runs);
    if (std::ranges::binary_search(tiles, GetRightStrip()))
    {
        // The strip adds a piece to the end of every row of tiles.
        const std::vector<CRect> tileRuns = std::exchange(runs, {});
        auto next = tileRuns.begin();
        for (int top = 0; top < m_rightStrip.bottom; top += m_tileSize)
        {
            while (next != tileRuns.end() && next->top == top)
                runs.push_back(*next++);
            AppendToRuns(runs, CRect(m_rightStrip.left, top, m_rightStrip.right, top + m_tileSize));
        }
    }
    if (std::ranges::binary_search(tiles, GetBottomStrip()))
        runs.push_back(m_bottomStrip);
    JoinBands(runs, joined);
}
} // namespace CorvaneClient
