/*
 * Checks the plane-geometry, colour and element-bounds helpers on figures small enough to work out
 * by hand. Coordinates are screen ones, with y growing downwards, which fixes what clockwise means
 * in the winding and rotation tests. Limits are probed with pairs of points, one just within and
 * one just beyond, so a changed tolerance or a swapped comparison fails a test. The polygon tests
 * use two quads of opposite winding, and the clipping test reuses the square.
 */
#include "graphics/GraphicsTest.h"

#include "graphics/ElementBounds.h"
#include "graphics/HslColor.h"
#include "graphics/PlaneGeometry.h"

#include <tinyxml.h>

using testing::Optional;

namespace
{
const Quad kSquare = {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}};
// Runs top, left, bottom, right. Its bounding box is that of the square, so (1, 1) and (9, 9) lie
// in the box but outside the shape and catch a test of the box alone.
const Quad kDiamondAnticlockwise = {{{5, 0}, {0, 5}, {5, 10}, {10, 5}}};
} // namespace

TEST(HitTests, ASegmentIsHitWithinHalfItsWidth)
{
    // The distance is perpendicular: 2.8 / √2 is about 1.98, under half the width of 4, while 2.9
    // / √2 is about 2.05.
    EXPECT_TRUE(HitTestSegment({50, 52.8f}, {0, 0}, {100, 100}, 4));
    EXPECT_FALSE(HitTestSegment({50, 52.9f}, {0, 0}, {100, 100}, 4));
    EXPECT_TRUE(HitTestSegment({50, 1.9f}, {100, 0}, {0, 0}, 4));
    // A point at exactly half the width is a miss. The next one is on the segment's own line but 2
    // past its end, and misses as well.
    EXPECT_FALSE(HitTestSegment({50, 2}, {0, 0}, {100, 0}, 4));
    EXPECT_FALSE(HitTestSegment({102, 0}, {0, 0}, {100, 0}, 4));
}

TEST(HitTests, PolygonsAndQuadsAgreeInEitherDirection)
{
    const struct
    {
        // The first flag is the answer when the outline is left out, the second when it counts. A
        // point 0.2 outside the square tells the two apart.
        const Quad& shape;
        PointF point;
        bool inside, insideOrOnOutline;
    } cases[] = {{kSquare, {5, 5}, true, true},
                 {kSquare, {15, 5}, false, false},
                 {kSquare, {10.2f, 5}, false, true},
                 {kSquare, {-0.2f, 5}, false, true},
                 {kDiamondAnticlockwise, {4, 4}, true, true},
                 {kDiamondAnticlockwise, {1, 1}, false, false},
                 {kDiamondAnticlockwise, {9, 9}, false, false}};
    for (const auto& [shape, point, inside, insideOrOnOutline] : cases)
    {
        SCOPED_TRACE(point.X);
        EXPECT_EQ(IsPointInPolygon(shape, point, false), inside);
        EXPECT_EQ(IsPointInQuad(shape, point, false), inside);
        EXPECT_EQ(IsPointInPolygon(shape, point, true), insideOrOnOutline);
        EXPECT_EQ(IsPointInQuad(shape, point, true), insideOrOnOutline);
    }
    // A polygon without points contains nothing, even with the outline counted.
    EXPECT_FALSE(IsPointInPolygon({}, {0, 0}, true));
    EXPECT_TRUE(IsPolygonClockwise(kSquare));
    EXPECT_FALSE(IsPolygonClockwise(kDiamondAnticlockwise));
}

TEST(HitTests, EllipsesAndLineExtensions)
{
    // The point is relative to the centre and the sizes are full width and height: (10 / 10)² = 1
    // is on the edge and counts as inside, while (8 / 10)² + (4 / 5)² = 1.28 is outside.
    EXPECT_TRUE(IsPointInEllipse(10, 0, 20, 10));
    EXPECT_FALSE(IsPointInEllipse(8, 4, 20, 10));
    // At x = 20 the line is at y = 10, so this point is 0.5 off. The last case is 1 off vertically
    // and misses, although its perpendicular distance is only about 0.89.
    EXPECT_TRUE(IsPointOnLineExtension({0, 0}, {10, 5}, {20, 10.5f}, 1));
    // A vertical line has no slope to divide by, so here the offset that counts is the one in x.
    EXPECT_TRUE(IsPointOnLineExtension({0, 0}, {0, -10}, {0.5f, -20}, 1));
    // The point is on the line but between the two given points, which is not the extension.
    EXPECT_FALSE(IsPointOnLineExtension({0, 0}, {10, 5}, {4, 2}, 1));
    EXPECT_FALSE(IsPointOnLineExtension({0, 0}, {10, 5}, {20, 11}, 1));
}

TEST(Intersections, SegmentsMeetOnlyWithinBoth)
{
    EXPECT_THAT(IntersectSegments({0, 0}, {10, 10}, {0, 10}, {10, 0}), Optional(IsAt(5, 5)));
    EXPECT_THAT(IntersectSegments({0, 0}, {10, 5}, {4, 9}, {4, -9}), Optional(IsAt(4, 2)));
    // Segments that overlap along one line have no single meeting point, so there is no result.
    EXPECT_FALSE(IntersectSegments({0, 0}, {0, 10}, {0, 5}, {0, 15}));
    // This one starts level with the first, but to the left of it.
    EXPECT_FALSE(IntersectSegments({0, 0}, {10, 0}, {-5, 0}, {5, 10}));

    // Each line is a direction followed by a point on it: y = 3, and the diagonal through (2, 0),
    // which reaches y = 3 at x = 5.
    EXPECT_THAT(IntersectLines({1, 0}, {0, 3}, {1, 1}, {2, 0}), Optional(IsAt(5, 3)));
    EXPECT_FALSE(IntersectLines({1, 1}, {0, 0}, {2, 2}, {0, 1}));
}

TEST(Intersections, ClippingTellsWhereASegmentEntersAndLeaves)
{
    PointF first;
    PointF second;
    // The calls share both output points, so an expectation on them must directly follow the call
    // that it is about.
    const auto clip = [&](PointF start, PointF end) { return ClipSegmentToQuad(kSquare, start, end, first, second); };
    EXPECT_EQ(clip({1, 1}, {2, 2}), SegmentClip::Inside);
    EXPECT_EQ(clip({20, 1}, {20, 9}), SegmentClip::Outside);
    EXPECT_EQ(clip({15, 5}, {5, 5}), SegmentClip::Enters);
    EXPECT_EQ(clip({5, 5}, {15, 5}), SegmentClip::Leaves);
    // A single crossing is stored in the first point. With two, the first is where the segment
    // enters and the second where it leaves, in its own direction.
    EXPECT_THAT(first, IsAt(10, 5));
    EXPECT_EQ(clip({-5, 5}, {15, 5}), SegmentClip::PassesThrough);
    EXPECT_THAT(std::pair(first, second), testing::Pair(IsAt(0, 5), IsAt(10, 5)));
    // This line runs through two corners, each shared by two sides, and must still give two
    // different points.
    EXPECT_EQ(clip({15, -5}, {-5, 15}), SegmentClip::PassesThrough);
    EXPECT_THAT(std::pair(first, second), testing::Pair(IsAt(10, 0), IsAt(0, 10)));
}

TEST(Points, RotateClockwiseAndSnapToASegment)
{
    PointF point(3, 2);
    RotatePointByAngle(point, {2, 2}, 90);
    EXPECT_THAT(point, IsAt(2, 3));
    EXPECT_THAT(GetNearestPointOnSegment({0, 10}, {10, 10}, {0, 0}), IsAt(5, 5));
    // The projection (20, 20) lies past the end of the segment, so the result is held to that end.
    EXPECT_THAT(GetNearestPointOnSegment({30, 10}, {10, 10}, {0, 0}), IsAt(10, 10));
    EXPECT_THAT(GetNearestPointOnSegment({3, -4}, {0, 10}, {0, 0}), IsAt(0, 0));
}

TEST(Hsl, MatchesKnownColoursAndRoundTrips)
{
    EXPECT_THAT(RgbToHsl(kRed), testing::FieldsAre(0, 1, 0.5));
    EXPECT_THAT(RgbToHsl(kCyan), testing::FieldsAre(0.5, 1, 0.5));
    // The step is 0x1003, so blue and green change each time and red follows by carry. The
    // comparison is exact: no rounding loss is allowed.
    for (uint32_t color = 0; color <= 0xFFFFFF; color += 4099)
        ASSERT_EQ(HslToRgb(RgbToHsl(color)), color);
}

TEST(ElementBounds, NeedAllFourAttributes)
{
    TiXmlDocument page;
    page.Parse(R"(<rect x="1.5" y="2" width="10" height="20"/>)");
    float x = 0, y = 0, right = 0, bottom = 0;
    ASSERT_TRUE(ReadElementBounds(page.RootElement(), x, y, right, bottom));
    // The last two outputs are edges, not sizes: 1.5 + 10 = 11.5 and 2 + 20 = 22.
    EXPECT_THAT((std::array{x, y, right, bottom}), testing::ElementsAre(1.5, 2, 11.5, 22));
    page.RootElement()->RemoveAttribute("height");
    EXPECT_FALSE(ReadElementBounds(page.RootElement(), x, y, right, bottom));
}
