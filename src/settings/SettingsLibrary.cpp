#include "settings/SettingsLibrary.h"

#include "foundation/StringUtils.h"
#include "foundation/WindowsVersion.h"
#include "settings/RegistryKey.h"
#include "settings/SettingsStore.h"

namespace
{
HKEY RootOf(SettingsScope scope)
{
    switch (scope)
    {
    case SettingsScope::Machine:
        return HKEY_LOCAL_MACHINE;
    case SettingsScope::User:
        return HKEY_CURRENT_USER;
    case SettingsScope::Classes:
        return HKEY_CLASSES_ROOT;
    }
    return nullptr;
}

std::wstring NormalizeKeyPath(std::wstring path)
{
    std::ranges::replace(path, L'/', L'\\');
    return Trim(path, L"\\");
}

std::wstring KeyPathInDomain(const std::wstring& key, const std::wstring& domain)
{
    const std::wstring path = NormalizeKeyPath(key);
    return domain == kRegistrySettingsDomain ? path : NormalizeKeyPath(path + L'\\' + domain);
}

template <class Action>
LONG WithKey(SettingsScope scope, const std::wstring& key, const std::wstring& domain, Action action)
{
    const HKEY root = RootOf(scope);
    if (!root)
        return ERROR_FILE_NOT_FOUND;
    return action(*LocateSettingsKey(root, KeyPathInDomain(key, domain), GetBoardIniSettingsFile()));
}

template <class T>
T ReadSetting(SettingsScope scope, const std::wstring& key, const std::wstring& name, T value, LONG* error,
              const std::wstring& domain)
{
    const LONG result = WithKey(scope, key, domain, [&](const ISettingsKey& found) { return found.Read(name, value); });
    if (error)
        *error = result;
    return value;
}

std::wstring GetProductFolderName(const std::wstring& productName)
{
    if (EqualsNoCase(productName, L"Quelm Inkwold"))
        return L"Inkwold Software";
    for (const wchar_t* folder :
         {L"Corvane", L"Shared", L"Quelm Board Software", L"Quelm Mindorel", L"Quelm Inkwold SE"})
    {
        if (EqualsNoCase(productName, folder))
            return folder;
    }
    return productName;
}

std::wstring GetProfileRoot()
{
    if (IsWindows2000OrLater())
        return L"C:\\Documents and Settings\\";
    if (IsWindowsNTPlatform())
        return L"C:\\WinNT\\Profiles\\";
    return IsWindows98OrLater() ? L"C:\\windows\\" : L"";
}

std::wstring GetLogonName()
{
    constexpr DWORD kMaxLength = 50;
    wchar_t name[kMaxLength + 1];
    DWORD size = std::size(name);
    return GetUserNameW(name, &size) ? name : L"";
}
} // namespace

std::wstring SettingsGetString(SettingsScope scope, const std::wstring& key, const std::wstring& name,
                               const std::wstring& defaultText, LONG* error, const std::wstring& domain)
{
    return ReadSetting(scope, key, name, RootOf(scope) ? defaultText : std::wstring(), error, domain);
}

DWORD SettingsGetDWORD(SettingsScope scope, const std::wstring& key, const std::wstring& name, DWORD defaultNumber,
                       LONG* error, const std::wstring& domain)
{
    return ReadSetting(scope, key, name, defaultNumber, error, domain);
}

LONG SettingsSetString(SettingsScope scope, const std::wstring& key, const std::wstring& name, const std::wstring& text,
                       const std::wstring& domain)
{
    return WithKey(scope, key, domain, [&](const ISettingsKey& found) { return found.Write(name, text); });
}

LONG SettingsSetDWORD(SettingsScope scope, const std::wstring& key, const std::wstring& name, DWORD number,
                      const std::wstring& domain)
{
    return WithKey(scope, key, domain, [&](const ISettingsKey& found) { return found.Write(name, number); });
}

LONG SettingsDeleteKey(SettingsScope scope, const std::wstring& key, const std::wstring& domain)
{
    return WithKey(scope, key, domain, [](const ISettingsKey& found) { return found.Delete(); });
}

LONG SettingsDeleteValue(SettingsScope scope, const std::wstring& key, const std::wstring& name,
                         const std::wstring& domain)
{
    return WithKey(scope, key, domain, [&](const ISettingsKey& found) { return found.DeleteValue(name); });
}

void SettingsEnumSubkeys(SettingsScope scope, const std::wstring& key, std::vector<std::wstring>& names,
                         const std::wstring& domain)
{
    const HKEY root = RootOf(scope);
    CRegistryKey parent;
    if (root && parent.Open(root, KeyPathInDomain(key, domain), KEY_READ) == ERROR_SUCCESS)
        std::ranges::copy(parent.GetSubkeyNames(), std::back_inserter(names));
}

std::wstring GetBoardIniSettingsFile()
{
    static const std::wstring file = LookUpBoardIniSettingsFile();
    return file;
}

std::wstring GetProductUserDataFolder(const std::wstring& productName)
{
    return GetProfileRoot() + GetLogonName() + L"\\Application Data\\Quelm Technologies\\" +
           GetProductFolderName(productName);
}
