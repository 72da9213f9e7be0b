// Hit tests, intersections and rotation on float points. The y axis points down, so positive angles turn clockwise.
#pragma once

#include "graphics/GraphicsTypes.h"

#include <array>
#include <cmath>
#include <optional>
#include <span>

inline constexpr float kGeometryTolerance = 0.0001f;

inline bool IsNearlyZero(float value)
{
    return std::abs(value) < kGeometryTolerance;
}

inline bool AreNearlyEqual(float a, float b)
{
    return IsNearlyZero(a - b);
}

float SquaredDistance(PointF a, PointF b);

// The corners of a convex quadrilateral, in either direction.
using Quad = std::array<PointF, 4>;

// Whether the point lies on the segment drawn `width` wide.
bool HitTestSegment(PointF point, PointF start, PointF end, int width);
// Whether the point lies on the closed outline drawn one unit wide.
bool HitTestPolygonOutline(std::span<const PointF> polygon, PointF point);
// By the non-zero winding rule.
bool IsPointInPolygon(std::span<const PointF> polygon, PointF point, bool includeOutline);
// On the right as one walks from start to end on the screen.
bool IsPointRightOfEdge(PointF start, PointF end, PointF point);
bool IsPointInQuad(const Quad& quad, PointF point, bool includeOutline);
// dx and dy are measured from the ellipse's centre.
bool IsPointInEllipse(float dx, float dy, float width, float height);
// Whether the point continues the line beyond `end`.
bool IsPointOnLineExtension(PointF start, PointF end, PointF point, float tolerance);
// True as well for fewer than three points.
bool IsPolygonClockwise(std::span<const PointF> polygon);

std::optional<PointF> IntersectSegments(PointF a1, PointF a2, PointF b1, PointF b2);
// Each line is given by its direction and a point on it. Nothing for parallel lines.
std::optional<PointF> IntersectLines(PointF direction1, PointF point1, PointF direction2, PointF point2);
PointF GetNearestPointOnSegment(PointF point, PointF start, PointF end);

// How a segment, walked from its start, meets a quadrilateral.
enum class SegmentClip
{
    Outside = 0,
    Leaves = 1, // at `first`
    Enters = 2, // at `first`
    Inside = 3,
    PassesThrough = 4, // enters at `first`, leaves at `second`
};
SegmentClip ClipSegmentToQuad(const Quad& quad, PointF start, PointF end, PointF& first, PointF& second);

void GetCosSinDegrees(float degrees, float& cosine, float& sine);
void RotatePoint(PointF& point, PointF centre, float cosine, float sine);
void RotatePointByAngle(PointF& point, PointF centre, float degrees);
void RotatePoints(std::span<PointF> points, PointF centre, float degrees);
