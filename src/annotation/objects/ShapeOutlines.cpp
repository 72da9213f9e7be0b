/*
 * Prepares polygon outlines and shrinks them. InsetOutline relies on the clockwise order that
 * CleanOutline sets up, because the side on which the interior lies follows from the direction of
 * travel.
 */
#include "annotation/objects/ShapeOutlines.h"

#include "annotation/PageGeometry.h"

namespace
{
// A quarter turn of the side, scaled to the distance. With y pointing down, side (10, 0) and
// distance 2 give (0, 2), which is inward for a clockwise outline. The side must have a length.
PointF InwardShift(PointF side, float distance)
{
    const float factor = distance / std::hypot(side.X, side.Y);
    return {-side.Y * factor, side.X * factor};
}

std::optional<PointF> InsetCorner(PointF previous, PointF corner, PointF next, float distance)
{
    // A side without length has no direction to shift along, so the corner stays where it is.
    if (AreNearlyEqual(previous, corner) || AreNearlyEqual(corner, next))
        return corner;
    const PointF incoming = corner - previous;
    const PointF outgoing = next - corner;
    // Relative to the corner, since large coordinates would swamp the shifts.
    const auto shift =
        IntersectLines(incoming, InwardShift(incoming, distance), outgoing, InwardShift(outgoing, distance));
    return shift ? std::optional(corner + *shift) : std::nullopt;
}
} // namespace

void CleanOutline(std::vector<PointF>& outline)
{
    const auto repeats = std::ranges::unique(outline, [](PointF a, PointF b) { return AreNearlyEqual(a, b); });
    outline.erase(repeats.begin(), repeats.end());
    // The last point joins the first implicitly, and a repeated one would form a side without
    // length.
    if (outline.size() > 1 && AreNearlyEqual(outline.front(), outline.back()))
        outline.pop_back();
    if (!IsPolygonClockwise(outline))
        std::ranges::reverse(outline);
}

std::vector<PointF> InsetOutline(std::span<const PointF> outline, float distance)
{
    std::vector<PointF> inset;
    const size_t count = outline.size();
    for (size_t i = 0; i < count; ++i)
    {
        // Adding count before subtracting keeps the unsigned index from wrapping below zero at the
        // first corner.
        const auto corner =
            InsetCorner(outline[(i + count - 1) % count], outline[i], outline[(i + 1) % count], distance);
        // The result can be empty: insetting a square of side 10 by 12 throws all four corners
        // outside.
        if (corner && IsPointInPolygon(outline, *corner, true))
            inset.push_back(*corner);
    }
    return inset;
}
