// Where the program finds the system's libraries. It runs from wherever it was downloaded, and anyone may have left a
// library with a system library's name in that folder, which Windows searches first for all but its KnownDLLs. So the
// system's libraries are loaded from the system folder by their full path, and those that the program imports are
// delayed until their first call, when the hook in LibrarySearch.cpp loads them the same way.
#pragma once

#include "framework/Win32.h"

#include <string>

// Takes the program's folder and the current folder out of the search for libraries loaded by name, where the system
// allows it (the current folder always; the program's folder from Windows 7, and Vista with its update). The
// program calls it first thing.
void KeepProgramFolderOutOfLibrarySearch();

// The library of that file name in the system folder, with its own imports looked for there first. Null when it is
// missing, with the last error set. A name with a folder is loaded as it is.
HMODULE LoadSystemLibrary(const std::wstring& name);
std::wstring GetSystemLibraryPath(const std::wstring& name);

// The library to which a loaded module forwards its export of that name, as the forwarder names it ("cryptsp.dll",
// or "..\\x.dll" for a text that names a folder, which the delay-load hook refuses); empty when the module exports
// the function itself, or not at all, or when the forwarder's text does not end within the export directory.
std::wstring GetForwardedLibrary(HMODULE module, const char* function);
