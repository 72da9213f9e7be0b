#include "foundation/WindowsVersion.h"

#include "framework/Handles.h"

#include <tuple>

namespace
{
using Release = std::tuple<DWORD, DWORD>; // Major and minor version.

constexpr Release kWindows95{4, 0};
constexpr Release kWindows98{4, 10};
constexpr Release kWindowsMe{4, 90};
constexpr Release kWindowsNT4{4, 0};
constexpr Release kWindows2000{5, 0};
constexpr Release kWindowsXP{5, 1};
constexpr Release kWindowsVista{6, 0};
constexpr Release kWindows7{6, 1};
constexpr DWORD kWindows98SEBuild = 2222;

Release ReleaseOf(const WindowsVersion& version)
{
    return {version.major, version.minor};
}

bool Is9xFrom(const WindowsVersion& version, Release first)
{
    return version.platform == VER_PLATFORM_WIN32_WINDOWS && ReleaseOf(version) >= first;
}

bool IsNTFrom(const WindowsVersion& version, Release first)
{
    return IsWindowsNTPlatform(version) && ReleaseOf(version) >= first;
}
} // namespace

WindowsVersion WindowsVersion::Current()
{
    OSVERSIONINFOW info = {};
    info.dwOSVersionInfoSize = sizeof(info);
    if (!GetVersionExW(&info))
        return {};
    return {info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber, info.szCSDVersion};
}

bool IsWindows95(const WindowsVersion& version)
{
    return IsWindows9xFamily(version) && ReleaseOf(version) == kWindows95;
}

bool IsWindows9xFamily(const WindowsVersion& version)
{
    return Is9xFrom(version, kWindows95);
}

bool IsWindows98OrLater(const WindowsVersion& version)
{
    return Is9xFrom(version, kWindows98);
}

bool IsWindows98SEOrLater(const WindowsVersion& version)
{
    // This family repeats its version in the high word of the build.
    return IsWindows98OrLater(version) &&
           (ReleaseOf(version) > kWindows98 || LOWORD(version.build) >= kWindows98SEBuild);
}

bool IsWindowsMeOrLater(const WindowsVersion& version)
{
    return Is9xFrom(version, kWindowsMe);
}

bool IsWindowsNTPlatform(const WindowsVersion& version)
{
    return version.platform == VER_PLATFORM_WIN32_NT;
}

bool IsWindowsNT4(const WindowsVersion& version)
{
    return IsWindowsNT4OrLater(version) && !IsWindows2000OrLater(version);
}

bool IsWindowsNT4OrLater(const WindowsVersion& version)
{
    return IsNTFrom(version, kWindowsNT4);
}

bool IsWindowsNT4SP6OrLater(const WindowsVersion& version)
{
    return IsWindows2000OrLater(version) || (IsWindowsNT4(version) && version.servicePack >= L"Service Pack 6");
}

bool IsWindows2000OrLater(const WindowsVersion& version)
{
    return IsNTFrom(version, kWindows2000);
}

bool IsWindowsXPOrLater(const WindowsVersion& version)
{
    return IsNTFrom(version, kWindowsXP);
}

bool IsWindowsXPSP2OrLater(const WindowsVersion& version)
{
    return IsWindowsVistaOrLater(version) || (IsWindowsXPOrLater(version) && version.servicePack >= L"Service Pack 2");
}

bool IsWindowsVistaOrLater(const WindowsVersion& version)
{
    return IsNTFrom(version, kWindowsVista);
}

bool IsWindows7OrLater(const WindowsVersion& version)
{
    return IsNTFrom(version, kWindows7);
}

bool IsWow64()
{
    const auto isWow64Process =
        GetExport<BOOL(WINAPI*)(HANDLE, BOOL*)>(GetModuleHandleW(L"kernel32"), "IsWow64Process");
    BOOL result = FALSE;
    return isWow64Process && isWow64Process(GetCurrentProcess(), &result) && result;
}

bool IsHighContrastOn()
{
    HIGHCONTRASTW contrast = {};
    contrast.cbSize = sizeof(contrast);
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0) &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}
