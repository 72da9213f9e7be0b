// Starting other programs.
#pragma once

#include "framework/Win32.h"

#include <string>

// CreateProcessW, with the folders of the executable's "App Paths" registration put in front of the child's Path.
// The caller's environment is used only if the flags say that it is a Unicode one.
BOOL CreateProcessUsingAppPaths(const wchar_t* applicationName, const wchar_t* commandLine,
                                SECURITY_ATTRIBUTES* processAttributes, SECURITY_ATTRIBUTES* threadAttributes,
                                BOOL inheritHandles, DWORD creationFlags, const void* environment,
                                const wchar_t* currentFolder, STARTUPINFOW* startupInfo,
                                PROCESS_INFORMATION* processInfo);
