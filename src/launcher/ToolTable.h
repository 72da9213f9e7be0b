// The names by which the company's other desktop tools are found and started.
#pragma once

#include "framework/Win32.h"
#include "registrations/PartnerWindows.h"

// Where a tool's folder is read from. A product that is not installed falls back to the automatic choice.
enum class FolderKind
{
    MeetingRoom = 0,
    Inkwold = 1,
    BoardDrivers = 2,
    Automatic = 4,
};

struct SiblingToolEntry
{
    const wchar_t* windowClass = nullptr; // With neither class nor title, the tool never counts as running.
    const wchar_t* windowTitle = nullptr;
    const wchar_t* executable = nullptr; // May begin with a subfolder.
    FolderKind folder = FolderKind::Automatic;
    const wchar_t* switches = L"";
    int showCommand = SW_SHOWNORMAL; // Also applied to a running tool: see ActivateWindow.
    bool leaveAloneWhenRunning = false;
    bool mayWaitForIdle = true;
};

namespace SiblingTool
{
// clang-format off
inline constexpr SiblingToolEntry
    kBeamora       {L"BeamoraUniqueClass",     nullptr, L"Beamora.exe",           FolderKind::Inkwold, L"", SW_SHOW},
    kMagnifier     {L"MagnifierUniqueClass",   nullptr, L"QuelmMagnifier.exe",    FolderKind::Inkwold},
    kInkwold       {L"InkwoldMainWindowClass", nullptr, L"Inkwold.exe",           FolderKind::Inkwold},
    kCalculator    {L"CalculatorUniqueClass",  nullptr, L"QuelmCalculator.exe"},
    kKeyboard      {L"KeyboardUniqueClass",    nullptr, L"QuelmKeyboard.exe",     FolderKind::BoardDrivers},
    kController    {nullptr,                   nullptr, L"QuelmController.exe",   FolderKind::BoardDrivers},
    kControlPanel  {nullptr,                   nullptr, L"QuelmControlPanel.exe", FolderKind::BoardDrivers},
    kBoardTools    {kBoardToolsWindowClass,    nullptr, L"QuelmBoardTools.exe",   FolderKind::BoardDrivers},
    kFloatingTools {kFloatingToolsWindowClass, nullptr, L"FloatingTools.exe"},
    kDuvize        {L"DuvizeUniqueClass",      nullptr, L"Duvize.exe",            FolderKind::Automatic, L"", SW_HIDE, true},
    kSnapshot      {L"SnapshotUniqueClass",    nullptr, L"QuelmSnapshot.exe",     FolderKind::Automatic, L"", SW_SHOWNORMAL, false, false},
    kScratchPad    {L"ScratchPadUniqueClass",  nullptr, L"ScratchPad.exe",        FolderKind::MeetingRoom},
    kStartTool     {L"StartToolUniqueClass",   nullptr, L"QuelmStart.exe",        FolderKind::Inkwold},
    kWelcomeCentre {kWelcomeCommWindowClass,   nullptr, L"WelcomeCenter.exe",     FolderKind::Automatic, L"", SW_SHOW},
    kZorbelMenuBar {nullptr,                   nullptr, L"ZorbelMenuBar.exe",     FolderKind::MeetingRoom, L"", SW_SHOW},
    kZorbel        {L"com.quelmtech.application.quelmmeeting.mainwindow", nullptr, L"Zorbel.exe", FolderKind::MeetingRoom};
// clang-format on

inline constexpr wchar_t kControlPanelApplet[] = L"QuelmBoard.cpl";
inline constexpr wchar_t kBoardServiceConfigTitle[] = L"Quelm Board Configuration";
inline constexpr wchar_t kProductUpdater[] = L"QuelmProductUpdate.exe";
inline constexpr wchar_t kLanguageSetup[] = L"LanguageSetup.exe";
inline constexpr wchar_t kCameraDriverInstaller32[] = L"InstallCamera.exe";
inline constexpr wchar_t kCameraDriverInstaller64[] = L"InstallCamera64.exe";

// The floating tools' switches: a profile and a toolbar.
inline constexpr wchar_t kFloatingToolsSwitches[] = L"-profile \"%s\" -toolbar \"%s\"";
} // namespace SiblingTool

// Where the company's installers record their folders, below HKEY_LOCAL_MACHINE unless said otherwise.
namespace InstallKey
{
inline constexpr wchar_t kBoardDrivers[] = L"Software\\Quelm Technologies\\Quelm Board Drivers\\Install Information";
inline constexpr wchar_t kMeetingRoom[] =
    L"Software\\Quelm Technologies\\Quelm Zorbel\\Version 1.1\\Install Information";
inline constexpr wchar_t kBoardService[] =
    L"Software\\Quelm Technologies Inc.\\Quelm Board Service\\7.0\\Install Information";
inline constexpr wchar_t kInkwold[] = L"Software\\Quelm Technologies\\Inkwold Software\\Install Information";
inline constexpr wchar_t kLanguageSetup[] = L"Software\\Quelm Technologies\\Language Setup";
inline constexpr wchar_t kProductUpdate[] = L"Software\\Quelm Technologies\\Product Update";
inline constexpr wchar_t kSoftwareUpdate[] = L"Software\\Quelm Technologies\\Software Update";
inline constexpr wchar_t kZorbelSettings[] = L"Quelm.Zorbel"; // Below HKEY_CLASSES_ROOT.
} // namespace InstallKey

namespace InstallValue
{
inline constexpr wchar_t kAppPath[] = L"App Path";
inline constexpr wchar_t kDriversDirectory[] = L"Drivers Directory";
inline constexpr wchar_t kInkwoldExePath[] = L"InkwoldExePath";
inline constexpr wchar_t kExePath[] = L"ExePath";
inline constexpr wchar_t kPath[] = L"Path";
} // namespace InstallValue
