#include "graphics/Startup.h"

#include "graphics/StringFormat.h"

namespace
{
bool g_started = false;
}

bool QDStarted()
{
    return g_started;
}

HRESULT QDStartup(ULONG_PTR& token)
{
    const Gdiplus::GdiplusStartupInput input;
    g_started = Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
    if (!g_started)
        token = 0;
    return g_started ? S_OK : E_FAIL;
}

HRESULT QDShutdown(ULONG_PTR token)
{
    ReleaseDefaultStringFormats();
    Gdiplus::GdiplusShutdown(token);
    g_started = false;
    return S_OK;
}
