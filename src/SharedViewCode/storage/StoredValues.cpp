#include "SharedViewCode/storage/StoredValues.h"

#include "framework/Format.h"
#include "registrations/ProductSettingsKey.h"
#include "settings/PreferenceTools.h"
#include "settings/ProtectedPassword.h"
#include "settings/Registry.h"

namespace CorvaneClient
{

bool StoredValueExists(const std::wstring& name)
{
    return GetPreferenceTools()->ValueExists(kPerUser, ProductSettingsKey(), name);
}

void DeleteStoredValue(const std::wstring& name)
{
    RegDeleteNamedValue(HKEY_CURRENT_USER, ProductSettingsKey(), name);
}

bool ReadStoredBool(const std::wstring& name, bool whenMissing)
{
    return StoredValueExists(name) ? GetPreferenceTools()->ReadBool(kPerUser, ProductSettingsKey(), name) : whenMissing;
}

void WriteStoredBool(const std::wstring& name, bool value)
{
    GetPreferenceTools()->WriteBool(kPerUser, ProductSettingsKey(), name, value);
}

DWORD ReadStoredDWORD(const std::wstring& name)
{
    return GetPreferenceTools()->ReadDWORD(kPerUser, ProductSettingsKey(), name);
}

void WriteStoredDWORD(const std::wstring& name, DWORD number)
{
    GetPreferenceTools()->WriteDWORD(kPerUser, ProductSettingsKey(), name, number);
}

std::wstring ReadStoredString(const std::wstring& name)
{
    return GetPreferenceTools()->ReadString(kPerUser, ProductSettingsKey(), name);
}

void WriteStoredString(const std::wstring& name, const std::wstring& text)
{
    GetPreferenceTools()->WriteString(kPerUser, ProductSettingsKey(), name, text);
}

std::wstring ReadStoredPassword(const std::wstring& name)
{
    return UnprotectPassword(ReadStoredString(name));
}

void WriteStoredPassword(const std::wstring& name, const std::wstring& password)
{
    WriteStoredString(name, ProtectPassword(password));
}

CStoredKey::CStoredKey(const std::wstring& name) : m_path(ProductSettingsKey() + L'\\' + name) {}

std::wstring CStoredKey::GetItemName(int number)
{
    return Format(L"Item%d", number);
}

CStoredKey CStoredKey::GetSubkey(const std::wstring& name) const
{
    CStoredKey subkey = *this;
    subkey.m_path += L'\\' + name;
    return subkey;
}

bool CStoredKey::Exists() const
{
    return RegKeyExists(HKEY_CURRENT_USER, m_path);
}

std::wstring CStoredKey::ReadString(const std::wstring& name) const
{
    std::wstring text;
    RegReadString(HKEY_CURRENT_USER, m_path, name, text);
    return text;
}

DWORD CStoredKey::ReadNumber(const std::wstring& name) const
{
    DWORD number = 0;
    RegReadDWORD(HKEY_CURRENT_USER, m_path, name, number);
    return number;
}

bool CStoredKey::Write(const std::wstring& name, const std::wstring& text) const
{
    return RegWriteString(HKEY_CURRENT_USER, m_path, name, text) == ERROR_SUCCESS;
}

bool CStoredKey::Write(const std::wstring& name, DWORD number) const
{
    return RegWriteDWORD(HKEY_CURRENT_USER, m_path, name, number) == ERROR_SUCCESS;
}

void CStoredKey::Delete() const
{
    RegDeleteKeyTree(HKEY_CURRENT_USER, m_path);
}

void CStoredKey::DeleteValue(const std::wstring& name) const
{
    RegDeleteNamedValue(HKEY_CURRENT_USER, m_path, name);
}

void CStoredKey::DeleteItemsAfter(int count) const
{
    // The bounded lists are read across gaps, and none of them is longer than this.
    constexpr int kLongestListWithGaps = 10;
    for (int number = count + 1; number <= kLongestListWithGaps || GetItem(number).Exists(); ++number)
        GetItem(number).Delete();
}

} // namespace CorvaneClient
