// The two places in which the settings library keeps values, and the rule that chooses between them.
// Callers use SettingsLibrary.h.
#pragma once

#include "framework/Win32.h"

#include <memory>
#include <string>

// One key. Results are Win32 error codes; a read that finds nothing leaves the default that its output holds.
class ISettingsKey
{
public:
    virtual ~ISettingsKey() = default;

    virtual LONG Read(const std::wstring& name, std::wstring& text) const = 0;
    virtual LONG Read(const std::wstring& name, DWORD& number) const = 0;
    virtual LONG Write(const std::wstring& name, const std::wstring& text) const = 0;
    virtual LONG Write(const std::wstring& name, DWORD number) const = 0;
    virtual LONG DeleteValue(const std::wstring& name) const = 0;
    virtual LONG Delete() const = 0;
};

// A section of the INI file, when one is given and the key is a user or machine key that the company's products
// share; otherwise the registry key.
std::unique_ptr<ISettingsKey> LocateSettingsKey(HKEY root, const std::wstring& path, const std::wstring& iniFile);

// The INI file that the registry names now. Installed board drivers override it: the name is then erased.
std::wstring LookUpBoardIniSettingsFile();
