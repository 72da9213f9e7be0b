// The user's values directly below the product key, and the numbering of the lists below it. A failed read gives the
// default; a failed write goes unreported. User-interface thread only.
#pragma once

#include "framework/Win32.h"

#include <string>

namespace CorvaneClient
{

bool StoredValueExists(const std::wstring& name);
void DeleteStoredValue(const std::wstring& name);

bool ReadStoredBool(const std::wstring& name, bool whenMissing = false);
void WriteStoredBool(const std::wstring& name, bool value);
DWORD ReadStoredDWORD(const std::wstring& name);
void WriteStoredDWORD(const std::wstring& name, DWORD number);
std::wstring ReadStoredString(const std::wstring& name);
void WriteStoredString(const std::wstring& name, const std::wstring& text);
// In the form of settings/ProtectedPassword.h.
std::wstring ReadStoredPassword(const std::wstring& name);
void WriteStoredPassword(const std::wstring& name, const std::wstring& password);

// One key below the product key, which need not exist. Items are keys or values, and count from 1.
class CStoredKey
{
public:
    explicit CStoredKey(const std::wstring& name);

    static std::wstring GetItemName(int number);
    CStoredKey GetSubkey(const std::wstring& name) const;
    CStoredKey GetItem(int number) const { return GetSubkey(GetItemName(number)); }
    const std::wstring& GetPath() const { return m_path; }

    bool Exists() const;
    std::wstring ReadString(const std::wstring& name) const;
    DWORD ReadNumber(const std::wstring& name) const;
    bool Write(const std::wstring& name, const std::wstring& text) const;
    bool Write(const std::wstring& name, DWORD number) const;

    void Delete() const;
    void DeleteValue(const std::wstring& name) const;
    // Deletes the item keys that a longer list has left behind.
    void DeleteItemsAfter(int count) const;

private:
    std::wstring m_path;
};

} // namespace CorvaneClient
