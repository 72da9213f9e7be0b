#include "controls/ButtonImages.h"

#include "controls/ControlDrawing.h"
#include "controls/ScreenArt.h"
#include "framework/Geometry.h"
#include "graphics/Bitmap.h"
#include "graphics/GraphicsContext.h"
#include "graphics/Startup.h"

#include <map>
#include <tuple>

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

// A look scaled to a size, with its alpha premultiplied, as AlphaBlend takes it.
struct ScaledLook
{
    std::shared_ptr<QDBitmap> look; // so that no other look takes its address
    CBitmap bitmap;
};

// Everything lives until the graphics layer stops, and is drawn only on the user-interface thread.
struct Cache
{
    std::map<UINT, ButtonImages> loaded;
    std::map<std::tuple<const QDBitmap*, LONG, LONG>, ScaledLook> scaled;
    // Into which each scaled look is selected to be drawn.
    std::unique_ptr<CAutoCompatibleDC> source;
};

Cache& TheCache()
{
    static Cache cache;
    [[maybe_unused]] static const bool forgottenAtShutdown = (QDAtShutdown([] { cache = {}; }), true);
    return cache;
}

// Null when the memory could not be had.
CBitmap ScaleLook(const std::shared_ptr<QDBitmap>& look, CSize size)
{
    BITMAPINFO info{};
    info.bmiHeader = {.biSize = sizeof info.bmiHeader,
                      .biWidth = size.cx,
                      .biHeight = -size.cy,
                      .biPlanes = 1,
                      .biBitCount = 32,
                      .biCompression = BI_RGB};
    void* bits = nullptr;
    CBitmap section(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!section)
        return {};
    // Drawn over transparent black, the pixels come out premultiplied.
    const CAutoCompatibleDC dc;
    const CAutoSelectObject selection(dc, section.Get());
    QDGraphicsContext(dc.Handle()).DrawImage(look, MakeRectF(0, 0, size.cx, size.cy));
    GdiFlush();
    return section;
}
} // namespace

// Buttons change their pictures often, a blinking one with each blink, and decoding one anew each time costs more
// than keeping them all.
std::optional<ButtonImages> ButtonImages::Load(UINT resourceId)
{
    if (!QDStarted())
        return std::nullopt;
    std::map<UINT, ButtonImages>& loaded = TheCache().loaded;
    if (const auto found = loaded.find(resourceId); found != loaded.end())
        return found->second;
    const std::shared_ptr<QDBitmap> normal = LoadScreenArt(resourceId).bitmap;
    if (!normal)
        return std::nullopt;
    return loaded[resourceId] = ButtonImages{normal, MapPixels(*normal, Lighten), MapPixels(*normal, Fade)};
}

// Scaling with GDI+ at each paint made and dropped a drawing context and buffers every time.
void DrawButtonImage(CDC dc, const CRect& place, const std::shared_ptr<QDBitmap>& look)
{
    const CSize size = place.Size();
    if (!look || size.cx <= 0 || size.cy <= 0 || !QDStarted())
        return;
    // AlphaBlend would mirror the picture.
    if (GetLayout(dc) & LAYOUT_RTL)
        return DrawScaledImage(dc, place, look);

    Cache& cache = TheCache();
    ScaledLook& scaled = cache.scaled[{look.get(), size.cx, size.cy}];
    if (!scaled.bitmap)
        scaled = {look, ScaleLook(look, size)};
    if (!cache.source)
        cache.source = std::make_unique<CAutoCompatibleDC>();
    if (!scaled.bitmap || !*cache.source)
        return DrawScaledImage(dc, place, look);

    const CAutoSelectObject selection(*cache.source, scaled.bitmap.Get());
    AlphaBlend(dc, place.left, place.top, size.cx, size.cy, *cache.source, 0, 0, size.cx, size.cy,
               {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
}

// Raises the contrast by a third, then blends in a quarter of white.
BYTE LightenChannel(BYTE value)
{
    constexpr int kBlackPoint = 32;
    constexpr int kWhite = 255;
    constexpr int kQuarterOfWhite = 64;
    const int stretched = std::min(kWhite, std::max(0, value - kBlackPoint) * 4 / 3);
    return static_cast<BYTE>(stretched * 3 / 4 + kQuarterOfWhite);
}

} // namespace CorvaneClient
