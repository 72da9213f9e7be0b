// The client's files in the user's profile: a data folder for each version, the download folders in it, and the copy
// of the executable that shortcuts and restarts use.
#pragma once

#include <string>

class CVersion;

// Creates <application data>\Quelm Technologies\Corvane\<version>\ where it is missing. The path ends in a backslash;
// after a failure it holds the levels built so far.
bool EnsureVersionDataFolder(std::wstring& path, const CVersion& version);

// Creates a new, empty folder in this version's data folder. Empty on failure; no trailing backslash.
std::wstring GetTempDownloadFolder();

// Copies the running executable into this version's data folder, unless this version is there already. Returns the
// copy's path even when copying failed, and an empty text when there is no data folder.
std::wstring SaveClientIfNecessary();

// Puts a shortcut to that copy on the user's desktop, provided that the copy exists.
void CreateDesktopShortcut();

bool IsUserAdministrator();
