// Decides which simple shape a freehand stroke resembles.
//
// The stroke is judged inside the unit square of its own box, so that size and aspect do not matter.
#pragma once

#include "annotation/AnnotationTypes.h"

enum class ShapeCode
{
    None = 0,
    Circle = 1,
    Square = 2,
    Line = 3,
    Polygon = 4, // closed, and none of the others
    Triangle = 5,
    TriangleInverse = 6, // apex at the bottom
    ArcConvex = 7,       // opens downward
    ArcConcave = 8,
    ArcRight = 9, // bulges to the right
    ArcLeft = 10,
};

class CGestureStroke
{
public:
    // Cuts off a tail that overshoots the start.
    explicit CGestureStroke(const InkPoints& points);

    // Without that tail, in the units of the input.
    const RectF& GetBounds() const { return m_bounds; }
    // From 0 to 1 on both axes.
    const std::vector<PointF>& GetPoints() const { return m_points; }

    // A stroke without points is not closed, and no shape.
    bool IsClosed() const;
    ShapeCode RecognizeShape() const;

private:
    ShapeCode RecognizeClosedShape() const;
    ShapeCode RecognizeOpenShape() const;

    std::vector<PointF> m_points;
    RectF m_bounds;
};
