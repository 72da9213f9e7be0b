#include "settings/SettingsStore.h"

#include "foundation/StringUtils.h"
#include "registrations/RegistryNames.h"
#include "settings/Registry.h"
#include "settings/RegistryKey.h"

namespace
{
constexpr wchar_t kCompanyKey[] = L"Software\\Quelm Technologies";
constexpr wchar_t kIniFileValue[] = L"Board_INI_Settings_File";

class CRegistrySettingsKey : public ISettingsKey
{
public:
    CRegistrySettingsKey(HKEY root, std::wstring path) : m_root(root), m_path(std::move(path)) {}

    LONG Read(const std::wstring& name, std::wstring& text) const override
    {
        CRegistryKey key;
        if (const LONG result = key.Open(m_root, m_path, KEY_QUERY_VALUE); result != ERROR_SUCCESS)
            return result;
        DWORD size = 0;
        key.GetValueSize(name, size);
        return size == 0 ? ERROR_FILE_NOT_FOUND : key.ReadString(name, text);
    }

    LONG Read(const std::wstring& name, DWORD& number) const override
    {
        CRegistryKey key;
        const LONG result = key.Open(m_root, m_path, KEY_QUERY_VALUE);
        return result == ERROR_SUCCESS ? key.ReadDWORD(name, number) : result;
    }

    LONG Write(const std::wstring& name, const std::wstring& text) const override
    {
        CRegistryKey key;
        const LONG result = key.Create(m_root, m_path);
        return result == ERROR_SUCCESS ? key.WriteString(name, text) : result;
    }

    LONG Write(const std::wstring& name, DWORD number) const override
    {
        CRegistryKey key;
        const LONG result = key.Create(m_root, m_path);
        return result == ERROR_SUCCESS ? key.WriteDWORD(name, number) : result;
    }

    LONG DeleteValue(const std::wstring& name) const override
    {
        CRegistryKey key;
        if (key.Open(m_root, m_path, KEY_SET_VALUE) != ERROR_SUCCESS)
            return ERROR_BADKEY;
        const LONG result = key.DeleteValue(name);
        return result == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : result;
    }

    LONG Delete() const override { return m_path.empty() ? ERROR_BADKEY : RegDeleteKeyTree(m_root, m_path); }

private:
    HKEY m_root;
    std::wstring m_path;
};

class CIniSettingsKey : public ISettingsKey
{
public:
    CIniSettingsKey(std::wstring file, std::wstring section) : m_file(std::move(file)), m_section(std::move(section)) {}

    LONG Read(const std::wstring& name, std::wstring& text) const override
    {
        constexpr DWORD kBufferLength = 255;
        wchar_t buffer[kBufferLength] = {};
        const DWORD length = GetPrivateProfileStringW(m_section.c_str(), name.c_str(), text.c_str(), buffer,
                                                      kBufferLength, m_file.c_str());
        text.assign(buffer, length);
        return ToResult(length != 0);
    }

    // A missing entry keeps the default and is reported, as the registry reports a missing value.
    LONG Read(const std::wstring& name, DWORD& number) const override
    {
        wchar_t probe[2] = {};
        if (GetPrivateProfileStringW(m_section.c_str(), name.c_str(), L"", probe, std::size(probe), m_file.c_str()) ==
            0)
            return ERROR_BADKEY;
        number = GetPrivateProfileIntW(m_section.c_str(), name.c_str(), static_cast<int>(number), m_file.c_str());
        return ERROR_SUCCESS;
    }

    LONG Write(const std::wstring& name, const std::wstring& text) const override
    {
        return Store(name.c_str(), text.c_str());
    }

    LONG Write(const std::wstring& name, DWORD number) const override
    {
        return Write(name, std::to_wstring(static_cast<int>(number)));
    }

    LONG DeleteValue(const std::wstring& name) const override { return Store(name.c_str(), nullptr); }

    LONG Delete() const override
    {
        // Room for one character of content and the list's two terminators.
        wchar_t probe[3];
        if (GetPrivateProfileSectionW(m_section.c_str(), probe, std::size(probe), m_file.c_str()) == 0)
            return ERROR_BADKEY;
        return Store(nullptr, nullptr);
    }

private:
    static LONG ToResult(bool succeeded) { return succeeded ? ERROR_SUCCESS : ERROR_BADKEY; }

    // No text removes the value, and no name the section.
    LONG Store(const wchar_t* name, const wchar_t* text) const
    {
        return ToResult(WritePrivateProfileStringW(m_section.c_str(), name, text, m_file.c_str()));
    }

    std::wstring m_file;
    std::wstring m_section;
};
} // namespace

std::unique_ptr<ISettingsKey> LocateSettingsKey(HKEY root, const std::wstring& path, const std::wstring& iniFile)
{
    const bool mirrored = root == HKEY_LOCAL_MACHINE || root == HKEY_CURRENT_USER;
    if (iniFile.empty() || !mirrored || !StartsWithNoCase(path, kCompanyKey))
        return std::make_unique<CRegistrySettingsKey>(root, path);
    return std::make_unique<CIniSettingsKey>(iniFile,
                                             (root == HKEY_LOCAL_MACHINE ? L"HKEY_LM\\" : L"HKEY_CU\\") + path);
}

std::wstring LookUpBoardIniSettingsFile()
{
    std::wstring file;
    RegReadString(HKEY_CURRENT_USER, kCompanyKey, kIniFileValue, file);
    if (file.empty())
        return file;

    std::wstring driversFolder;
    RegReadString(HKEY_LOCAL_MACHINE, RegistryKey::kBoardDriversInstallInformation, RegistryValue::kDriversDirectory,
                  driversFolder);
    if (driversFolder.empty())
        return file;

    RegWriteString(HKEY_CURRENT_USER, kCompanyKey, kIniFileValue, {});
    return {};
}
