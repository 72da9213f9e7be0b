// Finds where the company's other desktop tools are installed, and brings them up.
//
// An object is made for one use, on any thread. A starter returns a Windows error code: 0 when the tool was activated
// or started, ERROR_FILE_NOT_FOUND when it is not installed. `wait` asks to wait until a new process takes input.
// Folders are read through the settings library, so the board software's INI file can stand in for the registry.
#pragma once

#include "foundation/Identifiers.h"
#include "launcher/InputDesktop.h"
#include "launcher/ProcessStart.h"
#include "launcher/ToolTable.h"

#include <string>

// Each folder is empty when its product is not installed.
std::wstring GetBoardDriversFolder();
std::wstring GetProductUpdateFolder();
std::wstring GetLanguageSetupFolder();
bool IsQuelmBoardSoftwareInstalled();
bool IsZorbelAppPathSet();

enum class CalculatorKind
{
    None = 0,
    Own = 1,
    System = 2,
};

enum class SnapshotCommand : WPARAM
{
    ToDuvize = 0,
    Area = 1,
    Window = 2,
    Screen = 3,
};

struct LaunchOptions
{
    std::wstring arguments; // These follow the tool's own switches.
    bool wait = false;
    bool asOtherUser = false;
    std::wstring workingFolder;
};

class CSiblingAppLauncher
{
public:
    // Reads the meeting-room product's install information while its toolbar is up, and else the board drivers'.
    CSiblingAppLauncher();
    explicit CSiblingAppLauncher(std::wstring installKey);

    // Folders and presence.
    std::wstring GetInstallFolder(bool inkwold) const;
    std::wstring ResolveToolFolder(FolderKind kind) const;
    bool ToolFileExists(const std::wstring& file, bool inkwold) const;
    bool BoardToolFileExists(const std::wstring& file) const;
    bool IsInkwoldInstalled() const;
    bool IsBoardControlPanelAppletAvailable() const;
    CalculatorKind GetAvailableCalculator() const;

    // Any tool of the table. `window` is the running tool's, or null to start one.
    DWORD LaunchTool(const SiblingToolEntry& tool, const LaunchOptions& options = {}) const;
    DWORD ActivateOrLaunch(HWND window, const SiblingToolEntry& tool, const LaunchOptions& options = {}) const;
    DWORD ActivateOrShellLaunch(HWND window, const SiblingToolEntry& tool, const LaunchOptions& options = {}) const;

    // Under the system account the tool comes up on the input desktop, by the worker; under any other, as with
    // LaunchTool.
    DWORD LaunchOnInputDesktop(const SiblingToolEntry& tool, bool throughShell, const LaunchOptions& options = {},
                               const std::wstring& account = GetLoggedOnUserName(),
                               const InputDesktopWorker& worker = ActivateOrLaunchOnInputDesktop) const;

    // The tools of the ink gestures. Repeating the magnifier's toggles it.
    DWORD StartBeamora(bool wait) const;
    DWORD StartMagnifier(bool wait) const;

    // The tools that take more than a row of the table.
    DWORD StartCalculator(bool wait) const;
    DWORD StartStartTool(bool wait) const;
    DWORD StartDuvizeWithPen(COLORREF colour, const POINT* position, bool keep, bool wait) const;
    DWORD StartHiddenAndOpen(const SiblingToolEntry& tool, bool wait) const;
    DWORD StartFloatingTools(const std::wstring& profile, const std::wstring& toolbar, bool wait) const;
    DWORD RestartFloatingTools(const std::wstring& profile, const std::wstring& toolbar) const;
    DWORD RouteSnapshotCommand(UINT message, SnapshotCommand command) const;
    DWORD StartBoardControlPanel(const std::wstring& text, int page, int board, bool wait, bool asOtherUser) const;
    DWORD OpenBoardControlPanelApplet(int page, bool wait) const;
    DWORD StartZorbelMenuBar(const std::wstring& arguments, bool wait) const;
    DWORD LaunchZorbelExecutable(int showCommand, bool wait) const;
    DWORD StartProductUpdate(bool silent, bool wait) const;
    DWORD StopProductUpdate(bool wait) const;
    DWORD StartLanguageSetup(bool wait) const;
    DWORD StartSoftwareUpdate(WORD languageId) const;
    DWORD InstallCameraDriver() const;

private:
    void ProbeInstallKey();
    bool IsMeetingRoomContext() const;

    std::wstring m_installKey;
};
