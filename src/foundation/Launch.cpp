#include "foundation/Launch.h"

#include "foundation/Paths.h"
#include "foundation/StringUtils.h"
#include "framework/Handles.h"
#include "settings/Registry.h"

namespace
{
constexpr wchar_t kAppPathsKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";

std::wstring GetExecutableOf(std::wstring_view commandLine)
{
    if (!commandLine.starts_with(L'"'))
        return std::wstring(commandLine.substr(0, commandLine.find_first_of(L" \t\r\n\v\f")));
    commandLine.remove_prefix(1);
    return std::wstring(commandLine.substr(0, commandLine.find(L'"')));
}

std::wstring GetRegisteredSearchPath(const std::wstring& executable)
{
    std::wstring searchPath;
    if (const std::wstring name = GetFileNameFromPath(executable); !name.empty())
        RegReadString(HKEY_LOCAL_MACHINE, kAppPathsKey + name, L"Path", searchPath);
    return searchPath;
}

// A copy of an environment block; a null source stands for that of this process.
std::wstring BuildEnvironment(const wchar_t* source, const std::wstring& searchPath)
{
    constexpr std::wstring_view kPathPrefix = L"Path=";
    const CScopedHandle<wchar_t*, ::FreeEnvironmentStringsW> own(source ? nullptr : GetEnvironmentStringsW());

    std::wstring block;
    for (const wchar_t* entry = source ? source : own.Get(); entry && *entry; entry += wcslen(entry) + 1)
    {
        if (!searchPath.empty() && StartsWithNoCase(entry, kPathPrefix))
            block.append(kPathPrefix).append(searchPath).append(L";").append(entry + kPathPrefix.size());
        else
            block += entry;
        block += L'\0';
    }
    return block + L'\0';
}
} // namespace

BOOL CreateProcessUsingAppPaths(const wchar_t* applicationName, const wchar_t* commandLine,
                                SECURITY_ATTRIBUTES* processAttributes, SECURITY_ATTRIBUTES* threadAttributes,
                                BOOL inheritHandles, DWORD creationFlags, const void* environment,
                                const wchar_t* currentFolder, STARTUPINFOW* startupInfo,
                                PROCESS_INFORMATION* processInfo)
{
    // Declared first, so that it runs after the strings below have been freed.
    DWORD lastError = ERROR_SUCCESS;
    const CScopeExit restoreLastError([&] { SetLastError(lastError); });

    std::wstring writableCommandLine = commandLine ? commandLine : L"";
    const std::wstring executable = applicationName ? applicationName : GetExecutableOf(writableCommandLine);
    const void* source = creationFlags & CREATE_UNICODE_ENVIRONMENT ? environment : nullptr;
    std::wstring block = BuildEnvironment(static_cast<const wchar_t*>(source), GetRegisteredSearchPath(executable));

    const BOOL started =
        CreateProcessW(applicationName, commandLine ? writableCommandLine.data() : nullptr, processAttributes,
                       threadAttributes, inheritHandles, creationFlags | CREATE_UNICODE_ENVIRONMENT, block.data(),
                       currentFolder, startupInfo, processInfo);
    lastError = GetLastError();
    return started;
}
