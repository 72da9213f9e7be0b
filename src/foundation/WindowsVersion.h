// Which Windows the program runs on. Each predicate asks the system afresh, unless it is given a version to judge.
#pragma once

#include "framework/Win32.h"

#include <string>

struct WindowsVersion
{
    DWORD platform = VER_PLATFORM_WIN32s; // VER_PLATFORM_WIN32_WINDOWS or _NT; the default satisfies no predicate.
    DWORD major = 0;
    DWORD minor = 0;
    DWORD build = 0;
    std::wstring servicePack{};

    static WindowsVersion Current();
};

bool IsWindows95(const WindowsVersion& version = WindowsVersion::Current());
bool IsWindows9xFamily(const WindowsVersion& version = WindowsVersion::Current());
bool IsWindows98OrLater(const WindowsVersion& version = WindowsVersion::Current());
bool IsWindows98SEOrLater(const WindowsVersion& version = WindowsVersion::Current());
bool IsWindowsMeOrLater(const WindowsVersion& version = WindowsVersion::Current());
bool IsWindowsNTPlatform(const WindowsVersion& version = WindowsVersion::Current());
bool IsWindowsNT4(const WindowsVersion& version = WindowsVersion::Current());
bool IsWindowsNT4OrLater(const WindowsVersion& version = WindowsVersion::Current());
bool IsWindowsNT4SP6OrLater(const WindowsVersion& version = WindowsVersion::Current());
bool IsWindows2000OrLater(const WindowsVersion& version = WindowsVersion::Current());
bool IsWindowsXPOrLater(const WindowsVersion& version = WindowsVersion::Current());
bool IsWindowsXPSP2OrLater(const WindowsVersion& version = WindowsVersion::Current());
bool IsWindowsVistaOrLater(const WindowsVersion& version = WindowsVersion::Current());
bool IsWindows7OrLater(const WindowsVersion& version = WindowsVersion::Current());

// Whether this 32-bit process runs on 64-bit Windows.
bool IsWow64();
bool IsHighContrastOn();
