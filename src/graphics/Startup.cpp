#include "graphics/Startup.h"

#include "graphics/StringFormat.h"

#include <ranges>
#include <vector>

namespace
{
bool g_started = false;

std::vector<void (*)()>& Releases()
{
    static std::vector<void (*)()> releases;
    return releases;
}
} // namespace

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
    for (void (*release)() : std::views::reverse(Releases()))
        release();
    ReleaseDefaultStringFormats();
    Gdiplus::GdiplusShutdown(token);
    g_started = false;
    return S_OK;
}

void QDAtShutdown(void (*release)())
{
    Releases().push_back(release);
}
