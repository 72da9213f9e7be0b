// An area, held as a GDI region. Right and bottom edges lie outside it. Copies are deep. One thread at a time.
#pragma once

#include "framework/Gdi.h"
#include "framework/Geometry.h"

#include <vector>

class CRegion
{
public:
    CRegion() : CRegion(CRect()) {}
    CRegion(int left, int top, int right, int bottom) : CRegion(CRect(left, top, right, bottom)) {}
    explicit CRegion(const RECT& rect) : m_region(CreateRectRgnIndirect(&rect)) {}
    CRegion(const CRegion& other) : CRegion() { Union(other); }
    CRegion& operator=(const CRegion& other);

    // Copies the area of a handle that stays the caller's.
    void Assign(HRGN region);
    // For GDI calls; never null, and still owned by this object.
    HRGN GetHandle() const { return m_region; }

    void SetEmpty() { SetRectRgn(m_region, 0, 0, 0, 0); }
    void AddRect(const RECT& rect) { Union(CRegion(rect)); }
    void AddRect(int left, int top, int right, int bottom) { AddRect(CRect(left, top, right, bottom)); }
    void SubtractRect(const RECT& rect) { Subtract(CRegion(rect)); }
    void SubtractRect(int left, int top, int right, int bottom) { SubtractRect(CRect(left, top, right, bottom)); }
    // `fillMode` is ALTERNATE or WINDING.
    void AddPolygon(const POINT* points, int count, int fillMode);

    // Each returns ERROR, NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int Union(const CRegion& other) { return Combine(other.m_region, RGN_OR); }
    int Subtract(const CRegion& other) { return Combine(other.m_region, RGN_DIFF); }
    int Intersect(const CRegion& other) { return Combine(other.m_region, RGN_AND); }
    int Offset(int dx, int dy) { return OffsetRgn(m_region, dx, dy); }

    CRect GetBoundingBox() const;
    bool IsEmpty() const { return GetBoundingBox().IsRectEmpty(); }
    bool IsEqual(const CRegion& other) const { return EqualRgn(m_region, other.m_region); }
    bool ContainsPoint(int x, int y) const { return PtInRegion(m_region, x, y); }

    // In bands from top to bottom, and from left to right within a band.
    std::vector<CRect> GetRects() const;

    // Scales the area from one frame into another. A source frame without width or height leaves it empty.
    void MapFromRectToRect(CRect source, CRect destination);

private:
    int Combine(HRGN other, int mode) { return CombineRgn(m_region, m_region, other, mode); }

    CRgn m_region;
};
