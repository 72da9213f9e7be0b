#include "SharedViewCode/DesktopAppearance.h"

#include "foundation/Desktop.h"
#include "foundation/Log.h"
#include "registrations/ProductSettingsKey.h"
#include "registrations/RegistryNames.h"
#include "settings/Registry.h"

namespace CorvaneClient
{

namespace
{

bool g_savedDragFullWindows = false;
std::wstring g_savedDesktopWallpaperPath;

} // namespace

void HideDesktopAppearance()
{
    BOOL dragFullWindows = FALSE;
    SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &dragFullWindows, 0);
    if (dragFullWindows)
    {
        g_savedDragFullWindows = true;
        RegWriteDWORD(HKEY_CURRENT_USER, ProductSettingsKey(), RegistryValue::kDesktopDraggingMode, dragFullWindows);
        SystemParametersInfoW(SPI_SETDRAGFULLWINDOWS, FALSE, nullptr, SPIF_SENDCHANGE);
    }

    LogTrace(L"About to call RemoveDesktopWallpaper()");
    if (const std::wstring path = ReadAndClearDesktopWallpaper(); !path.empty())
    {
        g_savedDesktopWallpaperPath = path;
        RegWriteString(HKEY_CURRENT_USER, ProductSettingsKey(), RegistryValue::kDesktopPath, path);
    }
}

void RestoreDesktopAppearance()
{
    if (std::exchange(g_savedDragFullWindows, false))
    {
        SystemParametersInfoW(SPI_SETDRAGFULLWINDOWS, TRUE, nullptr, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
        RegDeleteNamedValue(HKEY_CURRENT_USER, ProductSettingsKey(), RegistryValue::kDesktopDraggingMode);
    }
    if (const std::wstring path = std::exchange(g_savedDesktopWallpaperPath, {}); !path.empty())
    {
        SetDesktopWallpaper(path);
        RegDeleteNamedValue(HKEY_CURRENT_USER, ProductSettingsKey(), RegistryValue::kDesktopPath);
    }
}

} // namespace CorvaneClient
