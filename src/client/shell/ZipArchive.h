// Packs one file into a new zip archive, without a password. Any thread.
#pragma once

#include <string>

namespace CorvaneClient
{

// Replaces an archive that exists. The file goes in under its own name. False, with nothing left behind, on failure.
bool ZipSingleFile(const std::wstring& filePath, const std::wstring& archivePath);

} // namespace CorvaneClient
