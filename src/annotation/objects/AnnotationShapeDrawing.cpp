// How a shape looks.
#include "annotation/objects/AnnotationShape.h"

#include "annotation/objects/ShapeOutlines.h"
#include "graphics/Brush.h"
#include "graphics/GraphicsContext.h"
#include "graphics/GraphicsPath.h"
#include "graphics/Pen.h"

namespace
{
// In units of the stroke width: a corner whose mitre would be longer than ten widths is bevelled
// instead.
constexpr float kMitreLimit = 10;
constexpr ARGB kHatchOnBlack = 0xFFD3D3D3;
constexpr float kHalfTurn = 180;
// Below this stroke width DrawPolygon lets the fill reach under the stroke rather than computing
// an inset.
constexpr int kThinnestWithInset = 2;
// Insetting takes the square of the number of corners.
constexpr size_t kMostCornersWithInset = 1000;

// The whole ellipse of each half, in units of the half's own rectangle.
struct HalfEllipse
{
    float startAngle;
    float left, top, width, height;
};
// Looked up by start angle, in degrees clockwise from the positive x axis. A lower half in a
// rectangle at (10, 60), 100 wide and 50 high, belongs to the ellipse at (10, 10), 100 by 100: the
// top is 60 - 1 * 50 and the height 2 * 50.
constexpr HalfEllipse kHalfEllipses[] = {
    {180, 0, 0, 1, 2}, // upper
    {0, 0, -1, 1, 2},  // lower
    {90, 0, 0, 2, 1},  // left
    {270, -1, 0, 2, 1} // right
};

// GDI+ breaks a curve into lines before it transforms them. Far from the origin floats are too coarse for that, and it
// may never finish; so the curve is drawn around the origin, and the context moved.
template <class Draw>
void DrawCurveAroundOrigin(QDGraphicsContext& context, RectF box, Draw draw)
{
    const PointF centre = CentreOf(box);
    QDMatrix toCentre;
    toCentre.Translate(centre.X, centre.Y);
    const CScopedTransform transform(context, toCentre);
    // `box` is a copy, so the caller's rectangle stays where it is. `draw` has to use the box it
    // is handed; the original one would be moved twice.
    box.Offset(-centre.X, -centre.Y);
    draw(box);
}
} // namespace

void CoAnnotationShape::DrawPlaced(QDGraphicsContext& context, const RectF&, bool, float)
{
    QDPen strokePen(GetStrokeArgb(), GetStrokeWidthF());
    MakePenRound(strokePen);
    // Set after MakePenRound, so that this join holds whatever the helper chose.
    strokePen.SetLineJoin(Gdiplus::LineJoinMiterClipped);
    strokePen.SetMiterLimit(kMitreLimit);
    ApplyDash(strokePen);
    const QDPen* pen = m_strokeColor == kAnnotationColorNone ? nullptr : &strokePen;

    // A single outline goes to DrawPolygon, which can inset the fill. An empty list falls through
    // to DrawPath, so front() is reached only with an outline loaded.
    if (m_kind == ShapeKind::Ellipse)
        DrawEllipse(context, pen);
    else if (m_kind == ShapeKind::Arc)
        DrawArc(context, pen);
    else if (m_outlines.size() == 1)
        DrawPolygon(context, pen, GetOutlines(PointSpace::Placed).front());
    else
        DrawPath(context, pen, GetOutlines(PointSpace::Placed));
}

void CoAnnotationShape::DrawEllipse(QDGraphicsContext& context, const QDPen* pen)
{
    const RectF& rect = m_placement.rect;
    const float halfStroke = GetStrokeWidthF() / 2;
    // With equal colours a single fill out to the outer edge of the stroke does for both, so a
    // translucent stroke does not darken where it overlaps the fill. For a width of 100 and a
    // stroke of 10 that fill is 110 wide; otherwise the fill stops at the inner edge, 90 wide.
    const bool oneColor = !m_fill.IsPattern() && GetFillColor() == m_strokeColor;
    // A stroke wider than the ellipse leaves no inside: 6 wide with a stroke of 10 would give a
    // fill of -4. The whole outer ellipse is painted with the pen's brush instead.
    if (pen && !oneColor && std::min(rect.Width, rect.Height) < GetStrokeWidthF())
    {
        context.FillEllipse(pen->GetBrush().get(), Grown(rect, halfStroke));
        return;
    }
    for (const auto& brush : MakeFillBrushes({rect.X, rect.Y}))
        context.FillEllipse(brush.get(), Grown(rect, oneColor ? halfStroke : -halfStroke));
    if (pen && !oneColor)
        DrawCurveAroundOrigin(context, rect, [&](const RectF& box) { context.DrawEllipse(pen, box); });
}

void CoAnnotationShape::DrawPolygon(QDGraphicsContext& context, const QDPen* pen, std::span<const PointF> outline)
{
    // The fill must not show through a stroke that is translucent or broken.
    std::vector<PointF> inset;
    const bool strokeCovers = m_attributes.opacity == kAnnotationOpaque && m_dash == LineDash::Solid;
    // Outlines are kept clockwise, and a rectangle of negative width mirrors them. The distance
    // takes the sign of the width so that the inset still goes inwards.
    if (IsFilled() && !strokeCovers && GetStrokeWidth() >= kThinnestWithInset &&
        outline.size() <= kMostCornersWithInset)
        inset = InsetOutline(outline, std::copysign(GetStrokeWidthF() / 2, m_placement.rect.Width));

    // An inset that was not computed, or that collapsed to fewer than three points, gives way to
    // the full outline.
    for (const auto& brush : MakeFillBrushes(outline.front()))
        context.FillPolygon(brush.get(), inset.size() > 2 ? inset : outline, Gdiplus::FillModeWinding);
    if (pen)
        context.DrawPolygon(pen, outline);
}

void CoAnnotationShape::DrawPath(QDGraphicsContext& context, const QDPen* pen, const Outlines& outlines)
{
    QDGraphicsPath path;
    for (const auto& outline : outlines)
        path.AddPolygon(outline);
    // The white under a picture lies beneath the stroke and the picture over it: its clear parts show the stroke.
    const auto brushes = MakeFillBrushes({});
    // Two brushes come back only for a texture; the first is then the white ground.
    if (brushes.size() > 1)
        context.FillPath(brushes.front().get(), &path);
    if (pen && GetStrokeWidth() != 0)
        context.DrawPath(pen, &path);
    // Painted after the stroke, unlike in DrawPolygon: an opaque fill hides the inner half, so 5
    // units of a stroke of 10 stay visible.
    if (!brushes.empty())
        context.FillPath(brushes.back().get(), &path);
}

void CoAnnotationShape::DrawArc(QDGraphicsContext& context, const QDPen* pen) const
{
    // The angles are compared exactly. An arc that starts at another angle, or does not sweep
    // exactly 180 degrees, draws nothing.
    const auto half = std::ranges::find(kHalfEllipses, m_startAngle, &HalfEllipse::startAngle);
    if (!pen || half == std::end(kHalfEllipses) || m_sweepAngle != kHalfTurn)
        return;
    const RectF& rect = m_placement.rect;
    const RectF whole(rect.X + half->left * rect.Width, rect.Y + half->top * rect.Height, half->width * rect.Width,
                      half->height * rect.Height);
    DrawCurveAroundOrigin(context, whole, [&](const RectF& box) {
        context.DrawArc(pen, box.X, box.Y, box.Width, box.Height, m_startAngle, m_sweepAngle);
    });
}

std::vector<std::unique_ptr<QDBrush>> CoAnnotationShape::MakeFillBrushes(PointF origin)
{
    std::vector<std::unique_ptr<QDBrush>> brushes;
    if (!IsFilled())
        return brushes;
    // The transparent parts of a picture show white.
    if (m_fill.kind == FillKind::Texture)
        brushes.push_back(std::make_unique<QDSolidBrush>(WithAlpha(kOpaqueWhite, m_attributes.opacity)));

    // The gradient follows the shape's present rectangle, so it is refreshed for each drawing.
    m_fill.gradient.rect = m_placement.rect;
    auto brush = m_hatched ? MakeCoverBrush() : m_fill.CreateBrush(m_attributes.opacity);
    // Without a usable brush the shape is filled with opaque white, whatever its opacity.
    if (!brush)
        brush = std::make_unique<QDSolidBrush>(kOpaqueWhite);
    // Only the top brush is shifted; the white below a texture looks the same everywhere.
    brush->TranslateTransform(origin.X, origin.Y);
    brushes.push_back(std::move(brush));
    return brushes;
}

// The ground takes the fill's main colour and the shape's opacity, while the lines stay opaque. A
// texture gets a white ground.
std::unique_ptr<QDBrush> CoAnnotationShape::MakeCoverBrush() const
{
    ARGB ground = kOpaqueWhite;
    if (m_fill.kind == FillKind::Solid)
        ground = m_fill.solidColor;
    else if (m_fill.kind == FillKind::LinearGradient)
        ground = m_fill.gradient.firstColor;
    else if (m_fill.kind == FillKind::Hatch)
        ground = m_fill.hatch.foreColor;
    // Black lines would vanish on black, so that ground gets light grey ones. The comparison
    // ignores alpha.
    const ARGB lines = ColorRefFromArgb(ground) == RGB(0, 0, 0) ? kHatchOnBlack : kOpaqueBlack;
    return std::make_unique<QDHatchBrush>(Gdiplus::HatchStyleForwardDiagonal, lines,
                                          WithAlpha(ground, m_attributes.opacity));
}
