// Whether a tool without a window is running. A query that fails answers 0.
#pragma once

#include "foundation/WindowsVersion.h"

#include <string>

// By module path on Windows NT, and elsewhere by executable name.
int CountRunningProcesses(const std::wstring& name, const WindowsVersion& version = WindowsVersion::Current());

// The processes whose executable's full path contains the text, with regard to case.
int CountProcessesByModulePath(const std::wstring& text);

// Whether some executable's file name ends with the text, in any case.
bool FindProcessByExeName(const std::wstring& text);
