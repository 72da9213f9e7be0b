#include "sharing/dialogs/RegionSelectionShape.h"

#include <algorithm>
#include <cmath>

namespace CorvaneClient
{

void CRegionSelectionShape::Place(CSize size)
{
    m_visible = false;
    m_hasPrevious = false;
    m_bounds = CRect(size.cx, size.cy, size.cx + 1, size.cy + 1);
}

void CRegionSelectionShape::UpdateFromDrag(CPoint start, CPoint point)
{
    SetRect(CRect(std::min(point.x, start.x), std::min(point.y, start.y), std::max(point.x, start.x),
                  std::max(point.y, start.y)));
}

CRect CRegionSelectionShape::WithFrame(CRect selection)
{
    // The band's outer edge lies half a frame away; a partly covered pixel counts.
    const int reach = static_cast<int>(std::ceil(kFrameWidth / 2));
    selection.InflateRect(reach, reach);
    return selection;
}

void CRegionSelectionShape::KeepInside(CSize size)
{
    const CRect outside = GetOutsideBounds();
    CRect inside = m_bounds;
    if (outside.left < 0)
        inside.left = kEdgeInset;
    if (outside.right > size.cx)
        inside.right = size.cx - kEdgeInset;
    if (outside.top < 0)
        inside.top = kEdgeInset;
    if (outside.bottom > size.cy)
        inside.bottom = size.cy - kEdgeInset;
    if (inside != m_bounds)
        SetRect(inside);
}

void CRegionSelectionShape::SetRect(const CRect& rect)
{
    m_previous = m_bounds;
    m_hasPrevious = true;
    m_bounds = rect;
}

} // namespace CorvaneClient
