/*
 * Tests what annotation objects do once they exist: reading and writing properties, hit testing,
 * dragging handles, being placed by pointer, and acting as groups. Objects come from page XML or
 * from a factory that takes a manual clock, since the time between BeginCreate and EndCreate helps
 * decide whether a gesture is a tap or a drag. A gesture runs BeginCreate, optional ContinueCreate
 * calls, then EndCreate, after which the rectangle is compared. Group tests check that changes to
 * the group reach its members.
 */
#include "annotation/AnnotationTest.h"

#include "annotation/AnnotationUtilities.h"
#include "annotation/objects/AnnotationCollection.h"
#include "annotation/objects/AnnotationShape.h"
#include "support/ManualClock.h"

namespace
{
// With its stroke it reaches from 94 to 206, and its frame from 90.5 to 209.5.
std::string Square(const std::string& attributes = "")
{
    return "<rect x='100' y='100' width='100' height='100' stroke='#000000' stroke-width='2' " + attributes + "/>";
}

// The four deviations are added up, so together they must stay below 0.01; the actual rectangle is
// printed on failure.
MATCHER_P4(IsRect, x, y, width, height, "")
{
    *result_listener << arg.X << ", " << arg.Y << ", " << arg.Width << " by " << arg.Height;
    return std::abs(arg.X - x) + std::abs(arg.Y - y) + std::abs(arg.Width - width) + std::abs(arg.Height - height) <
           0.01;
}
} // namespace

TEST(Properties, AreCheckedWhenWrittenAndLeftAloneWhenAbsent)
{
    const AnnotationPtr pen = Load(Polyline("0,0", "opacity='0.2' animationType='spin' animationRepeats='2'"));
    // A number out of range is clamped, a value of the wrong type is refused with E_INVALIDARG,
    // and a property that a pen lacks gives E_NOTIMPL.
    pen->SetProperty(CLongProp(PropertyId::Opacity, 256));
    EXPECT_EQ(GetPropertyOr(*pen, PropertyId::Opacity, 0), 255);
    EXPECT_EQ(pen->SetProperty(CStringProp(PropertyId::StrokeWidth, L"9")), E_INVALIDARG);
    EXPECT_EQ(pen->SetProperty(CBoolProp(PropertyId::KeepRatio, true)), E_NOTIMPL);
    // 256 has a zero low byte, so narrowing it to a byte before the test for zero would lose the
    // lock.
    pen->SetProperty(CLongProp(PropertyId::Lock, 256));
    EXPECT_TRUE(GetPropertyOr(*pen, PropertyId::Lock, false));

    pen->SetProperty(CStringProp(PropertyId::AnimationType, L"NONE"));
    CLongProp repeats(PropertyId::AnimationRepeats, 0);
    EXPECT_EQ(pen->GetProperty(repeats), E_NOTIMPL);
    // The failed read still writes to its argument: the 0 it started with becomes -99, so callers
    // must look at the result code before the value.
    EXPECT_EQ(repeats.GetValue(), -99);
    // A new highlighter carries no opacity, so the fallback comes back.
    EXPECT_EQ(GetPropertyOr(*CreateAnnotationObject(AnnotationKind::Highlighter), PropertyId::Opacity, -1), -1);

    // The sound that the annotation names is read as the file that a click on it plays.
    const AnnotationPtr sounding = Load(Square("soundtoken='C:/sounds/ring.wav' soundlaunch='1'"));
    EXPECT_EQ(GetPropertyOr(*sounding, PropertyId::ResolvedSound, std::wstring()), L"C:\\sounds\\ring.wav");
    EXPECT_EQ(sounding->HitTest({150, 150}, 1, HitCode::Body).text, L"C:\\sounds\\ring.wav");
}

TEST(HitTest, FindsEachPart)
{
    using enum HitCode;
    // Interior and ExactBody are left out because they change how the body is judged; the cases
    // that need them ask for them separately.
    const HitCode all = Body | ResizeHandle | RotateHandle | CornerButton | Shortcut | Sound;
    // The rotate handle at (150, 74) is 76 above the centre (150, 150), so a quarter turn puts it
    // 76 to the right, at (226, 150). The point (52, 50) is about 1.4 from the diagonal, within
    // half the stroke width. Mirroring makes that diagonal run from (100, 0) to (0, 100), which
    // leaves (10, 10) bare.
    const struct
    {
        std::string text;
        CPoint point;
        HitCode request;
        HitCode expected;
    } cases[] = {
        {Square(), {150, 150}, all, Body},
        {Square(), {150, 150}, Body | Interior, Interior},
        {Square(), {150, 150}, ExactBody, Miss},
        {Square("fill='#ffffff'"), {150, 150}, ExactBody, Body},
        {Square(), {212, 212}, all, ResizeHandle},
        {Square("locked='4'"), {212, 212}, all, Miss},
        {Square(), {150, 74}, all, RotateHandle},
        {Square("transform='rotate(90,0,0)'"), {226, 150}, all, RotateHandle},
        {Square("shortcut='http://a' soundtoken='b'"), {100, 200}, all, Shortcut},
        {Square("shortcut='http://a' soundtoken='b'"), {120, 200}, all, Sound},
        {Square("shortcut='http://a' shortcutArea='1'"), {150, 150}, all, Shortcut},
        {Polyline("0,0 100,100"), {52, 50}, ExactBody, Body},
        {Polyline("0,0 100,100", "transform='rotate(0,0,0)scale(-1,1)'"), {10, 10}, ExactBody, Miss},
        {"<g class='group'>" + Square("shortcut='http://a'") + "</g>", {100, 200}, all, Shortcut},
    };
    for (const auto& [text, point, request, expected] : cases)
        EXPECT_EQ(Load(text)->HitTest(point, 1, request).code, expected) << text << point.x << ", " << point.y;
    // At a zoom of zero the result is a miss, even for a point on the body.
    EXPECT_FALSE(Load(Square())->HitTest({150, 150}, 0, all));
}

TEST(Handles, RotateWithSnappingAndResizeAboutTheTopLeft)
{
    const AnnotationPtr square = Load(Square());
    float distance = 0;
    // Angles are measured from straight up about the centre (150, 150), and the drags build on
    // each other. A pointer on the centre has no direction, so 315 stays; (152, 50) is about 1.1
    // degrees off and snaps to 0.
    for (const auto& [pointer, degrees] : {std::pair(CPoint(150, 300), 180.0f), std::pair(CPoint(50, 50), 315.0f),
                                           std::pair(CPoint(150, 150), 315.0f), std::pair(CPoint(152, 50), 0.0f)})
    {
        square->DragHandle(HitCode::RotateHandle, 1, pointer, false, distance);
        EXPECT_NEAR(square->GetRotation(), degrees, 0.01);
    }
    square->DragHandle(HitCode::ResizeHandle, 1, {310, 260}, false, distance);
    // The handle sits on the frame, 9.5 outside the rectangle, so the width is 310 - 9.5 - 100 =
    // 200.5 and the height 260 - 9.5 - 100 = 150.5.
    EXPECT_THAT(square->GetRect(), IsRect(100, 100, 200.5, 150.5));
    // A pointer above and left of the fixed corner would give a negative size, so the rectangle
    // stays as it was.
    square->DragHandle(HitCode::ResizeHandle, 1, {0, 0}, true, distance);
    EXPECT_THAT(square->GetRect(), IsRect(100, 100, 200.5, 150.5));
    EXPECT_EQ(SnapAngle(1e30f), SnapAngle(std::fmod(1e30f, 360.0f)));
}

TEST(Shape, ATapGivesTheDefaultSizeAndADragItsBox)
{
    CManualClock clock;
    const auto shape = MakeAnnotation<CoAnnotationShape>(clock);
    shape->BeginCreate({5, 5});
    shape->EndCreate({5, 5});
    EXPECT_THAT(shape->GetRect(), IsRect(5, 5, 20, 20));

    // A tap takes the aspect of the box between where it began and where it ended, whatever it passed on the way.
    CRect moved;
    shape->BeginCreate({5, 5});
    // The box is 2 by 1, so the larger side becomes 20 and the other 10.
    shape->EndCreate({7, 6});
    EXPECT_THAT(shape->GetRect(), IsRect(5, 5, 20, 10));
    shape->BeginCreate({5, 5});
    shape->ContinueCreate({6, 7}, 0, moved);
    shape->EndCreate({5, 5});
    EXPECT_THAT(shape->GetRect(), IsRect(5, 5, 20, 20));

    shape->BeginCreate({5, 5});
    // Held this long, the same small movement counts as a drag and keeps its 2 by 1 box.
    clock.Advance(201);
    shape->EndCreate({7, 6});
    EXPECT_THAT(shape->GetRect(), IsRect(5, 5, 2, 1));

    CRect dirty;
    shape->BeginCreate({0, 0});
    shape->ContinueCreate({30, -10}, kKeepSquare, dirty);
    // No time passes here, yet 30 pixels of travel make it a drag. The square takes the longer
    // side and grows upwards, towards the pointer, so its top is at -30.
    shape->EndCreate({30, -10});
    EXPECT_THAT(shape->GetRect(), IsRect(0, -30, 30, 30));
}

TEST(Group, SharesOneCountAndKeepsItsOrder)
{
    const auto list = CreateAnnotationList();
    const AnnotationPtr group = list.As<IAnnotation4Base>(IAnnotation4Base::kIid);
    // The list and the annotation interface are two views of one object: creation and the query
    // hold a reference each, and AddRef makes three. Releasing through the other view gives that
    // third one back.
    EXPECT_EQ(group->AddRef(), 3u);
    EXPECT_EQ(list->Release(), 2u);

    const AnnotationPtr pen = Load(Polyline("0,0 9,9"));
    const AnnotationPtr square = Load(Square());
    EXPECT_FALSE(QueryAnnotationList(pen));
    // An index past the end appends. Inserting the square at 0 then moves the pen to 1.
    list->Add(pen, 7);
    list->Add(square, 0);
    EXPECT_EQ(list->IndexOf(pen), 1);
    EXPECT_FALSE(list->GetAt(2));
    HitCode code = HitCode::Miss;
    EXPECT_EQ(list->HitTestByKind({150, 150}, 1, HitCode::Body, AnnotationKind::Shape, code).Get(), square.Get());
    EXPECT_EQ(list->Remove(pen), S_OK);
    EXPECT_EQ(list->Remove(pen), S_FALSE);
}

TEST(Group, ReportsMixedValuesAndResizesItsMembers)
{
    const AnnotationPtr group = Load("<g class='group'>" + Polyline("0,0 50,50") + Square() + "</g>");
    CColorProp color(PropertyId::StrokeColor);
    // Members that disagree make the read fail and leave the unset colour in the argument; writing
    // through the group gives them one value again.
    EXPECT_EQ(group->GetProperty(color), E_FAIL);
    EXPECT_EQ(color.GetValue(), kAnnotationColorUnset);
    group->SetProperty(CColorProp(PropertyId::StrokeColor, RGB(1, 2, 3)));
    EXPECT_EQ(GetPropertyOr(*group, PropertyId::StrokeColor, kAnnotationColorNone), RGB(1, 2, 3));

    EXPECT_THAT(group->GetRect(), IsRect(-1, -1, 202, 202));
    group->SetRect({0, 0, 404, 202});
    // The width doubles from 202 to 404 and the height stays, so the square's left edge, 101 from
    // the group's, lands at 202 and its top at 101.
    EXPECT_THAT(QueryAnnotationList(group)->GetAt(1)->GetRect(), IsRect(202, 101, 200, 100));
}

TEST(Group, IsPlacedLikeAStampWithoutBeingSqueezedFlat)
{
    CManualClock clock;
    const auto group = MakeAnnotation<CoAnnotationCollection>(clock);
    group->Add(Load(Square()), IAnnotation4List::kNoIndex);
    group->Add(Load("<rect x='200' y='100' width='100' height='100' stroke='#000000' stroke-width='2'/>"),
               IAnnotation4List::kNoIndex);
    // Two squares side by side give the group an aspect of 2 to 1, which the expected sizes rely
    // on.
    group->SetRect({0, 0, 200, 100});
    const RectF second = group->GetAt(1)->GetRect();
    const auto place = [&](PointF from, DWORD heldMs, std::vector<PointF> moves) {
        group->BeginCreate(from);
        clock.Advance(heldMs);
        CRect dirty;
        for (const PointF& point : moves)
            group->ContinueCreate(point, 0, dirty);
        group->EndCreate(moves.empty() ? from : moves.back());
        return group->GetRect();
    };

    // A tap: the larger side is 20 and the aspect stays.
    EXPECT_THAT(place({50, 60}, 0, {}), IsRect(50, 60, 20, 10));
    // A side dragged to nothing becomes 1, because a size of zero could not be scaled back up.
    // With no move at all the result is that of a tap, and a drag that returns to its start keeps
    // the last usable box, 60 by 30.
    const struct
    {
        PointF from;
        DWORD heldMs;
        std::vector<PointF> moves;
        RectF expected;
    } cases[] = {
        {{10, 10}, 300, {{70, 40}}, {10, 10, 60, 30}},
        {{10, 10}, 300, {{10, 50}}, {10, 10, 1, 40}},
        {{10, 10}, 300, {{40, 10}}, {10, 10, 30, 1}},
        {{10, 10}, 300, {}, {10, 10, 20, 10}},
        {{10, 10}, 300, {{70, 40}, {10, 10}}, {10, 10, 60, 30}},
    };
    for (const auto& [from, heldMs, moves, expected] : cases)
    {
        EXPECT_THAT(place(from, heldMs, moves), IsRect(expected.X, expected.Y, expected.Width, expected.Height))
            << from.X << ", " << from.Y << " with " << moves.size() << " moves";
        // However it was placed, it can be given its first shape again.
        group->SetRect({0, 0, 200, 100});
        EXPECT_THAT(group->GetAt(1)->GetRect(), IsRect(second.X, second.Y, second.Width, second.Height));
    }
}

TEST(Utilities, AMemberTakesOverItsGroupsTransformAndACloneGetsItsOwnId)
{
    const AnnotationPtr frame = Load(Square("transform='rotate(90,0,0)scale(-1,1)'"));
    const AnnotationPtr member = Load(Polyline("120,140 140,160"));
    ApplyGroupTransform(frame, member);
    // The member's centre (130, 150) is mirrored about x = 150 to (170, 150), then a quarter turn
    // about (150, 150) takes it to (150, 170). Without the mirroring it would end at (150, 130).
    EXPECT_THAT(GetCenter(member), IsAt(150, 170));
    EXPECT_EQ(member->GetRotation(), 90);
    EXPECT_TRUE(GetPropertyOr(*member, PropertyId::MirroredHorizontally, false));
    EXPECT_NE(GetPropertyOr(*CloneAnnotation(member), PropertyId::Id, std::wstring()),
              GetPropertyOr(*member, PropertyId::Id, std::wstring()));
}
