// The running program's own file and version.
#pragma once

#include "framework/Win32.h"

#include <psapi.h>
#include <string>

// The process status function of this name stays available as GetModuleBaseNameW.
#undef GetModuleBaseName

std::wstring GetModuleFilePath();
// Without a trailing backslash.
std::wstring GetModuleDirectory();
std::wstring GetModuleFileNameOnly();
// The file name without its extension.
std::wstring GetModuleBaseName();

// The version is 0.0.0.0 when the file has none.
void GetModuleFileVersion(DWORD& mostSignificant, DWORD& leastSignificant);
std::wstring GetModuleFileVersionText();

bool IsWindowsNTFamily();
