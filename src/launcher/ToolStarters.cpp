// The starters of single tools.
#include "launcher/SiblingAppLauncher.h"

#include "foundation/Files.h"
#include "foundation/StringUtils.h"
#include "foundation/WindowsVersion.h"
#include "framework/Format.h"
#include "launcher/InstallInformation.h"
#include "launcher/ToolWindows.h"
#include "settings/Registry.h"

namespace
{
constexpr wchar_t kSystemCalculator[] = L"calc.exe";
constexpr UINT kOpenToolCommand = 32773;
constexpr UINT kFloatingToolsReloadMessage = WM_USER + 51;

struct Patience
{
    int looks;
    DWORD pauseMs;
};
constexpr Patience kForWindowToAppear{4, 500};
constexpr Patience kForWindowToGo{5, 200};

template <class Condition>
void Poll(Patience patience, Condition done)
{
    for (int look = 0; look < patience.looks && !done(); ++look)
        Sleep(patience.pauseMs);
}

const wchar_t* SwitchFor(SnapshotCommand command)
{
    switch (command)
    {
    case SnapshotCommand::Area:
        return L"/area";
    case SnapshotCommand::Window:
        return L"/window";
    case SnapshotCommand::Screen:
        return L"/screen";
    default:
        return nullptr;
    }
}

DWORD ShellLaunchFrom(const std::wstring& folder, const wchar_t* file, const std::wstring& arguments, bool wait)
{
    return ShellLaunch({PathInFolder(folder, file), arguments, SW_SHOWNORMAL, wait});
}
} // namespace

DWORD CSiblingAppLauncher::StartBeamora(bool wait) const
{
    return LaunchTool(SiblingTool::kBeamora, {.wait = wait});
}

DWORD CSiblingAppLauncher::StartMagnifier(bool wait) const
{
    return LaunchTool(SiblingTool::kMagnifier, {.wait = wait});
}

CalculatorKind CSiblingAppLauncher::GetAvailableCalculator() const
{
    if (ToolFileExists(SiblingTool::kCalculator.executable, false))
        return CalculatorKind::Own;
    return FileExists(GetSystemProgramPath(kSystemCalculator)) ? CalculatorKind::System : CalculatorKind::None;
}

DWORD CSiblingAppLauncher::StartCalculator(bool wait) const
{
    if (GetAvailableCalculator() == CalculatorKind::Own)
        return LaunchTool(SiblingTool::kCalculator, {.wait = wait});
    return LaunchExecutable(GetSystemProgramPath(kSystemCalculator));
}

DWORD CSiblingAppLauncher::StartStartTool(bool wait) const
{
    if (IsZorbelToolbarPresent())
        return ActivateOrLaunch(nullptr, SiblingTool::kWelcomeCentre, {.wait = wait});
    return ActivateOrShellLaunch(FindStartToolWindow(), SiblingTool::kStartTool, {.wait = wait});
}

DWORD CSiblingAppLauncher::StartDuvizeWithPen(COLORREF colour, const POINT* position, bool keep, bool wait) const
{
    std::wstring arguments =
        Format(L"/r %d /g %d /b %d /color %u", GetRValue(colour), GetGValue(colour), GetBValue(colour), colour);
    if (position)
        arguments += Format(L" /x %d /y %d", position->x, position->y);
    if (!keep)
        arguments += L" /once";
    return LaunchTool(SiblingTool::kDuvize, {arguments, wait});
}

DWORD CSiblingAppLauncher::StartHiddenAndOpen(const SiblingToolEntry& tool, bool wait) const
{
    SiblingToolEntry hidden = tool;
    hidden.showCommand = SW_HIDE;
    const DWORD result = LaunchTool(hidden, {.wait = wait});
    if (result == ERROR_SUCCESS)
        Poll(kForWindowToAppear, [&] { return PostToolCommand(tool, kOpenToolCommand); });
    return result;
}

DWORD CSiblingAppLauncher::StartFloatingTools(const std::wstring& profile, const std::wstring& toolbar, bool wait) const
{
    // A quote would end the argument early and begin others.
    if ((profile + toolbar).find(L'"') != std::wstring::npos)
        return ERROR_INVALID_PARAMETER;

    const HWND running = FindToolWindow(SiblingTool::kFloatingTools);
    const DWORD result = ActivateOrLaunch(running, SiblingTool::kFloatingTools,
                                          {Format(SiblingTool::kFloatingToolsSwitches, profile, toolbar), wait});
    if (running)
        PostMessageW(running, kFloatingToolsReloadMessage, TRUE, 0);
    return result;
}

DWORD CSiblingAppLauncher::RestartFloatingTools(const std::wstring& profile, const std::wstring& toolbar) const
{
    if (!FindToolWindow(SiblingTool::kFloatingTools))
        return ERROR_SUCCESS;
    PostBoardToolsCommand(BoardToolsCommand::CloseFloatingTools);
    Poll(kForWindowToGo, [] { return !FindToolWindow(SiblingTool::kFloatingTools); });
    return StartFloatingTools(profile, toolbar, false);
}

DWORD CSiblingAppLauncher::RouteSnapshotCommand(UINT message, SnapshotCommand command) const
{
    const auto post = [&](const SiblingToolEntry& tool) {
        return PostToolMessage(tool, message, static_cast<WPARAM>(command));
    };
    if (command == SnapshotCommand::ToDuvize)
        return post(SiblingTool::kDuvize) ? ERROR_SUCCESS : ERROR_INVALID_WINDOW_HANDLE;
    if (post(SiblingTool::kSnapshot))
        return ERROR_SUCCESS;
    if (const wchar_t* mode = SwitchFor(command))
        return LaunchTool(SiblingTool::kSnapshot, {mode});
    post(SiblingTool::kDuvize);
    return LaunchTool(SiblingTool::kSnapshot);
}

DWORD CSiblingAppLauncher::StartBoardControlPanel(const std::wstring& text, int page, int board, bool wait,
                                                  bool asOtherUser) const
{
    return ActivateOrLaunch(FindBoardServiceConfigWindow(), SiblingTool::kControlPanel,
                            {Format(L"%s %d %d", text, page, board), wait, asOtherUser});
}

bool CSiblingAppLauncher::IsBoardControlPanelAppletAvailable() const
{
    return ToolFileExists(SiblingTool::kControlPanelApplet, false) ||
           FileExists(GetSystemProgramPath(SiblingTool::kControlPanelApplet));
}

DWORD CSiblingAppLauncher::OpenBoardControlPanelApplet(int page, bool wait) const
{
    if (const HWND window = FindBoardServiceConfigWindow())
    {
        ShowWindow(window, SW_SHOW);
        SetForegroundWindow(window);
        return ERROR_SUCCESS;
    }
    // The host program starts whether or not the applet exists, so look first.
    for (const std::wstring& applet : {PathInFolder(GetInstallFolder(false), SiblingTool::kControlPanelApplet),
                                       GetSystemProgramPath(SiblingTool::kControlPanelApplet)})
    {
        if (FileExists(applet))
            return LaunchProcess({GetSystemProgramPath(L"rundll32.exe"),
                                  Format(L" shell32.dll,Control_RunDLL \"%s\",@0,%d", applet, page), SW_SHOWNORMAL,
                                  wait});
    }
    return ERROR_FILE_NOT_FOUND;
}

DWORD CSiblingAppLauncher::StartZorbelMenuBar(const std::wstring& arguments, bool wait) const
{
    if (!IsZorbelToolbarPresent() && !IsZorbelAppPathSet())
        return ERROR_FILE_NOT_FOUND;
    return ActivateOrLaunch(FindZorbelToolbarWindow(), SiblingTool::kZorbelMenuBar, {arguments, wait});
}

DWORD CSiblingAppLauncher::LaunchZorbelExecutable(int showCommand, bool wait) const
{
    const std::wstring file = SiblingTool::kZorbel.executable;
    std::wstring path;
    RegReadString(HKEY_CLASSES_ROOT, InstallKey::kZorbelSettings, InstallValue::kExePath, path);
    if (!ContainsNoCase(path, L'\\' + file))
        path = PathInFolder(path, file);
    return FileExists(path) ? LaunchProcess({path, {}, showCommand, wait}) : ERROR_FILE_NOT_FOUND;
}

DWORD CSiblingAppLauncher::StartProductUpdate(bool silent, bool wait) const
{
    return ShellLaunchFrom(GetProductUpdateFolder(), SiblingTool::kProductUpdater, silent ? L"/silent" : L"", wait);
}

DWORD CSiblingAppLauncher::StopProductUpdate(bool wait) const
{
    return ShellLaunchFrom(GetProductUpdateFolder(), SiblingTool::kProductUpdater, L"/kill", wait);
}

DWORD CSiblingAppLauncher::StartLanguageSetup(bool wait) const
{
    return ShellLaunchFrom(GetLanguageSetupFolder(), SiblingTool::kLanguageSetup, {}, wait);
}

DWORD CSiblingAppLauncher::StartSoftwareUpdate(WORD languageId) const
{
    return LaunchProcess(
        {ReadInstallValue(InstallKey::kSoftwareUpdate, InstallValue::kExePath), Format(L"%.4x", languageId)});
}

DWORD CSiblingAppLauncher::InstallCameraDriver() const
{
    const bool wide = IsWow64();
    const std::wstring folder = PathInFolder(GetBoardDriversFolder(), wide ? L"PNP Drivers 64" : L"PNP Drivers");
    const wchar_t* installer = wide ? SiblingTool::kCameraDriverInstaller64 : SiblingTool::kCameraDriverInstaller32;
    return LaunchProcess({PathInFolder(folder, installer), Format(L"-i \"%s\"", folder)});
}
