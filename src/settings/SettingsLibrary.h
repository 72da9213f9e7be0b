// Settings that the client shares with the company's other software. They live in the registry, or, on a machine
// where the board software runs without its drivers installed, in that software's INI file.
//
// Key paths may use slashes and may begin or end with separators. A domain other than the registry domain is one more
// key below the path. Results are Win32 error codes; a read that finds nothing returns the default.
#pragma once

#include "framework/Win32.h"

#include <string>
#include <vector>

enum class SettingsScope
{
    Machine = 0,
    User = 1,
    Classes = 2,
};

inline constexpr wchar_t kRegistrySettingsDomain[] = L"com.quelmtech.Registry";

std::wstring SettingsGetString(SettingsScope scope, const std::wstring& key, const std::wstring& name,
                               const std::wstring& defaultText = {}, LONG* error = nullptr,
                               const std::wstring& domain = kRegistrySettingsDomain);
DWORD SettingsGetDWORD(SettingsScope scope, const std::wstring& key, const std::wstring& name, DWORD defaultNumber = 0,
                       LONG* error = nullptr, const std::wstring& domain = kRegistrySettingsDomain);
LONG SettingsSetString(SettingsScope scope, const std::wstring& key, const std::wstring& name, const std::wstring& text,
                       const std::wstring& domain = kRegistrySettingsDomain);
LONG SettingsSetDWORD(SettingsScope scope, const std::wstring& key, const std::wstring& name, DWORD number,
                      const std::wstring& domain = kRegistrySettingsDomain);

// In the registry the keys below go too; in the INI file they stay.
LONG SettingsDeleteKey(SettingsScope scope, const std::wstring& key,
                       const std::wstring& domain = kRegistrySettingsDomain);
LONG SettingsDeleteValue(SettingsScope scope, const std::wstring& key, const std::wstring& name,
                         const std::wstring& domain = kRegistrySettingsDomain);

// Appends to names. Always asks the registry.
void SettingsEnumSubkeys(SettingsScope scope, const std::wstring& key, std::vector<std::wstring>& names,
                         const std::wstring& domain = kRegistrySettingsDomain);

// Empty when there is none. Looked up once for the life of the process.
std::wstring GetBoardIniSettingsFile();

// Where the company's products agree to keep a product's per-user data. The folder is not created.
std::wstring GetProductUserDataFolder(const std::wstring& productName);
