// The master server's connection state, and the commands that join and create meetings.
#include "client/join/ConferenceSelectionDlg.h"

#include "client/join/JoinDlg.h"
#include "client/join/MeetingAuthorization.h"
#include "client/join/OneTouchShareSupportDlg.h"
#include "client/meetingroom/CorvaneCommunicationWnd.h"
#include "controllers/ControllerManager.h"
#include "controllers/application/AutoJoinController.h"
#include "controllers/application/ExitController.h"
#include "controllers/application/OneTouchShareController.h"
#include "controllers/application/SimpleMessageController.h"
#include "controllers/application/VardelIntegrationController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/files/FileVersionController.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/meeting/ConferenceListController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/server/ConferenceServerConnectionController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/windows/WindowPositionController.h"
#include "controls/ControlSizing.h"
#include "foundation/Log.h"
#include "foundation/MessageBoxes.h"
#include "foundation/StringUtils.h"
#include "localisation/LocalizedString.h"
#include "registrations/ProductConstants.h"
#include "resources/join/JoinIds.h"

namespace CorvaneClient
{
namespace
{
constexpr std::size_t kRoomMeetingPasswordDigits = 6;

CControllerManager& Manager()
{
    return *g_pControllerManager;
}

CMasterServerConnectionController& Master()
{
    return *Manager().GetMasterServerConnectionController();
}

CConferenceServerConnectionController& ConferenceServer()
{
    return *Manager().GetConferenceServerConnectionController();
}

ConferenceServerState GetConferenceServerState()
{
    return ConferenceServer().GetStateModel().GetConnectionState();
}

IntegrationMode GetIntegrationMode()
{
    return Manager().GetVardelIntegrationController()->GetModel().GetIntegrationMode();
}

OneTouchShareMode GetOneTouchShareMode()
{
    return Manager().GetOneTouchShareController()->GetModel().GetOneTouchShareMode();
}

bool IsMeetingRoomClient()
{
    return Manager().GetApplicationStateModel().GetClientMode() == ClientMode::MeetingRoom;
}

void QuitClient()
{
    Manager().GetExitController()->SetExitState(ExitCode::Quit);
}

std::wstring NotConnectedText()
{
    return LoadLocalizedString(L" Not connected to a server");
}
} // namespace

void CConferenceSelectionDlg::OnMasterServerConnectionStateUpdate()
{
    const MasterServerState state = Master().GetStateModel().GetConnectionState();
    if (state == MasterServerState::Connecting)
        EnableControls(false);
    else if (state == MasterServerState::LoggedIn)
        OnMasterServerLoggedIn();
    else if (state == MasterServerState::NotConnected)
        OnMasterServerNotConnected();

    Manager().TriggerPossibleMajorStateChangeSafe();
    if (GetIntegrationMode() != IntegrationMode::RoomMeeting)
        ShowServerStatus(state);
}

void CConferenceSelectionDlg::OnMasterServerLoggedIn()
{
    CFileVersionController& files = *Manager().GetFileVersionController();
    files.MakeFileUpToDate(ComponentFile::GdiPlus);
    files.MakeFileUpToDate(ComponentFile::VideoCodec);
    m_host.SetCurrentServerName(Master().GetDataModel().GetConnectedServerName());
    m_meetings.SetText({});

    OnMasterServerConnected();
    if (!IsWindow())
        return;
    if (GetIntegrationMode() != IntegrationMode::RoomMeeting && GetOneTouchShareMode() != OneTouchShareMode::Support)
    {
        if (m_meetings.IsVisible())
            (m_userName.GetTextLength() == 0 ? CWindow(m_userName) : CWindow(m_meetings)).SetFocus();
        else
            m_createName.SetFocus();
    }
    m_connectedOnce = true;
}

// Only a failed attempt offers the choice of another server: not the first report at start-up, and not the loss of a
// connection that there was.
void CConferenceSelectionDlg::OnMasterServerNotConnected()
{
    EnableControls(false);
    if (!m_notConnectedSeen && !m_connectedOnce)
    {
        m_notConnectedSeen = true;
        return;
    }

    const OneTouchShareMode oneTouch = GetOneTouchShareMode();
    const bool failedBeforeConnecting = m_notConnectedSeen && !m_connectedOnce;
    const bool offerWhileHidden =
        !IsVisible() && GetIntegrationMode() != IntegrationMode::RoomMeeting && oneTouch != OneTouchShareMode::Support;
    const bool offerWhileShown =
        IsVisible() && oneTouch != OneTouchShareMode::Create && oneTouch != OneTouchShareMode::Join;
    if (failedBeforeConnecting && (offerWhileHidden || offerWhileShown))
    {
        CenterDialogForVardelIntegration(*m_serverSelection);
        m_serverSelection->Show();
    }
    SetDlgItemText(IDC_SELECT_SERVER_STATUS, NotConnectedText());
    m_serverButton.SetFocus();
}

void CConferenceSelectionDlg::ShowServerStatus(MasterServerState state)
{
    m_host.LoadGdiplus();
    IMasterServerConnectionDataModel& data = Master().GetDataModel();
    const CWindow status = GetDlgItem(IDC_SELECT_SERVER_STATUS);
    if (!data.GetConnectedServerName().empty() && state == MasterServerState::LoggedIn)
    {
        const std::wstring& entered = Master().GetCommandModel().GetStartingServerName();
        LogTrace(L"Entered server address=%s connected server address=%s optimized connection=%d ", entered,
                 data.GetConnectedServerName(), data.IsOptimizedConnection());
        status.SetText(data.IsOptimizedConnection() ? entered : data.GetConnectedServerName());
        m_serverButton.SetIcon(m_connectedIcon.Get());
        m_serverButton.SetImageResource(IDB_SERVER_CONNECTED);
    }
    else
    {
        status.SetText(NotConnectedText());
        m_serverButton.SetIcon(m_notConnectedIcon.Get());
        m_serverButton.SetImageResource(IDB_SERVER_NOT_CONNECTED);
    }
    // The label painted its new text at its old width; the dialog clips its children, so its own repaint leaves the
    // grown label half drawn.
    SizeWindowToText(status, false);
    status.Invalidate(true);
    Invalidate();
    UpdateWindow();
    m_meetings.ShowDropDown(false);
}

void CConferenceSelectionDlg::OnMasterServerConnected()
{
    if (Manager().GetAutoJoinController()->GetModel().IsAutoJoinPending())
        return RunAutomaticJoin();
    if (GetOneTouchShareMode() == OneTouchShareMode::Support)
        return RunSupportSession();
    if (GetIntegrationMode() == IntegrationMode::RoomMeeting)
        return CreateForMeetingRoom();

    if (!IsVisible())
    {
        RestorePlacement();
        Show();
    }
    EnableControls(true);
    OnConferenceListUpdate();
}

// Connects to the server that the conference-server data names; whether it worked is in the state.
bool CConferenceSelectionDlg::ConnectToMeetingServer()
{
    IConferenceServerConnectionDataModel& data = ConferenceServer().GetDataModel();
    ConferenceServer().ConnectToServer(data.GetServerName(), data.GetServerPort());
    return GetConferenceServerState() == ConferenceServerState::Connected;
}

void CConferenceSelectionDlg::RunAutomaticJoin()
{
    if (!ConnectToMeetingServer())
        return QuitClient();

    CJoinDlg join(*this);
    if (join.DoModal() == IDOK)
    {
        Master().Disconnect();
        Manager().GetAutoJoinController()->CancelAutoJoin();
        Manager().GetApplicationStateModel().RequestState(AppState::Viewer);
        return;
    }
    if (CExitController* exit = Manager().GetExitController(false))
        exit->SetExitState(ExitCode::Quit);
    else
        std::exit(EXIT_SUCCESS);
}

void CConferenceSelectionDlg::RunSupportSession()
{
    if (!ConnectToMeetingServer())
        return QuitClient();
    const auto lifetime = Watch();
    COneTouchShareSupportDlg support;
    const int result = support.DoModal();
    if (lifetime.expired())
        return;
    if (result != IDOK)
        return QuitClient();
    Master().Disconnect();
    Manager().GetApplicationStateModel().RequestState(AppState::Viewer);
}

void CConferenceSelectionDlg::CreateForMeetingRoom()
{
    if (!ConnectToMeetingServer())
        return;
    m_userName.SetText(Manager().GetUserInfoController()->GetModel().GetUserName());
    m_createName.SetText(Manager().GetVardelIntegrationController()->GetModel().GetRoomName());
    const std::wstring password = CVardelIntegrationController::GenerateRandomDigits(kRoomMeetingPasswordDigits);
    m_noPassword.SetText(password);
    m_confirmPassword.SetText(password);
    OnBnClickedCreate();
}

std::wstring CConferenceSelectionDlg::GetUserName() const
{
    const std::wstring& portalName = Master().GetDataModel().GetPortalUserName();
    return portalName.empty() ? m_userName.GetText() : portalName;
}

void CConferenceSelectionDlg::OnBnClickedJoin()
{
    if (m_runningCommand.IsActive())
        return;
    CScopedWindowDisabler disabler(m_joinButton, &m_runningCommand);
    const auto lifetime = Watch();
    LogTrace(L"CConferenceSelectionDlg::OnBnClickedJoin() - Join Meeting button clicked");

    const std::wstring userName = GetUserName();
    if (!HasNonBlankText(userName))
    {
        ShowCommandError(LoadLocalizedString(L"Please enter a user name."));
        return m_userName.SetFocus();
    }

    CUserInfoController& user = *Manager().GetUserInfoController();
    user.SetUserName(userName);
    if (!Master().GetDataModel().GetPortalUserName().empty())
        user.SetUserNameList(Master().GetDataModel().GetPortalUserNames());

    const CConferenceListEntry meeting = GetSelectedConference();
    if (!CheckMeetingSelected(meeting))
        return;
    JoinSelectedMeeting(meeting);
    if (lifetime.expired())
        return;

    if (GetIntegrationMode() == IntegrationMode::Join)
    {
        Show();
        // The client in the meeting room hands its room over to this one, and ends.
        if (GetConferenceServerState() == ConferenceServerState::InMeeting && g_pCommunicationWnd)
        {
            g_pCommunicationWnd->SendMoveToConference();
            g_pCommunicationWnd->SendEnableCollaborateMenu();
        }
    }
    else
    {
        PlaceConferenceWindowOnThisMonitor();
    }
    Manager().TriggerPossibleMajorStateChangeNow();
}

// Centred on the meeting list's monitor, at the size that is kept of it, or at its own where none is.
void CConferenceSelectionDlg::PlaceConferenceWindowOnThisMonitor() const
{
    IWindowPositionModel& positions = Manager().GetWindowPositionController()->GetModel();
    Manager().GetWindowPositionController()->MoveWindowToMonitorOfRect(
        WindowKind::Conference, positions.GetStoredWindowRect(WindowKind::ConferenceList),
        positions.IsStoredWindowMaximized(WindowKind::Conference));
}

// A creator's conference window opens where the user left it in an earlier run; the first one opens as a joiner's
// does, and not at the corner, up and left of the middle, where a window of which nothing is known stands.
void CConferenceSelectionDlg::PlaceFirstConferenceWindow() const
{
    const CRect kept = Manager().GetWindowPositionController()->GetModel().GetStoredWindowRect(WindowKind::Conference);
    if (kept == CWindowPosition::kUnknownRect || kept.IsRectEmpty())
        PlaceConferenceWindowOnThisMonitor();
}

void CConferenceSelectionDlg::JoinSelectedMeeting(const CConferenceListEntry& meeting)
{
    StoreConferenceInfo(meeting);
    ConferenceServer().SetServerAddress(meeting.serverName, Master().GetDataModel().GetPrimaryPort());
    if (!ConnectToMeetingServer())
        return;

    Manager().GetConferenceInfoController()->SetConferencePassword(m_joinPassword.GetText());
    if (!IsMeetingRoomClient())
        Manager().GetAudioInfoController()->SetJoinWithAudio(IsDlgButtonChecked(IDC_JOIN_AUDIO_YES));
    ConferenceServer().JoinConference();
    if (GetConferenceServerState() == ConferenceServerState::InMeeting)
    {
        Master().Disconnect();
        Manager().GetApplicationStateModel().RequestState(AppState::Viewer);
    }
    else if (!Manager().GetConferenceInfoController()->GetModel().IsPasswordProtected())
    {
        ConferenceServer().Disconnect();
    }
    else if (m_joinPassword.GetTextLength() == 0)
    {
        // The meeting needs the password that was left out; it is asked for, not called incorrect.
        m_joinPassword.Enable();
        GetDlgItem(IDC_JOIN_PASSWORD_LABEL).Enable();
        ShowCommandError(LoadLocalizedString(L"Please enter a password."));
        m_joinPassword.SetFocus();
    }
}

CConferenceListEntry CConferenceSelectionDlg::GetSelectedConference() const
{
    const int selected = m_meetings.GetCurSel();
    if (selected < 0)
        return {};
    const std::wstring id = m_meetings.GetItemKey(selected);
    if (id.empty())
        return {};
    return Manager().GetConferenceListController()->GetModel().FindConference(id).value_or(CConferenceListEntry{});
}

bool CConferenceSelectionDlg::CheckMeetingSelected(const CConferenceListEntry& meeting)
{
    if (!meeting.conferenceId.empty())
        return true;
    ShowCommandError(LoadLocalizedString(L"Please select a meeting."));
    return false;
}

void CConferenceSelectionDlg::StoreConferenceInfo(const CConferenceListEntry& meeting) const
{
    CConferenceInfoController& info = *Manager().GetConferenceInfoController();
    info.SetConferenceName(meeting.conferenceName);
    info.SetConferenceId(meeting.conferenceId);
    info.SetPasswordProtected(meeting.hasPassword);
    info.SetConferenceAttributes(meeting.extraFields);
    info.SetMeetingRoomParticipantCount(meeting.zbParticipantCount);
    info.SetMeetingRoomMeeting(meeting.isZorbel);
    info.SetServerName(meeting.serverName);
}

void CConferenceSelectionDlg::OnBnClickedCreate()
{
    if (m_runningCommand.IsActive())
        return;
    CScopedWindowDisabler disabler(m_createButton, &m_runningCommand);
    const auto lifetime = Watch();

    const std::wstring portalName = Master().GetDataModel().GetPortalUserName();
    const std::wstring userName = portalName.empty() ? Trim(m_userName.GetText()) : portalName;
    const std::wstring meetingName = Trim(m_createName.GetText());
    const std::wstring password = m_createPassword.GetText();
    if (!ValidateCreateInput(userName, meetingName, password, m_confirmPassword.GetText()))
        return;

    if (!AuthorizeMeetingCreation())
    {
        if (IsMeetingRoomClient())
            QuitClient();
        return;
    }
    if (lifetime.expired())
        return;
    CreateMeeting(userName, meetingName, password);
    Manager().TriggerPossibleMajorStateChangeSafe();
}

void CConferenceSelectionDlg::CreateMeeting(const std::wstring& userName, const std::wstring& meetingName,
                                            const std::wstring& password)
{
    ConferenceServer().ConnectToServer({}, 0);
    if (GetConferenceServerState() != ConferenceServerState::Connected)
        return;

    StoreCreateInfo(userName, meetingName, password);
    ConferenceServer().CreateConference();
    if (GetConferenceServerState() != ConferenceServerState::InMeeting)
    {
        ConferenceServer().Disconnect();
        return ShowCommandError(LoadLocalizedString(L"A problem has occurred."), false);
    }

    if (GetIntegrationMode() == IntegrationMode::RoomMeeting)
    {
        // The room's menu may start other things again, now that its meeting is running.
        if (g_pCommunicationWnd)
            g_pCommunicationWnd->SendEnableCollaborateMenu();
        Manager().GetConferenceInfoController()->SetMeetingRoomMeeting(true);
    }
    Master().Disconnect();
    Manager().GetApplicationStateModel().RequestState(AppState::Viewer);
    // In the meeting room the room's product places the window.
    if (!IsMeetingRoomClient())
    {
        PlaceFirstConferenceWindow();
        SaveVoiceBridgeDetails();
    }
}

bool CConferenceSelectionDlg::ValidateCreateInput(const std::wstring& userName, const std::wstring& meetingName,
                                                  const std::wstring& password, const std::wstring& confirmation)
{
    if (!HasNonBlankText(userName))
    {
        ShowCommandError(LoadLocalizedString(L"Please enter a user name."));
        m_userName.SetText({});
        m_userName.SetFocus();
        return false;
    }
    if (!HasNonBlankText(meetingName))
    {
        ShowCommandError(LoadLocalizedString(L"Please enter a name for the meeting."));
        m_createName.SetText({});
        m_createName.SetFocus();
        return false;
    }
    if (password == confirmation)
    {
        if (password.find(L' ') == std::wstring::npos)
            return true;
        ShowCommandError(LoadLocalizedString(L"Please choose a password that doesn't contain spaces."), false);
        m_createPassword.SetText({});
        m_confirmPassword.SetText({});
        m_createPassword.SetFocus();
        return false;
    }
    if (IsMeetingRoomClient())
        return true;
    ShowCommandError(LoadLocalizedString(L"The passwords do not match. Please try again."));
    m_confirmPassword.SetText({});
    return false;
}

void CConferenceSelectionDlg::StoreCreateInfo(const std::wstring& userName, const std::wstring& meetingName,
                                              const std::wstring& password) const
{
    CConferenceInfoController& info = *Manager().GetConferenceInfoController();
    info.SetConferenceName(meetingName);
    info.SetConferencePassword(password);
    info.SetPasswordProtected(!password.empty());
    info.SetAutoOpenMics(IsDlgButtonChecked(IDC_CREATE_AUTO_OPEN_MICS));
    Manager().GetUserInfoController()->SetUserName(userName);
}

void CConferenceSelectionDlg::SaveVoiceBridgeDetails() const
{
    const bool share = IsDlgButtonChecked(IDC_CREATE_SHARE_BRIDGE);
    const std::wstring number = m_bridgeNumber.GetText();
    const std::wstring code = m_bridgeCode.GetText();
    CAudioInfoController& audio = *Manager().GetAudioInfoController();
    audio.SetGenericPhoneDetails(share, number, code);
    audio.SetConferencePhoneDetails(share, number, code);
}

void CConferenceSelectionDlg::ShowCommandError(const std::wstring& text, bool plain)
{
    if (plain && Manager().GetOneTouchShareController()->GetModel().IsOneTouchShare())
        return ShowErrorMessageBox(*this, kProductName, text, LoadLocalizedString(L"OK"));
    Manager().GetSimpleMessageController()->ShowErrorMessage(text, kProductSoftwareName, *this);
}

} // namespace CorvaneClient
