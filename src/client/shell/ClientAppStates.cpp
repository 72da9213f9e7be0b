// The change from one application state to the next, and the views that each state has.
#include "client/shell/ClientApp.h"

#include "client/connection/ProxyWarningDlg.h"
#include "client/join/AccountInfoDlg.h"
#include "client/join/PasswordDlg.h"
#include "client/shell/AutoUpgradeHelpers.h"
#include "client/shell/ClientAppViews.h"
#include "client/shell/CrashHandlerFunctions.h"
#include "client/shell/OperatingSystem.h"
#include "client/shell/Relaunch.h"
#include "controllers/annotation/AnnotationsController.h"
#include "controllers/annotation/CurrentToolController.h"
#include "controllers/annotation/PointerDataController.h"
#include "controllers/application/ExitController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/board/QuelmBoardController.h"
#include "controllers/display/MonitorController.h"
#include "controllers/remotecontrol/RemoteControlController.h"
#include "controllers/server/ConferenceServerConnectionController.h"
#include "controllers/server/LogToServerController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/sharing/DesktopBitmapController.h"
#include "controllers/sharing/HatchingController.h"
#include "controllers/sharing/HostInfoClientController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "controllers/windows/ConferenceWindowUIController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "controllers/windows/WindowPositionController.h"
#include "controls/ClientMessageBoxes.h"
#include "controls/CorvaneAutoHatchedAlert.h"
#include "foundation/WindowsVersion.h"
#include "launcher/ToolWindows.h"
#include "localisation/LocalizedString.h"
#include "registrations/ProductConstants.h"

namespace CorvaneClient
{

void CClientApp::TriggerPossibleMajorStateChangeNow()
{
    CApplicationState& state = m_manager->GetApplicationStateModel();
    const AppState requested = state.GetRequestedState();
    if (requested == state.GetState() || m_manager->IsExiting())
        return;

    LogTrace(L"TriggerPossibleMajorStateChangeNow %d->%d", state.GetState(), requested);
    if (requested != AppState::Exiting)
        return ChangeState_Internal(requested);

    state.RequestState(state.GetState());
    m_manager->SetExiting();
    SetTimersEnabled(false);
    DoClose_Internal();
}

void CClientApp::TriggerPossibleMajorStateChangeSafe()
{
    IApplicationStateModel& state = m_manager->GetApplicationStateModel();
    if (state.GetRequestedState() == state.GetState())
        return;
    LogTrace(L"TriggerPossibleMajorStateChangeSafe");
    RestartTimer(StateChangeTimer, 0, false);
}

// The new state is built before the old one is taken down, so the client is never without a main window.
void CClientApp::ChangeState_Internal(AppState newState)
{
    const AppState oldState = m_manager->GetApplicationState();
    LogTrace(L"ChangeState_Internal %d -> %d", oldState, newState);
    if (IsMeetingState(oldState))
        m_manager->GetPointerDataController()->RemoveAllPointers();
    m_manager->GetApplicationStateModel().SetState(newState);

    CreateData(newState, oldState);
    CreateParentViews(newState, oldState);
    DestroyChildWindows(newState, oldState);
    CreateChildWindows(newState, oldState);
    DestroyParentViews(newState, oldState);
    DestroyData(newState, oldState);

    m_manager->GetLogToServerController()->LogToServer(L"Client", __LINE__, LogLevel::Trace,
                                                       L"Major State Change. Old: %d  New: %d", oldState, newState);
    LogTrace(L"About to enter new state %d", newState);
    if (newState == AppState::Viewer)
        EnterViewerState(oldState);
    else if (newState == AppState::Presenter)
        EnterPresenterState();
    LogTrace(L"ChangeState_Internal done");
}

void CClientApp::CreateData(AppState newState, AppState oldState)
{
    LogTrace(L"CreateData %d -> %d", oldState, newState);
    if (IsMeetingState(newState) && !LoadGdiplus())
    {
        ShowClientError(FormatLocalized(
            L"The GDIPlus.dll file did not load from the %s Server. Contact the %s Server administrator.", kProductName,
            kProductName));
        std::exit(EXIT_FAILURE);
    }

    m_manager->CreateData(newState, oldState);
    if (IsMeetingState(newState) && !IsMeetingState(oldState))
        m_pointerData.Subscribe(m_manager->GetPointerDataController());
    if (newState == AppState::MeetingList)
    {
        CreateCaptureControllers();
        ApplyCommandLine();
    }
}

void CClientApp::DestroyData(AppState newState, AppState oldState)
{
    LogTrace(L"DestroyData %d -> %d", oldState, newState);
    if (IsMeetingState(oldState) && !IsMeetingState(newState))
        m_pointerData.Unsubscribe();
    if (newState == AppState::None)
        DestroyCaptureControllers();
    m_manager->DestroyData(newState, oldState);
}

void CClientApp::CreateParentViews(AppState newState, AppState oldState)
{
    LogTrace(L"CreateParentViews %d -> %d", oldState, newState);
    if (newState == AppState::MeetingList)
    {
        CreateGlobalViews();
        CreateMeetingList();
    }
    else if (newState == AppState::Viewer)
    {
        if (oldState == AppState::Presenter)
            HideAllPresenterWindows();
        CreateViewerViews();
    }
    else if (newState == AppState::Presenter)
        CreatePresenterViews();
    LogTrace(L"CreateParentViews - Finished");
}

void CClientApp::DestroyParentViews(AppState newState, AppState oldState)
{
    LogTrace(L"DestroyParentViews %d -> %d", oldState, newState);
    if (oldState == AppState::MeetingList)
    {
        DestroyView(m_views->conferenceSelection, L"ConferenceSelectionDlg");
        DestroyMasterServerView();
    }
    else if (oldState == AppState::Viewer)
        DestroyViewerViews();
    else if (oldState == AppState::Presenter)
        DestroyPresenterViews();

    if (newState == AppState::None)
        DestroyGlobalViews();
}

void CClientApp::CreateGlobalViews()
{
    CreateExternalStorageView();
    m_views->externalCommand = std::make_unique<CExternalCommandView>();
    m_views->language = std::make_unique<CLanguageHelperView>(*m_manager);
    CreateMasterServerView();

    CreateConferenceServerView();
    PlaceMeetingList();

    m_views->simpleMessage = std::make_unique<CSimpleMessageView>();
    CreateBoardView();
    CreateDeviceViews();
    m_audioInfo.Subscribe(m_manager->GetAudioInfoController(), NotifyNow::Yes);
}

// Once, at start-up: its start waits for the board service on a thread of its own, while the user picks a meeting.
void CClientApp::CreateBoardView()
{
    if (m_views->boardView)
        return;
    m_views->boardView = std::make_unique<CQuelmBoardView>();
    if (!m_views->boardView->Create())
        m_views->boardView.reset();
}

void CClientApp::CreateDeviceViews()
{
    if (!m_views->videoDevices)
        m_views->videoDevices = std::make_unique<CVideoDeviceSelectionManager>(*m_manager);
    m_views->usb.reset();
    m_views->usb = std::make_unique<CUSBView>(*m_manager);
    m_views->usb->RegisterForDeviceNotifications();
}

void CClientApp::CreateExternalStorageView()
{
    m_views->externalStorage =
        std::make_unique<CExternalStorageView>(*m_manager, GetOneTouchShareMode() != OneTouchShareMode::None);
    const StoredApplicationSettings stored = m_views->externalStorage->LoadAll();
    m_enableRemoteControlOnStart = stored.enableRemoteControlOnStart.value_or(m_enableRemoteControlOnStart);
    m_connectionDataFound = stored.connectionDataFound;
}

void CClientApp::CreateConferenceServerView()
{
    ConferenceViewServices services;
    services.showProxyWarning = CProxyWarningDlg::Open;
    services.fakeSlowConnection = IsFakingSlowConnection();
    services.getMessageBoxParent = GetMessageBoxParent;
    services.hideConferenceWindows = [this] { HideConferenceWindows(); };
    services.isCommunicationWindowExiting = [this] { return IsCommunicationWindowExiting(); };
    services.startProgram = SpawnProcess;
    m_views->conferenceServer = std::make_unique<CConferenceServerView>(*m_manager, std::move(services));
}

void CClientApp::DestroyGlobalViews()
{
    // The exit may have been triggered from inside one of its boxes.
    if (!m_views->simpleMessage->IsShowingMessage())
        DestroyView(m_views->simpleMessage, L"SimpleMessageView");
    m_audioInfo.Unsubscribe();
    m_views->audio.reset();
    m_views->webcamCapture.reset();
    m_views->boardView.reset();
    m_views->cursor.reset();
    m_views->hatching.reset();
    m_views->ownerTakeOver.reset();
    m_views->usb.reset();
    m_views->videoDevices.reset();
    m_views->externalStorage.reset();
    m_views->externalCommand.reset();
    m_views->language.reset();
    m_views->debugWindow.reset();

    m_views->conferenceServer->Disconnect();
    DestroyView(m_views->conferenceServer, L"ConferenceServerView");
}

void CClientApp::CreateMasterServerView()
{
    MasterServerViewServices services;
    services.operatingSystem = GetOSDescription();
    services.areMessagesSuppressed = [this] { return IsCommunicationWindowExiting(); };
    services.prompts.askAccessPassword = []() -> std::optional<TypedPassword> {
        CPasswordDlg dialog(CPasswordDlg::Form::ServerAccess, GetMessageBoxParent());
        if (dialog.DoModal() != IDOK)
            return std::nullopt;
        return TypedPassword{dialog.GetPassword(), dialog.GetRememberPassword()};
    };
    services.checkServerVersion = [](CClientConnection& connection, bool onStartingServer) {
        SetCrashReportServerName(connection.GetServerName());
        return CheckServerVersionAndUpgrade(connection, onStartingServer);
    };
    services.prompts.askAccountName = [](const std::wstring& name) -> std::optional<std::wstring> {
        CAccountInfoDlg dialog(name, GetMessageBoxParent());
        return dialog.DoModal() == IDOK ? std::optional(dialog.GetAccountName()) : std::nullopt;
    };
    m_views->masterServer = std::make_unique<CMasterServerView>(std::move(services));
}

// The view may be on the stack, or have threads that are still testing servers.
void CClientApp::DestroyMasterServerView()
{
    constexpr UINT kRetryMs = 1000;
    LogTrace(L"Destroying %s", L"MasterServerView");
    m_views->masterServer->StopAndClose();
    LogTrace(L"DestroyMasterServerView setting timer to do final delete");
    StartTimer(DeleteMasterServerViewTimer, kRetryMs, true);
}

void CClientApp::TryDeleteMasterServerView()
{
    LogTrace(L"Timer ticked to destroy masterserverview");
    if (!m_views->masterServer->AreConnectionTestsDone())
        return LogTrace(L"Waiting to delete MasterServerView: client connection threads are still open");
    LogTrace(L"Delete MasterServerView: All client connection threads done");
    StopTimer(DeleteMasterServerViewTimer);
    m_views->masterServer.reset();
}

void CClientApp::ResetTools()
{
    m_manager->GetCurrentToolController()->RemoveAllTools();
    m_manager->GetQuelmBoardController()->ClearToolStates();
    m_manager->GetCurrentToolController()->ApplyLocalParticipantColor();
}

// What is made here lasts until the shutdown, whoever presents.
void CClientApp::CreateMeetingViews()
{
    if (m_views->boardView)
        m_views->boardView->EnterMeeting();
    if (GetClientMode() == ClientMode::MeetingRoom || IsZorbelRunning())
        m_manager->GetQuelmBoardController()->SetMeetingRoomMode(true);

    // The capture view outlives the meeting; its commands and compressor do not.
    if (!m_views->webcamCapture)
        m_views->webcamCapture = std::make_unique<CVideoDSCaptureView>(*m_manager);
    else
        m_views->webcamCapture->EnterMeeting();
    if (!m_views->hatching)
        m_views->hatching = std::make_unique<CHatchingView>(*m_manager);
    if (!m_views->cursor && !IsWindowsNT4())
        m_views->cursor = std::make_unique<CCursorView>(*m_manager);
    CreateOwnerTakeOverDialog();
}

void CClientApp::CreateViewerViews()
{
    IHostInfoModel& hostInfo = m_manager->GetHostInfoClientController()->GetModel();
    m_conferenceWindowUI.Subscribe(m_manager->GetConferenceWindowUIController());
    m_views->conferenceServer->EnterConferenceState();
    m_manager->GetAnnotationsController()->SubscribeToHostInfoClient();
    m_manager->GetHatchingController()->SubscribeToHostInfoClient();
    m_manager->GetQuelmBoardController()->ResetForConference();
    m_manager->GetWindowPositionController()->SubscribeToHostInfo(hostInfo);
    m_manager->GetConferenceWindowUIController()->SubscribeToHostInfo(hostInfo);
    m_manager->GetCorvaneTabController()->BeginViewerTabs(hostInfo);
    ResetTools();

    CreateMeetingViews();
    CreateViewerWindows();
}

void CClientApp::DestroyViewerViews()
{
    m_views->conferenceServer->UnsubscribeMeetingObservers();
    m_manager->GetAnnotationsController()->UnsubscribeFromHostInfoClient();
    m_manager->GetHatchingController()->UnsubscribeFromHostInfoClient();
    m_manager->GetQuelmBoardController()->Unsubscribe();
    m_manager->GetWindowPositionController()->UnsubscribeFromHostInfo();
    m_manager->GetConferenceWindowUIController()->UnsubscribeFromHostInfo();
    m_manager->GetCorvaneTabController()->EndViewerTabs();
    m_conferenceWindowUI.Unsubscribe();
    DestroyConferenceWindows();
}

void CClientApp::CreatePresenterViews()
{
    IHostInfoModel& hostInfo = m_manager->GetHostInfoPresenterController()->GetModel();
    CQuelmBoardController& board = *m_manager->GetQuelmBoardController();
    m_views->conferenceServer->EnterPresenterState();
    m_manager->GetRemoteControlController()->SubscribeToHostInfoPresenter();
    m_manager->GetAnnotationsController()->SubscribeToHostInfoPresenter(board.GetModel().IsMeetingRoomMode());
    m_manager->GetHatchingController()->SubscribeToHostInfoPresenter();
    board.ResetForConference();
    m_manager->GetWindowPositionController()->SubscribeToHostInfo(hostInfo);
    m_manager->GetCorvaneTabController()->BeginPresenterTabs();
    ResetTools();

    CreateScreenCaptureViews();
    CreateMeetingViews();
    CreatePresenterWindows();

    m_hostInfo.Subscribe(hostInfo);
    m_monitors.Subscribe(m_manager->GetMonitorController());
}

void CClientApp::DestroyPresenterViews()
{
    m_hostInfo.Unsubscribe();
    m_monitors.Unsubscribe();

    m_views->conferenceServer->LeavePresenterState();
    m_manager->GetRemoteControlController()->UnsubscribeFromHostInfoPresenter();
    m_manager->GetAnnotationsController()->UnsubscribeFromHostInfoPresenter();
    m_manager->GetHatchingController()->UnsubscribeFromHostInfoPresenter();
    m_manager->GetQuelmBoardController()->Unsubscribe();
    m_manager->GetWindowPositionController()->UnsubscribeFromHostInfo();

    DestroyPresenterWindows();
    m_manager->GetDesktopBitmapController()->DeleteAllBitmaps();
}

void CClientApp::PrepareFirstMeetingEntry()
{
    CConferenceServerConnectionController& conference = *m_manager->GetConferenceServerConnectionController();
    if (m_manager->GetMasterServerConnectionController()->GetDataModel().IsUsingProxy() &&
        conference.GetDataModel().GetShowMeBehindProxyWarning())
    {
        CProxyWarningDlg::Open();
        conference.SetProxyWarningPending(true);
    }
    StartAudio();
    m_firstMeetingEntered = true;
}

void CClientApp::EnterFirstMeeting()
{
    if (m_firstMeetingEntered)
        return;
    PrepareFirstMeetingEntry();
    AutoOpenMic();
}

bool CClientApp::IsOneTouchShareMeeting() const
{
    const OneTouchShareMode mode = GetOneTouchShareMode();
    return mode == OneTouchShareMode::Create || mode == OneTouchShareMode::Support;
}

bool CClientApp::IsAutoSharePending() const
{
    return m_autoSharePending && IsOneTouchShareMeeting();
}

// A one-touch share goes on to present at once, and its first entry waits for that.
void CClientApp::EnterViewerState(AppState oldState)
{
    if (!IsAutoSharePending())
    {
        CWindow(GetMainWnd()).SetFocus();
        if (oldState == AppState::MeetingList)
            EnterFirstMeeting();
        return;
    }

    m_autoSharePending = false;
    CConferenceWindow* first = GetFirstConferenceWindow();
    if (!first || !first->AutoShareDesktop())
        m_manager->GetExitController()->SetExitState(ExitCode::Quit);
}

void CClientApp::EnterPresenterState()
{
    if (IsOneTouchShareMeeting())
        EnterFirstMeeting();
    if (GetOneTouchShareMode() == OneTouchShareMode::Create && std::exchange(m_showInvitationPending, false))
        return m_manager->GetWindowPositionController()->HandleSetWindowVisible(WindowKind::Invite, true);

    CWindow(GetMainWnd()).SetFocus();
    if (GetOneTouchShareMode() == OneTouchShareMode::Support && !m_enableRemoteControlOnStart)
        OfferRemoteControl();
}

void CClientApp::OfferRemoteControl()
{
    CRemoteControlController& remoteControl = *m_manager->GetRemoteControlController();
    if (remoteControl.GetModel().IsRunning() || !remoteControl.GetModel().IsEnabledOnServer())
        return;

    const std::wstring text =
        LoadLocalizedString(L"Do you want to allow remote control of your desktop?",
                            L"context: remote control: a remote participant takes control of the presenter's desktop");
    const std::wstring caption =
        LoadLocalizedString(L"Enable remote control?",
                            L"context: should participants be allowed to take control of the presenter's desktop");
    const int answer =
        DoQuestionAlert(GetMainWindowHandle(), caption, text, LoadLocalizedString(L"Yes"), LoadLocalizedString(L"No"));
    // Control may have come on by itself while the question was open.
    if (answer == IDYES && m_manager->GetApplicationState() == AppState::Presenter &&
        !remoteControl.GetModel().IsRunning())
        remoteControl.HandleToggleRemoteControl();
}

} // namespace CorvaneClient
