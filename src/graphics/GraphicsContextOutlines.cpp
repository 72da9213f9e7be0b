// The outlines of QDGraphicsContext, drawn by GDI+ or, for a mask pen, by GDI.
#include "graphics/GraphicsContext.h"

#include "graphics/GraphicsPath.h"
#include "graphics/MaskPenDC.h"
#include "graphics/Matrix.h"
#include "graphics/Pen.h"
#include "graphics/PlaneGeometry.h"

#include <algorithm>
#include <numbers>
#include <vector>

namespace
{
// Gives GDI's BOOL the same two answers that ResultFromStatus gives a GDI+ status, so callers need
// not know which of the two did the drawing.
HRESULT ResultFromGdi(BOOL succeeded)
{
    return succeeded ? S_OK : E_FAIL;
}

// Drops the fraction toward zero, so 2.9 becomes 2 and -2.9 becomes -2.
POINT Truncate(PointF point)
{
    return {static_cast<LONG>(point.X), static_cast<LONG>(point.Y)};
}

// Works on a copy because TransformPoints changes the points in place. Truncating comes last so
// that the matrix sees the fractions: under a scale of 2, 1.5 becomes 3, where truncating first
// would give 2.
std::vector<POINT> ToDevicePoints(const QDMatrix& matrix, std::span<const PointF> points)
{
    std::vector<PointF> transformed(points.begin(), points.end());
    matrix.TransformPoints(transformed);
    std::vector<POINT> result(transformed.size());
    std::ranges::transform(transformed, result.begin(), Truncate);
    return result;
}

// `shape` is GDI's Rectangle or Ellipse.
HRESULT DrawGdiShape(decltype(&Ellipse) shape, HDC dc, PointF corner, float width, float height)
{
    const POINT from = Truncate(corner);
    // The far corner is truncated, not the size, so the size in pixels can vary with the position.
    // A width of 2.5 at x 0.2 runs from 0 to 2, and at x 0.6 from 0 to 3.
    const POINT to = Truncate(corner + PointF(width, height));
    return ResultFromGdi(shape(dc, from.x, from.y, to.x, to.y));
}

// Null for an infinite clip.
CRgn GetDeviceClip(Gdiplus::Graphics& graphics)
{
    Gdiplus::Region clip;
    graphics.GetClip(&clip);
    return CRgn(clip.GetHRGN(&graphics));
}
} // namespace

// Runs `draw` inside one Begin and End pair and hands it the world transform, which GDI does not
// apply by itself. The transform must be read before Begin, because GDI+ answers nothing while its
// device context is lent out. A failure in `draw` still reaches End and is returned afterwards.
template <class Draw>
HRESULT QDGraphicsContext::WithMaskPen(const QDPen& pen, Draw draw)
{
    QDMatrix matrix;
    GetTransform(matrix);
    BeginMaskPenDrawing(pen);
    const HRESULT result = draw(matrix);
    EndMaskPenDrawing();
    return result;
}

HRESULT QDGraphicsContext::DrawLine(const QDPen* pen, const PointF& from, const PointF& to)
{
    return DrawLine(pen, from.X, from.Y, to.X, to.Y);
}

// The other DrawLine overloads end here, so the null test and the choice between GDI and GDI+ are
// made in one place.
HRESULT QDGraphicsContext::DrawLine(const QDPen* pen, float x1, float y1, float x2, float y2)
{
    if (!pen)
        return E_INVALIDARG;
    if (pen->IsMaskPen())
        return WithMaskPen(*pen, [&](const QDMatrix& matrix) { return MaskPenLine(matrix, x1, y1, x2, y2); });
    return ResultFromStatus(m_graphics->DrawLine(pen->GetGdiPen().get(), x1, y1, x2, y2));
}

HRESULT QDGraphicsContext::DrawLine(const QDPen* pen, int x1, int y1, int x2, int y2)
{
    return DrawLine(pen, static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                    static_cast<float>(y2));
}

// An empty span is not refused up front. With a mask pen it draws nothing and gives S_OK.
HRESULT QDGraphicsContext::DrawLines(const QDPen* pen, std::span<const PointF> points)
{
    if (!pen)
        return E_INVALIDARG;
    if (pen->IsMaskPen())
        return WithMaskPen(*pen, [&](const QDMatrix& matrix) { return MaskPenLines(matrix, points); });
    return ResultFromStatus(m_graphics->DrawLines(pen->GetGdiPen().get(), points.data(), std::ssize(points)));
}

// Refuses an empty span before the choice of pen, so both kinds of pen answer E_INVALIDARG for it.
HRESULT QDGraphicsContext::DrawPolygon(const QDPen* pen, std::span<const PointF> points)
{
    if (!pen || points.empty())
        return E_INVALIDARG;
    if (pen->IsMaskPen())
        return WithMaskPen(*pen, [&](const QDMatrix& matrix) { return MaskPenPolygon(matrix, points); });
    return ResultFromStatus(m_graphics->DrawPolygon(pen->GetGdiPen().get(), points.data(), std::ssize(points)));
}

HRESULT QDGraphicsContext::DrawRectangle(const QDPen* pen, const RectF& rect)
{
    // Written as "greater than zero" so that a NaN size is refused along with zero and negative
    // ones. This test comes before the one for a null pen.
    if (rect.Width > 0 && rect.Height > 0)
        return DrawRectangle(pen, rect.X, rect.Y, rect.Width, rect.Height);
    return E_INVALIDARG;
}

HRESULT QDGraphicsContext::DrawRectangle(const QDPen* pen, float x, float y, float width, float height)
{
    if (!pen)
        return E_INVALIDARG;
    if (pen->IsMaskPen())
        return WithMaskPen(*pen, [&](const QDMatrix& matrix) { return MaskPenRectangle(matrix, x, y, width, height); });
    return ResultFromStatus(m_graphics->DrawRectangle(pen->GetGdiPen().get(), x, y, width, height));
}

HRESULT QDGraphicsContext::DrawRectangle(const QDPen* pen, int x, int y, int width, int height)
{
    // Unpacked again for the float overload on purpose: passing `rect` itself would pick the
    // overload that refuses an empty rectangle.
    const RectF rect = MakeRectF(x, y, width, height);
    return DrawRectangle(pen, rect.X, rect.Y, rect.Width, rect.Height);
}

HRESULT QDGraphicsContext::DrawEllipse(const QDPen* pen, const RectF& rect)
{
    return DrawEllipse(pen, rect.X, rect.Y, rect.Width, rect.Height);
}

HRESULT QDGraphicsContext::DrawEllipse(const QDPen* pen, float x, float y, float width, float height)
{
    if (!pen)
        return E_INVALIDARG;
    if (pen->IsMaskPen())
        return WithMaskPen(*pen, [&](const QDMatrix& matrix) { return MaskPenEllipse(matrix, x, y, width, height); });
    return ResultFromStatus(m_graphics->DrawEllipse(pen->GetGdiPen().get(), x, y, width, height));
}

HRESULT QDGraphicsContext::DrawEllipse(const QDPen* pen, int x, int y, int width, int height)
{
    // Going through the RectF overload is harmless here, as that one makes no test of the size.
    return DrawEllipse(pen, MakeRectF(x, y, width, height));
}

HRESULT QDGraphicsContext::DrawPath(const QDPen* pen, const QDGraphicsPath* path)
{
    if (!pen || !path)
        return E_INVALIDARG;
    return ResultFromStatus(m_graphics->DrawPath(pen->GetGdiPen().get(), path->GetGdiPath().get()));
}

HRESULT QDGraphicsContext::DrawArc(const QDPen* pen, float x, float y, float width, float height, float startAngle,
                                   float sweepAngle)
{
    // A temporary path carries the arc, and DrawPath makes the null test for the pen. The path is
    // needed only until DrawPath returns.
    QDGraphicsPath arc;
    arc.AddArc(x, y, width, height, startAngle, sweepAngle);
    return DrawPath(pen, &arc);
}

HDC QDGraphicsContext::MaskPenDC() const
{
    return m_maskPen ? m_maskPen->Handle() : nullptr;
}

// Opens the session that the MaskPen operations draw in. The pen's alpha is dropped, since a
// COLORREF has none.
void QDGraphicsContext::BeginMaskPenDrawing(const QDPen& pen)
{
    // Closes a session that is still open. Otherwise the clip below would be asked of a GDI+
    // object whose device context is still lent out.
    EndMaskPenDrawing();
    // GDI+ answers no question while its device context is lent out, so the clip is read first.
    const CRgn clip = GetDeviceClip(*m_graphics);
    // The fraction is dropped, but the stroke is never thinner than one pixel: 0.5 gives 1 and 2.9
    // gives 2.
    const int width = std::max(1, static_cast<int>(pen.GetWidth()));
    m_maskPen = std::make_unique<CMaskPenDC>(*this, ColorRefFromArgb(pen.GetColor()), width);
    // GDI does not follow the clip set in GDI+, so it is selected here by hand. SelectClipRgn
    // copies the region, so `clip` may be destroyed on return; a null region means no clipping,
    // which suits an infinite clip.
    SelectClipRgn(*m_maskPen, clip);
}

// Removes the clip while the device context is still held, then gives up the mask pen. Without an
// open session it does nothing, which lets Begin call it every time.
void QDGraphicsContext::EndMaskPenDrawing()
{
    if (m_maskPen)
        SelectClipRgn(*m_maskPen, nullptr);
    m_maskPen.reset();
}

// A line is a polyline of two points, so it shares the transform, the truncation and the error
// handling of MaskPenLines.
HRESULT QDGraphicsContext::MaskPenLine(const QDMatrix& matrix, float x1, float y1, float x2, float y2)
{
    const PointF ends[] = {{x1, y1}, {x2, y2}};
    return MaskPenLines(matrix, ends);
}

// Strokes the segments one by one and stops at the first that fails. Joints covered twice do not
// darken, because ANDing the same colour again changes nothing.
HRESULT QDGraphicsContext::MaskPenLines(const QDMatrix& matrix, std::span<const PointF> points)
{
    const std::vector<POINT> path = ToDevicePoints(matrix, points);
    // No points at all count as success. A single point only moves the current position, so it
    // leaves no mark and also gives S_OK.
    bool drawn = path.empty() || MoveToEx(MaskPenDC(), path[0].x, path[0].y, nullptr);
    for (size_t i = 1; drawn && i < path.size(); ++i)
        drawn = LineTo(MaskPenDC(), path[i].x, path[i].y);
    return ResultFromGdi(drawn);
}

// GDI joins the last corner to the first itself, so the caller need not repeat it. Polygon fails
// for fewer than two points, which gives E_FAIL.
HRESULT QDGraphicsContext::MaskPenPolygon(const QDMatrix& matrix, std::span<const PointF> points)
{
    const std::vector<POINT> corners = ToDevicePoints(matrix, points);
    return ResultFromGdi(Polygon(MaskPenDC(), corners.data(), std::ssize(corners)));
}

HRESULT QDGraphicsContext::MaskPenRectangle(const QDMatrix& matrix, float x, float y, float width, float height)
{
    // Only the corner goes through the matrix. Under a scale of 2, a rectangle at (10, 10) of 30
    // by 20 runs from (20, 20) to (50, 40).
    return DrawGdiShape(Rectangle, MaskPenDC(), matrix.TransformPoint({x, y}), width, height);
}

HRESULT QDGraphicsContext::MaskPenEllipse(const QDMatrix& matrix, float x, float y, float width, float height)
{
    return DrawGdiShape(Ellipse, MaskPenDC(), matrix.TransformPoint({x, y}), width, height);
}

// Uses a mask pen device context of its own and not the one from Begin. Only the pen's colour
// counts here: its width and kind are not looked at.
HRESULT QDGraphicsContext::DrawMaskPenDot(const QDPen* pen, float x, float y, float width, float height)
{
    if (!pen)
        return E_INVALIDARG;
    QDMatrix matrix;
    GetTransform(matrix);
    const float side = std::min(width, height);
    const PointF centre = matrix.TransformPoint({x + side / 2, y + side / 2});
    // The diagonal of the transformed square, divided by the root of 2, gives its side on the
    // device. A size of 10 by 14 under a scale of 2 has side 10, diagonal 28.28 and diameter 20.
    // Rotation leaves the diameter alone, and uneven scaling still gives a circle, of a size
    // between the two scales.
    const float diagonal =
        std::sqrt(SquaredDistance(matrix.TransformPoint({x, y}), matrix.TransformPoint({x + side, y + side})));
    const float diameter = diagonal / std::numbers::sqrt2_v<float>;

    const COLORREF color = ColorRefFromArgb(pen->GetColor());
    const CMaskPenDC dc(*this, color, 1);
    // Declared after `dc` so that it is destroyed first, while the device context still exists.
    const CAutoBrush fill(dc, color);
    // In this mode the ellipse includes its right and bottom edges, which centres it.
    SetGraphicsMode(dc, GM_ADVANCED);
    DrawGdiShape(Ellipse, dc, centre - PointF(diameter / 2, diameter / 2), diameter, diameter);
    return S_OK;
}
