/*
 * Converts between float and integer geometry, and holds the arithmetic for boxes, angles and runs
 * of ink. Conversions to integers go through Limit, so that odd input such as NaN or a huge number
 * still gives a usable value. The other functions keep no state and build on these and on
 * CFloatBounds.
 */
#include "annotation/PageGeometry.h"

#include "annotation/FloatBounds.h"

namespace
{
// Leaves room to add margins to the result.
constexpr float kMaxInteger = 1 << 28;

float Limit(float value, float limit)
{
    // NaN is caught first, since clamp would pass it through and its cast to int is undefined.
    // Infinities end at the limit.
    return std::isnan(value) ? 0 : std::clamp(value, -limit, limit);
}

float Stretch(float offset, float fromExtent, float toExtent)
{
    // A frame without extent, such as the height of a level line, has no scale, so the offset is
    // kept instead of being divided by zero.
    return IsNearlyZero(fromExtent) ? offset : offset * (toExtent / fromExtent);
}
} // namespace

float LimitCoordinate(float value)
{
    return Limit(value, kMaxCoordinate);
}

PointF LimitPoint(PointF point)
{
    return {LimitCoordinate(point.X), LimitCoordinate(point.Y)};
}

int TruncateToInt(float value)
{
    return static_cast<int>(Limit(value, kMaxInteger));
}

CPoint TruncatePoint(PointF point)
{
    return {TruncateToInt(point.X), TruncateToInt(point.Y)};
}

CRect ToCRect(const RectF& rect)
{
    // Truncates the far edges, not the size: x = 0.6 with a width of 0.6 gives 0 to 1, where a
    // truncated width would give nothing.
    return {TruncatePoint({rect.X, rect.Y}), TruncatePoint({rect.GetRight(), rect.GetBottom()})};
}

PointF ToPointF(POINT point)
{
    return {static_cast<float>(point.x), static_cast<float>(point.y)};
}

RectF ToRectF(const CRect& rect)
{
    return MakeRectF(rect.left, rect.top, rect.Width(), rect.Height());
}

PointF CentreOf(const RectF& rect)
{
    return {rect.X + rect.Width / 2, rect.Y + rect.Height / 2};
}

Quad CornersOf(const RectF& rect)
{
    const float right = rect.GetRight();
    const float bottom = rect.GetBottom();
    return {{{rect.X, rect.Y}, {right, rect.Y}, {right, bottom}, {rect.X, bottom}}};
}

RectF BoxAround(std::span<const PointF> points)
{
    return CFloatBounds(points).GetRect();
}

RectF BoxBetween(PointF a, PointF b)
{
    return BoxAround(std::array{a, b});
}

RectF SquareAround(PointF centre, float side)
{
    return {centre.X - side / 2, centre.Y - side / 2, side, side};
}

RectF Grown(RectF rect, float margin)
{
    rect.Inflate(margin, margin);
    return rect;
}

PointF MapBetweenFrames(PointF point, const RectF& from, const RectF& to)
{
    // The way there and back would cost the last bits, and with them the rounding of saved points.
    if (from.Equals(to))
        return point;
    // For x = 15, a frame from 10 with width 20 mapped to one from 100 with width 40 gives 100 + 5
    // * 2 = 110.
    return {to.X + Stretch(point.X - from.X, from.Width, to.Width),
            to.Y + Stretch(point.Y - from.Y, from.Height, to.Height)};
}

float SnapAngle(float degrees)
{
    constexpr float kFullTurn = 360;
    constexpr float kRightAngle = 90;
    constexpr float kSnapRange = 2.5f;

    if (!std::isfinite(degrees))
        return 0;
    float wrapped = std::fmod(degrees, kFullTurn);
    if (wrapped < 0)
        wrapped += kFullTurn;
    const float nearest = kRightAngle * std::round(wrapped / kRightAngle);
    // The fraction is dropped before comparing, so 88 up to just below 93 snaps to 90, while 87.9
    // stays. 358.5 is nearest to 360, which the last fmod turns into 0.
    return std::abs(std::trunc(wrapped) - nearest) < kSnapRange ? std::fmod(nearest, kFullTurn) : wrapped;
}

Coverage MeasureCoverage(RectF subject, const RectF& area)
{
    // A level or upright line has no area to compare, so it is widened by 1 on both sides: 10 by 0
    // becomes 10 by 2. A single point is left alone and counts as None.
    if ((subject.Width == 0) != (subject.Height == 0))
        subject.Inflate(subject.Width == 0 ? 1 : 0, subject.Height == 0 ? 1 : 0);

    const float width = std::min(subject.GetRight(), area.GetRight()) - std::max(subject.X, area.X);
    const float height = std::min(subject.GetBottom(), area.GetBottom()) - std::max(subject.Y, area.Y);
    // Comes before the product, because two negative overlaps would multiply to a positive area.
    if (std::min(width, height) <= std::numeric_limits<float>::epsilon())
        return Coverage::None;
    return width * height > subject.Width * subject.Height / 2 ? Coverage::Most : Coverage::Some;
}

std::vector<PointF> PositionsOf(const InkPoints& points)
{
    std::vector<PointF> positions(points.size());
    std::ranges::transform(points, positions.begin(), &InkPoint::position);
    return positions;
}

std::vector<std::span<const PointF>> SplitIntoPieces(std::span<const PointF> run)
{
    if (run.size() <= kPointsPerPiece)
        return {run};
    std::vector<std::span<const PointF>> pieces;
    // Neighbouring pieces share a point, so the drawn line has no gap. With 4 points to a piece,
    // 10 points give 0-3, 3-6 and 6-9, and the loop stops before a piece of one point. The pieces
    // refer to the caller's points, which must outlive them.
    for (size_t start = 0; start + 1 < run.size(); start += kPointsPerPiece - 1)
        pieces.push_back(run.subspan(start, std::min(kPointsPerPiece, run.size() - start)));
    return pieces;
}

std::vector<std::vector<PointF>> SplitIntoRuns(const InkPoints& points)
{
    std::vector<std::vector<PointF>> runs;
    bool continues = false;
    for (const InkPoint& point : points)
    {
        if (!continues)
            runs.emplace_back();
        runs.back().push_back(point.position);
        // `joined` ties a point to the next one: if only the first of three is joined, the runs
        // are the first two and the third alone. On the last point it has no effect.
        continues = point.joined;
    }
    return runs;
}
