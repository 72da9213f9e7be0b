#include "launcher/InstallInformation.h"

#include "foundation/WindowsVersion.h"
#include "launcher/ProcessStart.h"
#include "settings/SettingsLibrary.h"

std::wstring ReadInstallValue(const std::wstring& key, const wchar_t* name)
{
    return SettingsGetString(SettingsScope::Machine, key, name);
}

std::wstring GetSystemProgramPath(const std::wstring& file)
{
    wchar_t folder[MAX_PATH] = {};
    (IsWindows9xFamily() ? GetWindowsDirectoryW : GetSystemDirectoryW)(folder, MAX_PATH);
    return PathInFolder(folder, file);
}
