// Temporary folders and unique names. Nothing here creates a file or a folder, and no path ends in a backslash.
#pragma once

#include <string>

std::wstring GetSystemTempFolder();

// A path that does not exist yet: base.ext, or else base(number).ext. The extension brings its own dot.
std::wstring MakeUniqueFilePath(const std::wstring& folder, const std::wstring& baseName,
                                const std::wstring& extension);
std::wstring GetUniqueTempFilePath(const std::wstring& baseName, const std::wstring& extension);
// A path that does not exist yet: name, name1, name2 and so on.
std::wstring MakeUniqueFolderPath(const std::wstring& folder, const std::wstring& name);
// The prefix followed by 25 digits and capitals drawn from a new UUID.
std::wstring MakeUniqueId(const std::wstring& prefix);
