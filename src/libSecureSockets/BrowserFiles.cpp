#include "libSecureSockets/BrowserFiles.h"

#include "foundation/Files.h"
#include "foundation/Folders.h"
#include "foundation/Paths.h"
#include "foundation/StringUtils.h"
#include "framework/Format.h"
#include "settings/Registry.h"
#include "settings/RegistryKey.h"

#include <shlobj.h>

namespace libSecureSockets
{
namespace
{

using Paths = std::vector<std::wstring>;

constexpr wchar_t kPrefsFile[] = L"\\prefs.js";
constexpr wchar_t kOperaFile[] = L"\\opera6.ini";
constexpr wchar_t kOldOperaFile[] = L"\\opera.ini";
constexpr DWORD kMaxValueLength = 32'767;

void AddIfExists(const std::wstring& path, Paths& paths)
{
    if (FileExists(path) && !IsDirectory(path))
        paths.push_back(path);
}

Paths GetSubfolders(const std::wstring& folder)
{
    Paths subfolders;
    ListSubfolders(folder, L"*", subfolders, false);
    return subfolders;
}

std::wstring BeforeLastBackslash(const std::wstring& text)
{
    const std::size_t backslash = text.rfind(L'\\');
    return backslash == text.npos ? std::wstring() : text.substr(0, backslash);
}

std::wstring ReadRegistryText(HKEY root, const std::wstring& key, const wchar_t* name)
{
    std::wstring text;
    RegReadString(root, key, name, text);
    return text;
}

std::wstring ReadEnvironment(const wchar_t* name)
{
    std::wstring value(kMaxValueLength, L'\0');
    value.resize(::GetEnvironmentVariableW(name, value.data(), kMaxValueLength));
    return value;
}

std::wstring GetShellApplicationData()
{
    wchar_t folder[MAX_PATH] = {};
    return ::SHGetSpecialFolderPathW(nullptr, folder, CSIDL_APPDATA, TRUE) ? folder : L"";
}

// Old versions keep their profiles in a folder "Users" somewhere above the program.
void FindProfilesAbove(std::wstring folder, Paths& paths)
{
    while (folder.find(L'\\') != folder.npos)
    {
        folder = BeforeLastBackslash(folder);
        if (IsDirectory(folder + L"\\Users"))
            break;
    }
    if (folder.empty())
        return;
    for (const std::wstring& profile : GetSubfolders(folder + L"\\Users"))
    {
        if (::GetFileAttributesW(profile.c_str()) == FILE_ATTRIBUTE_DIRECTORY)
            AddIfExists(profile + kPrefsFile, paths);
    }
}

void FindPrefsJsFiles(HKEY root, const std::wstring& registryKey, Paths& paths)
{
    CRegistryKey key;
    if (key.Open(root, registryKey, KEY_READ) != ERROR_SUCCESS)
        return;
    const std::wstring folder = ReadRegistryText(root, registryKey, L"Install Directory");
    FindProfilesAbove(folder.empty() ? ReadRegistryText(root, registryKey, L"Path") : folder, paths);
    for (const std::wstring& subkey : key.GetSubkeyNames())
        FindPrefsJsFiles(root, registryKey + L'\\' + subkey, paths);
}

// `fileName` begins with its backslash.
void FindFilesRecursive(const std::wstring& folder, const wchar_t* fileName, Paths& paths)
{
    AddIfExists(folder + fileName, paths);
    for (const std::wstring& subfolder : GetSubfolders(folder))
    {
        const std::wstring name = GetFileNameFromPath(subfolder);
        if (name != L"Cache" && !EqualsNoCase(name, L"Extensions"))
            FindFilesRecursive(subfolder, fileName, paths);
    }
}

// Adds the profiles that lie elsewhere; a search of the folder finds the others.
void ReadProfilesIni(const std::wstring& folder, Paths& paths)
{
    Paths lists;
    FindFilesRecursive(folder, L"\\profiles.ini", lists);
    std::wstring profile(kMaxValueLength, L'\0');
    for (const std::wstring& list : lists)
    {
        for (int index = 0;; ++index)
        {
            const std::wstring section = Format(L"Profile%d", index);
            if (!::GetPrivateProfileStringW(section.c_str(), L"Path", L"", profile.data(), kMaxValueLength,
                                            list.c_str()))
                break;
            if (::GetPrivateProfileIntW(section.c_str(), L"IsRelative", 0, list.c_str()) != 1)
                paths.push_back(std::wstring(profile.c_str()) + kPrefsFile);
        }
    }
}

} // namespace

Paths FindNetscapeInstallations()
{
    Paths paths;
    for (const HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
        FindPrefsJsFiles(root, L"Software\\Netscape", paths);
    const std::wstring appPaths = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
    for (const wchar_t* program : {L"Netscape.exe", L"Netscp.exe", L"Netscp6.exe"})
        FindPrefsJsFiles(HKEY_LOCAL_MACHINE, appPaths + program, paths);

    for (const std::wstring& data : WithoutRepeats(Paths{ReadEnvironment(L"APPDATA"), GetShellApplicationData()}))
    {
        if (data.empty())
            continue;
        for (const wchar_t* maker : {L"\\Mozilla", L"\\Netscape"})
        {
            FindFilesRecursive(data + maker, kPrefsFile, paths);
            ReadProfilesIni(data + maker, paths);
        }
    }
    return WithoutRepeats(paths);
}

Paths FindOperaIniFiles()
{
    Paths paths;
    const auto setting = [](const wchar_t* name) {
        return ReadRegistryText(HKEY_CURRENT_USER, L"Software\\Opera Software", name);
    };
    const auto addBelow = [&](const std::wstring& folder, const std::wstring& file) {
        if (!folder.empty())
            paths.push_back(folder + file);
    };
    const std::wstring applicationData = ReadEnvironment(L"APPDATA");

    addBelow(setting(L"Last Directory3"), std::wstring(L"\\profile") + kOperaFile);
    AddIfExists(applicationData + L"\\Opera\\Opera\\profile" + kOperaFile, paths);
    addBelow(setting(L"Last Directory2"), kOperaFile);
    AddIfExists(applicationData + L"\\Opera\\Opera7\\profile" + kOperaFile, paths);
    addBelow(BeforeLastBackslash(setting(L"Last CommandLine")), kOperaFile);
    addBelow(setting(L"Last Directory"), kOldOperaFile);
    AddIfExists(ReadEnvironment(L"SystemRoot") + kOldOperaFile, paths);
    return paths;
}

} // namespace libSecureSockets
