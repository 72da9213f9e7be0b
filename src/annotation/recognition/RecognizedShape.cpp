#include "annotation/recognition/RecognizedShape.h"

#include "annotation/PageFormat.h"
#include "annotation/PageGeometry.h"
#include "annotation/recognition/GestureStroke.h"
#include "annotation/recognition/PathSimplifier.h"
#include "foundation/XmlHelpers.h"
#include "framework/Format.h"

namespace
{
// A turn of more than about 66 degrees is a corner, and a bent side spans at most half of the ink.
constexpr float kCornerCosine = -0.4f;
constexpr float kLongestBentSide = 0.5f;

constexpr float kHalfTurn = 180;
// Where the half turn of each arc starts, clockwise from the right.
constexpr float kAngleRight = 0;
constexpr float kAngleBottom = 90;
constexpr float kAngleLeft = 180;
constexpr float kAngleTop = 270;

struct ShapeElement
{
    AnnotationKind kind;
    std::string xml;
};

std::string FormatCorners(const std::vector<PointF>& corners)
{
    std::string text;
    for (const PointF& corner : corners)
        text += FormatNarrow(text.empty() ? "%.2f,%.2f" : " %.2f,%.2f", corner.X, corner.Y);
    return text;
}

ShapeElement EllipseElement(const RectF& box)
{
    const PointF centre = CentreOf(box);
    return {AnnotationKind::Shape, FormatNarrow(R"(<ellipse cx="%.2f" cy="%.2f" rx="%.2f" ry="%.2f)"
                                                R"(" fill="none" stroke="#000000" stroke-width="3"/>)",
                                                centre.X, centre.Y, box.Width / 2, box.Height / 2)};
}

ShapeElement PolygonElement(const std::vector<PointF>& corners)
{
    return {AnnotationKind::Shape,
            R"(<polygon fill="none" points=")" + FormatCorners(corners) + R"(" stroke="#000000" stroke-width="3"/>)"};
}

// The page format gives every arc twice its height.
ShapeElement ArcElement(const RectF& box, float startAngle)
{
    return {AnnotationKind::Shape,
            FormatNarrow(R"(<arc fill="none" pointx="%.2f" pointy="%.2f" width="%.2f" height="%.2f")"
                         R"( start-angle="%.2f" sweep-angle="%.2f" stroke-linecap="round" stroke-linejoin="round")"
                         R"xml( stroke="#000000" stroke-width="3" transform="rotate(0.00,106.50,39.00)"/>)xml",
                         box.X, box.Y, box.Width, 2 * box.Height, startAngle, kHalfTurn)};
}

ShapeElement LineElement(AnnotationKind inkKind, PointF from, PointF to)
{
    constexpr char kEnd[] = R"(" stroke-linecap="round" stroke="#000000" stroke-width="3"/>)";
    if (inkKind == AnnotationKind::Highlighter)
        return {inkKind, R"(<polyline fill="none" points=")" + FormatCorners({from, to}) + kEnd};
    return {AnnotationKind::Line,
            FormatNarrow(R"(<line x1="%.2f" y1="%.2f" x2="%.2f" y2="%.2f)", from.X, from.Y, to.X, to.Y) + kEnd};
}

std::vector<PointF> FindCorners(const IAnnotation4Base& ink, const InkPoints& points)
{
    const RectF area = ToRectF(ink.GetDirtyRect(false, 1));
    std::vector<PointF> corners;
    SimplifyStroke(points, corners, {area.Width, area.Height}, kCornerCosine, kLongestBentSide);
    return corners;
}

std::optional<ShapeElement> DescribeShape(const IAnnotation4Base& ink, const InkPoints& points)
{
    const CGestureStroke stroke(points);
    const RectF& box = stroke.GetBounds();
    const auto [topLeft, topRight, bottomRight, bottomLeft] = CornersOf(box);
    const float middle = CentreOf(box).X;
    switch (stroke.RecognizeShape())
    {
    case ShapeCode::Circle:
        return EllipseElement(box);
    case ShapeCode::Square:
        return PolygonElement({bottomLeft, bottomRight, topRight, topLeft, bottomLeft});
    case ShapeCode::Line:
        return LineElement(ink.GetKind(), points.front().position, points.back().position);
    case ShapeCode::Polygon:
        return PolygonElement(FindCorners(ink, points));
    case ShapeCode::Triangle:
        return PolygonElement({bottomLeft, {middle, topLeft.Y}, bottomRight});
    case ShapeCode::TriangleInverse:
        return PolygonElement({topLeft, {middle, bottomLeft.Y}, topRight});
    case ShapeCode::ArcConvex:
        return ArcElement(box, kAngleLeft);
    case ShapeCode::ArcConcave:
        return ArcElement(box, kAngleRight);
    case ShapeCode::ArcRight:
        return ArcElement(box, kAngleTop);
    case ShapeCode::ArcLeft:
        return ArcElement(box, kAngleBottom);
    case ShapeCode::None:
        break;
    }
    return std::nullopt;
}

template <class Value>
void CopyProperty(IAnnotation4Base& from, IAnnotation4Base& to, PropertyId id, Value fallback)
{
    to.SetProperty(CTypedProp<Value>(id, GetPropertyOr(from, id, fallback)));
}
} // namespace

AnnotationPtr CreateRecognizedShape(IAnnotation4Base* ink, const InkPoints& points)
{
    const auto element = ink ? DescribeShape(*ink, points) : std::nullopt;
    if (!element)
        return {};
    const AnnotationPtr shape = CreateAnnotationObject(element->kind);
    TiXmlDocument document;
    if (!shape || FAILED(XmlParseString(document, element->xml)) ||
        FAILED(shape->LoadFromXml(*XmlRootElement(&document))))
        return {};

    CopyProperty(*ink, *shape, PropertyId::StrokeColor, kAnnotationColorUnset);
    CopyProperty(*ink, *shape, PropertyId::StrokeWidth, 0);
    CopyProperty(*ink, *shape, PropertyId::Dash, LineDash::Solid);
    shape->SetInkSource(ink->GetInkSource());
    return shape;
}
