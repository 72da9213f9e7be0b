#include "registrations/LayoutMetrics.h"

#include "framework/Gdi.h"

#include <algorithm>

namespace
{

ScreenDpi& LayoutDpi()
{
    static ScreenDpi dpi = GetScreenDpi();
    return dpi;
}

} // namespace

ScreenDpi GetScreenDpi()
{
    const CAutoScreenDC screen;
    const ScreenDpi dpi = {GetDeviceCaps(screen, LOGPIXELSX), GetDeviceCaps(screen, LOGPIXELSY)};
    return dpi.x > 0 && dpi.y > 0 ? dpi : ScreenDpi{kDesignDpi, kDesignDpi};
}

int GetScreenDpiX()
{
    return GetScreenDpi().x;
}

void InitLayoutMetrics(ScreenDpi dpi)
{
    LayoutDpi() = dpi;
}

int ScaleToScreenDpi(int size)
{
    return std::max(size, LayoutDpi().x * size / kDesignDpi);
}

int ScaleToScreenDpiY(int size)
{
    return LayoutDpi().y * size / kDesignDpi;
}
