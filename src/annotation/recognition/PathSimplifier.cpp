#include "annotation/recognition/PathSimplifier.h"

#include "annotation/FloatBounds.h"
#include "annotation/PageGeometry.h"

namespace
{
constexpr float kStraightAhead = -1;

class CPathSimplifier
{
public:
    CPathSimplifier(float cosineLimit, Gdiplus::SizeF longestRun) : m_cosineLimit(cosineLimit), m_longestRun(longestRun)
    {
    }

    std::vector<PointF> SimplifyPath(std::span<const PointF> path)
    {
        if (path.empty())
            return {};
        m_corners = {path.front()};
        m_end = path.front();
        for (const PointF& point : path.subspan(1))
            AddPoint(point);
        if (!IsRunEmpty())
            m_corners.push_back(m_end);
        return m_corners;
    }

private:
    PointF RunStart() const { return m_corners.back(); }
    bool IsRunEmpty() const { return AreNearlyEqual(RunStart(), m_end); }

    void AddPoint(PointF point)
    {
        if (!ContinuesRun(point))
            m_corners.push_back(m_end);
        if (IsRunEmpty())
            m_wayBack = RunStart() - point;
        m_end = point;
    }

    bool ContinuesRun(PointF point) const
    {
        if (IsRunEmpty() || AreNearlyEqual(point, m_end))
            return true;
        const PointF wayOn = point - m_end;
        const float cosine = (m_wayBack.X * wayOn.X + m_wayBack.Y * wayOn.Y) /
                             (std::hypot(m_wayBack.X, m_wayBack.Y) * std::hypot(wayOn.X, wayOn.Y));
        const PointF run = point - RunStart();
        const bool isShort = std::abs(run.X) <= m_longestRun.Width && std::abs(run.Y) <= m_longestRun.Height;
        return AreNearlyEqual(cosine, kStraightAhead) || (cosine <= m_cosineLimit && isShort);
    }

    float m_cosineLimit;
    Gdiplus::SizeF m_longestRun;
    std::vector<PointF> m_corners;
    PointF m_end;
    // Along the run's first segment, so that many gentle turns add up to a corner.
    PointF m_wayBack;
};
} // namespace

HRESULT SimplifyStroke(const InkPoints& points, std::vector<PointF>& corners, Gdiplus::SizeF referenceSize,
                       float cosineLimit, float toleranceFraction)
{
    corners.clear();
    if (std::abs(cosineLimit) > 1 || toleranceFraction < 0 || toleranceFraction > 1)
        return E_INVALIDARG;
    const std::vector<PointF> path = PositionsOf(points);
    if (referenceSize.Width == 0 && referenceSize.Height == 0)
        referenceSize = CFloatBounds(path).GetSize();
    const Gdiplus::SizeF longestRun(std::abs(toleranceFraction * referenceSize.Width),
                                    std::abs(toleranceFraction * referenceSize.Height));
    corners = CPathSimplifier(cosineLimit, longestRun).SimplifyPath(path);
    return S_OK;
}
