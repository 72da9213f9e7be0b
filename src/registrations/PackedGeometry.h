#pragma once
// Screen rectangles and points as they travel in the parameters of messages between programs. Every half is a signed
// 16-bit number, because a monitor may lie left of or above the primary one.

#include "framework/Geometry.h"

struct PackedRect
{
    WPARAM wParam; // MAKELONG(left, top)
    LPARAM lParam; // MAKELONG(width, height)
};

inline PackedRect PackRect(const RECT& rect)
{
    return {MAKEWPARAM(rect.left, rect.top), MAKELPARAM(rect.right - rect.left, rect.bottom - rect.top)};
}

inline CPoint UnpackPoint(WPARAM packed)
{
    return CPoint(static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed)));
}

// An empty result means that the sender gave no rectangle.
inline CRect UnpackRect(WPARAM wParam, LPARAM lParam)
{
    const CPoint origin = UnpackPoint(wParam);
    const CPoint extent = UnpackPoint(static_cast<WPARAM>(lParam));
    return CRect(origin.x, origin.y, origin.x + extent.x, origin.y + extent.y);
}
