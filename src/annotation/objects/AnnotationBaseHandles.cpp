// The frame, handles, buttons and icons around an annotation: where they lie, what hits them, and how they look.
#include "annotation/objects/AnnotationBase.h"

#include "annotation/Decorations.h"
#include "graphics/Brush.h"
#include "graphics/GraphicsContext.h"
#include "graphics/Pen.h"

#include <cmath>
#include <numbers>

namespace
{
// In device pixels, whatever the scale.
constexpr float kFrameMargin = 3.5f;
constexpr float kResizeHandleSize = 14;
constexpr float kRotateHandleSize = 16;
constexpr float kRotateStemLength = 16;
// Enough for the rotate handle: a stem of 16 and a handle of 16.
constexpr float kRoomAbove = 32;
// Needed when the frame is so narrow that the rotate handle, which is centred above it, sticks out
// at its left side.
constexpr float kRoomOnTheLeft = 9;
constexpr float kIconSize = 18;
constexpr int kButtonSize = 16;
constexpr float kButtonInset = 4;
constexpr float kButtonOverhang = 5;
constexpr float kCornerButtonClearance = 25;
constexpr float kMenuButtonClearance = 10;
constexpr float kSmallestWithButton = 24;
constexpr float kSmallestWithLargeProbe = 32;

// In page units.
constexpr float kNarrowFrame = 8;
// The right limit for buttons: their corner is kept between the clearance and this width less the
// clearance.
constexpr float kButtonPageWidth = 800;
// Reported as the pointer's distance when a frame has no usable diagonal to follow.
constexpr float kDistanceOfRefusedDrag = 120;
constexpr float kMitreReachInWidths = 5;
constexpr int kMitreSlack = 2;

constexpr ARGB kActiveFrameColor = 0xFF0000FF;
constexpr ARGB kAttachmentFrameColor = 0xFFFF0000;
constexpr ARGB kActiveRotateColor = 0xFF008000;
constexpr ARGB kIdleRotateColor = 0xFFD3D3D3;
// Clears all but one alpha bit and leaves the colour alone: 0xFF0000FF becomes 0x400000FF, the
// same blue at a quarter of the opacity.
constexpr ARGB kLockedFrameMask = 0x40FFFFFF;
// Drawn in this order over the same outline, from wide and faint to narrow and stronger, so that
// the colour adds up towards the middle and fades outwards.
constexpr std::pair<ARGB, float> kHoverPens[] = {{0x1E0000FF, 7}, {0x320000FF, 3}, {0x460000FF, 1}};

// A request with none of these ends after the decorations and spares the body test.
constexpr HitCode kBodyRequests = HitCode::Body | HitCode::ExactBody | HitCode::Shortcut | HitCode::Sound;

// A point on the edge is outside, so a box without width or height contains nothing.
bool IsStrictlyInside(const RectF& box, PointF point)
{
    return box.X < point.X && point.X < box.GetRight() && box.Y < point.Y && point.Y < box.GetBottom();
}

// Sizes are divided by the scale because the context enlarges them again: at a scale of 2, a
// handle of 14 pixels is drawn 7 units large with an outline of half a unit.
void DrawRoundHandle(QDGraphicsContext& context, PointF centre, float pixels, ARGB color, float scale)
{
    const RectF box = SquareAround(centre, pixels / scale);
    const QDSolidBrush fill(color);
    const QDPen outline(kOpaqueBlack, 1 / scale);
    context.FillEllipse(&fill, box);
    context.DrawEllipse(&outline, box);
}

// An attachment shows its own colour only while active. Any lock bit, or being a cloner, makes the
// frame faint in either state.
ARGB ChooseFrameColor(const CommonAttributes& attributes, bool active)
{
    const ARGB activeColor = attributes.attachment ? kAttachmentFrameColor : kActiveFrameColor;
    const ARGB color = active ? activeColor : kOpaqueBlack;
    return attributes.lock != 0 || attributes.cloner ? color & kLockedFrameMask : color;
}

void DrawPlacedIcon(QDGraphicsContext& context, const Placement& placement, AnnotationIcon icon, const RectF& box)
{
    // At a zoom of 0 or less an icon has no size, as for the hit tests.
    if (!(box.Width > 0) || !std::isfinite(box.Width))
        return;
    // Only the rotation is applied, so that the icon of a mirrored annotation still reads the
    // right way round.
    const CScopedTransform transform(context, placement.GetRotationMatrix());
    DrawAnnotationIcon(context, icon, box);
}
} // namespace

// The margin is constant on screen and thus varies in page units: 3.5 at a scale of 1, 1.75 at 2.
// ResizeToward takes off the same amount, so the two must change together. The scale must not be
// 0.
RectF CAnnotationBase::GetSelectionFrame(float scale) const
{
    return Grown(GetStrokeRect(), kFrameMargin / scale);
}

// Widens an upright frame to the left, above, and at the right and bottom where the resize handle
// sits. At a scale of 2, a frame at (10, 20) of 100 by 50 gets 16 units above and 7 at the right
// and bottom, which makes it (10, 4) with a size of 107 by 73.
RectF CAnnotationBase::AddRoomForHandles(const RectF& frame, float scale, bool alwaysOnTheLeft)
{
    const float left = alwaysOnTheLeft || frame.Width < kNarrowFrame ? kRoomOnTheLeft / scale : 0;
    const float above = kRoomAbove / scale;
    const float handle = kResizeHandleSize / scale;
    return {frame.X - left, frame.Y - above, frame.Width + left + handle, frame.Height + above + handle};
}

// The room for handles is added before the rotation, because the handles turn with the annotation.
// HitTest rejects points outside this rectangle, so a handle that reached beyond it could not be
// grabbed there.
CRect CAnnotationBase::GetDirtyRect(bool withHandles, float scale) const
{
    const RectF frame = GetSelectionFrame(scale);
    return ToCRect(m_placement.RotateBox(withHandles ? AddRoomForHandles(frame, scale, false) : frame));
}

// `box` is upright and is rotated here together with the room for mitres. A stroke of width 4
// reserves 20 units around the annotation's rectangle. The final slack goes only to the right and
// the bottom.
CRect CAnnotationBase::GetDirtyRectWithMitres(const RectF& box, int strokeWidth) const
{
    RectF united;
    RectF::Union(united, box, Grown(m_placement.rect, kMitreReachInWidths * static_cast<float>(strokeWidth)));
    CRect dirty = ToCRect(m_placement.RotateBox(united));
    dirty.InflateRect(0, 0, kMitreSlack, kMitreSlack);
    return dirty;
}

// The bottom right corner of the frame, so the handle moves outwards with both the stroke width
// and the margin.
PointF CAnnotationBase::GetResizeHandle(float scale) const
{
    const RectF frame = GetSelectionFrame(scale);
    return {frame.GetRight(), frame.GetBottom()};
}

PointF CAnnotationBase::GetRotateHandle(float scale) const
{
    const RectF frame = GetSelectionFrame(scale);
    return {CentreOf(frame).X, frame.Y - kRotateStemLength / scale};
}

// The offset is added before the rotation and therefore runs along the annotation's own axes, not
// the page's.
PointF CAnnotationBase::MapHandlePoint(PointF offset, float scale) const
{
    return m_placement.RotatePoint(GetResizeHandle(scale) + offset);
}

// The bottom left corner inside the stroke. The attachment icon uses the same box.
RectF CAnnotationBase::GetShortcutIconRect(float scale) const
{
    const RectF stroke = GetStrokeRect();
    const float side = kIconSize / scale;
    return {stroke.X, stroke.GetBottom() - side, side, side};
}

RectF CAnnotationBase::GetSoundIconRect(float scale) const
{
    RectF box = GetShortcutIconRect(scale);
    // Beside a shortcut icon the sound icon moves right by one icon: at a scale of 1, from X = 100
    // to 118.
    if (m_attributes.HasShortcutIcon())
        box.X += box.Width;
    return box;
}

// One long side is enough, so a flat but wide line still gets its button. The size is that of the
// rotated frame, without handles.
bool CAnnotationBase::HasRoomForMenuButton(float scale) const
{
    const RectF dirty = ToRectF(GetDirtyRect(false, scale));
    return std::max(dirty.Width, dirty.Height) > kSmallestWithButton / scale;
}

// Starts from the frame's top right corner as seen on the page, pushes it away from the left,
// right and top edges, and turns it back to inset it. With a clearance of 25 at a scale of 1, an
// unrotated corner at (790, 5) moves to (775, 25) and the button lies at (771, 29). There is no
// limit towards the bottom of the page.
std::optional<PointF> CAnnotationBase::GetButtonPosition(float clearance, float scale) const
{
    const RectF frame = GetSelectionFrame(scale);
    const float margin = clearance / scale;
    PointF corner = m_placement.RotatePoint({frame.GetRight(), frame.Y});
    // At a small scale the margin can exceed half the page width, and the lower limit then passes
    // the upper one. std::clamp does not allow that; with this order the right limit wins.
    corner = {std::min(std::max(corner.X, margin), kButtonPageWidth - margin), std::max(corner.Y, margin)};
    const PointF position = m_placement.UnrotatePoint(corner) + PointF(-kButtonInset / scale, kButtonInset / scale);
    // If the push towards the page took the button more than the overhang outside its frame, it
    // would seem to belong to nothing, so there is none.
    return Grown(frame, kButtonOverhang / scale).Contains(position) ? std::optional(position) : std::nullopt;
}

std::optional<PointF> CAnnotationBase::GetCornerButtonPosition(float scale) const
{
    return HasRoomForMenuButton(scale) ? GetButtonPosition(kCornerButtonClearance, scale) : std::nullopt;
}

// A large annotation can spare the room for targets of twice the size.
RectF CAnnotationBase::GetProbe(PointF centre, float pixels, float scale) const
{
    // The shorter side decides, or the doubled target would cover much of a long, thin annotation.
    const bool large = std::min(m_placement.rect.Width, m_placement.rect.Height) > kSmallestWithLargeProbe / scale;
    return SquareAround(centre, (large ? 2 : 1) * pixels / scale);
}

// Tests the decorations first, since they lie over the body and would otherwise be out of reach.
// An empty result means a miss.
HitResult CAnnotationBase::HitTest(CPoint point, float scale, HitCode request) const
{
    // A scale of -1 stands for 1. Any other scale of 0 or less is a miss, and that check must
    // precede GetDirtyRect, which divides by the scale.
    if (scale == -1)
        scale = 1;
    if (scale <= 0 || !GetDirtyRect(true, scale).PtInRect(point))
        return {};
    const PointF unrotated = m_placement.UnrotatePoint(ToPointF(point));
    if (HitResult hit = HitTestDecorations(unrotated, scale, request))
        return hit;
    if (!AsksForAny(request, kBodyRequests))
        return {};

    // Only the body follows the mirroring, so the point is mirrored back here and not before the
    // decorations.
    const HitCode body = HitTestBody(m_placement.MirrorPoint(unrotated), scale, request);
    if (body == HitCode::Miss)
        return {};
    // Once the body is hit, a shortcut that covers the whole area comes before a sound, whatever
    // the body test answered.
    if (m_attributes.shortcutArea)
        return {HitCode::Shortcut, m_attributes.shortcut};
    if (m_attributes.soundLaunch)
        return {HitCode::Sound, ResolveSoundPath()};
    return {body};
}

// The first match wins: shortcut icon, sound icon, attachment icon, handles, and the buttons last.
// Where an icon overlaps a handle on a small annotation, the icon gets the click if it was asked
// for.
HitResult CAnnotationBase::HitTestDecorations(PointF point, float scale, HitCode request) const
{
    HitResult hit;
    if (AsksForAny(request, HitCode::Shortcut))
        hit = HitTestShortcutIcon(point, scale, request);
    if (!hit && AsksForAny(request, HitCode::Sound))
        hit = HitTestSoundIcon(point, scale, request);
    if (!hit && AsksForAny(request, HitCode::Attachment) && HitTestAttachmentIcon(point, scale))
        hit = {HitCode::Attachment};
    // Called whatever the request is, as HitTestHandles checks for each handle itself.
    if (!hit)
        hit = {HitTestHandles(point, scale, request)};
    if (hit || !AsksForAny(request, HitCode::CornerButton))
        return hit;
    if (HitTestMenuButton(point, scale))
        return {HitCode::Body};
    return {HitTestCornerButton(point, scale) ? HitCode::CornerButton : HitCode::Miss};
}

HitResult CAnnotationBase::HitTestShortcutIcon(PointF point, float scale, HitCode) const
{
    if (m_attributes.HasShortcutIcon() &&
        (m_attributes.showShortcutIcon || IsStrictlyInside(GetShortcutIconRect(scale), point)))
        return {HitCode::Shortcut, m_attributes.shortcut};
    return {};
}

HitResult CAnnotationBase::HitTestSoundIcon(PointF point, float scale, HitCode) const
{
    if (m_attributes.HasSoundIcon() && IsStrictlyInside(GetSoundIconRect(scale), point))
        return {HitCode::Sound, ResolveSoundPath()};
    return {};
}

// Shares its box with the shortcut icon, which HitTestDecorations tries first.
bool CAnnotationBase::HitTestAttachmentIcon(PointF point, float scale) const
{
    return m_attributes.attachment && IsStrictlyInside(GetShortcutIconRect(scale), point);
}

// The probe is laid around the pointer and the handle's centre looked up in it, which lets both
// handles share one probe. Where both are in reach, resizing wins. Without the resize handle the
// probe keeps its single size even on a large annotation.
HitCode CAnnotationBase::HitTestHandles(PointF point, float scale, HitCode request) const
{
    const RectF probe =
        CanResize() ? GetProbe(point, kResizeHandleSize, scale) : SquareAround(point, kResizeHandleSize / scale);
    if (CanResize() && AsksForAny(request, HitCode::ResizeHandle) && probe.Contains(GetResizeHandle(scale)))
        return HitCode::ResizeHandle;
    // The rotate handle gets one more unit of reach on each side; this is in page units and does
    // not shrink with the zoom.
    if (CanRotate() && AsksForAny(request, HitCode::RotateHandle) && Grown(probe, 1).Contains(GetRotateHandle(scale)))
        return HitCode::RotateHandle;
    return HitCode::Miss;
}

bool CAnnotationBase::HitTestMenuButton(PointF point, float scale) const
{
    const auto position = GetButtonPosition(kMenuButtonClearance, scale);
    return position && GetProbe(*position, kButtonSize, scale).Contains(point);
}

bool CAnnotationBase::HitTestCornerButton(PointF point, float scale) const
{
    const auto position = GetCornerButtonPosition(scale);
    return position && GetProbe(*position, kButtonSize, scale).Contains(point);
}

// Counts the stroke as part of the body. A miss is also the answer when the request does not
// include Body.
HitCode CAnnotationBase::HitTestBody(PointF point, float, HitCode request) const
{
    if (!AsksForAny(request, HitCode::Body) || !GetStrokeRect().Contains(point))
        return HitCode::Miss;
    // A launching sound gives way only to a shortcut that is both set and spread over the area.
    if (m_attributes.soundLaunch && (m_attributes.shortcut.empty() || !m_attributes.shortcutArea))
        return HitCode::Sound;
    if (m_attributes.shortcutArea)
        return HitCode::Shortcut;
    return m_attributes.attachment ? HitCode::Attachment : HitCode::Body;
}

Coverage CAnnotationBase::HitTestRect(const CRect& rect) const
{
    return MeasureCoverage(m_placement.rect, ToRectF(rect));
}

// HitTestRect compares the stored rectangle, without rotation or stroke. This one takes the
// rotated frame with stroke and margin, at a scale of 1.
Coverage CAnnotationBase::TestDrawnBounds(const CRect& rect) const
{
    return MeasureCoverage(ToRectF(GetDirtyRect(false, 1)), ToRectF(rect));
}

// The pointer is in page coordinates. Rotating uses it as it is, because the centre does not move
// when the annotation turns, while resizing needs it turned back to the upright frame. S_OK does
// not mean that anything changed: a size below the minimum is dropped silently.
HRESULT CAnnotationBase::DragHandle(HitCode handle, float scale, CPoint pointer, bool keepRatio, float& distance)
{
    if (handle == HitCode::RotateHandle)
        RotateToward(ToPointF(pointer));
    else if (handle == HitCode::ResizeHandle && scale > 0)
        ResizeToward(m_placement.UnrotatePoint(ToPointF(pointer)), scale, keepRatio, distance);
    else
        return E_INVALIDARG;
    return S_OK;
}

void CAnnotationBase::RotateToward(PointF pointer)
{
    constexpr float kDegreesPerRadian = 180 / std::numbers::pi_v<float>;
    // A pointer on the centre gives no direction, and the rotation then stays as it was.
    const PointF direction = pointer - m_placement.Centre();
    if (!AreNearlyEqual(direction, PointF()))
        SetRotation(SnapAngle(std::atan2(direction.X, -direction.Y) * kDegreesPerRadian));
}

// Spans the frame from its top left corner to the pointer, then removes margin and stroke to get
// the rectangle. At a scale of 1 with no stroke to add, a frame from (96.5, 96.5) to (203.5,
// 153.5) yields (100, 100) with a size of 100 by 50.
void CAnnotationBase::ResizeToward(PointF pointer, float scale, bool keepRatio, float& distance)
{
    RectF frame = GetSelectionFrame(scale);
    frame = keepRatio ? StretchFrameAlongDiagonal(frame, pointer, distance)
                      : RectF(frame.X, frame.Y, pointer.X - frame.X, pointer.Y - frame.Y);

    Placement resized = m_placement;
    RectF& rect = resized.rect = DeflateForStroke(Grown(frame, -kFrameMargin / scale));
    const Gdiplus::SizeF minimum = GetMinimumSize();
    // A pointer left of or above the start stops that side at its minimum while the other still
    // follows. With a kept ratio this would distort the shape, so the check below refuses the size
    // instead.
    if (!keepRatio && rect.Width <= 0)
        rect.Width = minimum.Width;
    if (!keepRatio && rect.Height <= 0)
        rect.Height = minimum.Height;
    if (rect.Width < minimum.Width || rect.Height < minimum.Height)
        return;

    // The centre of rotation moves with the size, but the top left corner must stay where it is seen.
    const PointF anchor = m_placement.RotatePoint({m_placement.rect.X, m_placement.rect.Y});
    // Moving the rectangle moves its centre equally, so one shift is exact. Widening (0, 0, 100,
    // 50) to 200 at 90 degrees would move the seen corner from (75, -25) to (125, -75); the shift
    // of (-50, 50) brings it back.
    rect.Offset(anchor - resized.RotatePoint({rect.X, rect.Y}));
    SetRect(rect);
}

// Finds the point on the frame's diagonal whose horizontal and vertical distances add up to the
// pointer's. For a frame of 100 by 50 at the origin and a pointer at (130, 50), the slope is 0.5,
// the width 180 / 1.5 = 120 and the height 60. `distance` tells how far the pointer is from that
// corner, here about 14.
RectF CAnnotationBase::StretchFrameAlongDiagonal(RectF frame, PointF pointer, float& distance) const
{
    // A width of 0 would make the slope a division by zero, and a height of 0 would keep the frame
    // flat for ever.
    if (frame.Width == 0)
        frame.Width = GetMinimumSize().Width;
    if (frame.Height == 0)
        frame.Height = GetMinimumSize().Height;
    const float slope = frame.Height / frame.Width;
    // A frame with one negative side has no diagonal to follow, and at a slope of -1 the division
    // below would fail.
    if (slope < 0)
    {
        distance = kDistanceOfRefusedDrag;
        return frame;
    }
    const float width = (pointer.X - frame.X + pointer.Y - frame.Y) / (1 + slope);
    const RectF stretched(frame.X, frame.Y, width, width * slope);
    distance = std::sqrt(SquaredDistance(pointer, {stretched.GetRight(), stretched.GetBottom()}));
    // An annotation at most one unit thin may only grow here. The frame is returned unchanged
    // unless the stretched one contains it.
    const bool isThin = std::min(m_placement.rect.Width, m_placement.rect.Height) <= 1;
    return isThin && !stretched.Contains(frame) ? frame : stretched;
}

void CAnnotationBase::DrawSelection(QDGraphicsContext& context, float scale, HitCode parts, bool active) const
{
    // Handles and buttons keep their size in pixels, which no zoom of 0 or less can give them.
    if (scale <= 0)
        return;
    // Everything below uses upright coordinates and turns with the annotation, the button
    // included.
    const CScopedTransform transform(context, m_placement.GetRotationMatrix());
    const RectF frame = GetSelectionFrame(scale);
    QDPen framePen(ChooseFrameColor(m_attributes, active), 1 / scale);
    framePen.SetDashStyle(Gdiplus::DashStyleDash);
    context.DrawRectangle(&framePen, frame);

    if (CanResize() && AsksForAny(parts, HitCode::ResizeHandle))
        DrawRoundHandle(context, GetResizeHandle(scale), kResizeHandleSize, kOpaqueWhite, scale);
    if (CanRotate() && AsksForAny(parts, HitCode::RotateHandle))
    {
        const PointF handle = GetRotateHandle(scale);
        // Drawn before the handle, whose fill then hides the end of the stem.
        context.DrawLine(&framePen, handle, {handle.X, frame.Y});
        DrawRoundHandle(context, handle, kRotateHandleSize, active ? kActiveRotateColor : kIdleRotateColor, scale);
    }
    // The button needs a position as well as a request: a small annotation, or one too far off the
    // page, has none.
    if (const auto button = GetCornerButtonPosition(scale); button && AsksForAny(parts, HitCode::CornerButton))
        DrawAnnotationMenuButton(context, *button, scale);
}

// Undoes the zoom so that the button can be drawn in pixels, and multiplies the position by the
// scale to make up for it. At a scale of 2, X = 50 becomes 100 under the halved transform and
// lands where it was.
void CAnnotationBase::DrawAnnotationMenuButton(QDGraphicsContext& context, PointF position, float scale) const
{
    QDMatrix toPixels;
    toPixels.Scale(1 / scale, 1 / scale);
    const CScopedTransform transform(context, toPixels);
    const RectF box = SquareAround({position.X * scale, position.Y * scale}, kButtonSize);
    if (!m_attributes.cloner && m_attributes.lock == 0)
    {
        DrawMenuButton(context, GetSysColor(COLOR_BTNFACE), {box.X, box.Y}, kButtonSize, true);
        return;
    }
    // A button that shows the lock or the cloner opens no menu, so it is not raised.
    DrawAnnotationButtonFace(context, box);
    DrawAnnotationIcon(context, m_attributes.cloner ? AnnotationIcon::Cloner : AnnotationIcon::Lock, box);
}

// Follows the stroke rectangle without the frame margin. The pens are in page units and grow with
// the zoom, unlike the selection frame.
void CAnnotationBase::DrawHoverFrame(QDGraphicsContext& context, float) const
{
    const CScopedTransform transform(context, m_placement.GetRotationMatrix());
    for (const auto& [color, width] : kHoverPens)
    {
        const QDPen pen(color, width);
        context.DrawRectangle(&pen, GetStrokeRect());
    }
}

void CAnnotationBase::DrawShortcutIcon(QDGraphicsContext& context, float scale) const
{
    if (m_attributes.HasShortcutIcon())
        DrawPlacedIcon(context, m_placement, GetLinkIcon(m_attributes.shortcutKind), GetShortcutIconRect(scale));
}

// Uses the same box as the hit test, so the icon is hit where it is seen. The same holds for the
// attachment icon below.
void CAnnotationBase::DrawSoundIcon(QDGraphicsContext& context, float scale) const
{
    if (m_attributes.HasSoundIcon())
        DrawPlacedIcon(context, m_placement, AnnotationIcon::Sound, GetSoundIconRect(scale));
}

void CAnnotationBase::DrawAttachmentIcon(QDGraphicsContext& context, float scale) const
{
    if (m_attributes.attachment)
        DrawPlacedIcon(context, m_placement, AnnotationIcon::Attachment, GetShortcutIconRect(scale));
}
