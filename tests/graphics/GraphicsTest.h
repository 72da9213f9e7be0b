// What the tests of the graphics layer share. GDI+ runs for the whole suite.
#pragma once

#include "graphics/Bitmap.h"
#include "graphics/Brush.h"
#include "graphics/GraphicsContext.h"
#include "localisation/GUILang.h"
#include "support/GraphicsEnvironment.h"

#include <gmock/gmock.h>

inline constexpr ARGB kRed = 0xFFFF0000;
inline constexpr ARGB kGreen = 0xFF00FF00;
inline constexpr ARGB kBlue = 0xFF0000FF;
inline constexpr ARGB kYellow = 0xFFFFFF00;
inline constexpr ARGB kCyan = 0xFF00FFFF;

// Makes itself the current language for its own lifetime. The destructor sets none rather than the
// previous one, so two of these must not be nested.
class CScopedRightToLeftLanguage : public CGenericGUILang
{
public:
    CScopedRightToLeftLanguage() { SetCurrentGUILang(this); }
    ~CScopedRightToLeftLanguage() override { SetCurrentGUILang(nullptr); }
    bool IsRightToLeft() override { return true; }
};

inline ARGB PixelOf(const QDBitmap& bitmap, int x, int y)
{
    ARGB color = 0;
    EXPECT_EQ(bitmap.GetPixel(x, y, color), S_OK);
    return color;
}

// A COLORREF has no alpha, so the result is made opaque and compares with the same constants as a
// bitmap's pixel.
inline ARGB PixelOf(HDC dc, int x, int y)
{
    return OpaqueArgbFromColorRef(GetPixel(dc, x, y));
}

inline void Fill(QDGraphicsContext& context, ARGB color, int x, int y, int width, int height)
{
    const QDSolidBrush brush(color);
    EXPECT_EQ(context.FillRectangle(&brush, x, y, width, height), S_OK);
}

inline std::shared_ptr<QDBitmap> SolidBitmap(int width, int height, ARGB color)
{
    auto bitmap = std::make_shared<QDBitmap>(width, height);
    // The context is a temporary that ends with this statement, so it is gone before the bitmap is
    // handed out.
    Fill(*CreateQDGraphicsContext(bitmap), color, 0, 0, width, height);
    return bitmap;
}

// Takes anything with X and Y. The tolerance of 0.001 on each axis absorbs rounding in float
// arithmetic.
MATCHER_P2(IsAt, x, y, "")
{
    *result_listener << "is at " << arg.X << ", " << arg.Y;
    return std::abs(arg.X - x) < 0.001 && std::abs(arg.Y - y) < 0.001;
}
