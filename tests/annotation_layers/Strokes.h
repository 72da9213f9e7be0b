// Paths as a hand draws them.
#pragma once

#include "annotation/AnnotationTypes.h"

#include <cmath>
#include <numbers>

using Path = std::vector<PointF>;

// Samples about `spacing` apart along the sides.
inline Path Through(const Path& corners, float spacing = 5)
{
    // At least one corner is needed, since front() is taken unchecked; a single corner gives a
    // path of one point.
    Path path{corners.front()};
    for (size_t i = 1; i < corners.size(); ++i)
    {
        const PointF side = corners[i] - corners[i - 1];
        // Rounding up keeps samples no farther apart than `spacing`: a side of 12 at 5 gives 3
        // steps of 4. A repeated corner gives 0 steps, so the loop adds nothing and never divides
        // by zero.
        const float steps = std::ceil(std::hypot(side.X, side.Y) / spacing);
        for (float step = 1; step <= steps; ++step)
            path.push_back(corners[i - 1] + PointF(side.X * step / steps, side.Y * step / steps));
    }
    return path;
}

// Degrees run clockwise from the right.
inline Path Around(PointF centre, float radiusX, float radiusY, float start, float sweep)
{
    constexpr int kSamples = 72;
    Path path;
    // Both ends are included, which makes 73 points; a sweep of 360 puts them 5 degrees apart.
    for (int i = 0; i <= kSamples; ++i)
    {
        const float angle = (start + sweep * i / kSamples) * std::numbers::pi_v<float> / 180;
        path.push_back(centre + PointF(radiusX * std::cos(angle), radiusY * std::sin(angle)));
    }
    return path;
}

inline Path Shaky(Path path)
{
    float phase = 0;
    for (PointF& point : path)
    {
        phase += 0.3f;
        // The wobble stays within 2 units on each axis and uses no randomness, so a path shakes
        // the same way on every run.
        point = point + PointF(2 * std::sin(phase), 2 * std::cos(1.3f * phase));
    }
    return path;
}

inline InkPoints InkOf(const Path& path)
{
    InkPoints ink;
    for (const PointF& point : path)
        ink.push_back({point});
    return ink;
}
