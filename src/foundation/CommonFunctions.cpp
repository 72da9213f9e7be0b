#include "foundation/CommonFunctions.h"

#include <algorithm>

CPoint ClampPointIntoRect(CPoint point, const CRect& rect)
{
    constexpr int kNearOverhang = 1;
    constexpr int kFarInset = 3;
    if (rect.IsRectEmpty())
        return point;

    // Not std::clamp: for a rectangle one pixel wide the bounds cross.
    const auto limit = [](LONG value, LONG low, LONG high) {
        return std::max(low - kNearOverhang, std::min(value, high - kFarInset));
    };
    return CPoint(limit(point.x, rect.left, rect.right), limit(point.y, rect.top, rect.bottom));
}
