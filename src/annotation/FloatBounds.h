// The smallest upright box around the points that it was given; all zero while it is empty.
#pragma once

#include "graphics/GraphicsTypes.h"

#include <algorithm>
#include <span>

// Grows a box point by point, with a flag of its own to tell an empty box from one of zero size.
// The first point sets both corners, so a box that starts at (5, 5) does not stretch to the
// origin. Later points only move the corners outwards. Union skips an empty box, whose zero
// corners would otherwise count as points, and adds the two corners of any other.
class CFloatBounds
{
public:
    CFloatBounds() = default;
    explicit CFloatBounds(std::span<const PointF> points) { AddPoints(points); }

    void Reset() { *this = {}; }

    void AddPoint(PointF point)
    {
        m_topLeft = m_empty ? point : PointF(std::min(Left(), point.X), std::min(Top(), point.Y));
        m_bottomRight = m_empty ? point : PointF(std::max(Right(), point.X), std::max(Bottom(), point.Y));
        m_empty = false;
    }

    void AddPoints(std::span<const PointF> points)
    {
        for (const PointF& point : points)
            AddPoint(point);
    }

    void Union(const CFloatBounds& other)
    {
        if (other.m_empty)
            return;
        AddPoint(other.m_topLeft);
        AddPoint(other.m_bottomRight);
    }

    bool IsEmpty() const { return m_empty; }
    float Left() const { return m_topLeft.X; }
    float Top() const { return m_topLeft.Y; }
    float Right() const { return m_bottomRight.X; }
    float Bottom() const { return m_bottomRight.Y; }
    float Width() const { return Right() - Left(); }
    float Height() const { return Bottom() - Top(); }
    Gdiplus::SizeF GetSize() const { return {Width(), Height()}; }
    RectF GetRect() const { return {Left(), Top(), Width(), Height()}; }

private:
    bool m_empty = true;
    PointF m_topLeft;
    PointF m_bottomRight;
};
