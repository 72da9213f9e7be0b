/*
 * Changes and reads the GDI region that each object owns. Changes are written into the existing
 * region, so the handle stays the same while its area changes. Mapping takes the area apart with
 * GetRects, empties the region and adds the scaled rectangles one by one.
 */
#include "foundation/Region.h"

#include <algorithm>
#include <climits>

namespace
{
int MapEdge(double edge, double fromStart, double fromEnd, double toStart, double toEnd)
{
    // The 0.5 makes the cast round: edge 5 of 0..10, mapped to 0..25, is 12.5 and becomes 13.
    const double mapped = (edge - fromStart) * (toEnd - toStart) / (fromEnd - fromStart) + toStart + 0.5;
    // Clamped first, because casting a double outside the range of int is undefined.
    return static_cast<int>(std::clamp<double>(mapped, INT_MIN, INT_MAX));
}
} // namespace

CRegion& CRegion::operator=(const CRegion& other)
{
    Assign(other.m_region);
    return *this;
}

void CRegion::Assign(HRGN region)
{
    // Emptying the region below would otherwise destroy the very area to be copied.
    if (region == GetHandle())
        return;
    SetEmpty();
    Combine(region, RGN_OR);
}

void CRegion::AddPolygon(const POINT* points, int count, int fillMode)
{
    Combine(CRgn(CreatePolygonRgn(points, count, fillMode)), RGN_OR);
}

CRect CRegion::GetBoundingBox() const
{
    CRect box;
    GetRgnBox(m_region, &box);
    return box;
}

// Most regions have a few rectangles, which one call puts into a buffer on the stack: asking for the size first, and
// allocating a buffer of that size, took half of the time.
std::vector<CRect> CRegion::GetRects() const
{
    constexpr size_t kFewRects = 16;
    struct FewRects
    {
        RGNDATAHEADER header;
        RECT rects[kFewRects];
    } few;
    std::vector<std::byte> buffer;
    auto* data = reinterpret_cast<RGNDATA*>(&few);
    // The call returns 0 when the data does not fit, which leads to the buffer on the heap.
    if (!GetRegionData(m_region, sizeof few, data))
    {
        const DWORD size = GetRegionData(m_region, 0, nullptr);
        buffer.resize(size);
        data = reinterpret_cast<RGNDATA*>(buffer.data());
        if (size == 0 || !GetRegionData(m_region, size, data))
            return {};
    }
    const auto* rects = reinterpret_cast<const RECT*>(data->Buffer);
    return {rects, rects + data->rdh.nCount};
}

void CRegion::MapFromRectToRect(CRect source, CRect destination)
{
    // Must be read before the region is emptied.
    const std::vector<CRect> rects = GetRects();
    SetEmpty();
    if (source.left == source.right || source.top == source.bottom)
        return;

    const auto mapX = [&](int x) { return MapEdge(x, source.left, source.right, destination.left, destination.right); };
    const auto mapY = [&](int y) { return MapEdge(y, source.top, source.bottom, destination.top, destination.bottom); };
    // Edges are mapped, not sizes, so rectangles that touch still touch after rounding.
    for (const CRect& rect : rects)
        AddRect(mapX(rect.left), mapY(rect.top), mapX(rect.right), mapY(rect.bottom));
}
