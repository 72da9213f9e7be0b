// Single files in and out of zip archives, without passwords. Any thread may call these.
#pragma once

#include <cstdint>
#include <string>

// Replaces an archive that exists. The file goes in under its own name. False, with nothing left behind, on failure.
bool ZipSingleFile(const std::wstring& filePath, const std::wstring& archivePath);

// Writes the entry of that name (compared without case, as Windows compares file names) to the destination, replacing
// what is there. An entry that is larger than maxBytes, or whose checksum does not match, is refused. On failure
// errorText says why, and a destination that was begun is deleted.
bool ExtractZipEntry(const std::wstring& archivePath, const std::string& entryName, const std::wstring& destinationPath,
                     std::uint64_t maxBytes, std::wstring& errorText);
