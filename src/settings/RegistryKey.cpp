#include "settings/RegistryKey.h"

LONG CRegistryKey::Open(HKEY root, const std::wstring& path, REGSAM access)
{
    HKEY key = nullptr;
    const LONG result = RegOpenKeyExW(root, path.c_str(), 0, access, &key);
    m_key.Reset(result == ERROR_SUCCESS ? key : nullptr);
    return result;
}

LONG CRegistryKey::Create(HKEY root, const std::wstring& path)
{
    HKEY key = nullptr;
    const LONG result = RegCreateKeyExW(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                        KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key, nullptr);
    m_key.Reset(result == ERROR_SUCCESS ? key : nullptr);
    return result;
}

LONG CRegistryKey::GetValueSize(const std::wstring& name, DWORD& size) const
{
    return RegQueryValueExW(Get(), name.c_str(), nullptr, nullptr, nullptr, &size);
}

LONG CRegistryKey::ReadString(const std::wstring& name, std::wstring& text) const
{
    DWORD size = 0;
    if (const LONG result = GetValueSize(name, size); result != ERROR_SUCCESS)
        return result;

    // The spare character ends a value that was stored without a terminator.
    std::vector<wchar_t> buffer((size + 1) / sizeof(wchar_t) + 1);
    const LONG result =
        RegQueryValueExW(Get(), name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(buffer.data()), &size);
    if (result == ERROR_SUCCESS)
        text = buffer.data();
    return result;
}

LONG CRegistryKey::ReadDWORD(const std::wstring& name, DWORD& number) const
{
    DWORD stored = 0;
    DWORD size = sizeof stored;
    const LONG result =
        RegQueryValueExW(Get(), name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&stored), &size);
    if (result == ERROR_SUCCESS)
        number = stored;
    return result;
}

LONG CRegistryKey::WriteString(const std::wstring& name, const std::wstring& text) const
{
    return RegSetValueExW(Get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          (text.size() + 1) * sizeof(wchar_t));
}

LONG CRegistryKey::WriteDWORD(const std::wstring& name, DWORD number) const
{
    return RegSetValueExW(Get(), name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
}

LONG CRegistryKey::DeleteValue(const std::wstring& name) const
{
    return RegDeleteValueW(Get(), name.c_str());
}

std::vector<std::wstring> CRegistryKey::GetSubkeyNames() const
{
    constexpr DWORD kMaxKeyNameLength = 255;

    std::vector<std::wstring> names;
    wchar_t name[kMaxKeyNameLength + 1];
    while (RegEnumKeyW(Get(), names.size(), name, std::size(name)) == ERROR_SUCCESS)
        names.emplace_back(name);
    return names;
}
