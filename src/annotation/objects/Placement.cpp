/*
 * Maps points, boxes and matrices between placed and page coordinates. The way to the page mirrors
 * first and then rotates; the way back undoes these in reverse order, both about the centre of the
 * rectangle. GetMatrix and GetTransformText express the same mapping for drawing and for the page
 * format. CScopedTransform applies such a matrix to a context for a limited time.
 */
#include "annotation/objects/Placement.h"

#include "annotation/AttributeValues.h"
#include "framework/Format.h"
#include "graphics/GraphicsContext.h"

namespace
{
PointF Turned(PointF point, PointF centre, float degrees)
{
    if (!IsNearlyZero(degrees))
        RotatePointByAngle(point, centre, degrees);
    return point;
}

template <class Mapping>
Quad MapCorners(Quad corners, Mapping map)
{
    std::ranges::transform(corners, corners.begin(), map);
    return corners;
}
} // namespace

PointF Placement::RotatePoint(PointF point) const
{
    return Turned(point, Centre(), rotation);
}

PointF Placement::UnrotatePoint(PointF point) const
{
    return Turned(point, Centre(), -rotation);
}

// With the centre at x = 50, 20 becomes 80 and 80 becomes 20. Mirroring is its own inverse, so
// both directions use it.
PointF Placement::MirrorPoint(PointF point) const
{
    const PointF centre = Centre();
    return {mirroredHorizontally ? 2 * centre.X - point.X : point.X,
            mirroredVertically ? 2 * centre.Y - point.Y : point.Y};
}

// Turns about the centre of the placement, not of the box. A 10 by 10 box turned by 45 degrees
// gives one about 14.1 wide, so turning it back does not restore the original size.
RectF Placement::RotateBox(const RectF& box) const
{
    return BoxAround(MapCorners(CornersOf(box), [this](PointF corner) { return RotatePoint(corner); }));
}

RectF Placement::ToPage(const RectF& placed) const
{
    return BoxAround(MapCorners(CornersOf(placed), [this](PointF corner) { return ToPage(corner); }));
}

RectF Placement::FromPage(const RectF& page) const
{
    return BoxAround(FromPage(CornersOf(page)));
}

Quad Placement::FromPage(Quad page) const
{
    return MapCorners(page, [this](PointF corner) { return FromPage(corner); });
}

QDMatrix Placement::GetRotationMatrix() const
{
    QDMatrix matrix;
    if (!IsNearlyZero(rotation))
        matrix.RotateAt(rotation, Centre());
    return matrix;
}

QDMatrix Placement::GetMatrix() const
{
    QDMatrix matrix = GetRotationMatrix();
    // The image of the origin is the translation that mirroring needs: with the centre at x = 50
    // it is 100, and x becomes 100 - x. GDI+ puts each new step in front, so scaling acts first
    // and rotation last.
    const PointF origin = MirrorPoint({0, 0});
    matrix.Translate(origin.X, origin.Y);
    matrix.Scale(mirroredHorizontally ? -1 : 1, mirroredVertically ? -1 : 1);
    return matrix;
}

void Placement::ReadTransform(const TiXmlElement& element, const char* name)
{
    ParseTransformAttribute(element, name, rotation, mirroredHorizontally, mirroredVertically);
}

std::string Placement::GetTransformText() const
{
    const PointF centre = Centre();
    std::string text = FormatNarrow("rotate(%.2f,%.2f,%.2f)", rotation, centre.X, centre.Y);
    if (IsMirrored())
    {
        // The rightmost step acts first: for a centre at x = 50, scale(-1,1)translate(-100,0) also
        // takes x to 100 - x.
        const CPoint whole = TruncatePoint(centre);
        text += FormatNarrow("scale(%i,%i)translate(%i,%i)", mirroredHorizontally ? -1 : 1, mirroredVertically ? -1 : 1,
                             mirroredHorizontally ? -2 * whole.x : 0, mirroredVertically ? -2 * whole.y : 0);
    }
    return text;
}

CScopedTransform::CScopedTransform(QDGraphicsContext& context, const QDMatrix& matrix) : m_context(context)
{
    m_context.GetTransform(m_previous);
    m_context.MultiplyTransform(matrix);
}

CScopedTransform::~CScopedTransform()
{
    // Restores the saved transform as a whole, so nested scopes on one context must end in reverse
    // order.
    m_context.SetTransform(m_previous);
}
