// From the start of the process to the message loop.
#include "client/shell/ClientApp.h"
#include "controls/ClientMessageBoxes.h"
#include "resources/common/CommonIds.h"

#include "client/shell/CrashHandlerFunctions.h"
#include "client/audio/ChangeGenericAudioDetailsDlg.h"
#include "client/meetingroom/CorvaneCommunicationWnd.h"
#include "client/join/ChangeConferenceNamePasswordDlg.h"
#include "client/participants/MoveParticipantsDlg.h"
#include "client/shell/Leftovers.h"
#include "client/shell/OperatingSystem.h"
#include "client/shell/Relaunch.h"
#include "client/shell/StartupDialogs.h"
#include "client/shell/UsageStatistics.h"
#include "controllers/application/AutoJoinController.h"
#include "controllers/application/ExitController.h"
#include "controllers/application/OneTouchShareController.h"
#include "controllers/application/VardelIntegrationController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/display/MonitorController.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "sharing/capture/SharingDownloadController.h"
#include "foundation/LogSinks.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ModulePaths.h"
#include "foundation/ResourceDllHelper.h"
#include "foundation/ServerAddress.h"
#include "foundation/UserFolders.h"
#include "framework/Callback.h"
#include "framework/WinApp.h"
#include "libSecureSockets/SocketHelper.h"
#include "localisation/LocalizedString.h"
#include "registrations/LayoutMetrics.h"
#include "registrations/PartnerWindows.h"
#include "registrations/ProductConstants.h"
#include "registrations/ProductSettingsKey.h"
#include "registrations/RegistryNames.h"
#include "settings/Preference.h"
#include "sharing/viewer/AnnotationIconRenderer.h"

namespace CorvaneClient
{
namespace
{
constexpr UINT kLoaderRetryDelayMs = 5000;
constexpr int kRefusedColorDepth = 4;
constexpr int kPoorColorDepth = 8;

// At the size that the metric gives. Shared: it stays loaded for the life of the program.
HICON LoadSharedProgramIcon(int sizeMetric)
{
    const int size = GetSystemMetrics(sizeMetric);
    return static_cast<HICON>(
        LoadImageW(GetProgramModule(), MAKEINTRESOURCEW(IDI_CORVANE_WINDOW), IMAGE_ICON, size, size, LR_SHARED));
}

CIntPreference UserSetting(const wchar_t* name)
{
    return {kPerUser, ProductSettingsKey(), name};
}

[[noreturn]] void RefuseToStart(const std::wstring& text, int exitCode)
{
    ShowClientError(text);
    std::exit(exitCode);
}

void InitLogToFile()
{
    SetLogFilePath(GetLogFilePath());
    if (UserSetting(RegistryValue::kLogToFile).Get() != 1)
        return;
    SetLogToFile(true);
    LogDetail(L"Log-to-file turned on. To disable this, set the registry key HKEY_CURRENT_USER\\%s\\%s to 0",
              ProductSettingsKey(), RegistryValue::kLogToFile);
}

void InitLanguage()
{
    std::wstring folder;
    EnsureVersionDataFolder(folder, kClientVersion);
    InitResourceManagerFromResourceDll(GetUserDefaultLangID(), folder);
}

void CheckOperatingSystem()
{
    const OSSupport support = GetOSSupport();
    if (support == OSSupport::Full)
        return;

    const std::wstring warning = FormatLocalized(
        {L"%s software is designed to run on Windows XP SP 3 or newer. On older operating systems, some features of %s "
         L"software might behave unexpectedly.",
         L"context: this string does not need to be translated as it occurs before we know what language the user "
         L"intends to use."},
        kProductName, kProductName);
    if (support == OSSupport::Partial)
        return ShowClientWarning(warning);

    const std::wstring farewell = FormatLocalized(
        {L"%s software will now exit.", L"context: DO NOT TRANSLATE. this string does not need to be translated as it "
                                        L"occurs before we know what language the user intends to use."},
        kProductName);
    RefuseToStart(warning + L' ' + farewell, EXIT_FAILURE);
}

void LogStartupInformation()
{
    LogTrace(L"Corvane client version %d.%d.%d.%d starting up", kClientVersion.GetMajor(), kClientVersion.GetMinor(),
             kClientVersion.GetRevision(), kClientVersion.GetBuild());
    LogTrace(L"moduledirectory: %s", GetModuleDirectory());
    LogTrace(L"currentdirectory: %s", GetCurrentFolder());
    LogTrace(L"exe name: %s", GetModuleFilePath());
}

void StartNetwork()
{
    std::wstring error;
    if (SUCCEEDED(libSecureSockets::InitWinsock(true, error)))
        return;
    LogError(L"%s", error);
    RefuseToStart(FormatLocalized(L"%s software requires Internet Explorer 6.0 or later.", kProductName), EXIT_SUCCESS);
}

SettingsProfile GetSettingsProfile(OneTouchShareMode mode)
{
    if (mode == OneTouchShareMode::None)
        return SettingsProfile::Standard;
    return mode == OneTouchShareMode::Support ? SettingsProfile::SupportSession : SettingsProfile::HostedService;
}

int GetSmallestColorDepth(const IMonitorList& monitors)
{
    int smallest = INT_MAX;
    for (const MonitorInfo& monitor : monitors.EnumerateMonitors())
    {
        if (monitor.depth > 0)
            smallest = std::min(smallest, monitor.depth);
    }
    return smallest;
}

ExitCode JudgeColorDepth(int depth)
{
    if (depth == kRefusedColorDepth)
    {
        ShowClientError(FormatLocalized(L"%s cannot run on a 16-color desktop.", kProductSoftwareName));
        return ExitCode::Quit;
    }
    if (depth <= kPoorColorDepth && CColorDepthWarningDlg(depth, nullptr).DoModal() == IDCANCEL)
    {
        LogTrace(L"Exiting because of color depth.");
        return ExitCode::WindowClosed;
    }
    return ExitCode::None;
}

void ConnectToServer(CMasterServerConnectionController& master, const std::wstring& address)
{
    std::wstring host;
    std::wstring error;
    int port = kDefaultServerPort;
    bool numeric = false;
    ParseServerAddress(address, host, port, numeric, error);
    master.SetMasterServer(host, port);
    master.Connect();
}
} // namespace

bool CClientApp::InitInstance()
{
    InstallCrashHandler();
    SetCallbackErrorReporter([](const char* description) { LogError(L"Exception in a handler: %S", description); });
    InitLayoutMetrics();
    SetProgramIcons(LoadSharedProgramIcon(SM_CXICON), LoadSharedProgramIcon(SM_CXSMICON));
    InitLogToFile();
    LogTrace(L"Start of InitInstance");
    InitLanguage();
    CheckOperatingSystem();
    LogStartupInformation();
    StartNetwork();
    ParseCommandLine();
    AskForUsageStatistics();
    DeleteLeftoverFiles(m_commandLine.fileToDelete);
    CheckColorDepth();
    CreateFindUsWindow();
    CreateCommunicationWindow();
    InitialiseCommonControls();
    InstallAnnotationIconRenderer();

    m_manager->GetApplicationStateModel().RequestState(AppState::MeetingList);
    ChangeState_Internal(AppState::MeetingList);

    // A controller may have asked for the exit while it was being created.
    m_exit.Subscribe(m_manager->GetExitController(), NotifyNow::Yes);
    m_telephone.Subscribe(m_manager->GetAudioInfoController());
    TriggerPossibleMajorStateChangeNow();

    CheckForOtherInstances();
    StartAutomaticAction();
    return true;
}

void CClientApp::ParseCommandLine()
{
    m_commandLine = CommandLine::Parse(m_commandLine.arguments);
    SelectSettingsProfile(GetSettingsProfile(GetOneTouchShareMode()));
    DeleteCorvaneLoader(false, true);

    switch (m_commandLine.action)
    {
    case StartupAction::Run:
        break;
    case StartupAction::WaitAndRun:
        WaitForParentClient(m_commandLine.parent);
        break;
    case StartupAction::CopySelf:
        std::exit(CopySelfAndRelaunch(m_commandLine) ? EXIT_SUCCESS : EXIT_FAILURE);
    case StartupAction::DeleteLeftovers:
        DeleteLeftoverFiles(m_commandLine.fileToDelete);
        std::exit(EXIT_SUCCESS);
    case StartupAction::RefuseServerName:
        RefuseToStart(LoadLocalizedString(L"Unable to Join") + L"\n\n" + m_commandLine.serverNameError + L".",
                      EXIT_FAILURE);
    case StartupAction::RefuseOneTouchShare:
        RefuseToStart(LoadLocalizedString(L"A problem has occurred."), EXIT_FAILURE);
    }
}

void CClientApp::DeleteCorvaneLoader(bool retryNow, bool retryLater)
{
    const std::wstring& path = m_commandLine.loaderPath;
    if (path.empty() || TryToDeleteLoader(path, retryNow))
        return;
    if (retryLater)
    {
        LogTrace(L"DeleteCorvaneLoader() failed. Will try again in 5 seconds.");
        StartTimer(DeleteLoaderTimer, kLoaderRetryDelayMs, false);
    }
    MoveFileExW(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}

void CClientApp::AskForUsageStatistics()
{
    if (!ShouldAskForUsageLogging() || IsVardelMeetingRequest() || m_commandLine.partnerBranded)
        return;

    const std::wstring text = LoadLocalizedString(
        L"Quelm Technologies invites you to join its usage-statistics program.\n\n"
        L"If you accept, Quelm will collect anonymous information about the software features that you use most "
        L"often, in order to improve future versions.\n\n"
        L"The program is anonymous. It collects no information that identifies you, is not used for marketing and "
        L"does not affect the operation of your computer.");
    const int answer = ShowQuestionMessageBox(GetMainWindowHandle(), kProductName, text, LoadLocalizedString(L"OK"),
                                              LoadLocalizedString(L"No"));
    if (answer != IDYES && answer != IDNO)
        return;
    UserSetting(RegistryValue::kUELogging).Set(answer == IDYES);
    if (answer == IDYES)
        StartUsageLogging(kProductWord);
}

void CClientApp::CheckColorDepth()
{
    const ExitCode verdict = JudgeColorDepth(GetSmallestColorDepth(m_monitorList));
    if (verdict == ExitCode::None)
        return;
    if (m_manager->GetApplicationState() != AppState::Presenter)
        std::exit(EXIT_FAILURE);
    m_manager->GetExitController()->SetExitState(verdict);
    TriggerPossibleMajorStateChangeSafe();
}

void CClientApp::CreateFindUsWindow()
{
    LogTrace(L"Creating invisible find-us window");
    m_findUsWindow = std::make_unique<CWnd>();
    m_findUsWindow->CreateEx(0, RegisterWindowClass(kInvisibleWindowClass, 0), kInvisibleWindowTitle, 0, {}, nullptr);
}

// Only a client that the meeting-room product (or another client for it) started has one; it goes on without.
void CClientApp::CreateCommunicationWindow()
{
    if (m_commandLine.integration.empty())
        return;
    CommunicationWindowServices services;
    services.doAutoShare = [this] { DoAutoShare(); };
    services.launchClient = [](const std::vector<std::wstring>& arguments) {
        SpawnProcess(GetModuleDirectory() + L"\\" + kClientFileName, arguments);
    };
    services.getSharingDownload = [this]() -> const ISharingDownloadModel* {
        return m_sharingDownload ? &m_sharingDownload->GetSharingDownloadModel() : nullptr;
    };
    services.runMoveParticipantsDialog = [] { return CMoveParticipantsDlg(nullptr).DoModal(); };
    services.runRenameDialog = [] { return CChangeConferenceNamePasswordDlg().DoModal(); };
    services.runGenericAudioDialog = [] { return CChangeGenericAudioDetailsDlg().DoModal(); };
    m_communicationWindow =
        std::make_unique<CCorvaneCommunicationWnd>(m_commandLine.integration != L"join", std::move(services));
    if (!m_communicationWindow->Create())
        m_communicationWindow.reset();
}

// The shared displays draw the icons of their annotations through it.
void CClientApp::InstallAnnotationIconRenderer()
{
    m_annotationIcons = std::make_unique<CAnnotationIconRenderer>();
    SetAnnotationIconRenderer(m_annotationIcons.get());
}

void CClientApp::ApplyCommandLine()
{
    if (m_commandLine.sharedRect)
        m_manager->GetMonitorController()->SetSharedRect(*m_commandLine.sharedRect);
    ApplyCommandLineAutoJoin();
    ApplyCommandLineOneTouchShare();
    ApplyVardelRequest();
    m_manager->GetMasterServerConnectionController()->SetProxyForced(m_commandLine.pretendProxy);
}

void CClientApp::ApplyCommandLineAutoJoin()
{
    if (GetServerName().empty())
        return;
    CAutoJoinController& autoJoin = *m_manager->GetAutoJoinController();
    autoJoin.SetAutoJoinPassword(m_commandLine.password);
    autoJoin.SetAutoJoin(GetServerName(), GetMeetingId(), m_commandLine.userName);
    m_manager->GetConferenceInfoController()->SetConferenceId(GetMeetingId());
}

void CClientApp::ApplyCommandLineOneTouchShare()
{
    m_manager->GetOneTouchShareController()->SetOneTouchShare(GetOneTouchShareMode(), m_commandLine.oneTouchShare);
}

void CClientApp::ApplyVardelRequest()
{
    const IntegrationRequest request = m_commandLine.GetIntegrationRequest();
    CVardelIntegrationController& integration = *m_manager->GetVardelIntegrationController();
    integration.SetIntegrationMode(request.mode);
    integration.SetMovedFromOtherInstance(request.moved);
    integration.SetPartnerBranded(m_commandLine.partnerBranded);
    SetClientMode(request.clientMode);
    if (!request.joinWithAudio)
        m_manager->GetAudioInfoController()->SetJoinWithAudio(false);
}

void CClientApp::CheckForOtherInstances()
{
    const bool presenting = FindWindowW(kHostWindowClass, nullptr) != nullptr;
    if (presenting && !IsWindowsNT4OrLater())
    {
        RefuseToStart(FormatLocalized(L"You cannot start a second %s software client on a Windows 9x computer if "
                                      L"someone is already presenting a meeting on this computer.",
                                      kProductName),
                      EXIT_SUCCESS);
    }

    const bool allowed = UserSetting(RegistryValue::kSilentlyAllowMultipleClients).Get() != 0 ||
                         GetIntegrationMode() != IntegrationMode::None ||
                         GetOneTouchShareMode() == OneTouchShareMode::Support ||
                         m_commandLine.GetIntegrationRequest().moved;
    if (allowed || !(presenting || IsAnotherClientRunning()))
        return;

    if (CCorvaneAlreadyRunningDlg(presenting, nullptr).DoModal() != IDYES)
    {
        LogTrace(L"Exiting because asked user about already hosting");
        LeaveCurrentState();
        std::exit(EXIT_SUCCESS);
    }
}

void CClientApp::StartAutomaticAction()
{
    IAutoJoinModel& autoJoin = m_manager->GetAutoJoinController()->GetModel();
    CMasterServerConnectionController& master = *m_manager->GetMasterServerConnectionController();
    if (autoJoin.IsAutoJoinPending())
    {
        master.StartAutoJoin();
    }
    else if (autoJoin.GetAutoJoinMeetingId().empty() && !autoJoin.GetAutoJoinServerName().empty())
    {
        ConnectToServer(master, autoJoin.GetAutoJoinServerName());
    }
    else if (GetOneTouchShareMode() != OneTouchShareMode::None)
    {
        m_manager->GetOneTouchShareController()->StartOneTouchShare();
        master.StartOneTouchShareConnect();
    }
    else if (GetIntegrationMode() == IntegrationMode::RoomMeeting)
    {
        master.ConnectForVardelIntegration();
        if (m_manager->GetApplicationStateModel().GetRequestedState() == AppState::Viewer)
            master.Disconnect();
    }
    TriggerPossibleMajorStateChangeNow();
}

} // namespace CorvaneClient
