// Deletes what the loader and upgrades leave behind. The calls may block for some seconds while a file is in use.
#pragma once

#include <string>

namespace CorvaneClient
{

// The copies of the executable, the download folders, and one more file unless that is empty.
void DeleteLeftoverFiles(const std::wstring& extraFile);

// A folder whose client cannot be deleted is in use, and is left whole. The data folder ends in a backslash.
void DeleteTempDownloadFolders(const std::wstring& dataFolder);

bool TryToDeleteLoader(const std::wstring& path, bool retry);

std::wstring GetCurrentFolder();

} // namespace CorvaneClient
