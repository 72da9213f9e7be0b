/*
 * Tests the geometry behind selecting a screen region with the mouse, without opening a window. A
 * shape is first placed outside the display, then updated from the start and current point of a
 * drag, and finally pulled inside so that its frame fits. Each update keeps the bounds of the step
 * before, and these also decide whether the desktop shows through.
 */
#include "sharing/dialogs/RegionSelectionShape.h"

#include <gtest/gtest.h>

namespace CorvaneClient
{
namespace
{

constexpr CSize kDisplay{1280, 1024};

TEST(RegionSelectionShape, ADragEitherWayRoundSelectsTheSameRectangle)
{
    CRegionSelectionShape forwards;
    forwards.UpdateFromDrag({100, 200}, {400, 500});
    CRegionSelectionShape backwards;
    backwards.UpdateFromDrag({400, 500}, {100, 200});
    CRegionSelectionShape crossed;
    crossed.UpdateFromDrag({400, 200}, {100, 500});

    // The bounds are normalised: left and top are the smaller coordinates whichever corner the
    // drag began at.
    EXPECT_EQ(forwards.GetBounds(), CRect(100, 200, 400, 500));
    EXPECT_EQ(backwards.GetBounds(), forwards.GetBounds());
    EXPECT_EQ(crossed.GetBounds(), forwards.GetBounds());
}

TEST(RegionSelectionShape, APlacedShapeLiesOutsideTheDisplayUntilDragged)
{
    CRegionSelectionShape shape;
    shape.Place(kDisplay);
    EXPECT_FALSE(shape.IsVisible());
    // Beyond the right and the bottom edge, so nothing of the shape can appear before the first
    // drag.
    EXPECT_GE(shape.GetBounds().left, kDisplay.cx);
    EXPECT_GE(shape.GetBounds().top, kDisplay.cy);
}

TEST(RegionSelectionShape, ASelectionWhoseFrameWouldLeaveTheDisplayIsPulledInside)
{
    struct Case
    {
        CRect dragged;
        CRect kept;
    };
    // The edges are treated one by one. If an edge with its 3-pixel frame would cross the display
    // border, it moves to 5 pixels from that border: 1279 + 3 exceeds 1280, so the right edge
    // becomes 1275. An edge at 3 stays, as 3 - 3 = 0 still fits.
    const Case cases[] = {
        {{0, 0, 600, 500}, {5, 5, 600, 500}},
        {{100, 100, 1280, 1024}, {100, 100, 1275, 1019}},
        {{1, 2, 1279, 1023}, {5, 5, 1275, 1019}},
        {{3, 300, 500, 600}, {3, 300, 500, 600}}, // the frame, 3 pixels wide, still fits
        {{100, 100, 700, 700}, {100, 100, 700, 700}},
    };
    for (const Case& c : cases)
    {
        CRegionSelectionShape shape;
        shape.UpdateFromDrag(c.dragged.TopLeft(), c.dragged.BottomRight());
        shape.KeepInside(kDisplay);
        EXPECT_EQ(shape.GetBounds(), c.kept) << c.dragged.left << "," << c.dragged.top;
        // The selection with its frame, the part that has to stay on the display.
        const CRect outside = shape.GetOutsideBounds();
        EXPECT_TRUE(outside.left >= 0 && outside.top >= 0 && outside.right <= kDisplay.cx &&
                    outside.bottom <= kDisplay.cy);
    }
}

TEST(RegionSelectionShape, EachStepRemembersWhatThePreviousOneCovered)
{
    CRegionSelectionShape shape;
    shape.UpdateFromDrag({10, 10}, {300, 300});
    shape.UpdateFromDrag({10, 10}, {200, 250});
    EXPECT_TRUE(shape.HasPrevious());
    // The larger first step is remembered after the second, so the area it covered and the new
    // shape no longer does can be found.
    EXPECT_EQ(shape.GetPreviousBounds(), CRect(10, 10, 300, 300));
    EXPECT_EQ(CRegionSelectionShape::WithFrame(shape.GetBounds()), CRect(7, 7, 203, 253));
}

TEST(RegionSelectionShape, TheDesktopShowsThroughOnlyOnceThePreviousStepWasLargerThanFivePixelsBothWays)
{
    struct Case
    {
        CPoint previousEnd;
        bool showsDesktop;
    };
    const CPoint start{100, 100};
    const Case cases[] = {
        {start, false},      // the press itself
        {{105, 300}, false}, // five wide
        {{300, 105}, false}, // five high
        {{106, 106}, true},  {{400, 400}, true},
    };
    for (const Case& c : cases)
    {
        CRegionSelectionShape shape;
        shape.Place(kDisplay);
        shape.UpdateFromDrag(start, c.previousEnd);
        // This large step is the current one and does not count; the decision rests on the step
        // before. From (100, 100), an end at 105 is 5 pixels and too little, while 106 in both
        // directions is 6 and enough.
        shape.UpdateFromDrag(start, {500, 500});
        EXPECT_EQ(shape.ShowsDesktop(), c.showsDesktop) << c.previousEnd.x << "," << c.previousEnd.y;
    }

    CRegionSelectionShape placed;
    placed.Place(kDisplay);
    EXPECT_FALSE(placed.ShowsDesktop());
}

} // namespace
} // namespace CorvaneClient
