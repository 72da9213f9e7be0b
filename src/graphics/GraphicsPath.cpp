/*
 * Collects figures in one GDI+ path and turns each GDI+ status into an HRESULT. Figures pile up
 * until Reset empties the path. The path object stays the same throughout, so whoever holds the
 * pointer from GetGdiPath sees later additions too.
 */
#include "graphics/GraphicsPath.h"

QDGraphicsPath::QDGraphicsPath() : m_path(std::make_shared<Gdiplus::GraphicsPath>(Gdiplus::FillModeAlternate)) {}

HRESULT QDGraphicsPath::AddPolygon(std::span<const PointF> points)
{
    // An empty span may have a null data pointer, so it is answered here and not passed on.
    if (points.empty())
        return E_INVALIDARG;
    return ResultFromStatus(m_path->AddPolygon(points.data(), std::ssize(points)));
}

HRESULT QDGraphicsPath::AddRectangle(const RectF& rect)
{
    return ResultFromStatus(m_path->AddRectangle(rect));
}

HRESULT QDGraphicsPath::AddEllipse(float x, float y, float width, float height)
{
    return ResultFromStatus(m_path->AddEllipse(x, y, width, height));
}

// GDI+ joins the arc by a straight line to the end of an open figure before it.
HRESULT QDGraphicsPath::AddArc(float x, float y, float width, float height, float startAngle, float sweepAngle)
{
    return ResultFromStatus(m_path->AddArc(x, y, width, height, startAngle, sweepAngle));
}

HRESULT QDGraphicsPath::AddArc(const RectF& rect, float startAngle, float sweepAngle)
{
    return AddArc(rect.X, rect.Y, rect.Width, rect.Height, startAngle, sweepAngle);
}

HRESULT QDGraphicsPath::AddLine(int x1, int y1, int x2, int y2)
{
    return ResultFromStatus(m_path->AddLine(x1, y1, x2, y2));
}

HRESULT QDGraphicsPath::AddLine(float x1, float y1, float x2, float y2)
{
    return ResultFromStatus(m_path->AddLine(x1, y1, x2, y2));
}

HRESULT QDGraphicsPath::AddLine(const PointF& from, const PointF& to)
{
    return AddLine(from.X, from.Y, to.X, to.Y);
}

// GDI+ also sets the fill mode back to alternate, which is the mode the constructor chose, so a
// reset path behaves like a new one.
HRESULT QDGraphicsPath::Reset()
{
    return ResultFromStatus(m_path->Reset());
}
