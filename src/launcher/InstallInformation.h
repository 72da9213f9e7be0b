// What the launcher's own files share.
#pragma once

#include <string>

// A value below HKEY_LOCAL_MACHINE; empty when it is absent.
std::wstring ReadInstallValue(const std::wstring& key, const wchar_t* name);

// The path of one of Windows' own programs.
std::wstring GetSystemProgramPath(const std::wstring& file);
