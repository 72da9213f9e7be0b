/*
 * Exercises the drawing objects that wrap GDI+: pens, brushes, matrices, regions and string
 * formats, and the mirroring for right-to-left languages. Many checks are about ownership: an
 * object is given a temporary or is copied, the source then goes away or changes, and the object
 * must still answer as before. Where a getter alone would prove little, the test paints with the
 * object and reads a pixel back.
 */
#include "graphics/GraphicsTest.h"

#include "graphics/CustomLineCap.h"
#include "graphics/GraphicsPath.h"
#include "graphics/Matrix.h"
#include "graphics/Mirroring.h"
#include "graphics/Pen.h"
#include "graphics/Region.h"
#include "graphics/StringFormat.h"
#include "framework/Geometry.h"

TEST(Pen, HandsOutSolidAndTextureFillsOnly)
{
    // A hatch is neither a solid nor a texture fill, so the pen hands out no brush and reports
    // opaque black as its colour.
    QDPen pen(QDHatchBrush(Gdiplus::HatchStyleCross, kRed, kBlue), 2);
    EXPECT_EQ(pen.GetBrush(), nullptr);
    EXPECT_EQ(pen.GetColor(), kOpaqueBlack);

    // Asks the pen for its brush anew on each call, so it shows the fill that the pen has at that
    // moment.
    const auto paintWithPensBrush = [&] {
        const auto target = std::make_shared<QDBitmap>(4, 4);
        CreateQDGraphicsContext(target)->FillRectangle(pen.GetBrush().get(), 0, 0, 4, 4);
        return PixelOf(*target, 2, 2);
    };
    // The texture brush is destroyed at the end of this statement, yet the pen must paint with its
    // fill on the next line.
    pen.SetBrush(std::make_unique<QDTextureBrush>(*SolidBitmap(2, 2, kGreen), Gdiplus::WrapModeTile).get());
    EXPECT_EQ(paintWithPensBrush(), kGreen);
    pen.SetColor(kRed);
    EXPECT_EQ(paintWithPensBrush(), kRed);
}

TEST(Pen, ReportsAnchorCapsThatAreGoneByThen)
{
    QDPen pen(kRed, 2);
    // The cap is gone after this statement too, and its kind, 20 for the arrow anchor, must still
    // be known below. The refused start cap leaves the kind at 0.
    EXPECT_EQ(pen.SetCustomEndCap(CreateAnchorLineCap(Gdiplus::LineCapArrowAnchor).get()), S_OK);
    EXPECT_EQ(pen.SetCustomStartCap(CreateAnchorLineCap(Gdiplus::LineCapNoAnchor).get()), E_INVALIDARG);
    EXPECT_EQ(pen.GetCustomEndCapKind(), 20);
    EXPECT_EQ(pen.GetCustomStartCapKind(), 0);
    for (const auto& [type, scale] : {std::pair(17, 1.25f), {18, 1.25f}, {19, 1.25f}, {20, 1.0f}})
        EXPECT_EQ(CreateAnchorLineCap(type)->GetWidthScale(), scale);
}

TEST(Brush, GradientDerivesModeAndRectangleFromItsPoints)
{
    const struct
    {
        // The rectangle takes the smaller coordinates and the absolute differences, so (10, 0) to
        // (0, 10) gives {0, 0, 10, 10}. The mode follows the direction: 1 is vertical, 2 and 3 are
        // the diagonals going down, and a diagonal going up falls back to 0, horizontal.
        PointF start, end;
        int mode;
        RectF rect;
    } cases[] = {{{0, 0}, {0, 10}, 1, {0, 0, 0, 10}},
                 {{0, 0}, {10, 10}, 2, {0, 0, 10, 10}},
                 {{10, 0}, {0, 10}, 3, {0, 0, 10, 10}},
                 {{0, 10}, {10, 0}, 0, {0, 0, 10, 10}},
                 {{0, 0}, {10, 0}, 0, {0, 0, 10, 0}}};
    for (const auto& [start, end, mode, rect] : cases)
    {
        const QDLinearGradientBrush brush(start, end, kRed, kBlue);
        EXPECT_EQ(brush.GetMode(), mode);
        EXPECT_TRUE(brush.GetRectangle().Equals(rect));
    }
}

TEST(Matrix, AppliesTheLastOperationFirstAndCopiesIndependently)
{
    QDMatrix matrix;
    matrix.RotateAt(90, {10, 10});
    const QDMatrix rotation = matrix;
    // The later operation reaches the point first: (20, 10) moves to (25, 10), then turns about
    // (10, 10) to (10, 25). In the other order the result would be (15, 20).
    matrix.Translate(5, 0);
    EXPECT_THAT(rotation.TransformPoint({20, 10}), IsAt(10, 20));
    EXPECT_THAT(matrix.TransformPoint({20, 10}), IsAt(10, 25));

    QDMatrix inverse;
    ASSERT_EQ(matrix.GetInverse(inverse), S_OK);
    EXPECT_THAT(inverse.TransformPoint({10, 25}), IsAt(20, 10));
}

TEST(Matrix, ASingularOneFailsToInvert)
{
    // All elements are zero, so the determinant is zero and there is no inverse.
    const QDMatrix singular(QDMatrix::Elements{});
    std::shared_ptr<QDMatrix> inverse;
    // The pointer starts out null and is dereferenced on the next line, so this call has to store
    // a matrix even though it fails.
    EXPECT_EQ(singular.CreateInverse(inverse), E_FAIL);
    EXPECT_EQ(singular.GetInverse(*inverse), E_FAIL);
}

TEST(Region, FollowsPathsAndLeavesItsCopiesAlone)
{
    QDGraphicsPath path;
    path.AddRectangle({0, 0, 20, 10});
    QDRegion region(RectF(0, 0, 10, 10));
    const QDRegion copy(region);
    // Keeps what the path covers and the region does not: 20 wide less the first 10 leaves x from
    // 10 to 20.
    ASSERT_EQ(region.Complement(&path), S_OK);
    EXPECT_FALSE(region.IsVisible({5, 5}));
    EXPECT_TRUE(region.IsVisible({15, 5}));
    EXPECT_TRUE(copy.IsVisible({5, 5}));

    // GDI+ needs a context to measure a region. One pixel is enough, as the bounds are not clipped
    // to the bitmap.
    const QDGraphicsContext context(std::make_shared<QDBitmap>(1, 1));
    RectF bounds;
    ASSERT_EQ(QDRegion(&path).GetBounds(bounds, context), S_OK);
    EXPECT_TRUE(bounds.Equals({0, 0, 20, 10}));
    region.MakeEmpty();
    EXPECT_TRUE(region.IsEmpty(context));
}

TEST(StringFormat, ReturnsItsTabStops)
{
    QDStringFormat format;
    float offset = 1;
    // Starts with a value in it, to show that a format without tab stops empties the vector.
    std::vector<float> stops{1};
    ASSERT_EQ(format.GetTabStops(offset, stops), S_OK);
    EXPECT_THAT(stops, testing::IsEmpty());
    format.SetTabStops(4, std::array{10.0f, 20.0f});
    ASSERT_EQ(format.GetTabStops(offset, stops), S_OK);
    EXPECT_EQ(offset, 4);
    EXPECT_THAT(stops, testing::ElementsAre(10, 20));
}

TEST(Mirroring, HappensOnlyForRightToLeftLanguages)
{
    const CRect container(0, 0, 100, 100);
    CRect rect(10, 0, 30, 5);
    RectF rectF(10, 0, 20, 5);
    PointF point(10, 5);
    // Changes the variables in place on each call. The first call runs left to right and leaves
    // them as they were, so the second starts from the same values.
    const auto mirror = [&] {
        MirrorRectForRtl(rect, container);
        MirrorRectFForRtl(rectF, container);
        MirrorPointsForRtl({&point, 1}, 50);
        return std::tuple(rect.left, rect.right, rectF.X, point.X,
                          CreateLayoutMirrorMatrix({10, 0, 110, 0})->TransformPoint({30, 0}).X,
                          GetDefaultStringFormat()->GetFormatFlags());
    };
    EXPECT_THAT(mirror(), testing::FieldsAre(10, 30, 10, 10, 30, 0));
    const CScopedRightToLeftLanguage language;
    // In a width of 100 the edges 10 and 30 become 70 and 90, and the point goes from 10 to 90
    // about the axis 50. The matrix maps 30 to 10 + 110 - 30 = 90.
    EXPECT_THAT(mirror(), testing::FieldsAre(70, 90, 70, 90, 90, Gdiplus::StringFormatFlagsDirectionRightToLeft));
}
