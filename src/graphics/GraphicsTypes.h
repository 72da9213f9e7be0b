// The value types and conventions that every object of the graphics layer shares.
//
// Objects exist only between QDStartup and QDShutdown, and are used by one thread at a time. Operations answer S_OK,
// E_INVALIDARG for a missing argument, and E_FAIL when GDI+ fails, whose own status is then the GetLastStatus() of the
// GDI+ object. The GetGdi... accessors share that object, so it may outlive its wrapper.
// Coordinates are world coordinates with y pointing down; angles are degrees, clockwise on the screen.
#pragma once

#include "framework/GdiPlus.h"

using Gdiplus::ARGB;
using Gdiplus::PointF;
using Gdiplus::RectF;

inline constexpr ARGB kOpaqueBlack = 0xFF000000;
inline constexpr ARGB kOpaqueWhite = 0xFFFFFFFF;

constexpr HRESULT ResultFromStatus(Gdiplus::Status status)
{
    return status == Gdiplus::Ok ? S_OK : E_FAIL;
}

// Drops the alpha.
constexpr COLORREF ColorRefFromArgb(ARGB color)
{
    return RGB((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

constexpr ARGB OpaqueArgbFromColorRef(COLORREF color)
{
    return kOpaqueBlack | (color & 0xFF) << 16 | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

// Truncates position and size toward zero.
inline Gdiplus::Rect TruncateRect(const RectF& rect)
{
    return {static_cast<int>(rect.X), static_cast<int>(rect.Y), static_cast<int>(rect.Width),
            static_cast<int>(rect.Height)};
}

inline RectF MakeRectF(int x, int y, int width, int height)
{
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height)};
}
