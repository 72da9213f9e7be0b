/*
 * Makes a list of child annotations behave as one: moving, resizing, drawing, hit testing and
 * saving are passed on to the children. They keep their own positions as if the group were not
 * rotated; the group's rotation stays in `m_placement` and is applied to them only while
 * SaveChildren writes. The group's rectangle is the frame from which children are mapped, so it
 * has to change together with them. Later children lie on top: drawing runs forwards through the
 * list, and searches for the topmost child run backwards.
 */
#include "annotation/objects/CompoundAnnotation.h"

#include "annotation/AnnotationUtilities.h"
#include "annotation/FloatBounds.h"
#include "annotation/PageFormat.h"

#include <ranges>

namespace
{
constexpr int kDragMargin = 15;

// Children that were once squeezed flat could not be stretched again, so a dragged box keeps them a unit thick.
RectF WithoutFlatSides(const RectF& box)
{
    // A drag of 40 by 0 becomes 40 by 1.
    return {box.X, box.Y, box.Width > 0 ? box.Width : 1, box.Height > 0 ? box.Height : 1};
}

// A shape's stroke reaches half its width beyond the outline, so a width of 5 gives 2.5; the cast
// comes before the division to keep that half. A nested group answers through GroupMargin, which
// in turn asks its own children.
float GetStrokeMarginOf(IAnnotation4Base& child)
{
    if (child.GetKind() == AnnotationKind::Shape)
        return static_cast<float>(GetPropertyOr(child, PropertyId::StrokeWidth, 0)) / 2;
    return GetPropertyOr(child, IsGroup(&child) ? PropertyId::GroupMargin : PropertyId::InkMargin, 0.0f);
}
} // namespace

CCompoundAnnotation::CCompoundAnnotation(const ISystemFunctions& clock) : m_drag(clock)
{
    m_keepRatio = true;
}

HRESULT CCompoundAnnotation::GetProperty(CAnnProp& property)
{
    if (property.GetId() != PropertyId::GroupMargin)
        return CAnnotationBase::GetProperty(property);
    // Computed afresh for each question, since a child's stroke may have changed in the meantime.
    ComputeStrokeMargin();
    return property.CopyFrom(m_strokeMargin);
}

// Children that do not know the property are passed over. Widths of 3 and 3 give 3; widths of 3
// and 4 make the property indeterminate and return E_FAIL. If no child answers, the result is
// E_NOTIMPL.
HRESULT CCompoundAnnotation::GetCommonChildProperty(CAnnProp& property) const
{
    bool answered = false;
    for (const AnnotationPtr& child : m_children)
    {
        // Each child answers into a copy, so that `property` still holds the earlier answer for
        // the comparison.
        const auto answer = property.Clone();
        const HRESULT result = child->GetProperty(*answer);
        // A group among the children may disagree within itself.
        if (result == E_FAIL || (SUCCEEDED(result) && answered && !property.Equals(*answer)))
        {
            property.SetIndeterminate();
            return E_FAIL;
        }
        if (SUCCEEDED(result))
        {
            property.Assign(*answer);
            answered = true;
        }
    }
    return answered ? S_OK : E_NOTIMPL;
}

HRESULT CCompoundAnnotation::LoadFromXml(const TiXmlElement& element)
{
    CAnnotationBase::LoadFromXml(element);
    m_placement.ReadTransform(element, "iwx_transform");
    return LoadAnnotationChildren(m_children, element);
}

HRESULT CCompoundAnnotation::SaveChildren(SaveMode mode, IQuelmXMLWriter& writer)
{
    for (const AnnotationPtr& child : m_children)
    {
        // Each child is saved as it stands on the page, turned about the group's centre. Its
        // centre and rotation are noted first, to put it back afterwards.
        const PointF centre = GetCenter(child);
        const float rotation = child->GetRotation();
        RotateAbout(child, m_placement.Centre(), m_placement.rotation);
        const HRESULT result = child->SaveToXml(mode, writer);

        // Done before the result is looked at, so that a failed save does not leave the child
        // turned. If the centre went from (100, 50) to (80, 70), the child moves back by (20,
        // -20).
        const PointF back = centre - GetCenter(child);
        child->Offset(back.X, back.Y);
        child->SetRotation(rotation);
        if (FAILED(result))
            return result;
    }
    return S_OK;
}

// The widest margin among the children counts for the whole group; without children it is zero.
void CCompoundAnnotation::ComputeStrokeMargin()
{
    m_strokeMargin = 0;
    for (const AnnotationPtr& child : m_children)
        m_strokeMargin = std::max(m_strokeMargin, GetStrokeMarginOf(*child));
}

void CCompoundAnnotation::ComputeBoundsFromChildren()
{
    // Has to come first, as the bounds below are grown by this margin.
    ComputeStrokeMargin();
    CFloatBounds bounds;
    for (const AnnotationPtr& child : m_children)
    {
        const Placement place{.rect = child->GetRect(), .rotation = child->GetRotation()};
        const bool upright = IsNearlyZero(place.rotation);
        // An upright child is grown by half the group's margin on each side: with a margin of 4, a
        // child of 10 by 10 counts as 14 by 14. A rotated one adds the corners of its turned box,
        // without the margin.
        bounds.AddPoints(CornersOf(upright ? Grown(place.rect, m_strokeMargin / 2) : place.RotateBox(place.rect)));
    }
    m_placement.rect = bounds.GetRect();
}

void CCompoundAnnotation::FitChildrenToRect(const RectF& rect)
{
    if (rect.Equals(m_placement.rect))
        return;
    // Maps a point from the group's present rectangle to the new one. If the group goes from
    // 0..100 to 0..200, a child at 10..30 lands on 20..60.
    const auto fit = [&](float x, float y) { return LimitPoint(MapBetweenFrames({x, y}, m_placement.rect, rect)); };
    for (const AnnotationPtr& child : m_children)
    {
        const RectF old = child->GetRect();
        const PointF topLeft = fit(old.X, old.Y);
        const PointF bottomRight = fit(old.GetRight(), old.GetBottom());
        child->SetCorners(topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y);
    }
    // Only now, because `fit` reads the old rectangle for every child.
    m_placement.rect = rect;
}

void CCompoundAnnotation::SetCorners(float left, float top, float right, float bottom)
{
    // Crossed corners give a negative width or height, which is passed on as it is.
    FitChildrenToRect({left, top, right - left, bottom - top});
}

void CCompoundAnnotation::Offset(float dx, float dy)
{
    // Children and group have to move by the same amount, since the next resize maps the children
    // from the group's rectangle.
    for (const AnnotationPtr& child : m_children)
        child->Offset(dx, dy);
    CAnnotationBase::Offset(dx, dy);
}

HRESULT CCompoundAnnotation::DragHandle(HitCode handle, float scale, CPoint pointer, bool keepRatio, float& distance)
{
    ComputeStrokeMargin();
    // A group that is almost flat has no usable scale to map its children by, so resizing is
    // quietly ignored and `distance` left alone. Other handles still work.
    if (handle == HitCode::ResizeHandle && std::min(GetRect().Width, GetRect().Height) < kGeometryTolerance)
        return S_OK;
    return CAnnotationBase::DragHandle(handle, scale, pointer, keepRatio, distance);
}

void CCompoundAnnotation::BeginCreate(PointF point)
{
    m_drag.Begin(point);
    const RectF start = m_drag.GetBox();
    // Brings the children to the starting point, at the size the group already has.
    FitChildrenToRect(CDragCreation::WithDefaultSize({start.X, start.Y, GetRect().Width, GetRect().Height}));
}

void CCompoundAnnotation::ContinueCreate(PointF point, UINT, CRect& dirty)
{
    // Noted before the children move, so that the dirty area covers the place they leave as well
    // as the new one.
    const RectF previous = GetRect();
    m_drag.MoveTo(point, false);
    const RectF box = m_drag.GetBox();
    // One side with an extent is enough. While the pointer has not moved at all, the group keeps
    // its size.
    if (box.Width > 0 || box.Height > 0)
        FitChildrenToRect(WithoutFlatSides(box));

    RectF both;
    RectF::Union(both, previous, GetRect());
    dirty = ToCRect(both);
    dirty.InflateRect(kDragMargin, kDragMargin);
}

void CCompoundAnnotation::EndCreate(PointF point)
{
    m_drag.MoveTo(point, false);
    // A long press that ends where it began leaves the group as it was last seen.
    const RectF box = m_drag.Finish(GetRect());
    // The same rule as in ContinueCreate, so the final box does not differ in kind from the one
    // seen while dragging.
    if (box.Width > 0 || box.Height > 0)
        FitChildrenToRect(WithoutFlatSides(box));
}

void CCompoundAnnotation::DrawPlaced(QDGraphicsContext& context, const RectF& update, bool plain, float scale)
{
    for (const AnnotationPtr& child : m_children)
    {
        // Children whose painted area lies outside the update are skipped. Handles are left out of
        // that area.
        if (child->GetDirtyRect(false, scale).Intersects(ToCRect(update)))
            child->Draw(context, update, plain, scale);
    }
}

HitCode CCompoundAnnotation::Click(PointF point)
{
    // Only shapes that are direct children are clicked, not those in nested groups. The topmost is
    // asked first, and a result other than Body passes the click on to the next one below.
    for (const AnnotationPtr& child : m_children | std::views::reverse)
    {
        if (child->GetKind() == AnnotationKind::Shape && child->Click(m_placement.FromPage(point)) == HitCode::Body)
            return HitCode::Body;
    }
    return HitCode::Miss;
}

HitResult CCompoundAnnotation::HitTestShortcutIcon(PointF point, float scale, HitCode request) const
{
    const HitResult own = CAnnotationBase::HitTestShortcutIcon(point, scale, request);
    // The group's own icon goes before those of its children.
    return own ? own : HitTestChildIcons(HitCode::Shortcut, point, scale, request);
}

HitResult CCompoundAnnotation::HitTestSoundIcon(PointF point, float scale, HitCode request) const
{
    const HitResult own = CAnnotationBase::HitTestSoundIcon(point, scale, request);
    return own ? own : HitTestChildIcons(HitCode::Sound, point, scale, request);
}

HitResult CCompoundAnnotation::HitTestChildIcons(HitCode icon, PointF point, float scale, HitCode request) const
{
    // The body counts too, since a whole child may be the link.
    const HitCode forChildren = icon | (request & HitCode::Body);
    for (const AnnotationPtr& child : m_children | std::views::reverse)
    {
        HitResult hit = child->HitTest(TruncatePoint(m_placement.MirrorPoint(point)), scale, forChildren);
        // A hit on a child's plain body does not end the search; a child further down may still
        // have the icon.
        if (hit.code == icon)
            return hit;
    }
    return {};
}

HitCode CCompoundAnnotation::HitTestBody(PointF point, float scale, HitCode request) const
{
    // Whatever part of a child was hit, the group reports its own Body. The base class is asked
    // only when no child was hit.
    return HitTestChildren(point, scale, request) ? HitCode::Body : CAnnotationBase::HitTestBody(point, scale, request);
}

bool CCompoundAnnotation::HitTestChildren(PointF point, float scale, HitCode request) const
{
    // The children's icons were asked for before, and their handles are not shown.
    const HitCode forChildren = HitCode::ExactBody | (request & (HitCode::Body | HitCode::Interior));
    // Shortcut and Sound count as well, since a child that is a link or plays a sound as a whole
    // may answer with those codes for its body.
    constexpr HitCode kOnChild = HitCode::Body | HitCode::Interior | HitCode::Shortcut | HitCode::Sound;
    return std::ranges::any_of(m_children, [&](const AnnotationPtr& child) {
        return AsksForAny(child->HitTest(TruncatePoint(point), scale, forChildren).code, kOnChild);
    });
}

AnnotationPtr CCompoundAnnotation::FindChildAt(PointF point, float scale, HitCode request, AnnotationKind kind,
                                               HitCode& result) const
{
    // Children are stored without the group's rotation, so it is taken out of the point once for
    // all of them.
    const PointF unrotated = m_placement.UnrotatePoint(point);
    for (const AnnotationPtr& child : m_children | std::views::reverse)
    {
        if (child->GetKind() == kind)
        {
            // A child of the wanted kind is tested as a whole. Lists of another kind are searched
            // inside, so asking for groups finds the outer one first.
            result = child->HitTest(TruncatePoint(unrotated), scale, request).code;
            if (result != HitCode::Miss)
                return child;
        }
        else if (const auto members = QueryAnnotationList(child))
        {
            if (AnnotationPtr found = members->HitTestByKind(unrotated, scale, request, kind, result))
                return found;
        }
    }
    // Reset because the attempts above write into `result` even when they find nothing.
    result = HitCode::Miss;
    return {};
}
