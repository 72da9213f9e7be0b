// Cuts ink where an eraser crosses it. The shapes are compared with the placed points, so that an eraser keeps its
// form on ink that was stretched.
#include "annotation/objects/AnnotationInkbased.h"

#include "annotation/FloatBounds.h"
#include "graphics/Region.h"

#include <numeric>

namespace
{
// In page units. An earlier cut leaves an end right on the eraser's edge, which rounding must not cut again.
constexpr float kShortestPiece = 0.01f;
// Room around erased ink beyond half its width. CommitErasure multiplies the sum by the factor
// below when the stroke has a drawable line end, since such a mark reaches further out than the
// line.
constexpr int kRepaintMargin = 6;
constexpr int kRepaintFactorWithLineEnd = 7;

PointF Interpolate(PointF from, PointF to, float fraction)
{
    return {std::lerp(from.X, to.X, fraction), std::lerp(from.Y, to.Y, fraction)};
}

float Distance(PointF a, PointF b)
{
    return std::sqrt(SquaredDistance(a, b));
}

// True for a point without a segment on either side. `joined` belongs to the segment that leaves a
// point, so the one arriving is looked up in the point before.
bool IsLone(const InkPoints& points, size_t index)
{
    return !points[index].joined && (index == 0 || !points[index - 1].joined);
}

// Puts a stroke together from the segments that survive, in their order.
class CRunBuilder
{
public:
    // While a run is open, `from` must be the `to` of the previous call, because it is not stored
    // again; the last point is just marked as joined. Keep(A, B) and Keep(B, C) give A, B, C, and
    // a Break between them gives A, B, B, C with no segment from B to B. The last point stays
    // unjoined, which lets ErasePoints look at the next point of a joined one without a range
    // check.
    void Keep(PointF from, PointF to)
    {
        if (m_open)
            m_points.back().joined = true;
        else
            m_points.push_back({from, true});
        m_points.push_back({to, false});
        m_open = true;
    }
    void Break() { m_open = false; }
    InkPoints Take() { return std::move(m_points); }

private:
    InkPoints m_points;
    bool m_open = false;
};
} // namespace

class CAnnotationInkbased::IEraserShape
{
public:
    virtual ~IEraserShape() = default;
    virtual RectF GetBox() const = 0;
    virtual bool Contains(PointF point) const = 0;

    // The segment's ends and, between them, where it crosses the edge: ascending fractions of its length.
    std::vector<float> Divide(PointF from, PointF to) const
    {
        std::vector<float> cuts = {0};
        const float length = Distance(from, to);
        // FindCrossings divides by the length, so a segment without length must not get there. The
        // box test merely saves work: a segment far from the eraser comes back whole, as {0, 1}.
        if (length > kShortestPiece && Grown(BoxBetween(from, to), 1).IntersectsWith(GetBox()))
        {
            for (const float distance : FindCrossings(from, to))
            {
                // Drops crossings beyond the segment's ends and those that would leave too short a
                // piece, which works because they come in ascending order. With a length of 10,
                // crossings at 4 and 7 give {0, 0.4, 0.7, 1}, while -2 and 12 add nothing.
                if (distance - cuts.back() * length > kShortestPiece && length - distance > kShortestPiece)
                    cuts.push_back(distance / length);
            }
        }
        cuts.push_back(1);
        return cuts;
    }

private:
    // Ascending distances from the start. They may lie beyond the segment's ends.
    virtual std::vector<float> FindCrossings(PointF from, PointF to) const = 0;
};

class CAnnotationInkbased::CCircleEraser final : public IEraserShape
{
public:
    // A negative radius becomes 0, and such a circle contains no point, as Contains leaves out the
    // edge.
    CCircleEraser(PointF centre, float radius) : m_centre(centre), m_radius(std::max(radius, 0.0f)) {}

    RectF GetBox() const override { return SquareAround(m_centre, 2 * m_radius); }
    bool Contains(PointF point) const override { return Distance(point, m_centre) < m_radius; }

private:
    // Projects the centre onto the segment's line and goes half a chord to either side. From (0,
    // 0) to (10, 0) with the centre at (5, 3) and radius 5, `along` is 5, `across` is -3 and half
    // the chord is 4, so the crossings are at 1 and 9.
    std::vector<float> FindCrossings(PointF from, PointF to) const override
    {
        const float length = Distance(from, to);
        const PointF direction((to.X - from.X) / length, (to.Y - from.Y) / length);
        const PointF toCentre = m_centre - from;
        const float along = toCentre.X * direction.X + toCentre.Y * direction.Y;
        const float across = toCentre.X * direction.Y - toCentre.Y * direction.X;
        // A line that just touches the circle is not cut. Leaving here also keeps the root below
        // from getting a negative number.
        if (std::abs(across) >= m_radius)
            return {};
        const float halfChord = std::sqrt(m_radius * m_radius - across * across);
        return {along - halfChord, along + halfChord};
    }

    PointF m_centre;
    float m_radius;
};

class CAnnotationInkbased::CQuadEraser final : public IEraserShape
{
public:
    explicit CQuadEraser(const Quad& quad) : m_quad(quad) {}

    RectF GetBox() const override { return BoxAround(m_quad); }
    bool Contains(PointF point) const override { return IsPointInPolygon(m_quad, point, false); }

private:
    // The lines of the sides will do, and unlike slopes they stay exact for ink that is nearly vertical.
    std::vector<float> FindCrossings(PointF from, PointF to) const override
    {
        float entry = 0;
        float exit = 1;
        // Makes `depth` positive on the inner side of each side, whichever way the corners run.
        const float inward = IsPolygonClockwise(m_quad) ? 1 : -1;
        for (size_t i = 0; i < m_quad.size(); ++i)
        {
            const PointF corner = m_quad[i];
            const PointF side = m_quad[(i + 1) % m_quad.size()] - corner;
            const auto depth = [&](PointF p) {
                return inward * (side.X * (p.Y - corner.Y) - side.Y * (p.X - corner.X));
            };
            const float start = depth(from);
            const float end = depth(to);
            if (start < 0 && end < 0)
                return {};
            // Clips the stretch from entry to exit by one side after another. Depths of -2 and 6
            // mean that the line comes in at -2 / -8 = 0.25; 6 and -2 mean that it leaves at 6 / 8
            // = 0.75. The length of the side cancels out in the quotient. One stretch is all this
            // can describe, which fits a convex quad.
            if (start < 0)
                entry = std::max(entry, start / (start - end));
            else if (end < 0)
                exit = std::min(exit, start / (start - end));
        }
        const float length = Distance(from, to);
        // An end inside the quad leaves entry at 0 or exit at 1, and Divide drops these as too
        // close to the segment's ends.
        return entry < exit ? std::vector{entry * length, exit * length} : std::vector<float>();
    }

    Quad m_quad;
};

HRESULT CAnnotationInkbased::EraseAtPoint(CPoint centre, int radius, CRect& dirty)
{
    const CCircleEraser circle(m_placement.FromPage(ToPointF(centre)), static_cast<float>(radius));
    // A dot is hard to aim at, so the square around the circle counts.
    dirty = m_points.size() == 1 ? ErasePoints([&](PointF dot) { return circle.GetBox().Contains(dot); })
                                 : EraseShape(circle);
    return S_OK;
}

HRESULT CAnnotationInkbased::EraseInQuad(const Quad& quad, CRect& dirty)
{
    const CQuadEraser band(m_placement.FromPage(quad));
    // A single point has no segment for EraseShape to walk, so it is tested as a point.
    dirty = m_points.size() == 1 ? ErasePoints([&](PointF dot) { return band.Contains(dot); }) : EraseShape(band);
    return S_OK;
}

// Unlike the other two erasers, this one cuts no segment: a point inside the region goes together
// with its segments. Points that lose their last neighbour are dropped afterwards, but when
// nothing was hit that step is skipped, so a dot outside the region survives.
HRESULT CAnnotationInkbased::EraseInRegion(const QDRegion& region, CRect& dirty)
{
    const PointF toPixelCentre(0.5f, 0.5f);
    dirty = ErasePoints([&](PointF point) { return region.IsVisible(m_placement.ToPage(point) + toPixelCentre); });
    if (!dirty.IsRectEmpty())
        DropLonePoints();
    return S_OK;
}

CRect CAnnotationInkbased::EraseShape(const IEraserShape& eraser)
{
    if (!eraser.GetBox().IntersectsWith(Grown(m_placement.rect, 1)))
        return {};
    CRunBuilder remainder;
    CFloatBounds erased;
    for (size_t i = 0; i + 1 < m_points.size(); ++i)
    {
        if (!m_points[i].joined)
        {
            remainder.Break();
            continue;
        }
        // Cuts are found among the placed points but applied to the stored ones. This relies on
        // the mapping between the two keeping fractions along a segment.
        const auto at = [&](float fraction, PointSpace space) {
            return Interpolate(GetPointAt(i, space), GetPointAt(i + 1, space), fraction);
        };
        const std::vector<float> cuts = eraser.Divide(at(0, PointSpace::Placed), at(1, PointSpace::Placed));
        for (size_t piece = 0; piece + 1 < cuts.size(); ++piece)
        {
            const float start = cuts[piece];
            const float end = cuts[piece + 1];
            // No edge is crossed within a piece, so its middle speaks for all of it. Its ends may
            // lie right on the edge, where rounding could decide either way.
            if (eraser.Contains(at(std::midpoint(start, end), PointSpace::Placed)))
            {
                erased.AddPoints(std::array{at(start, PointSpace::Placed), at(end, PointSpace::Placed)});
                remainder.Break();
            }
            else
            {
                remainder.Keep(at(start, PointSpace::Stored), at(end, PointSpace::Stored));
            }
        }
    }
    // When nothing was erased the rebuilt points are thrown away, so neither the ink nor the
    // backup changes.
    return erased.IsEmpty() ? CRect() : CommitErasure(remainder.Take(), erased.GetRect());
}

CRect CAnnotationInkbased::ErasePoints(const std::function<bool(PointF)>& isErased)
{
    InkPoints remainder;
    CFloatBounds touched;
    for (size_t i = 0; i < m_points.size(); ++i)
    {
        const PointF placed = GetPointAt(i, PointSpace::Placed);
        if (!isErased(placed))
        {
            remainder.push_back(m_points[i]);
            continue;
        }
        // The segments to both neighbours go with the point.
        touched.AddPoint(placed);
        if (i > 0 && m_points[i - 1].joined)
            touched.AddPoint(GetPointAt(i - 1, PointSpace::Placed));
        if (m_points[i].joined)
            touched.AddPoint(GetPointAt(i + 1, PointSpace::Placed));
        // The last point kept must not be joined across the gap. If B goes from A, B, C, then A
        // and C remain without a segment between them.
        if (!remainder.empty())
            remainder.back().joined = false;
    }
    return touched.IsEmpty() ? CRect() : CommitErasure(std::move(remainder), touched.GetRect());
}

CRect CAnnotationInkbased::CommitErasure(InkPoints remainder, const RectF& touched)
{
    // Compares with the old points, so this must come before they are replaced. An end that was
    // not cut matches exactly, since std::lerp returns its arguments unchanged at 0 and 1. The
    // flags add up over several erasures.
    m_startErased |= remainder.empty() || !remainder.front().position.Equals(m_points.front().position);
    m_endErased |= remainder.empty() || !remainder.back().position.Equals(m_points.back().position);
    // Just the first erasure makes the backup, so it holds the ink from before the whole series
    // until SplitAtBreaks takes it back.
    if (!m_backup)
        m_backup = m_points;
    m_points = std::move(remainder);

    // A width of 9.6 gives 9 / 2 + 6 = 10, and 70 with a line end.
    const int reach = TruncateToInt(GetEffectiveWidth()) / 2 + kRepaintMargin;
    const int margin = reach * (HasLineEnd() ? kRepaintFactorWithLineEnd : 1);
    CRect dirty = ToCRect(m_placement.ToPage(touched));
    dirty.InflateRect(margin, margin);
    return dirty;
}

void CAnnotationInkbased::DropLonePoints()
{
    if (m_points.empty())
        return;
    // The ends are judged before anything is removed, as the first or last point may be among
    // those dropped.
    m_startErased |= IsLone(m_points, 0);
    m_endErased |= IsLone(m_points, m_points.size() - 1);
    InkPoints kept;
    for (size_t i = 0; i < m_points.size(); ++i)
    {
        if (!IsLone(m_points, i))
            kept.push_back(m_points[i]);
    }
    m_points = std::move(kept);
}

// Turns each lone point into a joined pair at one position. EraseShape, which walks segments, can
// then keep or erase it like any other piece.
void CAnnotationInkbased::DoubleLonePoints()
{
    InkPoints doubled;
    for (size_t i = 0; i < m_points.size(); ++i)
    {
        if (IsLone(m_points, i))
            doubled.push_back({m_points[i].position, true});
        doubled.push_back(m_points[i]);
    }
    m_points = std::move(doubled);
}

// Ends a series of erasures: the surviving runs are appended to `pieces` as annotations of their
// own, while this one gets its old ink back. Without a backup nothing was erased, and the call
// fails with `split` false. If all the ink is gone it succeeds without adding a piece.
HRESULT CAnnotationInkbased::SplitAtBreaks(bool& split, AnnotationArray& pieces)
{
    split = m_backup.has_value();
    if (!split)
        return E_FAIL;
    const auto runs = SplitIntoRuns(GetPoints(PointSpace::Page));
    for (const auto& run : runs)
    {
        InkPoints points;
        for (const PointF& position : run)
            points.push_back({position});
        // The flags tell the copy whether it holds the first or the last run; a sole run is both.
        pieces.push_back(CreateStyledCopy(points, &run == &runs.front(), &run == &runs.back()));
    }
    // Must follow the loop, which needs the erased state. Emptying the backup lets the next
    // erasure start a new series.
    m_points = *std::exchange(m_backup, std::nullopt);
    m_startErased = m_endErased = false;
    return S_OK;
}
