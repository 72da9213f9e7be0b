// Properties, geometry and creation of a shape. See also AnnotationShapeXml.cpp and AnnotationShapeDrawing.cpp.
#include "annotation/objects/AnnotationShape.h"

namespace
{
// Least widths, in units of the placed shape, at which an outline can be hit, so that a thin
// stroke is still easy to click.
constexpr float kLeastEllipseHitWidth = 15;
constexpr int kLeastPolygonHitWidth = 10;
constexpr float kSmallestHole = 0.1f;
constexpr int kDragMargin = 4;
constexpr int kDragMarginInWidthsWithMitres = 5;
} // namespace

CoAnnotationShape::CoAnnotationShape(const ISystemFunctions& clock) : m_drag(clock)
{
    m_fill.solidColor = kOpaqueWhite;
}

CAnnotationBase::PropertyField CoAnnotationShape::FindField(PropertyId id)
{
    if (id == PropertyId::PictureFill)
        return &m_startsHatched;
    if (id == PropertyId::Revealed)
        return &m_revealed;
    return CAnnotationLinebased::FindField(id);
}

HRESULT CoAnnotationShape::GetProperty(CAnnProp& property)
{
    switch (property.GetId())
    {
    case PropertyId::FillColor:
        // A pattern has no single colour to report.
        return m_fill.IsPattern() ? E_NOTIMPL : property.CopyFrom(GetFillColor());
    case PropertyId::StartLineEnd:
    // The base class has fields for the line ends, but a shape does not offer them.
    case PropertyId::EndLineEnd:
        return E_NOTIMPL;
    case PropertyId::ShapeKind:
        return property.CopyFrom(m_kind);
    case PropertyId::FillBrush:
        return property.CopyFrom(std::make_shared<const QDBrushConfigure>(m_fill));
    case PropertyId::FillPicture:
        return m_fill.kind == FillKind::Texture ? property.CopyFrom(m_fill.GetPicturePath()) : E_NOTIMPL;
    default:
        return CAnnotationLinebased::GetProperty(property);
    }
}

HRESULT CoAnnotationShape::SetProperty(const CAnnProp& property)
{
    HRESULT result = S_OK;
    switch (property.GetId())
    {
    case PropertyId::FillColor:
        result = SetFillColor(property);
        break;
    case PropertyId::FillBrush:
        result = SetFillBrush(property);
        break;
    case PropertyId::HatchOn:
        m_hatched = true;
        break;
    case PropertyId::HatchIfPictureFill:
        m_hatched = m_startsHatched;
        break;
    case PropertyId::HatchIfFillColor:
        // Hatches the shape if the given property equals its present fill colour.
        m_hatched = property.Equals(CColorProp(PropertyId::FillColor, GetFillColor()));
        break;
    case PropertyId::HatchIfRevealed:
        m_hatched = m_revealed;
        break;
    case PropertyId::SaveHatchAsPictureFill:
        m_savesHatch = true;
        break;
    default:
        result = CAnnotationLinebased::SetProperty(property);
    }
    // Done after every property, because the opacity itself may have changed or a new brush may
    // have brought its own.
    m_fill.opacity = m_attributes.opacity;
    return result;
}

HRESULT CoAnnotationShape::SetFillColor(const CAnnProp& property)
{
    COLORREF color = 0;
    if (FAILED(property.CopyTo(color)))
        return E_INVALIDARG;
    // The comparison needs the old fill, so it comes before the assignments. Setting the same
    // solid colour again keeps the id.
    if (m_fill.kind != FillKind::Solid || GetFillColor() != color)
        m_fill.AssignNewId();
    m_fill.kind = FillKind::Solid;
    m_fill.solidColor = WithAlpha(OpaqueArgbFromColorRef(color), m_attributes.opacity);
    return S_OK;
}

// Takes over the given brush but not its id. An equal brush changes nothing. If the two shared an
// id though they differ, this one gets a new id, so that one id does not stand for two fills.
HRESULT CoAnnotationShape::SetFillBrush(const CAnnProp& property)
{
    CAnnProp::Fill given;
    if (FAILED(property.CopyTo(given)) || !given)
        return E_INVALIDARG;
    bool equal = false;
    const bool sameId = m_fill.CompareWithSameId(*given, equal);
    if (equal)
        return S_OK;
    const int ownId = m_fill.id;
    m_fill = *given;
    m_fill.id = ownId;
    if (sameId)
        m_fill.AssignNewId();
    return S_OK;
}

COLORREF CoAnnotationShape::GetFillColor() const
{
    // White at opacity 0 counts as no fill, as does anything but a solid colour.
    if (m_fill.kind != FillKind::Solid || (m_fill.solidColor == kOpaqueWhite && m_attributes.opacity == 0))
        return kAnnotationColorNone;
    return ColorRefFromArgb(m_fill.solidColor);
}

// Works on a copy, in steps: stored points are stretched from the outline's frame to the
// placement's rectangle, and for the page then mapped on by the placement. With a frame of 100 by
// 100 at the origin and a rectangle of 200 by 50 at (10, 10), the point (50, 50) is placed at
// (110, 35).
Outlines CoAnnotationShape::GetOutlines(PointSpace space) const
{
    Outlines outlines = m_outlines;
    if (space == PointSpace::Stored)
        return outlines;
    for (auto& outline : outlines)
    {
        for (PointF& point : outline)
        {
            const PointF placed = MapBetweenFrames(point, m_outlineFrame, m_placement.rect);
            point = space == PointSpace::Page ? m_placement.ToPage(placed) : placed;
        }
    }
    return outlines;
}

InkPoints CoAnnotationShape::GetPoints(PointSpace space) const
{
    InkPoints points;
    for (const auto& outline : GetOutlines(space))
    {
        for (const PointF& position : outline)
            points.push_back({position});
    }
    return points;
}

RectF CoAnnotationShape::GetBounds() const
{
    if (m_kind == ShapeKind::Polygon)
    {
        const Outlines outlines = GetOutlines(PointSpace::Page);
        return Grown(outlines.empty() ? RectF() : BoxAround(outlines.front()), GetStrokeWidthF() / 2);
    }
    float cosine = 0;
    float sine = 0;
    GetCosSinDegrees(m_placement.rotation, cosine, sine);
    const RectF& rect = m_placement.rect;
    // The extent of a turned ellipse, which is smaller than that of its turned rectangle. At 90
    // degrees, 40 by 20 becomes 20 by 40.
    const float width = std::hypot(rect.Width * cosine, rect.Height * sine);
    const float height = std::hypot(rect.Width * sine, rect.Height * cosine);
    const auto halfStroke = static_cast<float>(GetStrokeWidth() / 2);
    const PointF centre = m_placement.Centre();
    return {centre.X - width / 2 - halfStroke, centre.Y - height / 2 - halfStroke, width + GetStrokeWidthF(),
            height + GetStrokeWidthF()};
}

CRect CoAnnotationShape::GetDirtyRect(bool withHandles, float scale) const
{
    if (!HasMitres())
        return CAnnotationLinebased::GetDirtyRect(withHandles, scale);
    const RectF box = withHandles ? AddRoomForHandles(GetStrokeRect(), scale, false) : m_placement.rect;
    return GetDirtyRectWithMitres(box, GetStrokeWidth());
}

HitCode CoAnnotationShape::Click(PointF point)
{
    // Asks for the body alone, so a click inside an unfilled shape does not toggle it.
    const HitCode hit = HitTestBody(m_placement.FromPage(point), 1, HitCode::Body);
    if (hit == HitCode::Body)
        m_revealed = !m_revealed;
    return hit;
}

HitCode CoAnnotationShape::HitTestBody(PointF point, float scale, HitCode request) const
{
    const HitCode place = m_kind == ShapeKind::Polygon ? LocateOnPolygon(point) : LocateOnEllipse(point);
    // A filled shape is solid to the pointer. The interior of an unfilled one is reported if the
    // caller asks for it; otherwise the base class decides.
    if (place == HitCode::Body || (place == HitCode::Interior && IsFilled()))
        return HitCode::Body;
    if (place == HitCode::Interior && AsksForAny(request, HitCode::Interior))
        return HitCode::Interior;
    return CAnnotationLinebased::HitTestBody(point, scale, request);
}

HitCode CoAnnotationShape::LocateOnEllipse(PointF point) const
{
    const PointF offset = point - m_placement.Centre();
    const RectF outer = Grown(m_placement.rect, GetStrokeWidthF());
    if (!IsPointInEllipse(offset.X, offset.Y, outer.Width, outer.Height))
        return HitCode::Miss;
    // A stroke 3 wide counts as 15 here, so the hole is the rectangle shrunk by 7.5. An ellipse
    // too small to leave a hole is body throughout.
    const RectF hole = Grown(m_placement.rect, -std::max(GetStrokeWidthF(), kLeastEllipseHitWidth) / 2);
    const bool inHole = std::min(hole.Width, hole.Height) >= kSmallestHole &&
                        IsPointInEllipse(offset.X, offset.Y, hole.Width, hole.Height);
    return inHole ? HitCode::Interior : HitCode::Body;
}

HitCode CoAnnotationShape::LocateOnPolygon(PointF point) const
{
    if (m_outlines.empty())
        return HitCode::Miss;
    std::vector<PointF> outline = GetOutlines(PointSpace::Placed).front();
    const int width = std::max(GetStrokeWidth(), kLeastPolygonHitWidth);
    for (size_t i = 0; i < outline.size(); ++i)
    {
        // The sides are tested before the interior, so near an edge the body wins. The modulo
        // closes the outline from its last corner to the first.
        if (HitTestSegment(point, outline[i], outline[(i + 1) % outline.size()], width))
            return HitCode::Body;
    }
    const RectF outer = Grown(m_placement.rect, static_cast<float>(width) / 2);
    // Stretches the outline with its rectangle, so that the inside test reaches half a hit width
    // further out.
    for (PointF& corner : outline)
        corner = MapBetweenFrames(corner, m_placement.rect, outer);
    return IsPointInPolygon(outline, point, true) ? HitCode::Interior : HitCode::Miss;
}

void CoAnnotationShape::BeginCreate(PointF point)
{
    m_drag.Begin(point);
    m_placement.rect = m_drag.GetBox();
}

void CoAnnotationShape::ContinueCreate(PointF point, UINT modifiers, CRect& dirty)
{
    // Must be read before MoveTo, since the area to repaint covers the old box as well as the new
    // one.
    const RectF previous = m_drag.GetBox();
    // Kept for EndCreate, which is given no modifiers.
    m_keepSquare = modifiers & kKeepSquare;
    m_drag.MoveTo(point, m_keepSquare);
    m_placement.rect = m_drag.GetBox();

    RectF both;
    RectF::Union(both, previous, m_placement.rect);
    // A stroke 3 wide gets a margin of 7, or of 15 with mitres, whose tips reach further out.
    const int margin = HasMitres() ? kDragMarginInWidthsWithMitres * GetStrokeWidth() : GetStrokeWidth() + kDragMargin;
    dirty = ToCRect(both);
    dirty.InflateRect(margin, margin);
}

void CoAnnotationShape::EndCreate(PointF point)
{
    m_drag.MoveTo(point, m_keepSquare);
    m_placement.rect = m_drag.Finish();
}
