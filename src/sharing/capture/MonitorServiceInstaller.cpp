#include "sharing/capture/MonitorServiceInstaller.h"

#include "foundation/Log.h"
#include "foundation/UserFolders.h"
#include "framework/Format.h"
#include "framework/Handles.h"
#include "registrations/ProductConstants.h"
#include "settings/Version.h"
#include "sharing/capture/MirrorDriverNames.h"

namespace CorvaneClient
{
namespace
{

using ServiceHandle = CScopedHandle<SC_HANDLE, ::CloseServiceHandle>;
constexpr DWORD kInstallerWaitMs = 20000;

bool DoesServiceExist()
{
    const ServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
    if (!manager)
    {
        LogError(L"Couldn't open SCM to check installation : 0x%08x", GetLastError());
        return false;
    }
    return ServiceHandle(OpenServiceW(manager, MirrorDriverNames::kMonitorServiceName, SERVICE_QUERY_STATUS));
}

// The executable's own exit code tells whether it did its work.
bool RunInstaller(const std::wstring& executable, const wchar_t* argument)
{
    // Quoted: the data folder lies below the user's profile, whose path may hold spaces.
    std::wstring command = Format(L"\"%s\" %s", executable, argument);
    LogTrace(L"InstallMonitorService command `%s'", command);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const bool created = CreateProcessW(executable.c_str(), command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                                        nullptr, nullptr, &startup, &process);
    const CHandle processHandle(process.hProcess);
    const CHandle threadHandle(process.hThread);
    if (!created)
    {
        LogError(L"CreateProcess failed to start the MonitorService.exe application. %d", GetLastError());
        return false;
    }
    if (WaitForSingleObject(processHandle, kInstallerWaitMs) != WAIT_OBJECT_0)
    {
        LogError(L"MonitorService.exe %s timed out after 20 seconds.", argument);
        return false;
    }
    DWORD exitCode = 0;
    if (!GetExitCodeProcess(processHandle, &exitCode) || exitCode != 0)
    {
        LogError(L"MonitorService.exe %s failed with exit code %d.", argument, exitCode);
        return false;
    }
    return true;
}

} // namespace

bool InstallMonitorService(bool install)
{
    std::wstring folder;
    EnsureVersionDataFolder(folder, kClientVersion);
    return InstallMonitorService(install, folder);
}

bool InstallMonitorService(bool install, const std::wstring& folder)
{
    if (install)
    {
        LogNotice(L"Installing Mirror Driver Monitor Service");
        // A service of an older client goes first.
        if (DoesServiceExist())
            InstallMonitorService(false, folder);
    }
    else
    {
        LogNotice(L"Uninstalling Mirror Driver Monitor Service");
        if (!DoesServiceExist())
        {
            LogTrace(L"Mirror Driver Monitor Service already %s", L"uninstalled");
            return true;
        }
    }

    const std::wstring executable = folder + MirrorDriverNames::kMonitorServiceFile;
    if (GetFileAttributesW(executable.c_str()) == INVALID_FILE_ATTRIBUTES)
    {
        LogError(L"InstallMonitorService couldn't find the monitorservice.exe file");
        return false;
    }
    if (!RunInstaller(executable, install ? L"-i" : L"-u"))
        return false;
    LogNotice(install ? L"Mirror Driver Monitor Service installed successfully"
                      : L"Mirror Driver Monitor Service uninstalled successfully");
    return true;
}

} // namespace CorvaneClient
