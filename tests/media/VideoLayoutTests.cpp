/*
 * Checks the arithmetic that places video tiles in a popup window, as a strip, a column or an
 * expanded grid with thumbnails. Tests add streams, move the window or drop tiles, then compare
 * the tile rectangles, the stream order and the stored window rectangle with exact pixels. The
 * numbers depend on the metrics, the controls panel and the starting window that the fixture sets
 * up.
 */
#include "controllers/video/VideoWindowLayoutHighResController.h"
#include "controllers/windows/WindowPositionController.h"
#include "media/MediaClient.h"
#include "registrations/LayoutMetrics.h"

namespace CorvaneClient
{
namespace
{

using Ids = std::vector<std::uint32_t>;

// The work area is 1920 by 1040. The window starts with room for one tile 156 high.
struct VideoLayout : testing::Test, CMediaClient
{
    VideoLayout() : CMediaClient(kBob)
    {
        InitLayoutMetrics({96, 96});
        layout.SetControlsPanelRect({0, 0, 90, 24});
        Move({100, 100, 294, 256});
    }

    void Move(const CRect& rect) { positions.HandleSetWindowPos(WindowKind::VideoPopup, rect, false); }
    CRect Window() const { return positions.GetModel().GetStoredWindowRect(WindowKind::VideoPopup); }
    CRect Tile(std::uint32_t id) const { return model.GetStreamRect(id); }

    // The count is the total to reach, not the number to add: 12 and then 25 adds 13 more. Ids run
    // from 1 without gaps, as no stream is removed.
    void AddStreams(int count)
    {
        while (model.GetStreamCount() < count)
            layout.AddStream(model.GetStreamCount() + 1, 1.222);
    }

    Ids Order() const
    {
        Ids ids;
        for (const CVideoLayoutMetrics& stream : model.GetStreams())
            ids.push_back(stream.streamId);
        return ids;
    }

    CWindowPositionController& positions = *manager.GetWindowPositionController();
    CVideoWindowLayoutHighResController& layout = *manager.GetVideoWindowLayoutHighResController();
    IVideoWindowLayoutHighResModel& model = layout.GetModel();
};

TEST_F(VideoLayout, TheStripGrowsWithItsStreamsAndTurnsIntoAColumn)
{
    AddStreams(3);
    // A height of 156 times the ratio 1.222 gives a width of 191. With a gap of 3 the tiles start
    // 194 apart, at 4, 198 and 392.
    EXPECT_EQ(Tile(1), CRect(4, 4, 195, 160));
    EXPECT_EQ(Tile(2).left, 198);
    EXPECT_EQ(Tile(3).left, 392);
    EXPECT_EQ(Window(), CRect(100, 100, 681, 256));
    EXPECT_EQ(model.GetMinimumWindowSize(), CSize(303, 80));
    EXPECT_EQ(model.GetMaximumWindowSize().cy, 880);

    layout.HandleToggleWindowOrientation();
    EXPECT_EQ(Tile(2), CRect(4, 163, 195, 319));
    EXPECT_EQ(Window(), CRect(100, 100, 291, 578));
    EXPECT_FALSE(model.GetControlsBeside());
}

TEST_F(VideoLayout, WindowSizesIncludeTheFrame)
{
    AddStreams(1);
    layout.SetFrameMargins(1, 2, 30, 40);
    // The frame takes 1 + 30 = 31 of the width and 2 + 40 = 42 of the height. A window 142 high
    // leaves 100 for the tile, which is then 122 wide; 4 more along the strip makes 126, and the
    // frame is added back.
    EXPECT_EQ(layout.GetHorizontalWindowWidth(142), 126 + 31);
    EXPECT_EQ(layout.GetHorizontalWindowHeight(158), 100 + 42);
    EXPECT_EQ(layout.GetVerticalWindowHeight(154), 104 + 42);
    EXPECT_EQ(layout.GetVerticalWindowWidth(146), 122 + 31);
}

TEST_F(VideoLayout, ALongStripShrinksToTheWorkAreaTowardItsEdge)
{
    Move({100, 884, 294, 1040});
    AddStreams(12);
    // Twelve tiles share 1920, about 157 wide each and so 128 high. The bottom edge stays at 1040,
    // where the window already touched the work area.
    EXPECT_EQ(Window(), CRect(0, 912, 1920, 1040));
    EXPECT_FALSE(model.IsLayoutClamped());

    AddStreams(25);
    // With 25 streams the tiles are only 73 by 60, but the window stops shrinking at a height of
    // 80. The 20 left over are split above and below, so the tile starts at 4 + 10 = 14.
    EXPECT_EQ(Window(), CRect(0, 960, 1920, 1040));
    EXPECT_EQ(Tile(1), CRect(4, 14, 77, 74));
    EXPECT_TRUE(layout.IsMaximizeToggleBlocked());
}

TEST_F(VideoLayout, AWindowOffTheScreenComesBack)
{
    Move({5000, 5000, 5194, 5156});
    AddStreams(1);
    // The window keeps its 194 by 156 and moves into the bottom right corner: 1920 - 194 = 1726
    // and 1040 - 156 = 884.
    EXPECT_EQ(Window(), CRect(1726, 884, 1920, 1040));
}

TEST_F(VideoLayout, TheGridHasRowsOfTwoThenOfThree)
{
    layout.HandleToggleExpanded();
    // Each digit is the row of one stream, in order: "00011" is five streams, three above two.
    // Each string is one longer than the last, so every turn adds one stream.
    const char* const rows[] = {"0",      "00",      "001",      "0011",      "00011",
                                "000111", "0001112", "00011122", "000111222", "0001112223"};
    for (const std::string_view expected : rows)
    {
        AddStreams(static_cast<int>(expected.size()));
        std::string actual;
        // The distance from the first tile's top, divided by tile height plus the gap of 6, gives
        // the row.
        for (const CVideoLayoutMetrics& stream : model.GetStreams())
            actual += static_cast<char>('0' + (stream.rect.top - Tile(1).top) / (Tile(1).Height() + 6));
        EXPECT_EQ(actual, expected);
    }
}

TEST_F(VideoLayout, NineStreamsExpandToThreeByThree)
{
    AddStreams(9);
    layout.HandleToggleExpanded();
    EXPECT_EQ(Window().Size(), CSize(3 * 352 + 12, 3 * 288 + 12 + 70));
    EXPECT_TRUE(CRect(0, 0, 1920, 1040).Contains(Window()));
    // For i = 5, column 2 and row 1, the tile starts at 7 + 716 = 723 and 7 + 294 = 301.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(Tile(i + 1), CRect(CPoint(7 + i % 3 * 358, 7 + i / 3 * 294), CSize(352, 288)));

    // Now the width is the limit: (534 - 12) / 3 = 174, and 174 / 1.222 gives a height of 142.
    Move({0, 0, 534, 946});
    EXPECT_EQ(Tile(1).Height(), 142);
}

TEST_F(VideoLayout, ThumbnailsStandOnBothSidesOfTheControls)
{
    AddStreams(4);
    layout.HandleToggleExpanded();
    Move({0, 0, 400, 400});
    layout.SetControlsPanelRect({162, 388, 252, 412});
    for (const std::uint32_t id : {1, 2, 3})
        layout.ToggleThumbnail(id);
    EXPECT_EQ(Order(), (Ids{4, 1, 2, 3}));
    EXPECT_EQ(model.GetTileCount(), 1);
    // Thumbnails are 60 wide with a gap of 5. The third would span 137 to 197 and run into the
    // controls at 162, so it goes to their right.
    EXPECT_EQ(Tile(1), CRect(7, 358, 67, 407));
    EXPECT_EQ(Tile(2).left, 72);
    EXPECT_EQ(Tile(3).left, 277);
}

TEST_F(VideoLayout, DroppingReordersTiles)
{
    AddStreams(4);
    // Near the right edge of tile 3 means behind it; near the left edge of the first tile means in
    // front.
    layout.DropStream(1, {Tile(3).right - 5, 50});
    EXPECT_EQ(Order(), (Ids{2, 3, 1, 4}));
    layout.DropStream(4, {6, 50});
    EXPECT_EQ(Order(), (Ids{4, 2, 3, 1}));
    // A point far below the strip changes nothing.
    layout.DropStream(4, {6, 500});
    EXPECT_EQ(Order(), (Ids{4, 2, 3, 1}));

    layout.HandleToggleExpanded();
    layout.DropStream(4, Tile(3).TopLeft() + CSize(5, 5));
    EXPECT_EQ(Order(), (Ids{2, 4, 3, 1}));
    // In the grid, a drop near the bottom of the window turns the tile into a thumbnail, and a
    // drop onto a tile turns it back.
    layout.DropStream(2, {20, Window().Height() - 10});
    EXPECT_EQ(model.GetThumbnailIds(), Ids{2});
    layout.DropStream(2, Tile(4).BottomRight() - CSize(5, 5));
    EXPECT_EQ(Order(), (Ids{4, 2, 3, 1}));
    EXPECT_FALSE(model.HasThumbnails());
}

} // namespace
} // namespace CorvaneClient
