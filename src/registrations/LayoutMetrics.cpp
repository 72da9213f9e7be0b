#include "registrations/LayoutMetrics.h"

#include "framework/Win32.h"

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
    const HDC screen = GetDC(nullptr);
    if (!screen)
        return {kDesignDpi, kDesignDpi};
    const ScreenDpi dpi = {GetDeviceCaps(screen, LOGPIXELSX), GetDeviceCaps(screen, LOGPIXELSY)};
    ReleaseDC(nullptr, screen);
    return dpi;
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
