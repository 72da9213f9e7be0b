// Cuts the presenter's bitmap into square tiles, finds those that changed, and decides which travel as JPEG.
//
// What is left beside and above the full tiles forms two strips, each of which is treated like one tile. Rows count in
// memory order, so the "bottom" strip lies along the top of the screen. The work follows the area that is reported as
// changed, not the size of the bitmap.
#pragma once

#include "framework/Geometry.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class COSBitmap;
class CRegion;

namespace CorvaneClient
{
class CDesktopCompressionTileset
{
public:
    // The photographic test looks at so many pixels of a changed tile.
    static constexpr size_t kPhotographSamples = 20;

    // Both bitmaps have the same layout, and outlive the tileset.
    CDesktopCompressionTileset(const COSBitmap& current, COSBitmap& previous, int tileSize);

    // A frame begins with one of these two. The region is in top-down coordinates; false when nothing in it changed.
    void MarkAllChanged();
    bool FindChanges(const CRegion& reported);
    // Chooses JPEG for the changed tiles that look like a photograph. True when a tile was JPEG and is so no longer.
    bool ClassifyChanges() { return ClassifyChanges(0, CountChanges()); }
    // The same for the changed tiles and strips from `first` up to `end`, in the order in which they were found. Parts
    // that do not overlap may be classified on threads of their own at once.
    bool ClassifyChanges(size_t first, size_t end);
    size_t CountChanges() const { return m_changed.size(); }
    // For a screen-codec frame that missed its budget.
    void MoveChangesToJpeg();
    // Whether every changed tile for the screen codec went to JPEG by a missed budget when it changed last, and has
    // not changed since: the flat parts of a photograph that a key frame sends again.
    bool HasOnlyTilesThatMissedBudget() const;
    // Before ClassifyChanges(): whether every changed tile and strip was JPEG in the frame before.
    bool HasOnlyJpegChanges() const;
    // After it: whether more than half of the changed tiles and strips are JPEG.
    bool IsMostlyJpeg() const;
    // When the pixels of GetScreenCodecArea() or of GetJpegArea() were copied into the previous frame by other means
    // (the screen codec, before MoveChangesToJpeg(); the strips' threads): UpdatePreviousFrame() leaves them out.
    void MarkScreenCodecAreaCopied();
    void MarkJpegAreaCopied();
    // Ends the frame. The changes and their classification may be asked for after it, but not the unchanged area.
    void UpdatePreviousFrame();

    // Both list their rectangles as a region does: in bands of increasing rows, each from left to right. The first is
    // valid until it is asked for again: a small frame's lists keep their room from frame to frame.
    std::span<const CRect> GetScreenCodecArea();
    std::vector<CRect> GetJpegArea() const;
    std::vector<CRect> GetUnchangedArea() const;
    // For each JPEG image to be made, its rectangles, which have the same height.
    std::vector<std::vector<CRect>> GetJpegStrips() const;

    // These two leave out the strips.
    int GetTileCount() const { return m_columns * m_rows; }
    int CountScreenCodecTiles() const;
    int GetUntiledPixelCount() const;

private:
    // Tiles are numbered row by row, and the right and the bottom strip follow them. Lists of them are sorted.
    using TileList = std::vector<int>;

    struct TileState
    {
        bool isJpeg = false;
        bool hasMissedBudget = false;    // When it changed last; kept until the classification of its next change.
        bool isSureToMissBudget = false; // It did, and has the same pixels now.
    };
    // What holds for one frame only, apart, so that a frame after a key frame, which touched every tile, clears little
    // memory: the states of a 1080p screen's tiles take 24 KB here, and were twice that with the others.
    struct FrameState
    {
        bool isTouched = false;
        bool isChanged = false;
        bool isCopied = false; // Into the previous frame, during this frame.
    };

    int GetRightStrip() const { return GetTileCount(); }
    int GetBottomStrip() const { return GetTileCount() + 1; }
    CRect GetRect(int tile) const;

    void BeginFrame();
    bool HasTouchedMany() const;
    void ClearAllFrameStates();
    void Touch(int tile);
    void Touch(const CRect& rect);
    void PrefetchTouchedTiles() const;
    void CompareTiles(const CRect& run);
    bool HasChanged(const CRect& rect) const;

    // Where the photographic test looks, in bytes from a rectangle's corner.
    using SampleOffsets = std::array<size_t, kPhotographSamples>;
    SampleOffsets MakeSampleOffsets(const CRect& rect) const;
    bool IsPhotographic(int tile) const;

    TileList GetChangedTiles(bool isJpeg) const;
    // Joins neighbours within each row, and leaves out the strips.
    std::vector<CRect> JoinIntoRuns(const TileList& tiles) const;
    void JoinIntoRuns(const TileList& tiles, std::vector<CRect>& runs) const;
    std::vector<CRect> Unite(const TileList& tiles) const;
    void Unite(const TileList& tiles, std::vector<CRect>& runs, std::vector<CRect>& joined) const;

    const COSBitmap& m_current;
    COSBitmap& m_previous;
    int m_tileSize;
    int m_columns;
    int m_rows;
    CRect m_rightStrip;
    CRect m_bottomStrip;
    std::vector<TileState> m_states;
    std::vector<FrameState> m_frame;
    // In a tile, and in each strip.
    SampleOffsets m_tileSamples;
    SampleOffsets m_rightStripSamples;
    SampleOffsets m_bottomStripSamples;
    TileList m_touched;
    TileList m_changed;
    // An allocation costs some 0.2 us under Wine: the lists that every frame makes keep their room.
    TileList m_screenCodecTiles;
    std::vector<CRect> m_runs;
    std::vector<CRect> m_screenCodecArea;
};
} // namespace CorvaneClient
