#include "launcher/RunningProcesses.h"

#include "foundation/StringUtils.h"
#include "framework/Handles.h"

#include <psapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <vector>

namespace
{
std::vector<DWORD> ListProcessIds()
{
    constexpr size_t kFirstGuess = 256;
    for (std::vector<DWORD> ids(kFirstGuess);; ids.resize(ids.size() * 2))
    {
        DWORD bytes = 0;
        if (!EnumProcesses(ids.data(), ids.size() * sizeof(DWORD), &bytes))
            return {};
        // A full list may have been cut short.
        if (bytes < ids.size() * sizeof(DWORD))
        {
            ids.resize(bytes / sizeof(DWORD));
            return ids;
        }
    }
}

// Empty for a process that may not be opened.
std::wstring GetExecutablePath(DWORD processId)
{
    const CHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
    HMODULE executable = nullptr;
    DWORD needed = 0;
    if (!process || !EnumProcessModules(process, &executable, sizeof executable, &needed))
        return {};
    wchar_t path[MAX_PATH];
    return {path, GetModuleFileNameExW(process, executable, path, MAX_PATH)};
}
} // namespace

int CountRunningProcesses(const std::wstring& name, const WindowsVersion& version)
{
    return IsWindowsNT4OrLater(version) ? CountProcessesByModulePath(name) : FindProcessByExeName(name);
}

int CountProcessesByModulePath(const std::wstring& text)
{
    return static_cast<int>(std::ranges::count_if(
        ListProcessIds(), [&](DWORD id) { return GetExecutablePath(id).find(text) != std::wstring::npos; }));
}

bool FindProcessByExeName(const std::wstring& text)
{
    const CHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32W entry{.dwSize = sizeof entry};
    for (bool more = snapshot && Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
    {
        if (EndsWithNoCase(entry.szExeFile, text))
            return true;
    }
    return false;
}
