// Shell links (.lnk) and Internet shortcuts (.url). The calling thread must have initialised COM.
#pragma once

#include "framework/Win32.h"

#include <string>

HRESULT CreateShellLink(const std::wstring& shortcutPath, const std::wstring& targetPath);
HRESULT CreateShortcut(const std::wstring& targetPath, const std::wstring& shortcutPath,
                       const std::wstring& description);
// The stored target, whether or not it still exists. Empty when the link cannot be read.
std::wstring ResolveShellLink(const std::wstring& shortcutPath);

// Leaves an existing file as it is, and succeeds.
HRESULT CreateUrlShortcut(const std::wstring& url, const std::wstring& shortcutPath);
// Empty when the shortcut cannot be read.
std::wstring ResolveUrlShortcut(const std::wstring& shortcutPath);
