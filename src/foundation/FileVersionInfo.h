// What a program or library says about itself in its version resource. The file is only read, never loaded as code.
#pragma once

#include "framework/OleDateTime.h"
#include "framework/Win32.h"

#include <compare>
#include <optional>
#include <string>

struct FileVersion
{
    DWORD mostSignificant = 0;  // Major and minor, in the high and the low word.
    DWORD leastSignificant = 0; // The third and the fourth number.

    auto operator<=>(const FileVersion&) const = default;
};

struct ComponentFileInfo
{
    std::wstring description;   // The file's name in lower case when it has no description.
    FileVersion version;        // Zero when it has none.
    COleDateTime lastWriteTime; // Local time.
    DWORD size = 0;
};

// Each gives nothing for a file without that information.
std::optional<VS_FIXEDFILEINFO> GetFixedFileInfo(const std::wstring& path);
std::optional<FileVersion> GetFileVersionNumbers(const std::wstring& path);
std::optional<FileVersion> GetFileProductVersion(const std::wstring& path);
std::optional<std::wstring> GetFileDescription(const std::wstring& path);
std::optional<std::wstring> GetFileInternalName(const std::wstring& path);

// A downloaded file is the one that was asked for: its version resource gives that name (without regard to case) and
// that version. A mismatch is logged.
[[nodiscard]] bool IsFileOfNameAndVersion(const std::wstring& path, const std::wstring& internalName,
                                          const FileVersion& version);

// Nothing only when there is no such file.
std::optional<ComponentFileInfo> GetComponentFileInfo(const std::wstring& path);
