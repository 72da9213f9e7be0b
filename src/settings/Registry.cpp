#include "settings/Registry.h"

#include "settings/RegistryKey.h"

namespace
{
bool IsUsable(HKEY root, const std::wstring& path)
{
    return root && !path.empty();
}

template <class Action>
LONG WithOpenKey(HKEY root, const std::wstring& path, REGSAM access, Action action)
{
    CRegistryKey key;
    const LONG result = IsUsable(root, path) ? key.Open(root, path, access) : ERROR_CANTOPEN;
    return result == ERROR_SUCCESS ? action(key) : result;
}

template <class Action>
LONG WithCreatedKey(HKEY root, const std::wstring& path, Action action)
{
    CRegistryKey key;
    const LONG result = IsUsable(root, path) ? key.Create(root, path) : ERROR_CANTOPEN;
    return result == ERROR_SUCCESS ? action(key) : result;
}

LONG DoNothing(const CRegistryKey&)
{
    return ERROR_SUCCESS;
}

LONG DeleteSubkeys(const CRegistryKey& key)
{
    for (const std::wstring& name : key.GetSubkeyNames())
    {
        if (const LONG result = RegDeleteKeyTree(key.Get(), name); result != ERROR_SUCCESS)
            return result;
    }
    return ERROR_SUCCESS;
}
} // namespace

bool RegKeyExists(HKEY root, const std::wstring& key)
{
    return WithOpenKey(root, key, KEY_QUERY_VALUE, DoNothing) == ERROR_SUCCESS;
}

bool RegValueExists(HKEY root, const std::wstring& key, const std::wstring& name)
{
    DWORD size = 0;
    const auto query = [&](const CRegistryKey& open) { return open.GetValueSize(name, size); };
    return WithOpenKey(root, key, KEY_QUERY_VALUE, query) == ERROR_SUCCESS;
}

LONG RegOpenKeyForWrite(HKEY root, const std::wstring& key, HKEY& handle)
{
    return WithOpenKey(root, key, KEY_QUERY_VALUE | KEY_SET_VALUE, [&](CRegistryKey& open) -> LONG {
        handle = open.Release();
        return ERROR_SUCCESS;
    });
}

LONG RegCreateKeyPath(HKEY root, const std::wstring& key)
{
    return WithCreatedKey(root, key, DoNothing);
}

LONG RegDeleteKeyTree(HKEY root, const std::wstring& key)
{
    // A path of nothing but separators would name the root itself.
    if (!root || key.find_first_not_of(L'\\') == std::wstring::npos)
        return ERROR_CANTOPEN;
    if (RegDeleteKeyW(root, key.c_str()) == ERROR_SUCCESS)
        return ERROR_SUCCESS;

    const LONG result = WithOpenKey(root, key, KEY_READ, DeleteSubkeys);
    return result == ERROR_SUCCESS ? RegDeleteKeyW(root, key.c_str()) : result;
}

LONG RegDeleteNamedValue(HKEY root, const std::wstring& key, const std::wstring& name)
{
    return WithOpenKey(root, key, KEY_SET_VALUE, [&](const CRegistryKey& open) { return open.DeleteValue(name); });
}

LONG RegReadString(HKEY root, const std::wstring& key, const std::wstring& name, std::wstring& text)
{
    return WithOpenKey(root, key, KEY_QUERY_VALUE,
                       [&](const CRegistryKey& open) { return open.ReadString(name, text); });
}

LONG RegReadDWORD(HKEY root, const std::wstring& key, const std::wstring& name, DWORD& number)
{
    return WithOpenKey(root, key, KEY_QUERY_VALUE,
                       [&](const CRegistryKey& open) { return open.ReadDWORD(name, number); });
}

LONG RegWriteString(HKEY root, const std::wstring& key, const std::wstring& name, const std::wstring& text)
{
    return WithCreatedKey(root, key, [&](const CRegistryKey& open) { return open.WriteString(name, text); });
}

LONG RegWriteDWORD(HKEY root, const std::wstring& key, const std::wstring& name, DWORD number)
{
    return WithCreatedKey(root, key, [&](const CRegistryKey& open) { return open.WriteDWORD(name, number); });
}

bool ReadRegistryStringValue(HKEY root, const std::wstring& key, const std::wstring& name, std::wstring& text)
{
    constexpr DWORD kMaxSize = 1024 * sizeof(wchar_t);
    const auto readShortString = [&](const CRegistryKey& open) -> LONG {
        DWORD type = REG_NONE;
        DWORD size = 0;
        RegQueryValueExW(open.Get(), name.c_str(), nullptr, &type, nullptr, &size);
        const bool isString = type == REG_SZ || type == REG_EXPAND_SZ;
        return isString && size <= kMaxSize ? open.ReadString(name, text) : ERROR_INVALID_DATA;
    };
    return WithOpenKey(root, key, KEY_QUERY_VALUE, readShortString) == ERROR_SUCCESS;
}
