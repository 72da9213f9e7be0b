/*
 * Answers questions about segments, polygons, quads and ellipses, such as hits, containment,
 * crossings and nearest points, and rotates points. The polygon and quad tests walk the closed
 * outline side by side and combine what each side reports. ClipSegmentToQuad joins the containment
 * test with the segment crossings to tell how a segment passes a quad. Upright and level segments
 * are mostly handled apart, because slopes are used as divisors or are undefined there. Directions
 * such as right and clockwise are meant with y growing downwards.
 */
#include "graphics/PlaneGeometry.h"

#include <algorithm>
#include <numbers>
#include <utility>

namespace
{
constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180;
// Passed to HitTestSegment as the width, so a point within 0.5 of a side counts as on the outline.
constexpr int kOutlineWidth = 1;

bool IsBetween(float value, float end1, float end2)
{
    return std::min(end1, end2) <= value && value <= std::max(end1, end2);
}

// A segment whose ends are ordered by x.
struct Segment
{
    // Both members use the same test, so ends with equal x still give two separate points and
    // neither is lost.
    Segment(PointF a, PointF b) : left(a.X <= b.X ? a : b), right(a.X <= b.X ? b : a) {}

    float Top() const { return std::min(left.Y, right.Y); }
    float Bottom() const { return std::max(left.Y, right.Y); }
    bool IsVertical() const { return AreNearlyEqual(left.X, right.X); }
    bool IsHorizontal() const { return AreNearlyEqual(left.Y, right.Y); }
    bool SpansX(float x) const { return left.X <= x && x <= right.X; }

    // These three are not for a vertical segment.
    float Slope() const { return (right.Y - left.Y) / (right.X - left.X); }
    float Intercept() const { return left.Y - Slope() * left.X; }
    float YAt(float x) const { return Slope() * x + Intercept(); }

    PointF left;
    PointF right;
};

bool BoundsOverlap(const Segment& a, const Segment& b)
{
    return a.left.X <= b.right.X && b.left.X <= a.right.X && a.Top() <= b.Bottom() && b.Top() <= a.Bottom();
}

// What the side adds to the winding number, judged by a ray from the point to the right.
int WindingOfSide(PointF from, PointF to, PointF point)
{
    const bool fromIsLow = from.Y >= point.Y;
    // An end level with the point counts as low. A corner on the ray is therefore counted once
    // where the outline passes through it, and where the outline only touches the ray the two
    // sides add nothing or cancel out.
    if (fromIsLow == (to.Y >= point.Y))
        return 0;
    bool crossesRay = from.X >= point.X;
    // If both ends lie on the same side of the point, that settles it; otherwise the x of the
    // crossing is worked out. From (0, 0) to (4, 4) with the point (1, 2), it is 4 - (-4) * 2 /
    // (-4) = 2, which is right of 1. The ends differ in height here, so the divisor is not 0.
    if (crossesRay != (to.X >= point.X))
        crossesRay = to.X - (from.X - to.X) * (to.Y - point.Y) / (from.Y - to.Y) >= point.X;
    if (!crossesRay)
        return 0;
    return fromIsLow ? -1 : 1;
}

// Calls visit(from, to) for each side of the closed outline.
template <class Visitor>
void ForEachSide(std::span<const PointF> polygon, Visitor visit)
{
    // The remainder joins the last point to the first. An empty outline has no sides, and a single
    // point has one of zero length.
    for (size_t i = 0; i < polygon.size(); ++i)
        visit(polygon[i], polygon[(i + 1) % polygon.size()]);
}

// The number of crossings written, at most two.
int FindCrossings(const Quad& quad, PointF start, PointF end, PointF& first, PointF& second)
{
    int count = 0;
    ForEachSide(quad, [&](PointF from, PointF to) {
        // Two sides report a crossing at their common corner; the second report must not hide the real way out.
        const bool complete = count == 2 && !(AreNearlyEqual(first.X, second.X) && AreNearlyEqual(first.Y, second.Y));
        // While both entries hold the same corner, a later crossing overwrites `second`. If no
        // other is found, the count stays 2 with two equal points.
        if (const auto crossing = complete ? std::nullopt : IntersectSegments(start, end, from, to))
        {
            (count == 0 ? first : second) = *crossing;
            count = std::min(count + 1, 2);
        }
    });
    return count;
}
} // namespace

float SquaredDistance(PointF a, PointF b)
{
    return (a.X - b.X) * (a.X - b.X) + (a.Y - b.Y) * (a.Y - b.Y);
}

bool HitTestSegment(PointF point, PointF start, PointF end, int width)
{
    const Segment segment(start, end);
    const float half = static_cast<float>(width) / 2;
    // The box includes its left and top edges but not its right and bottom ones: an upright
    // segment at x = 10 with width 4 is hit from 8 up to, but not at, 12.
    const bool inBounds = segment.left.X - half <= point.X && point.X < segment.right.X + half &&
                          segment.Top() - half <= point.Y && point.Y < segment.Bottom() + half;
    if (!inBounds)
        return false;
    // For these the widened box is the line's own shape, so no distance is needed. A segment of
    // zero length ends here too.
    if (segment.IsVertical() || segment.IsHorizontal())
        return true;
    const float dx = end.X - start.X;
    const float dy = end.Y - start.Y;
    // The left side is the distance from the line times the segment's length, so no division is
    // needed. From (0, 0) to (4, 3), the point (2, 2) gives |4 * 2 - 3 * 2| = 2, and width 1
    // allows 0.5 * 5 = 2.5, a hit.
    return std::abs(dx * (point.Y - start.Y) - dy * (point.X - start.X)) <= half * std::hypot(dx, dy);
}

bool HitTestPolygonOutline(std::span<const PointF> polygon, PointF point)
{
    bool hit = false;
    ForEachSide(polygon, [&](PointF from, PointF to) { hit = hit || HitTestSegment(point, from, to, kOutlineWidth); });
    return hit;
}

bool IsPointInPolygon(std::span<const PointF> polygon, PointF point, bool includeOutline)
{
    int winding = 0;
    ForEachSide(polygon, [&](PointF from, PointF to) { winding += WindingOfSide(from, to, point); });
    // Any total but 0 means inside, so the outline may run either way round.
    return winding != 0 || (includeOutline && HitTestPolygonOutline(polygon, point));
}

bool IsPointRightOfEdge(PointF start, PointF end, PointF point)
{
    // Right is the side on the right hand when going from start to end: for an edge going straight
    // down, that is the side of smaller x.
    const bool downwards = start.Y < end.Y;
    if (AreNearlyEqual(start.X, end.X))
        return downwards ? point.X <= start.X : point.X >= start.X;

    const bool rightwards = start.X < end.X;
    const float slope = (end.Y - start.Y) / (end.X - start.X);
    // A level edge is decided by y alone, since the slope is a divisor below.
    if (IsNearlyZero(slope))
        return rightwards ? point.Y >= start.Y : point.Y < start.Y;

    // This is the edge's x at the point's height. From (0, 0) to (4, 2) the slope is 0.5, so for
    // the point (1, 1) it is 1 / 0.5 = 2, and 1 <= 2 puts the point on the right.
    const float edgeX = start.X + (point.Y - start.Y) / slope;
    if (!downwards)
        return point.X >= edgeX;
    // A point exactly on a downward edge counts as right only if the edge also runs rightwards.
    return rightwards ? point.X <= edgeX : point.X < edgeX;
}

bool IsPointInQuad(const Quad& quad, PointF point, bool includeOutline)
{
    size_t sidesWithPointOnRight = 0;
    ForEachSide(quad, [&](PointF from, PointF to) { sidesWithPointOnRight += IsPointRightOfEdge(from, to, point); });
    // A point on the same side of all edges is inside, whichever way round the quad runs. This
    // reasoning needs a convex quad.
    if (sidesWithPointOnRight == 0 || sidesWithPointOnRight == quad.size())
        return true;
    return includeOutline && HitTestPolygonOutline(quad, point);
}

bool IsPointInEllipse(float dx, float dy, float width, float height)
{
    // These are the squares of the half axes, and dx and dy are measured from the centre. The
    // usual equation is multiplied by a * b to avoid dividing: width 4 and height 2 give a = 4 and
    // b = 1, so (2, 0) yields 4 + 0 - 4 = 0, and the outline counts as inside.
    const float a = width * width / 4;
    const float b = height * height / 4;
    return b * dx * dx + a * dy * dy - a * b <= 0;
}

bool IsPointOnLineExtension(PointF start, PointF end, PointF point, float tolerance)
{
    PointF travel = end - start;
    PointF beyond = point - end;
    // From here on, x is the line's main direction.
    if (std::abs(travel.X) <= std::abs(travel.Y))
    {
        std::swap(travel.X, travel.Y);
        std::swap(beyond.X, beyond.Y);
    }
    // After the swap travel.X is the larger part, so 0 means that start and end coincide. A
    // negative product means that the point lies back from the end, towards the start.
    if (travel.X == 0 || travel.X * beyond.X < 0)
        return false;
    // The deviation is measured along the minor axis, not at right angles to the line. From (0, 0)
    // to (4, 2), the point (8, 5) is (4, 3) beyond the end and deviates by 3 - 0.5 * 4 = 1.
    return std::abs(beyond.Y - travel.Y / travel.X * beyond.X) < tolerance;
}

bool IsPolygonClockwise(std::span<const PointF> polygon)
{
    float twiceArea = 0;
    // The sum is positive for a clockwise outline: (0, 0), (1, 0), (1, 1), (0, 1) gives 0 + 0 + 2
    // + 0 = 2, twice the area. An outline without area counts as clockwise as well.
    ForEachSide(polygon, [&](PointF from, PointF to) { twiceArea += (from.X - to.X) * (from.Y + to.Y); });
    return polygon.size() < 3 || twiceArea >= 0;
}

std::optional<PointF> IntersectSegments(PointF a1, PointF a2, PointF b1, PointF b2)
{
    Segment a(a1, a2);
    Segment b(b1, b2);
    if (!BoundsOverlap(a, b) || (a.IsVertical() && b.IsVertical()))
        return std::nullopt;
    // From here on only `a` can be vertical, so the slope of `b` may be used.
    if (b.IsVertical())
        std::swap(a, b);

    for (const PointF& end : {b.left, b.right})
    {
        // Two level segments on one line can meet only here, because the slope test below rejects
        // parallel ones.
        if (a.IsHorizontal() && AreNearlyEqual(end.Y, a.left.Y) && a.SpansX(end.X))
            return end;
    }
    if (a.IsVertical())
    {
        const PointF crossing(a.left.X, b.YAt(a.left.X));
        // The overlapping bounds have already settled x, so only the height is left to check.
        return IsBetween(crossing.Y, a.left.Y, a.right.Y) ? std::optional(crossing) : std::nullopt;
    }
    if (AreNearlyEqual(a.Slope(), b.Slope()))
        return std::nullopt;
    // Setting the two line equations equal gives this x. The diagonals (0, 0) to (4, 4) and (0, 4)
    // to (4, 0) have slopes 1 and -1 and intercepts 0 and 4, so x = 4 / 2 = 2. The lines always
    // cross somewhere, but the segments do so only if both span x.
    const float x = (b.Intercept() - a.Intercept()) / (a.Slope() - b.Slope());
    return a.SpansX(x) && b.SpansX(x) ? std::optional(PointF(x, a.YAt(x))) : std::nullopt;
}

std::optional<PointF> IntersectLines(PointF direction1, PointF point1, PointF direction2, PointF point2)
{
    const auto cross = [](PointF a, PointF b) { return a.X * b.Y - a.Y * b.X; };
    const float determinant = cross(direction1, direction2);
    if (IsNearlyZero(determinant))
        return std::nullopt;
    // The cross product with the direction is the same for each point of a line, so k1 and k2
    // identify the lines. Direction (1, 0) through (0, 2) gives 2, and (0, 1) through (3, 0) gives
    // -3; with determinant 1 the result is (3, 2).
    const float k1 = cross(direction1, point1);
    const float k2 = cross(direction2, point2);
    return PointF((k1 * direction2.X - k2 * direction1.X) / determinant,
                  (k1 * direction2.Y - k2 * direction1.Y) / determinant);
}

PointF GetNearestPointOnSegment(PointF point, PointF start, PointF end)
{
    const Segment segment(start, end);
    if (segment.IsVertical())
        return {start.X, std::clamp(point.Y, segment.Top(), segment.Bottom())};
    if (segment.IsHorizontal())
        return {std::clamp(point.X, segment.left.X, segment.right.X), segment.right.Y};

    const PointF travel = end - start;
    // The projection onto the segment, 0 at the start and 1 at the end; the clamp below keeps it
    // between them. From (0, 0) to (4, 2), the point (1, 3) gives (4 + 6) / 20 = 0.5, hence (2,
    // 1). Zero length was handled above, so the divisor is not 0.
    const float along = ((point.X - start.X) * travel.X + (point.Y - start.Y) * travel.Y) / SquaredDistance(start, end);
    const float fraction = std::clamp(along, 0.0f, 1.0f);
    return {std::lerp(start.X, end.X, fraction), std::lerp(start.Y, end.Y, fraction)};
}

SegmentClip ClipSegmentToQuad(const Quad& quad, PointF start, PointF end, PointF& first, PointF& second)
{
    const bool startInside = IsPointInQuad(quad, start, false);
    const bool endInside = IsPointInQuad(quad, end, false);
    // Here `first` and `second` are left as they were, as they are when there is no crossing.
    if (startInside && endInside)
        return SegmentClip::Inside;

    const int crossings = FindCrossings(quad, start, end, first, second);
    if (crossings == 0)
        return SegmentClip::Outside;
    if (startInside)
        return SegmentClip::Leaves;
    if (endInside || crossings == 1)
        return SegmentClip::Enters;
    // Crossings are found in the order of the quad's sides, not along the segment, so they are
    // sorted to make `first` the one nearer the start.
    if (SquaredDistance(start, second) < SquaredDistance(start, first))
        std::swap(first, second);
    return SegmentClip::PassesThrough;
}

void GetCosSinDegrees(float degrees, float& cosine, float& sine)
{
    cosine = std::cos(degrees * kRadiansPerDegree);
    sine = std::sin(degrees * kRadiansPerDegree);
}

void RotatePoint(PointF& point, PointF centre, float cosine, float sine)
{
    // Both new coordinates need both old ones, so the offset is taken before the point is
    // overwritten. With cosine 0 and sine 1, an offset of (2, 0) becomes (0, 2), a clockwise
    // quarter turn.
    const PointF offset = point - centre;
    point = {centre.X + cosine * offset.X - sine * offset.Y, centre.Y + sine * offset.X + cosine * offset.Y};
}

void RotatePointByAngle(PointF& point, PointF centre, float degrees)
{
    RotatePoints({&point, 1}, centre, degrees);
}

void RotatePoints(std::span<PointF> points, PointF centre, float degrees)
{
    float cosine = 0;
    float sine = 0;
    // The cosine and sine are worked out once and shared by all the points.
    GetCosSinDegrees(degrees, cosine, sine);
    for (PointF& point : points)
        RotatePoint(point, centre, cosine, sine);
}
