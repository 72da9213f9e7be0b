// Where the tools are, and the routes by which any of them is started.
#include "launcher/SiblingAppLauncher.h"

#include "foundation/Files.h"
#include "foundation/StringUtils.h"
#include "foundation/WindowsVersion.h"
#include "launcher/InputDesktop.h"
#include "launcher/InstallInformation.h"
#include "launcher/ToolWindows.h"
#include "settings/Registry.h"

#include <algorithm>
#include <array>

namespace
{
std::wstring GetProductFolder(FolderKind kind)
{
    switch (kind)
    {
    case FolderKind::MeetingRoom:
        return ReadInstallValue(InstallKey::kMeetingRoom, InstallValue::kAppPath);
    case FolderKind::Inkwold:
        return ReadInstallValue(InstallKey::kInkwold, InstallValue::kInkwoldExePath);
    case FolderKind::BoardDrivers:
        return GetBoardDriversFolder();
    default:
        return {};
    }
}

bool IsInstalled(const wchar_t* key)
{
    return RegKeyExists(HKEY_LOCAL_MACHINE, key);
}

ProcessStart DescribeStart(const std::wstring& folder, const SiblingToolEntry& tool, const LaunchOptions& options)
{
    const std::wstring switches = tool.switches;
    const wchar_t* gap = switches.empty() || options.arguments.empty() ? L"" : L" ";
    return {PathInFolder(folder, tool.executable), switches + gap + options.arguments, tool.showCommand,
            options.wait && tool.mayWaitForIdle, options.workingFolder};
}

bool ActivateRunningTool(HWND window, const SiblingToolEntry& tool)
{
    return tool.leaveAloneWhenRunning ? window != nullptr : ActivateWindow(window, tool.showCommand);
}
} // namespace

std::wstring GetBoardDriversFolder()
{
    return ReadInstallValue(InstallKey::kBoardDrivers, InstallValue::kDriversDirectory);
}

std::wstring GetProductUpdateFolder()
{
    return ReadInstallValue(InstallKey::kProductUpdate, InstallValue::kExePath);
}

std::wstring GetLanguageSetupFolder()
{
    return ReadInstallValue(InstallKey::kLanguageSetup, InstallValue::kPath);
}

bool IsQuelmBoardSoftwareInstalled()
{
    return std::ranges::any_of(
        std::array{InstallKey::kMeetingRoom, InstallKey::kBoardDrivers, InstallKey::kBoardService}, IsInstalled);
}

bool IsZorbelAppPathSet()
{
    return !GetProductFolder(FolderKind::MeetingRoom).empty();
}

CSiblingAppLauncher::CSiblingAppLauncher()
    : CSiblingAppLauncher(IsZorbelToolbarPresent() ? InstallKey::kMeetingRoom : InstallKey::kBoardDrivers)
{
}

CSiblingAppLauncher::CSiblingAppLauncher(std::wstring installKey) : m_installKey(std::move(installKey))
{
    ProbeInstallKey();
}

void CSiblingAppLauncher::ProbeInstallKey()
{
    if (!IsInstalled(m_installKey.c_str()))
        m_installKey = InstallKey::kBoardService;
}

bool CSiblingAppLauncher::IsMeetingRoomContext() const
{
    return IsZorbelToolbarPresent() || EqualsNoCase(m_installKey, InstallKey::kMeetingRoom);
}

std::wstring CSiblingAppLauncher::GetInstallFolder(bool inkwold) const
{
    if (!inkwold)
        return ReadInstallValue(m_installKey,
                                IsMeetingRoomContext() ? InstallValue::kAppPath : InstallValue::kDriversDirectory);
    const std::wstring folder = ReadInstallValue(m_installKey, InstallValue::kInkwoldExePath);
    return folder.empty() ? GetProductFolder(FolderKind::Inkwold) : folder;
}

std::wstring CSiblingAppLauncher::ResolveToolFolder(FolderKind kind) const
{
    std::wstring folder = GetProductFolder(kind);
    if (folder.empty())
        folder = GetInstallFolder(IsInkwoldInstalled());
    return folder.empty() ? GetProductFolder(FolderKind::Inkwold) : folder;
}

bool CSiblingAppLauncher::ToolFileExists(const std::wstring& file, bool inkwold) const
{
    return FileExists(PathInFolder(GetInstallFolder(inkwold), file));
}

bool CSiblingAppLauncher::BoardToolFileExists(const std::wstring& file) const
{
    return FileExists(PathInFolder(GetBoardDriversFolder(), file));
}

bool CSiblingAppLauncher::IsInkwoldInstalled() const
{
    return ToolFileExists(SiblingTool::kInkwold.executable, true);
}

DWORD CSiblingAppLauncher::LaunchTool(const SiblingToolEntry& tool, const LaunchOptions& options) const
{
    return ActivateOrLaunch(FindToolWindow(tool), tool, options);
}

DWORD CSiblingAppLauncher::ActivateOrLaunch(HWND window, const SiblingToolEntry& tool,
                                            const LaunchOptions& options) const
{
    if (ActivateRunningTool(window, tool))
        return ERROR_SUCCESS;
    const ProcessStart start = DescribeStart(ResolveToolFolder(tool.folder), tool, options);
    return options.asOtherUser ? LaunchProcessAsUser(start) : LaunchProcess(start);
}

DWORD CSiblingAppLauncher::ActivateOrShellLaunch(HWND window, const SiblingToolEntry& tool,
                                                 const LaunchOptions& options) const
{
    if (ActivateRunningTool(window, tool))
        return ERROR_SUCCESS;
    const std::wstring folder = tool.folder == FolderKind::BoardDrivers
                                    ? GetBoardDriversFolder()
                                    : GetInstallFolder(tool.folder == FolderKind::Inkwold);
    return ShellLaunch(DescribeStart(folder, tool, options));
}

DWORD CSiblingAppLauncher::LaunchOnInputDesktop(const SiblingToolEntry& tool, bool throughShell,
                                                const LaunchOptions& options, const std::wstring& account,
                                                const InputDesktopWorker& worker) const
{
    if (IsWindowsNT4OrLater() && account == L"SYSTEM")
    {
        const SiblingLaunchRequest request{tool, DescribeStart(ResolveToolFolder(tool.folder), tool, options)};
        if (const DWORD result = worker(request); result != ERROR_MAX_THRDS_REACHED)
            return result;
    }
    return throughShell ? ActivateOrShellLaunch(FindToolWindow(tool), tool, options) : LaunchTool(tool, options);
}
