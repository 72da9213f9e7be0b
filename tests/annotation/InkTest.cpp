/*
 * Exercises pen and highlighter strokes: how they are painted, smoothed while drawn, resized, and
 * cut by a circle, a quad or a region. Strokes are loaded from page XML or fed pointer by pointer,
 * changed through the annotation interface, then read back as canvas pixels or, through RunsOf, as
 * text. Erasing leaves gaps inside the one stroke, which RunsOf prints as bars, and SplitAtBreaks
 * later turns the runs between the gaps into annotations of their own.
 */
#include "annotation/AnnotationTest.h"

#include "annotation/AttributeValues.h"
#include "annotation/PageGeometry.h"
#include "graphics/Region.h"

namespace
{
// The runs as they are seen, in the form "x,y x,y | x,y x,y ".
std::string RunsOf(const IAnnotation4Base* ink)
{
    // Page space includes the stroke's rotation. FormatPointList leaves a space after each point,
    // so the bar needs none before it and the expected texts end in one.
    std::string text;
    for (const auto& run : SplitIntoRuns(ink->GetPoints(PointSpace::Page)))
        text += (text.empty() ? "" : "| ") + FormatPointList(run);
    return text;
}
} // namespace

TEST(Ink, TheHighlighterLeavesBlackTextBlack)
{
    CCanvas canvas;
    // The stroke covers y 94 to 106, so (100, 100) lies on the black square and (50, 100) on bare
    // canvas. Plain opaque yellow would fail the first check.
    Fill(canvas.Context(), kOpaqueBlack, 90, 90, 20, 20);
    canvas.Draw(Load("<polyline hilighter='1' stroke='#ffff00' stroke-width='12' points='20,100 180,100'/>"));
    EXPECT_EQ(canvas.At(100, 100), kOpaqueBlack);
    EXPECT_EQ(canvas.At(50, 100), kYellow);
}

// A long stroke is drawn in pieces. Here each half of the ink lies in one piece, between points that crowd at its ends,
// so a piece that did not begin where the one before it ended would leave the second half out.
TEST(Ink, ALongStrokeGoesOnWhereItsPiecesMeet)
{
    InkPoints points(2 * kPointsPerPiece);
    for (size_t i = 0; i < points.size(); ++i)
    {
        const float step = 0.0001f * static_cast<float>(i % kPointsPerPiece);
        points[i].position = i < kPointsPerPiece ? PointF(20 + step, 100) : PointF(179 + step, 100);
    }
    // Moving this last point of the first piece to the middle makes the ink from 100 to 179 depend
    // on the join; 99 and 101 are probed on either side of it.
    points[kPointsPerPiece - 1].position = PointF(100, 100);
    const AnnotationPtr pen = Load(Polyline("20,100 180,100"));
    ASSERT_EQ(pen->SetPoints(points), S_OK);
    CCanvas canvas;
    canvas.Draw(pen);
    for (const int x : {30, 60, 99, 101, 140, 175})
        EXPECT_EQ(canvas.At(x, 100), kRed) << x;
    EXPECT_EQ(canvas.At(100, 110), kOpaqueWhite);
}

TEST(Ink, OnlyLiveDrawingIsSmoothed)
{
    for (const auto& [live, expected] :
         {std::pair(false, "0.0,0.0 27.0,0.0 30.0,0.0 "), std::pair(true, "0.0,0.0 3.0,0.0 8.0,0.0 30.0,0.0 ")})
    {
        const AnnotationPtr pen = Load(Polyline("5,5 9,9"));
        pen->SetLiveDrawing(live);
        pen->BeginCreate({0, 0});
        CRect dirty;
        pen->ContinueCreate({27, 0}, 0, dirty);
        // The right edge is the furthest point laid so far plus 6: 8 + 6 = 14 when smoothed, 27 +
        // 6 = 33 when not. The closing point, 30, is taken unsmoothed in both modes.
        EXPECT_EQ(dirty, CRect(-6, -6, live ? 14 : 33, 6));
        pen->EndCreate({30, 0});
        EXPECT_EQ(RunsOf(pen), expected);
    }
}

TEST(Ink, TheStrokeWidensWithItsRectangle)
{
    const AnnotationPtr pen = Load(Polyline("0,0 10,10", "duvize-end='url(#Arrow0)'"));
    pen->SetRect({0, 0, 20, 30});
    // The points' own box grows from 10 by 10 to 20 by 30, so x doubles and y triples; the width
    // follows the factor 2.
    EXPECT_EQ(GetPropertyOr(*pen, PropertyId::WidthScale, 0.0f), 2);
    EXPECT_EQ(GetPropertyOr(*pen, PropertyId::InkMargin, 0.0f), 16);
    EXPECT_EQ(RunsOf(pen), "0.0,0.0 20.0,30.0 ");
}

TEST(Erasing, ACircleCutsAtTheTrueCrossings)
{
    // In the first case the centre is 6 from the line and the radius is 10, so the cut reaches
    // sqrt(100 - 36) = 8 to each side, from 42 to 58. In the third the circle just touches the
    // line and cuts nothing.
    const struct
    {
        std::string ink;
        CPoint centre;
        std::string expected;
    } cases[] = {
        {Polyline("10,50 90,50"), {50, 56}, "10.0,50.0 42.0,50.0 | 58.0,50.0 90.0,50.0 "},
        {Polyline("50,10 50,90"), {56, 50}, "50.0,10.0 50.0,42.0 | 50.0,58.0 50.0,90.0 "},
        {Polyline("50,10 50,90"), {60, 50}, "50.0,10.0 50.0,90.0 "},
        {Polyline("10,50 15,50 85,50 90,50"), {90, 50}, "10.0,50.0 15.0,50.0 80.0,50.0 "},
        {Polyline("10,10 90,10 90,90", "transform='rotate(90,0,0)'"),
         {90, 50},
         "90.0,10.0 90.0,40.0 | 90.0,60.0 90.0,90.0 10.0,90.0 "},
        {Polyline("48,50 52,50"), {50, 50}, ""},
        {Polyline("50,50"), {55, 55}, ""},
    };
    for (const auto& [text, centre, expected] : cases)
    {
        const AnnotationPtr ink = Load(text);
        const bool changes = RunsOf(ink) != expected;
        CRect dirty;
        ink->EraseAtPoint(centre, 10, dirty);
        EXPECT_EQ(RunsOf(ink), expected) << text;
        EXPECT_EQ(dirty.PtInRect(centre), changes) << text;
        // A second pass finds nothing left to cut, and the rectangle still filled by the first
        // pass has to come back empty, not be added to.
        ink->EraseAtPoint(centre, 10, dirty);
        EXPECT_TRUE(dirty.IsRectEmpty()) << text;
    }
}

TEST(Erasing, ABandCutsAtItsSidesWhicheverWayItsCornersRun)
{
    Quad band = CornersOf({40, 0, 20, 100});
    // Reversing the corners changes the winding of the quad, which must not swap inside and
    // outside.
    for (int turn = 0; turn < 2; ++turn, std::ranges::reverse(band))
    {
        const AnnotationPtr ink = Load(Polyline("10,10 50,50 90,10"));
        CRect dirty;
        ink->EraseInQuad(band, dirty);
        EXPECT_EQ(RunsOf(ink), "10.0,10.0 40.0,40.0 | 60.0,40.0 90.0,10.0 ");
    }
}

TEST(Erasing, ARegionTakesTheFirstPointTooAndLeavesAGap)
{
    const AnnotationPtr ink = Load(Polyline("5,5 20,5 30,5 5,8 20,8 30,8"));
    CRect dirty;
    // Whole points are taken here: the line from 5 to 20 crosses the region's edge at 10, yet the
    // run starts at 20.
    ink->EraseInRegion(QDRegion(RectF(0, 0, 10, 10)), dirty);
    EXPECT_EQ(RunsOf(ink), "20.0,5.0 30.0,5.0 | 20.0,8.0 30.0,8.0 ");
}

TEST(Erasing, SplittingHandsOutThePiecesAndRestoresTheStroke)
{
    const AnnotationPtr ink = Load(Polyline("10,50 90,50", "duvize-start='url(#Circle0)' duvize-end='url(#Arrow0)'"));
    bool split = false;
    AnnotationArray pieces;
    // Without a gap there is nothing to split, and the call fails.
    EXPECT_EQ(ink->SplitAtBreaks(split, pieces), E_FAIL);
    CRect dirty;
    ink->EraseAtPoint({50, 50}, 10, dirty);
    // This takes the original start, so the first piece has no line end of its own, while the
    // second keeps the arrow at 90.
    ink->EraseAtPoint({10, 50}, 10, dirty);
    ASSERT_EQ(ink->SplitAtBreaks(split, pieces), S_OK);

    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(RunsOf(pieces[0]), "20.0,50.0 40.0,50.0 ");
    EXPECT_THAT(Save(pieces[0]), testing::Not(testing::HasSubstr("duvize")));
    EXPECT_THAT(Save(pieces[1]), testing::HasSubstr(R"(stroke="#ff0000" stroke-width="4" duvize-end="url(#Arrow)"));
    EXPECT_EQ(RunsOf(ink), "10.0,50.0 90.0,50.0 ");
}

TEST(Erasing, ARotatedGroupIsErasedWhereItIsSeenExceptForLockedMembers)
{
    const std::string turned = "transform='rotate(90,0,0)'";
    const AnnotationPtr group =
        Load("<g class='group' iwx_transform='rotate(90,0,0)'>" + Polyline("10,10 50,10 90,10 90,90", turned) +
             Polyline("10,10 90,10 90,90", turned + " locked='1'") + "</g>");
    CRect dirty;
    // The region is given as the page is seen: the quarter turn about (50, 50) brings the member's
    // first point, (10, 10), to (90, 10). The members' points are then read without that turn.
    group->EraseInRegion(QDRegion(RectF(85, 5, 10, 10)), dirty);
    EXPECT_TRUE(dirty.PtInRect({90, 10}));
    const auto members = QueryAnnotationList(group);
    EXPECT_EQ(RunsOf(members->GetAt(0)), "50.0,10.0 90.0,10.0 90.0,90.0 ");
    EXPECT_EQ(RunsOf(members->GetAt(1)), "10.0,10.0 90.0,10.0 90.0,90.0 ");
}

TEST(StampPen, LaysStampsEvenlyAndLosesThemWhole)
{
    const AnnotationPtr pen =
        Load("<g class='fancypen' pentype='3' image_size='16' stroke-width='4'><g inkstyle='1'/></g>");
    pen->BeginCreate({10, 10});
    pen->EndCreate({75, 10});
    EXPECT_EQ(RunsOf(pen), "10.0,10.0 30.0,10.0 50.0,10.0 70.0,10.0 ");
    CRect dirty;
    pen->EraseAtPoint({32, 12}, 5, dirty);
    // Stamps lie 20 apart, and a touched one goes entirely. The stamp left alone at 10 is held as
    // a run of two equal points.
    EXPECT_EQ(RunsOf(pen), "10.0,10.0 10.0,10.0 | 50.0,10.0 70.0,10.0 ");
    CCanvas().Draw(pen);
}
