// A figure built from lines, rectangles, ellipses, arcs and polygons, filled by the alternate rule.
#pragma once

#include "graphics/GraphicsTypes.h"

#include <memory>
#include <span>

// Not copyable: a member-wise copy would share the GDI+ path, and adding to one object would
// change the other.
class QDGraphicsPath
{
public:
    QDGraphicsPath();
    QDGraphicsPath(const QDGraphicsPath&) = delete;
    QDGraphicsPath& operator=(const QDGraphicsPath&) = delete;

    HRESULT AddPolygon(std::span<const PointF> points);
    HRESULT AddRectangle(const RectF& rect);
    HRESULT AddEllipse(float x, float y, float width, float height);
    HRESULT AddArc(float x, float y, float width, float height, float startAngle, float sweepAngle);
    HRESULT AddArc(const RectF& rect, float startAngle, float sweepAngle);
    // Lines added one after another belong to the same open figure, and GDI+ connects their ends
    // where they do not meet.
    HRESULT AddLine(int x1, int y1, int x2, int y2);
    HRESULT AddLine(float x1, float y1, float x2, float y2);
    HRESULT AddLine(const PointF& from, const PointF& to);
    HRESULT Reset();

    std::shared_ptr<Gdiplus::GraphicsPath> GetGdiPath() const { return m_path; }

private:
    // Set by the constructor and never replaced, so it is not null.
    std::shared_ptr<Gdiplus::GraphicsPath> m_path;
};
