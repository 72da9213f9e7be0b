// The window itself: how partners are found and told, the modes that follow the application state, the timers, and
// the control of other client instances.
#include "client/meetingroom/CorvaneCommunicationWnd.h"

#include "controllers/ControllerManager.h"
#include "controllers/annotation/AnnotationsController.h"
#include "controllers/application/ExitController.h"
#include "controllers/application/VardelIntegrationController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/display/MonitorController.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/server/ConferenceServerConnectionController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/sharing/HostInfoClientController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "controllers/video/VideoDecompressorController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "controllers/windows/WindowPositionController.h"
#include "controls/ToolTipWindow.h"
#include "foundation/Log.h"
#include "models/display/DisplayInfo.h"
#include "registrations/LayoutMetrics.h"
#include "registrations/PartnerWindows.h"
#include "registrations/RegisteredMessages.h"

namespace CorvaneClient
{

CCorvaneCommunicationWnd* g_pCommunicationWnd = nullptr;

namespace
{
constexpr UINT kReadyToShareRetryMs = 1000;
constexpr int kShowBelowToolTipPoint = 100;
// What the top bar expects with the mode-change notice.
constexpr LPARAM kModeChangeFinishedFlags = 0x80010;
// The enumeration of windows is repeated while Windows reports a failure, but not for ever.
constexpr int kMaxEnumerationAttempts = 5;

CControllerManager& Manager()
{
    return *g_pControllerManager;
}

// The names of the messages that the log shows. WM_COPYDATA is named by its block.
const std::vector<const RegisteredMessage*>& LoggedMessages()
{
    static const std::vector<const RegisteredMessage*> messages = {
        &uiShareRectangle_G,
        &uiStopSharing_G,
        &uiPresenterInfo_G,
        &uiShowParticipantList_G,
        &uiShowAudioPopup_G,
        &uiShowVideoPopup_G,
        &uiShowOptions_G,
        &uiJoinConference_G,
        &uiCreateConference_G,
        &uiQuitApp_G,
        &uiConferenceType_G,
        &uiServerConnectedTo_G,
        &uiConferenceNameAndPassword_G,
        &uiEnableCollaborateMenu_G,
        &uiMoveConferenceWindow_G,
        &uiToolTipPoint_G,
        &uiSendAllInfo_G,
        &uiMoveToConference_G,
        &uiServerConnection_G,
        &uiNumberOfParticipants_G,
        &uiEnableSharing_G,
        &uiEnableAnnotation_G,
        &uiEnableVideo_G,
        &uiEnableAudio_G,
        &uiEnableRenameConfNamePassword_G,
        &uiReadyToShare_G,
        &uiAmITheOwner_G,
        &uiShareRectangle2_G,
        &uiStopSharing2_G,
        &uiVersionInfo_G,
        &uiEmailText_G,
        &uiAudioConfEnabled_G,
        &uiShowGenericAudioMenuItem_G,
        &uiSendEmailRequest_G,
        &uiSupportsFeatureRequest_G,
        &uiSupportsFeatureResponse_G,
        &uiUpdateMicStatus_G,
        &uiEnableMicButton_G,
        &uiShowMicButotn_G,
        &uiOpenMic_G,
        &uiEnableRaiseHand_G,
        &uiPresenterConnection_G,
    };
    return messages;
}

std::wstring NameForLog(UINT message, LPARAM lParam)
{
    if (message == WM_COPYDATA)
    {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        const std::wstring block = data ? NameForLog(static_cast<UINT>(data->dwData), 0) : std::wstring();
        return L"WM_COPYDATA::" + block;
    }
    for (const RegisteredMessage* known : LoggedMessages())
    {
        if (known->Id() == message)
            return known->Name();
    }
    return {};
}

struct QuitBroadcast
{
    HWND own;
    WPARAM wParam;
    LPARAM lParam;
};

BOOL CALLBACK PostQuitToInstance(HWND window, LPARAM context)
{
    const QuitBroadcast& quit = *reinterpret_cast<const QuitBroadcast*>(context);
    wchar_t className[MAX_PATH] = {};
    GetClassNameW(window, className, MAX_PATH);
    if (window != quit.own && std::wstring_view(className) == kCommunicationWindowClass)
    {
        LogTrace(L"Posting quit message to ClassName=%s hwnd=%d WParam=%d LParam=%d ", className, HandleToLong(window),
                 static_cast<int>(quit.wParam), static_cast<int>(quit.lParam));
        PostMessageW(window, uiQuitApp_G, quit.wParam, quit.lParam);
    }
    return TRUE;
}
} // namespace

CCorvaneCommunicationWnd::CCorvaneCommunicationWnd(bool startedForRoomMeeting, CommunicationWindowServices services)
    : m_services(std::move(services)), m_startedForRoomMeeting(startedForRoomMeeting)
{
    On<WM_CREATE>(&CCorvaneCommunicationWnd::OnCreate);
    On<WM_DESTROY>(&CCorvaneCommunicationWnd::OnDestroy);
    MapInboundMessages();
    g_pCommunicationWnd = this;
}

CCorvaneCommunicationWnd::~CCorvaneCommunicationWnd()
{
    LogTrace(L"CCorvaneCommunicationWnd::~CCorvaneCommunicationWnd");
    StopTimer(ModeChangeTimer);
    StopTimer(ReadyToShareTimer);
    StopTimer(SharingSwitchTimer);
    if (g_pCommunicationWnd == this)
        g_pCommunicationWnd = nullptr;
}

bool CCorvaneCommunicationWnd::Create()
{
    return CreateEx(0, RegisterWindowClass(kCommunicationWindowClass, 0), kCommunicationWindowTitle, 0, {}, nullptr);
}

int CCorvaneCommunicationWnd::OnCreate()
{
    if (Default() == -1)
    {
        LogError(L"Error: CCorvaneCommunicationWnd::OnCreate Failed");
        return -1;
    }
    LogTrace(L"CCCW:OnCreate hwnd %d", HandleToLong(Handle()));
    return 0;
}

void CCorvaneCommunicationWnd::OnDestroy()
{
    LogTrace(L"CCCW::OnDestroy hwnd %d", HandleToLong(Handle()));
    m_statusToolTip.reset();
}

bool CCorvaneCommunicationWnd::IsInMeeting() const
{
    return IsMeetingState(Manager().GetApplicationState());
}

void CCorvaneCommunicationWnd::SendOutMessage(UINT message, WPARAM wParam, LPARAM lParam, bool send)
{
    const std::wstring name = NameForLog(message, lParam);
    if (name.empty())
    {
        LogTrace(L"CCCW::SendOutMessage %d wParam=%d lParam=%d bSend=%d", message, static_cast<int>(wParam),
                 static_cast<int>(lParam), send);
    }
    else
    {
        LogTrace(L"CCCW::SendOutMessage %s wParam=%d lParam=%d bSend=%d", name, static_cast<int>(wParam),
                 static_cast<int>(lParam), send);
    }
    if (m_bIsExiting)
        return LogTrace(L"CCCW::already exiting, don't send info");

    for (const HWND partner : FindPartnerWindows())
    {
        if (send)
            SendMessageW(partner, message, wParam, lParam);
        else
            PostMessageW(partner, message, wParam, lParam);
    }
}

// The receiver copies the block before SendMessageW returns, so the buffer may go afterwards.
void CCorvaneCommunicationWnd::SendBlock(UINT dataId, const std::vector<std::uint8_t>& block)
{
    COPYDATASTRUCT data{dataId, static_cast<DWORD>(block.size()), const_cast<std::uint8_t*>(block.data())};
    SendOutMessage(WM_COPYDATA, reinterpret_cast<WPARAM>(Handle()), reinterpret_cast<LPARAM>(&data), true);
}

void CCorvaneCommunicationWnd::EnterConfListMode()
{
    LogTrace(L"CCCW::EnterConfListMode");
    CMasterServerConnectionController* master = Manager().GetMasterServerConnectionController();
    if (master)
    {
        m_masterServerData.Subscribe(master->GetDataModel(), NotifyNow::Yes);
        m_masterServerState.Subscribe(master->GetStateModel(), NotifyNow::Yes);
    }
    m_integration.Subscribe(Manager().GetVardelIntegrationController(), NotifyNow::Yes);
    m_exit.Subscribe(Manager().GetExitController());
    LogTrace(L"CCCW::EnterConfListMode done");
}

void CCorvaneCommunicationWnd::LeaveConfListMode()
{
    LogTrace(L"CCCW::LeaveConfListMode");
    m_masterServerData.Unsubscribe();
    m_masterServerState.Unsubscribe();
    m_integration.Unsubscribe();
    m_exit.Unsubscribe();
    LogTrace(L"CCCW::LeaveConfListMode done");
}

void CCorvaneCommunicationWnd::SubscribeMeetingObservers(bool withAnnotations, const IHostInfoModel& hostInfo)
{
    CControllerManager& manager = Manager();
    m_windowPosition.Subscribe(manager.GetWindowPositionController(), NotifyNow::Yes);
    if (CConferenceServerConnectionController* server = manager.GetConferenceServerConnectionController())
        m_conferenceServerState.Subscribe(server->GetStateModel(),
                                          m_connectionAnnounced ? NotifyNow::No : NotifyNow::Yes);
    m_exit.Subscribe(manager.GetExitController());
    m_participants.Subscribe(manager.GetParticipantListController());
    m_conferenceInfo.Subscribe(manager.GetConferenceInfoController());
    if (withAnnotations)
        m_annotations.Subscribe(manager.GetAnnotationsController());
    m_controlSettings.Subscribe(manager.GetControlSettingsController());
    m_integration.Subscribe(manager.GetVardelIntegrationController());
    m_audioInfo.Subscribe(manager.GetAudioInfoController());
    m_videoDecompressor.Subscribe(manager.GetVideoDecompressorController());
    m_hostInfo.Subscribe(hostInfo);
}

void CCorvaneCommunicationWnd::UnsubscribeMeetingObservers()
{
    m_windowPosition.Unsubscribe();
    m_conferenceServerState.Unsubscribe();
    m_exit.Unsubscribe();
    m_participants.Unsubscribe();
    m_conferenceInfo.Unsubscribe();
    m_annotations.Unsubscribe();
    m_controlSettings.Unsubscribe();
    m_integration.Unsubscribe();
    m_audioInfo.Unsubscribe();
    m_videoDecompressor.Unsubscribe();
    m_hostInfo.Unsubscribe();
    m_sharingDownload.Unsubscribe();
}

void CCorvaneCommunicationWnd::EnterViewingMode()
{
    CHostInfoClientController* hostInfo = Manager().GetHostInfoClientController();
    if (!hostInfo)
        return LogError(L"CCCW::EnterViewingMode without the viewer's host information");

    SubscribeMeetingObservers(true, hostInfo->GetModel());
    SendMeetingInfo();
    SendMasterServerInfo();
    SendSupportsFeatureRequest(Feature::SendsInvitations);
    SendSupportsFeatureRequest(Feature::AdditionalDisplays);
    SendSupportsFeatureRequest(Feature::OwnMicButton);
    SendConferenceType();
    SendVersionInfo();
    LogTrace(L"CCCW::EnterViewingMode calling SendHostInfo");
    SendHostInfo();
    SendFeatureSwitches();
    SendAmITheOwner();
    if (std::exchange(m_sharingRevoked, false))
        PostOut(uiEnableSharing_G, 0, 0);
    PossiblySendReadyToShare();
    SendEmailText();
    CreateStatusToolTip();
}

void CCorvaneCommunicationWnd::LeaveViewingMode()
{
    m_statusToolTip.reset();
    UnsubscribeMeetingObservers();
    LogTrace(L"CCCW::LeaveViewingMode calling SendHostInfo");
    SendHostInfo();
    SendFeatureSwitches();
}

void CCorvaneCommunicationWnd::EnterPresenterMode()
{
    CHostInfoPresenterController* hostInfo = Manager().GetHostInfoPresenterController();
    if (!hostInfo)
        return LogError(L"CCCW::EnterPresenterMode without the presenter's host information");

    SubscribeMeetingObservers(false, hostInfo->GetModel());
    if (const ISharingDownloadModel* download =
            m_services.getSharingDownload ? m_services.getSharingDownload() : nullptr)
        m_sharingDownload.Subscribe(*download);
    if (!m_pendingSharedRect.IsRectEmpty())
    {
        hostInfo->SetZBSharedArea(m_pendingSharedRect, m_pendingSharedDisplay);
        hostInfo->SetZBSharedRect(m_pendingSharedRect);
        m_pendingSharedRect.SetRectEmpty();
        m_pendingSharedDisplay = kNoDisplay;
    }
    LogTrace(L"CCCW::EnterPresenterMode calling SendHostInfo");
    SendHostInfo();
    SendFeatureSwitches();
    SendAmITheOwner();
    CreateStatusToolTip();
}

void CCorvaneCommunicationWnd::LeavePresenterMode()
{
    m_statusToolTip.reset();
    UnsubscribeMeetingObservers();
    LogTrace(L"CCCW::LeavePresenterMode calling SendHostInfo");
    SendHostInfo();
    SendFeatureSwitches();
}

// The tips that the meeting-room side shows are given in screen coordinates.
void CCorvaneCommunicationWnd::CreateStatusToolTip()
{
    if (m_statusToolTip)
        return;
    if (!m_statusToolTipDisplay)
        m_statusToolTipDisplay = std::make_unique<CDisplayInfo>();
    m_statusToolTip = std::make_unique<CToolTipWindow>(m_statusToolTipDisplay.get());
    const int size = LayoutMetrics::kStatusToolTipSize.Pixels();
    m_statusToolTip->CreateEx(WS_EX_TOPMOST, nullptr, {}, WS_POPUP | WS_VISIBLE, {0, 0, size, size}, *this);
    m_statusToolTip->SetClientCoordinates(false);
}

void CCorvaneCommunicationWnd::ShowCorvaneWindow(WindowKind kind, bool visible, bool keepPosition)
{
    CControllerManager& manager = Manager();
    CWindowPositionController* positions = manager.GetWindowPositionController(false);
    if (!IsInMeeting() || !positions || !manager.GetVardelIntegrationController(false))
        return;
    if (!visible)
        return positions->HandleSetWindowVisible(kind, false);

    const CRect current = positions->GetModel().GetStoredWindowRect(kind);
    CPoint anchor;
    if (CCorvaneTabController* tabs = manager.GetCorvaneTabController(false))
        anchor = tabs->GetModel().GetGlobalToolTipPoint();
    if (keepPosition)
        anchor = current.TopLeft();
    else if (CMonitorController* monitors = manager.GetMonitorController(false);
             monitors && monitors->GetModel().IsCurrentMonitorValid())
        anchor.y += kShowBelowToolTipPoint;

    const CRect rect(anchor, current.Size());
    LogTrace(L"CCCW::ShowCorvaneWindow calling HandleSetWindowPos %d %d,%d-%d,%d", static_cast<int>(kind), rect.left,
             rect.top, rect.right, rect.bottom);
    positions->HandleSetWindowPos(kind, rect, false);
    LogTrace(L"CCCW::ShowCorvaneWindow calling HandleSetWindowVisible %d", static_cast<int>(kind));
    positions->HandleSetWindowVisible(kind, true);
    positions->BringWindowToFront(kind);
}

void CCorvaneCommunicationWnd::SendEnableCollaborateMenu()
{
    LogTrace(L"CCCW::SendEnableCollaborateMenu");
    PostOut(uiEnableCollaborateMenu_G, 0, 1);
}

void CCorvaneCommunicationWnd::SendDisableCollaborateMenu()
{
    LogTrace(L"CCCW::SendDisableCollaborateMenu");
    PostOut(uiEnableCollaborateMenu_G, 0, 0);
}

void CCorvaneCommunicationWnd::PossiblySendReadyToShare()
{
    CConferenceInfoController* conference = Manager().GetConferenceInfoController(false);
    if (m_bIsExiting || !conference)
        return;
    const std::uint32_t ownerId = conference->GetModel().GetOwnerID();
    if (ownerId == 0)
        return LogTrace(L"No owner yet, aborting");

    // Another client presents on this machine; it may yet stop.
    if (FindWindowW(kHostWindowClass, nullptr))
        return StartTimer(ReadyToShareTimer, kReadyToShareRetryMs, true);
    StopTimer(ReadyToShareTimer);
    if (std::exchange(m_readyToShareSent, true))
        return;

    const IHostInfoModel* hostInfo = Manager().GetHostInfo();
    const std::uint32_t presenterId = hostInfo ? hostInfo->GetPresenterId() : 0;
    LogTrace(L"CCCW::possiblysendreadytoshare Our ID: %d host id: %d presenter id: %d", Manager().GetMyUserId(),
             presenterId, ownerId);
    if (presenterId == 0 && Manager().IsLocalUserConferenceOwner())
    {
        LogTrace(L"sending ReadyToShare to Tessary");
        PostOut(uiReadyToShare_G, 0, 0);
    }
}

void CCorvaneCommunicationWnd::OnTimer(int timerId)
{
    if (Manager().IsExiting())
        return;
    switch (timerId)
    {
    case ModeChangeTimer:
        SendModeChangeFinished();
        break;
    case ReadyToShareTimer:
        PossiblySendReadyToShare();
        break;
    case SharingSwitchTimer:
        SendEnableSharing();
        break;
    }
}

void CCorvaneCommunicationWnd::SendModeChangeFinished()
{
    LogTrace(L"CCCW::Sending \"mode change is finished\" message to Vardel");
    const HWND topBar = FindTopBarWindow();
    if (!topBar)
        return;
    const HMONITOR monitor = MonitorFromWindow(Manager().GetMainWindowHandle(), MONITOR_DEFAULTTONEAREST);
    PostMessageW(topBar, uiCorporateModeChange_G, reinterpret_cast<WPARAM>(monitor), kModeChangeFinishedFlags);
}

void CCorvaneCommunicationWnd::SendQuitCorvane()
{
    LogTrace(L"CCCW::SendQuitCorvane");
    constexpr LPARAM kQuitFromOtherInstance = 3;
    if (const HWND other = FindOtherCommunicationWindow(Handle()))
        SendMessageW(other, uiQuitApp_G, 0, kQuitFromOtherInstance);
}

void CCorvaneCommunicationWnd::QuitOtherInstances()
{
    LogTrace(L" Sending quit message to all Corvane instances.");
    QuitBroadcast quit{Handle(), m_lastQuitWParam, m_lastQuitLParam};
    for (int attempt = 0; attempt < kMaxEnumerationAttempts; ++attempt)
    {
        if (EnumWindows(PostQuitToInstance, reinterpret_cast<LPARAM>(&quit)))
            break;
        LogWarning(L"Enumerating the windows failed with %d", GetLastError());
    }
    LogTrace(L" Sending quit message to all Corvane instances is done. ");
}

void CCorvaneCommunicationWnd::LaunchNewCorvane(std::vector<std::wstring> arguments)
{
    std::wstring joined;
    for (const std::wstring& argument : arguments)
        joined += (joined.empty() ? L"" : L" ") + argument;
    LogTrace(L"CCCW::LaunchNewCorvane '%s' '%s'", joined, L"");
    if (m_services.launchClient)
        m_services.launchClient(arguments);
}

} // namespace CorvaneClient
