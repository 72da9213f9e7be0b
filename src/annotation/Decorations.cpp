/*
 * Draws the small pictures beside an annotation. Icons and flat button faces are passed on to the
 * one renderer that SetAnnotationIconRenderer has stored, while DrawMenuButton paints its raised
 * face here and needs no renderer. The stored pointer is used on later calls, so it must be
 * replaced or set to null before the renderer is destroyed.
 */
#include "annotation/Decorations.h"

#include "graphics/Brush.h"
#include "graphics/GraphicsContext.h"
#include "graphics/Pen.h"

namespace
{
IAnnotationIconRenderer* g_iconRenderer = nullptr;

ARGB Darkened(COLORREF color, int numerator, int denominator)
{
    // Multiplies before it divides, because the fraction alone would be 0 in integers: 200 at 3/5
    // gives 120.
    const auto darken = [&](int channel) { return channel * numerator / denominator; };
    return OpaqueArgbFromColorRef(RGB(darken(GetRValue(color)), darken(GetGValue(color)), darken(GetBValue(color))));
}
} // namespace

void SetAnnotationIconRenderer(IAnnotationIconRenderer* renderer)
{
    g_iconRenderer = renderer;
}

void DrawAnnotationIcon(QDGraphicsContext& context, AnnotationIcon icon, const RectF& box)
{
    if (g_iconRenderer)
        g_iconRenderer->DrawIcon(context, icon, box);
}

void DrawAnnotationButtonFace(QDGraphicsContext& context, const RectF& box)
{
    if (g_iconRenderer)
        g_iconRenderer->DrawButtonFace(context, box);
}

AnnotationIcon GetLinkIcon(LinkKind kind)
{
    if (kind == LinkKind::Web)
        return AnnotationIcon::WebLink;
    return kind == LinkKind::File ? AnnotationIcon::FileLink : AnnotationIcon::PageLink;
}

void DrawMenuButton(QDGraphicsContext& context, COLORREF color, PointF topLeft, int size, bool withArrow)
{
    const auto at = [&](int x, int y) { return topLeft + PointF(static_cast<float>(x), static_cast<float>(y)); };
    const ARGB shade = Darkened(color, 3, 5);
    const ARGB innerShadow = Darkened(color, 1, 2);
    const ARGB outerShadow = Darkened(color, 1, 3);

    // The face lies one unit inside the button, so a size of 16 gives a face of 14 by 14, and the
    // size must be above 2 to leave any.
    RectF face = MakeRectF(1, 1, size - 2, size - 2);
    face.Offset(topLeft);
    const QDLinearGradientBrush gradient(face, OpaqueArgbFromColorRef(color), shade,
                                         Gdiplus::LinearGradientModeVertical);
    context.FillRectangle(&gradient, face);

    // One vertical and one horizontal line each, at this distance from the top left.
    const std::pair<ARGB, int> edges[] = {{shade, 0}, {kOpaqueWhite, 1}, {innerShadow, size - 1}, {outerShadow, size}};
    // Later edges paint over earlier ones where they cross. The last pair lies at the offset
    // `size` itself, so the button covers size + 1 units each way.
    for (const auto& [edgeColor, offset] : edges)
    {
        const QDPen pen(edgeColor, 1);
        context.DrawLine(&pen, at(offset, 1), at(offset, size - 1));
        context.DrawLine(&pen, at(1, offset), at(size - 1, offset));
    }

    if (withArrow)
    {
        // The arrow points down and does not grow with the button: for a size of 16 its tip is at
        // (8, 11) and its base runs from x = 4 to 12 at y = 6.
        const int middle = size / 2;
        const PointF arrow[] = {at(middle, middle + 3), at(middle + 4, middle - 2), at(middle - 4, middle - 2)};
        const QDSolidBrush black(kOpaqueBlack);
        context.FillPolygon(&black, arrow);
    }
}
