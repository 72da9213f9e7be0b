// Small operations on the points and rectangles of a page.
#pragma once

#include "annotation/AnnotationTypes.h"
#include "graphics/PlaneGeometry.h"

#include <span>

// No desktop is larger, and it is small enough that nothing derived from it overflows or takes long to draw.
inline constexpr float kMaxCoordinate = 32767;
inline constexpr int kMaxStrokeWidth = 2000;

// For numbers from outside: the nearest value within kMaxCoordinate either way, and 0 for one that is not a number.
float LimitCoordinate(float value);
PointF LimitPoint(PointF point);

// Toward zero; safe for any value.
int TruncateToInt(float value);
CPoint TruncatePoint(PointF point);
// Truncates each edge.
CRect ToCRect(const RectF& rect);
PointF ToPointF(POINT point);
RectF ToRectF(const CRect& rect);

inline bool AreNearlyEqual(PointF a, PointF b)
{
    return AreNearlyEqual(a.X, b.X) && AreNearlyEqual(a.Y, b.Y);
}

PointF CentreOf(const RectF& rect);
// Clockwise from the top left.
Quad CornersOf(const RectF& rect);
RectF BoxAround(std::span<const PointF> points);
RectF BoxBetween(PointF a, PointF b);
RectF SquareAround(PointF centre, float side);
// By `margin` on every side; a negative one shrinks.
RectF Grown(RectF rect, float margin);

// Where the point lies once `from` is stretched onto `to`. An axis on which `from` has no extent is only moved.
PointF MapBetweenFrames(PointF point, const RectF& from, const RectF& to);

// The angle within one turn, drawn to a right angle that is less than about 2.5 degrees away.
float SnapAngle(float degrees);

// How much of `subject` lies in `area`. A subject that is a mere line counts as two units thick.
Coverage MeasureCoverage(RectF subject, const RectF& area);

std::vector<PointF> PositionsOf(const InkPoints& points);
// The unbroken runs of a stroke.
std::vector<std::vector<PointF>> SplitIntoRuns(const InkPoints& points);

// Widening a wide line takes time that grows faster than its points (under Wine a pen stroke of 12,500 points took
// 153 ms and one of 100,000 points 3.3 s), so a run is drawn in pieces of at most this many points: a stroke that a
// participant sends must not hold every other participant's user-interface thread. Each piece costs a little besides
// its points, hence pieces this long.
inline constexpr size_t kPointsPerPiece = 4096;
// The run in pieces, each beginning at the point where the one before ended; a short run is one piece.
std::vector<std::span<const PointF>> SplitIntoPieces(std::span<const PointF> run);
