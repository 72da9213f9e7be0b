/*
 * Loads a button's picture and derives its hover and disabled looks pixel by pixel. Both are
 * computed once from the normal picture, which is not changed.
 */
#include "client/controls/ButtonImages.h"

#include "framework/Geometry.h"
#include "graphics/Bitmap.h"
#include "graphics/Startup.h"

namespace CorvaneClient
{

namespace
{
using Gdiplus::Color;

ARGB Lighten(Color pixel)
{
    return Color::MakeARGB(pixel.GetA(), LightenChannel(pixel.GetR()), LightenChannel(pixel.GetG()),
                           LightenChannel(pixel.GetB()));
}

ARGB Fade(Color pixel)
{
    constexpr BYTE kFaintestKept = 100;
    constexpr BYTE kDisabledAlpha = 107;
    // Faint pixels vanish and the others all get the same alpha, so soft edges become hard: alpha
    // 99 gives 0, while 100 and 255 both give 107.
    return pixel.GetA() < kFaintestKept ? 0 : Color::MakeARGB(kDisabledAlpha, pixel.GetR(), pixel.GetG(), pixel.GetB());
}

// The result always has an alpha channel, also for an opaque or indexed source.
std::shared_ptr<QDBitmap> MapPixels(const QDBitmap& source, ARGB (*map)(Color))
{
    const CSize size(source.GetWidth(), source.GetHeight());
    auto result = std::make_shared<QDBitmap>(size.cx, size.cy);
    for (int y = 0; y < size.cy; ++y)
    {
        for (int x = 0; x < size.cx; ++x)
        {
            ARGB pixel = 0;
            source.GetPixel(x, y, pixel);
            result->SetPixel(x, y, map(pixel));
        }
    }
    return result;
}
} // namespace

std::optional<ButtonImages> ButtonImages::Load(UINT resourceId)
{
    // The graphics layer is checked before the resource is touched; either failure ends in the
    // same empty result.
    const std::shared_ptr<QDBitmap> normal = QDStarted() ? QDBitmapFromResource(resourceId) : nullptr;
    if (!normal)
        return std::nullopt;
    return ButtonImages{normal, MapPixels(*normal, Lighten), MapPixels(*normal, Fade)};
}

// Raises the contrast by a third, then blends in a quarter of white.
BYTE LightenChannel(BYTE value)
{
    constexpr int kBlackPoint = 32;
    constexpr int kWhite = 255;
    constexpr int kQuarterOfWhite = 64;
    // The clamp keeps the stretched value within 0 to 255, so the result lies between 64 and 255
    // and fits a byte. For example, 128 becomes 96 * 4 / 3 = 128, then 96 + 64 = 160.
    const int stretched = std::min(kWhite, std::max(0, value - kBlackPoint) * 4 / 3);
    return static_cast<BYTE>(stretched * 3 / 4 + kQuarterOfWhite);
}

} // namespace CorvaneClient
