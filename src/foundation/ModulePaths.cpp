/*
 * Finds the running program's file and derives its folder, names and version from that path; the
 * Windows check at the end stands apart.
 */
#include "foundation/ModulePaths.h"

#include "foundation/FileVersionInfo.h"
#include "foundation/WindowsVersion.h"
#include "foundation/Paths.h"
#include "framework/Format.h"

std::wstring GetModuleFilePath()
{
    // Zeroed and one character longer than the size passed, so the text is terminated even when
    // the path is cut; a failure gives an empty path.
    wchar_t path[MAX_PATH + 1] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

std::wstring GetModuleDirectory()
{
    std::wstring path = GetModuleFilePath();
    RemoveLastPathComponent(path);
    return path;
}

std::wstring GetModuleFileNameOnly()
{
    return GetFileNamePart(GetModuleFilePath());
}

std::wstring GetModuleBaseName()
{
    return GetFileNameWithoutExtension(GetModuleFileNameOnly());
}

void GetModuleFileVersion(DWORD& mostSignificant, DWORD& leastSignificant)
{
    const FileVersion version = GetFileVersionNumbers(GetModuleFilePath()).value_or(FileVersion());
    mostSignificant = version.mostSignificant;
    leastSignificant = version.leastSignificant;
}

std::wstring GetModuleFileVersionText()
{
    DWORD high = 0;
    DWORD low = 0;
    GetModuleFileVersion(high, low);
    // High words come first: 0x00020001 and 0x00030004 give 2.1.3.4.
    return Format(L"%d.%d.%d.%d", HIWORD(high), LOWORD(high), HIWORD(low), LOWORD(low));
}

bool IsWindowsNTFamily()
{
    return IsWindowsNT4OrLater();
}
