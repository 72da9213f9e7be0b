// Rounds off the corners of pointer input: three points on a curve for each position, lagging a little behind it.
#pragma once

#include "graphics/GraphicsTypes.h"

#include <array>

class CInkSmoother
{
public:
    void Seed(PointF point) { m_smoothed = m_input = point; }

    std::array<PointF, 3> Feed(PointF point)
    {
        const auto mix = [&](float ofSmoothed, float ofInput, float ofPoint) {
            const float total = ofSmoothed + ofInput + ofPoint;
            return PointF((ofSmoothed * m_smoothed.X + ofInput * m_input.X + ofPoint * point.X) / total,
                          (ofSmoothed * m_smoothed.Y + ofInput * m_input.Y + ofPoint * point.Y) / total);
        };
        const std::array curve = {mix(2, 1, 0), mix(4, 4, 1), mix(8, 11, 8)};
        m_smoothed = curve.back();
        m_input = point;
        return curve;
    }

private:
    PointF m_smoothed;
    PointF m_input;
};
