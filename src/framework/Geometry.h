// Points, sizes and rectangles in whole pixels. Each converts to and from its Windows structure.
#pragma once

#include "framework/Win32.h"

struct CSize : SIZE
{
    constexpr CSize() : SIZE{} {}
    constexpr CSize(int width, int height) : SIZE{width, height} {}
    constexpr CSize(SIZE size) : SIZE(size) {}

    constexpr bool operator==(const CSize& other) const { return cx == other.cx && cy == other.cy; }
    constexpr CSize operator+(SIZE other) const { return {cx + other.cx, cy + other.cy}; }
    constexpr CSize operator-(SIZE other) const { return {cx - other.cx, cy - other.cy}; }
    constexpr CSize operator-() const { return {-cx, -cy}; }
    constexpr CSize& operator+=(SIZE other) { return *this = *this + other; }
    constexpr CSize& operator-=(SIZE other) { return *this = *this - other; }
};

struct CPoint : POINT
{
    constexpr CPoint() : POINT{} {}
    constexpr CPoint(int initialX, int initialY) : POINT{initialX, initialY} {}
    constexpr CPoint(POINT point) : POINT(point) {}

    // The two signed 16-bit coordinates that mouse messages carry.
    static constexpr CPoint FromLParam(LPARAM packed)
    {
        return {static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed))};
    }
    constexpr LPARAM ToLParam() const { return MAKELPARAM(x, y); }

    constexpr void Offset(int dx, int dy) { *this += CSize(dx, dy); }

    constexpr bool operator==(const CPoint& other) const { return x == other.x && y == other.y; }
    constexpr CPoint operator+(SIZE offset) const { return {x + offset.cx, y + offset.cy}; }
    constexpr CPoint operator+(POINT offset) const { return {x + offset.x, y + offset.y}; }
    constexpr CPoint operator-(SIZE offset) const { return {x - offset.cx, y - offset.cy}; }
    constexpr CSize operator-(POINT origin) const { return {x - origin.x, y - origin.y}; }
    constexpr CPoint operator-() const { return {-x, -y}; }
    constexpr CPoint& operator+=(SIZE offset) { return *this = *this + offset; }
    constexpr CPoint& operator+=(POINT offset) { return *this = *this + offset; }
    constexpr CPoint& operator-=(SIZE offset) { return *this = *this - offset; }
    constexpr CPoint& operator-=(POINT offset) { return *this += -CPoint(offset); }
};

// The right and bottom edges lie outside the rectangle. One without area is empty.
struct CRect : RECT
{
    constexpr CRect() : RECT{} {}
    constexpr CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    constexpr CRect(const RECT& rect) : RECT(rect) {}
    constexpr CRect(POINT origin, SIZE size) : RECT{origin.x, origin.y, origin.x + size.cx, origin.y + size.cy} {}
    constexpr CRect(POINT topLeft, POINT bottomRight) : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr CSize Size() const { return {Width(), Height()}; }
    constexpr CPoint TopLeft() const { return {left, top}; }
    constexpr CPoint BottomRight() const { return {right, bottom}; }
    constexpr CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }

    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    constexpr bool IsRectNull() const { return *this == CRect(); }
    constexpr bool PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    constexpr bool Intersects(const RECT& other) const { return !(*this & other).IsRectEmpty(); }
    constexpr bool Contains(const RECT& other) const
    {
        return other.left >= left && other.top >= top && other.right <= right && other.bottom <= bottom;
    }

    constexpr void SetRectEmpty() { *this = CRect(); }
    constexpr void OffsetRect(int dx, int dy) { *this = {left + dx, top + dy, right + dx, bottom + dy}; }
    constexpr void OffsetRect(POINT offset) { OffsetRect(offset.x, offset.y); }
    constexpr void OffsetRect(SIZE offset) { OffsetRect(offset.cx, offset.cy); }
    constexpr void MoveToXY(int x, int y) { OffsetRect(x - left, y - top); }
    constexpr void MoveToXY(POINT topLeft) { MoveToXY(topLeft.x, topLeft.y); }
    constexpr void MoveToX(int x) { MoveToXY(x, top); }
    constexpr void MoveToY(int y) { MoveToXY(left, y); }
    constexpr void InflateRect(int l, int t, int r, int b) { *this = {left - l, top - t, right + r, bottom + b}; }
    constexpr void InflateRect(int dx, int dy) { InflateRect(dx, dy, dx, dy); }
    constexpr void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    constexpr void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }

    // Swaps edges so that width and height are not negative.
    constexpr void NormalizeRect()
    {
        *this = {Lower(left, right), Lower(top, bottom), Higher(left, right), Higher(top, bottom)};
    }

    constexpr bool operator==(const CRect& other) const
    {
        return TopLeft() == other.TopLeft() && BottomRight() == other.BottomRight();
    }
    constexpr CRect operator+(POINT offset) const { return {TopLeft() + offset, Size()}; }
    constexpr CRect operator+(SIZE offset) const { return {TopLeft() + offset, Size()}; }
    constexpr CRect operator-(POINT offset) const { return *this + -CPoint(offset); }
    constexpr CRect operator-(SIZE offset) const { return *this + -CSize(offset); }

    // The common area; the null rectangle when there is none.
    constexpr CRect operator&(const RECT& other) const
    {
        const CRect common(Higher(left, other.left), Higher(top, other.top), Lower(right, other.right),
                           Lower(bottom, other.bottom));
        return common.IsRectEmpty() ? CRect() : common;
    }

    // The smallest rectangle around both. An empty one does not count.
    constexpr CRect operator|(const RECT& other) const
    {
        if (CRect(other).IsRectEmpty())
            return IsRectEmpty() ? CRect() : *this;
        if (IsRectEmpty())
            return other;
        return {Lower(left, other.left), Lower(top, other.top), Higher(right, other.right),
                Higher(bottom, other.bottom)};
    }
    constexpr CRect& operator&=(const RECT& other) { return *this = *this & other; }
    constexpr CRect& operator|=(const RECT& other) { return *this = *this | other; }

private:
    static constexpr LONG Lower(LONG a, LONG b) { return a < b ? a : b; }
    static constexpr LONG Higher(LONG a, LONG b) { return a < b ? b : a; }
};

// `inner`, moved to the centre of `outer`.
constexpr CRect FitRectIntoRect(const CRect& outer, const CRect& inner)
{
    return {outer.TopLeft() + CSize((outer.Width() - inner.Width()) / 2, (outer.Height() - inner.Height()) / 2),
            inner.Size()};
}

// `inner`, moved the least that puts it inside `outer`; a side longer than `outer`'s is cut to it.
constexpr CRect KeepRectInside(const CRect& outer, const CRect& inner)
{
    const auto keep = [](LONG start, LONG length, LONG spanStart, LONG spanLength) {
        if (length >= spanLength)
            return spanStart;
        return start < spanStart ? spanStart
                                 : (start + length > spanStart + spanLength ? spanStart + spanLength - length : start);
    };
    const LONG width = inner.Width() < outer.Width() ? inner.Width() : outer.Width();
    const LONG height = inner.Height() < outer.Height() ? inner.Height() : outer.Height();
    return {
        CPoint(keep(inner.left, width, outer.left, outer.Width()), keep(inner.top, height, outer.top, outer.Height())),
        CSize(width, height)};
}
