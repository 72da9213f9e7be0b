// Single registry keys and values, addressed by a root key, a key path below it and a value name.
//
// Callable from any thread. Results are Win32 error codes; a null root or an empty key path gives ERROR_CANTOPEN (or
// false). A failed read leaves its output alone, so a caller can put its default there first. Nothing is logged.
#pragma once

#include "framework/Win32.h"

#include <string>

bool RegKeyExists(HKEY root, const std::wstring& key);
bool RegValueExists(HKEY root, const std::wstring& key, const std::wstring& name);

// On success the caller closes the handle.
LONG RegOpenKeyForWrite(HKEY root, const std::wstring& key, HKEY& handle);
LONG RegCreateKeyPath(HKEY root, const std::wstring& key);
LONG RegDeleteKeyTree(HKEY root, const std::wstring& key);
LONG RegDeleteNamedValue(HKEY root, const std::wstring& key, const std::wstring& name);

LONG RegReadString(HKEY root, const std::wstring& key, const std::wstring& name, std::wstring& text);
LONG RegReadDWORD(HKEY root, const std::wstring& key, const std::wstring& name, DWORD& number);

// The writes create missing keys.
LONG RegWriteString(HKEY root, const std::wstring& key, const std::wstring& name, const std::wstring& text);
LONG RegWriteDWORD(HKEY root, const std::wstring& key, const std::wstring& name, DWORD number);

// Stricter than RegReadString: false unless the value is stored as a string, of at most 1,023 characters.
bool ReadRegistryStringValue(HKEY root, const std::wstring& key, const std::wstring& name, std::wstring& text);
