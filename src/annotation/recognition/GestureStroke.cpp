/*
 * Reduces a stroke to a comparable form and classifies it. The constructor first trims the tail,
 * then measures the box, then scales the points into it, so the tail cannot distort the scale.
 * RecognizeShape splits strokes by the gap between their ends, and each group has its own ordered
 * list of gestures, of which the first match wins.
 */
#include "annotation/recognition/GestureStroke.h"

#include "annotation/PageGeometry.h"
#include "annotation/recognition/Gestures.h"

#include <algorithm>

namespace
{
// As parts of the stroke's box.
constexpr float kLongestTail = 0.175f;
constexpr float kWidestClosingGap = 0.8f;
// In the units of the input.
constexpr float kLargestDotArea = 20;
constexpr float kThickestLine = 20;

float Distance(PointF a, PointF b)
{
    return std::sqrt(SquaredDistance(a, b));
}

// Of the points near the end, the one that comes nearest to the start becomes the last.
void TrimClosingTail(std::vector<PointF>& points)
{
    // With two points the candidate would start at index 0, and stepping down from there would
    // wrap around.
    if (points.size() < 3)
        return;
    const RectF box = BoxAround(points);
    // For a box of 100 by 40, points within 17.5 of the last one are considered.
    const float reach = std::max(box.Width, box.Height) * kLongestTail;
    size_t best = points.size() - 1;
    size_t candidate = best - 1;
    do
    {
        // On a tie the earlier point wins, which cuts more. The start itself is never a candidate,
        // so at least two points remain.
        if (Distance(points.front(), points[candidate]) <= Distance(points.front(), points[best]))
            best = candidate;
        --candidate;
    } while (candidate > 0 && Distance(points.back(), points[candidate]) <= reach);
    points.resize(best + 1);
}

float Normalise(float value, float origin, float extent)
{
    // A flat stroke has no extent on one axis; dividing by 1 puts all its points at 0 there.
    return (value - origin) / (extent == 0 ? 1 : extent);
}

struct Candidate
{
    // Refers to a temporary in the call to FirstMatch, so a candidate must not be kept beyond that
    // call.
    const IGesture& gesture;
    ShapeCode code;
};

ShapeCode FirstMatch(const CGestureStroke& stroke, std::initializer_list<Candidate> candidates, ShapeCode otherwise)
{
    for (const Candidate& candidate : candidates)
    {
        if (candidate.gesture.Match(stroke))
            return candidate.code;
    }
    return otherwise;
}
} // namespace

CGestureStroke::CGestureStroke(const InkPoints& points) : m_points(PositionsOf(points))
{
    TrimClosingTail(m_points);
    m_bounds = BoxAround(m_points);
    for (PointF& point : m_points)
        point = {Normalise(point.X, m_bounds.X, m_bounds.Width), Normalise(point.Y, m_bounds.Y, m_bounds.Height)};
}

bool CGestureStroke::IsClosed() const
{
    // Measured in the unit square: ends at (0, 0) and (0.5, 0.5) are 0.71 apart and count as
    // closed, opposite corners at 1.41 do not. A single point is closed too, but its empty box
    // then makes it no shape.
    return !m_points.empty() && Distance(m_points.front(), m_points.back()) <= kWidestClosingGap;
}

ShapeCode CGestureStroke::RecognizeShape() const
{
    if (m_points.empty())
        return ShapeCode::None;
    return IsClosed() ? RecognizeClosedShape() : RecognizeOpenShape();
}

ShapeCode CGestureStroke::RecognizeClosedShape() const
{
    if (m_bounds.Width * m_bounds.Height <= kLargestDotArea)
        return ShapeCode::None;
    // A circle passes the square's test too, so it goes first.
    return FirstMatch(*this,
                      {{CGestureCircle(), ShapeCode::Circle},
                       {CGestureSquare(), ShapeCode::Square},
                       {CGestureTriangle(), ShapeCode::Triangle},
                       {CGestureTriangleInverse(), ShapeCode::TriangleInverse}},
                      ShapeCode::Polygon);
}

ShapeCode CGestureStroke::RecognizeOpenShape() const
{
    // Scaling would stretch the wobble of a flat stroke to the full height, so one of 300 by 15 is
    // called a line before any gesture looks at it.
    if (m_bounds.Width < kThickestLine || m_bounds.Height < kThickestLine)
        return ShapeCode::Line;
    return FirstMatch(*this,
                      {{CGestureLine(), ShapeCode::Line},
                       {CGestureArcConvex(), ShapeCode::ArcConvex},
                       {CGestureArcConcave(), ShapeCode::ArcConcave},
                       {CGestureArcLeft(), ShapeCode::ArcLeft},
                       {CGestureArcRight(), ShapeCode::ArcRight}},
                      ShapeCode::None);
}
