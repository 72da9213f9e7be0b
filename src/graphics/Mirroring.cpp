/*
 * Reflects x coordinates: the new x is twice the axis minus the old one. For a container, left +
 * right is already twice its middle, so nothing is halved and an odd sum loses no half pixel. The
 * language is asked on each call, so a change of direction takes effect at once.
 */
#include "graphics/Mirroring.h"

#include "graphics/Matrix.h"
#include "localisation/GUILang.h"

bool IsUILanguageRightToLeft()
{
    return GetCurrentGUILang().IsRightToLeft();
}

void MirrorPointsForRtl(std::span<PointF> points, float axis)
{
    if (!IsUILanguageRightToLeft())
        return;
    for (PointF& point : points)
        point.X = 2 * axis - point.X;
}

void MirrorRectForRtl(RECT& rect, const RECT& container)
{
    if (!IsUILanguageRightToLeft())
        return;
    const LONG twiceAxis = container.left + container.right;
    // The edges trade places, which keeps left below right: in a container from 0 to 100, a
    // rectangle from 10 to 30 moves to 70 to 90.
    rect = {twiceAxis - rect.right, rect.top, twiceAxis - rect.left, rect.bottom};
}

void MirrorRectFForRtl(RectF& rect, const RECT& container)
{
    // A RectF stores its left edge and width, so only X changes, and it comes from the old right
    // edge.
    if (IsUILanguageRightToLeft())
        rect.X = static_cast<float>(container.left + container.right) - rect.GetRight();
}

std::shared_ptr<QDMatrix> CreateLayoutMirrorMatrix(const RECT& bounds)
{
    if (!IsUILanguageRightToLeft())
        return std::make_shared<QDMatrix>();
    const auto twiceAxis = static_cast<float>(bounds.left + bounds.right);
    // This gives x' = twiceAxis - x: for bounds from 20 to 120, x = 20 becomes 140 - 20 = 120.
    return std::make_shared<QDMatrix>(QDMatrix::Elements{-1, 0, 0, 1, twiceAxis, 0});
}
