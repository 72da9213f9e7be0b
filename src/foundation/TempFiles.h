// Temporary folders and unique names. Nothing here creates a file or a folder, and no path ends in a backslash.
// Call the two setters before other threads use the rest.
#pragma once

#include <string>

inline constexpr wchar_t kInkwoldName[] = L"Quelm Inkwold";

// With the SE edition, the Inkwold product's folders and captions take their SE form.
void SetSEEdition(bool isSEEdition);
bool IsSEEdition();
// The Inkwold product's name in the current edition.
std::wstring GetInkwoldEditionName();

std::wstring GetSystemTempFolder();
// The folder given to SetTempFolder, or else the system's.
std::wstring GetTempFolder();
void SetTempFolder(const std::wstring& path);

// These are below the system's folder.
std::wstring GetQuelmTempFolder();
std::wstring GetInkwoldTempFolder();
std::wstring GetTempFilesFolder(const std::wstring& applicationName);

// A path that does not exist yet: base.ext, or else base(number).ext. The extension brings its own dot.
std::wstring MakeUniqueFilePath(const std::wstring& folder, const std::wstring& baseName,
                                const std::wstring& extension);
std::wstring GetUniqueTempFilePath(const std::wstring& baseName, const std::wstring& extension);
// A path that does not exist yet: name, name1, name2 and so on.
std::wstring MakeUniqueFolderPath(const std::wstring& folder, const std::wstring& name);
// The prefix followed by 25 digits and capitals drawn from a new UUID.
std::wstring MakeUniqueId(const std::wstring& prefix);

// Deletes the temporary files that the company's drawing products left behind more than a day ago.
void CleanUpOldTempFiles();
