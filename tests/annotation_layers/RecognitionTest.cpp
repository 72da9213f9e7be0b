/*
 * Checks how a finished stroke becomes a shape, one stage at a time. The gesture stroke names the
 * shape and works out its bounds, the simplifier reduces a stroke to its corners, and the last
 * step builds an annotation to take the place of the ink. The paths are made from corners and
 * arcs, with gaps, overshoots and wobbles like those of a hand. Several cases expect no shape, in
 * which case the ink has to stay.
 */
#include "annotation/PageFormat.h"
#include "annotation/recognition/GestureStroke.h"
#include "annotation/recognition/PathSimplifier.h"
#include "annotation/recognition/RecognizedShape.h"
#include "annotation_layers/Strokes.h"
#include "graphics/GraphicsTest.h"

using testing::ElementsAre;

namespace
{
// Closed, with a notch at (100, 100), so it is neither a box nor a triangle and has to be kept as
// a polygon.
const Path kArrowOutline = {{0, 0}, {200, 0}, {100, 100}, {200, 200}, {0, 200}, {0, 0}};

AnnotationPtr InkAlong(const Path& path, AnnotationKind kind = AnnotationKind::Pen)
{
    const AnnotationPtr ink = CreateAnnotationObject(kind);
    ink->SetPoints(InkOf(path));
    return ink;
}

// Gives null when the ink is to stay as it was drawn.
AnnotationPtr ShapeFor(const Path& path, AnnotationKind kind = AnnotationKind::Pen)
{
    return CreateRecognizedShape(InkAlong(path, kind), InkOf(path));
}
} // namespace

TEST(Recognition, HandDrawnStrokesReachEveryShape)
{
    const PointF centre(300, 300);
    const struct
    {
        const char* name;
        Path path;
        ShapeCode code;
    } cases[] = {
        {"ellipse", Around(centre, 150, 60, 0, 350), ShapeCode::Circle},
        {"circle with overshoot", Around(centre, 90, 90, 270, -378), ShapeCode::Circle},
        {"rectangle", Through({{0, 0}, {300, 4}, {297, 150}, {2, 148}, {0, 12}}), ShapeCode::Square},
        {"triangle", Through({{0, 200}, {110, 0}, {200, 200}, {8, 198}}), ShapeCode::Triangle},
        {"inverse triangle", Through({{0, 0}, {200, 0}, {95, 200}, {3, 6}}), ShapeCode::TriangleInverse},
        {"polygon", Through(kArrowOutline), ShapeCode::Polygon},
        {"level line", Through({{0, 50}, {300, 55}}), ShapeCode::Line},
        {"upright line", Through({{50, 0}, {50, 300}}), ShapeCode::Line},
        {"falling line", Through({{0, 0}, {300, 200}}), ShapeCode::Line},
        {"rising line", Through({{0, 200}, {300, 0}}), ShapeCode::Line},
        {"arch", Around(centre, 100, 80, 180, 180), ShapeCode::ArcConvex},
        {"arch, backward", Around(centre, 100, 80, 0, -180), ShapeCode::ArcConvex},
        {"cup", Around(centre, 100, 80, 0, 180), ShapeCode::ArcConcave},
        {"right bracket", Around(centre, 80, 100, 270, 180), ShapeCode::ArcRight},
        {"left bracket", Around(centre, 80, 100, 270, -180), ShapeCode::ArcLeft},
        {"left bracket, upward", Around(centre, 80, 100, 90, 180), ShapeCode::None},
        {"scribble", Through({{0, 0}, {200, 0}, {0, 100}, {190, 100}, {10, 200}, {200, 200}}), ShapeCode::None},
    };
    for (const auto& test : cases)
        EXPECT_EQ(CGestureStroke(InkOf(Shaky(test.path))).RecognizeShape(), test.code) << test.name;
}

TEST(Recognition, DotsAreNoShape)
{
    // An empty path, a single point and a full circle of radius 2: the last is closed and round,
    // but too small to count.
    for (const Path& path : {Path{}, Path{{5, 5}}, Around({9, 9}, 2, 2, 0, 360)})
        EXPECT_EQ(CGestureStroke(InkOf(path)).RecognizeShape(), ShapeCode::None);
}

TEST(Recognition, AnOvershootIsLeftOutOfTheBounds)
{
    // The last side runs past the start up to y = -15. Counting that tail would move the top of
    // the box and make it 115 high.
    const CGestureStroke stroke(InkOf(Through({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, -15}})));
    EXPECT_TRUE(stroke.GetBounds().Equals({0, 0, 100, 100}));
}

TEST(Simplifier, KeepsTheEndsAndTheCorners)
{
    Path corners;
    const auto simplify = [&](const Path& path) {
        EXPECT_EQ(SimplifyStroke(InkOf(path), corners, {}, -0.4f, 0.5f), S_OK);
        return corners;
    };
    EXPECT_THAT(simplify(Through({{0, 0}, {100, 0}, {100, 100}})),
                ElementsAre(IsAt(0, 0), IsAt(100, 0), IsAt(100, 100)));
    // The repeated start is merged into one point and (10, 1) is dropped, being one unit off the
    // straight line between its neighbours.
    EXPECT_THAT(simplify({{0, 0}, {0, 0}, {10, 1}, {20, 0}, {200, 0}, {200, 90}}),
                ElementsAre(IsAt(0, 0), IsAt(20, 0), IsAt(200, 0), IsAt(200, 90)));
    EXPECT_THAT(simplify({{7, 7}, {7, 7}}), ElementsAre(IsAt(7, 7)));
    // The corners still hold (7, 7) from the call before, so the check after this one shows that a
    // refused call empties them.
    EXPECT_EQ(SimplifyStroke(InkOf({{1, 1}}), corners, {}, -2, 0.5f), E_INVALIDARG);
    EXPECT_TRUE(corners.empty());
}

TEST(RecognizedShape, FillsTheStrokesBox)
{
    // Every path spans 10 to 210 across and 20 to 120 down, so one expected box fits all. For the
    // ellipse that is 110 ± 100 and 70 ± 50; the arch is the upper half of a circle around (110,
    // 120).
    const std::pair<Path, ShapeKind> cases[] = {
        {Around({110, 70}, 100, 50, 0, 360), ShapeKind::Ellipse},
        {Through({{10, 20}, {210, 20}, {210, 120}, {10, 120}, {10, 20}}), ShapeKind::Polygon},
        {Through({{10, 120}, {100, 20}, {210, 120}, {10, 120}}), ShapeKind::Polygon},
        {Through({{10, 20}, {210, 20}, {110, 70}, {210, 120}, {10, 120}, {10, 20}}), ShapeKind::Polygon},
        {Around({110, 120}, 100, 100, 180, 180), ShapeKind::Arc},
    };
    for (const auto& [path, kind] : cases)
    {
        const AnnotationPtr shape = ShapeFor(path);
        ASSERT_TRUE(shape);
        EXPECT_EQ(GetPropertyOr(*shape, PropertyId::ShapeKind, -1), static_cast<int>(kind));
        const RectF box = shape->GetRect();
        EXPECT_THAT(PointF(box.X, box.Y), IsAt(10, 20));
        EXPECT_NEAR(box.Width, 200, 10); // the end of an arc counts as a tail
        EXPECT_NEAR(box.Height, 100, 0.01);
    }
}

TEST(RecognizedShape, TakesTheInksStyleAndSource)
{
    const Path path = Through(kArrowOutline);
    const AnnotationPtr ink = InkAlong(path);
    ink->SetProperty(CColorProp(PropertyId::StrokeColor, RGB(1, 2, 3)));
    ink->SetProperty(CLongProp(PropertyId::StrokeWidth, 9));
    ink->SetProperty(CDashStyleProp(PropertyId::Dash, LineDash::Dot));
    ink->SetInkSource({L"Ada", L"7", L"pen"});

    const AnnotationPtr shape = CreateRecognizedShape(ink, InkOf(path));
    ASSERT_TRUE(shape);
    // The fallback values differ from the ones set on the ink, so a property that was not carried
    // over fails the check.
    EXPECT_EQ(GetPropertyOr(*shape, PropertyId::StrokeColor, kAnnotationColorNone), RGB(1, 2, 3));
    EXPECT_EQ(GetPropertyOr(*shape, PropertyId::StrokeWidth, 0), 9);
    EXPECT_EQ(GetPropertyOr(*shape, PropertyId::Dash, LineDash::Solid), LineDash::Dot);
    EXPECT_EQ(shape->GetInkSource(), ink->GetInkSource());
}

TEST(RecognizedShape, OnlyAHighlighterIsStraightened)
{
    // The stroke bends by a few units only. As pen ink it is kept as drawn; as a highlighter it
    // becomes two points, still a highlighter, and ends where the stroke ended.
    const Path path = Through({{0, 50}, {150, 58}, {300, 52}});
    EXPECT_FALSE(ShapeFor(path));
    const AnnotationPtr line = ShapeFor(path, AnnotationKind::Highlighter);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetKind(), AnnotationKind::Highlighter);
    EXPECT_EQ(line->GetPoints(PointSpace::Page).size(), 2u);
    EXPECT_THAT(line->GetLastPoint(), IsAt(300, 52));
}
