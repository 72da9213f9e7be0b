/*
 * Tests normalised strokes against simple shapes. The circle, square and line tests check the
 * points one by one, so a single stray point makes them fail. The triangles and arcs look only at
 * the points that touch the sides of the box, and the arcs also at the order in which they were
 * drawn. Y grows downward, so small values lie at the top.
 */
#include "annotation/recognition/Gestures.h"

#include "annotation/recognition/GestureStroke.h"
#include "graphics/PlaneGeometry.h"

#include <algorithm>

namespace
{
constexpr float kMiddle = 0.5f;
constexpr float kCentralFrom = 0.3f;
constexpr float kCentralTo = 0.7f;
constexpr float kCircleTolerance = 0.15f;
constexpr float kLineTolerance = 0.3f;
// The inner square runs from 0.175 up to 0.825 on both axes.
constexpr float kInnerSquareFrom = 0.175f;
constexpr float kInnerSquareSide = 0.65f;

// The first point to reach each side of the box. They compare in drawing order.
struct Extremes
{
    using Point = std::vector<PointF>::const_iterator;

    // The iterators point into the stroke's own vector, so the stroke must outlive this object.
    // Among equal values the first one drawn is taken.
    explicit Extremes(const CGestureStroke& stroke)
        : left(std::ranges::min_element(stroke.GetPoints(), {}, &PointF::X)),
          right(std::ranges::max_element(stroke.GetPoints(), {}, &PointF::X)),
          top(std::ranges::min_element(stroke.GetPoints(), {}, &PointF::Y)),
          bottom(std::ranges::max_element(stroke.GetPoints(), {}, &PointF::Y))
    {
    }

    static bool IsCentral(float value) { return value > kCentralFrom && value < kCentralTo; }

    // The peak must lie in the central part of the top, and the outermost points in the lower
    // half: (0, 1), (0.5, 0), (1, 0.9) passes.
    bool PointsUp() const { return IsCentral(top->X) && left->Y > kMiddle && right->Y > kMiddle; }
    bool PointsDown() const { return IsCentral(bottom->X) && left->Y < kMiddle && right->Y < kMiddle; }
    bool PointsLeft() const { return IsCentral(left->Y) && top->X > kMiddle && bottom->X > kMiddle; }
    bool PointsRight() const { return IsCentral(right->Y) && top->X < kMiddle && bottom->X < kMiddle; }

    // Accepts either drawing direction, but the point must lie strictly between the two ends.
    bool IsPassedSideways(Point point) const { return std::min(left, right) < point && point < std::max(left, right); }
    // Needs the top to be drawn before the bottom; a stroke drawn upward does not pass.
    bool IsPassedDownward(Point point) const { return top < point && point < bottom; }

    Point left, right, top, bottom;
};
} // namespace

bool CGestureCircle::Match(const CGestureStroke& stroke) const
{
    return std::ranges::all_of(stroke.GetPoints(), [](PointF point) {
        // Distances from 0.35 to 0.65 from the centre pass. A corner of the box is 0.71 away and
        // fails.
        return std::abs(std::sqrt(SquaredDistance(point, {kMiddle, kMiddle})) - kMiddle) <= kCircleTolerance;
    });
}

bool CGestureSquare::Match(const CGestureStroke& stroke) const
{
    const auto isInner = [](float value) {
        return value >= kInnerSquareFrom && value < kInnerSquareFrom + kInnerSquareSide;
    };
    // A circle's diagonal points lie near (0.15, 0.15), still outside the inner square, which is
    // why a circle passes as well.
    return std::ranges::none_of(stroke.GetPoints(), [&](PointF point) { return isInner(point.X) && isInner(point.Y); });
}

bool CGestureTriangle::Match(const CGestureStroke& stroke) const
{
    return Extremes(stroke).PointsUp();
}

bool CGestureTriangleInverse::Match(const CGestureStroke& stroke) const
{
    return Extremes(stroke).PointsDown();
}

bool CGestureLine::Match(const CGestureStroke& stroke) const
{
    const PointF start = stroke.GetPoints().front();
    const bool onMainDiagonal = start.X == start.Y;
    return std::ranges::all_of(stroke.GetPoints(), [&](PointF point) {
        // On the diagonal y = x, the point (0.5, 0.7) is off by 0.2 and passes, while (0.2, 0.6)
        // is off by 0.4 and fails.
        return std::abs((onMainDiagonal ? point.X : 1 - point.X) - point.Y) <= kLineTolerance;
    });
}

bool CGestureArcConvex::Match(const CGestureStroke& stroke) const
{
    const Extremes extremes(stroke);
    // The order tells an arc from a mere peak: left, top, right passes, but top, left, right does
    // not.
    return extremes.PointsUp() && extremes.IsPassedSideways(extremes.top);
}

bool CGestureArcConcave::Match(const CGestureStroke& stroke) const
{
    const Extremes extremes(stroke);
    return extremes.PointsDown() && extremes.IsPassedSideways(extremes.bottom);
}

bool CGestureArcLeft::Match(const CGestureStroke& stroke) const
{
    const Extremes extremes(stroke);
    // A stroke through (1, 0), (0, 0.5), (1, 1) passes: its leftmost point is at middle height and
    // is drawn between top and bottom.
    return extremes.PointsLeft() && extremes.IsPassedDownward(extremes.left);
}

bool CGestureArcRight::Match(const CGestureStroke& stroke) const
{
    const Extremes extremes(stroke);
    return extremes.PointsRight() && extremes.IsPassedDownward(extremes.right);
}
