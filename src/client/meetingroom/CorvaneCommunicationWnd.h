// The client's end of its integration with the meeting-room product and with other running clients: a hidden window
// that exists only when the command line asked for the integration. The meeting-room side drives the client with
// registered messages and learns of its state from registered messages and WM_COPYDATA blocks (MeetingRoomBlocks.h).
// A value of a registered message rides in wParam and lParam as plain integers; rectangles and points are packed as
// PackedGeometry.h says. User-interface thread only.
//
// The class is split by topic: the window and its modes here, the inbound messages in ...Inbound.cpp, the blocks in
// ...Blocks.cpp and what the models announce in ...Announcements.cpp.
#pragma once

#include "client/meetingroom/MeetingRoomBlocks.h"
#include "controls/FollowingObserver.h"
#include "foundation/Timerable.h"
#include "framework/Wnd.h"
#include "models/annotation/Annotations.h"
#include "models/application/ExitState.h"
#include "models/application/VardelIntegration.h"
#include "models/audio/AudioInfo.h"
#include "models/meeting/ConferenceInfo.h"
#include "models/meeting/ControlSettings.h"
#include "models/participants/ParticipantList.h"
#include "models/server/ConferenceServerConnection.h"
#include "models/server/MasterServerConnection.h"
#include "models/sharing/HostInfo.h"
#include "models/sharing/SharingDownloadData.h"
#include "models/video/VideoDecompressor.h"
#include "models/windows/WindowPosition.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace CorvaneClient
{

class CToolTipWindow;
class CDisplayInfo;

// What the window asks of the application and of the machine. The product passes the real ones.
struct CommunicationWindowServices
{
    std::function<void()> doAutoShare;
    // Starts another client with these arguments, each of which reaches it as one. The result is not checked.
    std::function<void(const std::vector<std::wstring>& arguments)> launchClient;
    // While a presenter's sharing components are still being fetched no presenter block goes out; it follows once
    // they are there. Null when there is nothing to fetch.
    std::function<const ISharingDownloadModel*()> getSharingDownload;
    // The modal dialogs that the meeting-room side asks for: rename and password, telephone details, move
    // participants. Each returns the dialog's result; a missing one counts as cancelled.
    std::function<int()> runRenameDialog;
    std::function<int()> runGenericAudioDialog;
    std::function<int()> runMoveParticipantsDialog;
};

class CCorvaneCommunicationWnd : public CWnd, private CTimerable
{
public:
    // The meeting-room side's features that it answers for.
    enum class Feature
    {
        SendsInvitations = 1,
        AdditionalDisplays = 3,
        OwnMicButton = 4
    };

    CCorvaneCommunicationWnd(bool startedForRoomMeeting, CommunicationWindowServices services);
    ~CCorvaneCommunicationWnd() override;

    // The hidden top-level window of class "CorvaneCommunicationWindow", by which partners and other clients find it.
    bool Create();

    // The application calls these as it creates and destroys the windows of each state.
    void EnterConfListMode();
    void LeaveConfListMode();
    void EnterViewingMode();
    void LeaveViewingMode();
    void EnterPresenterMode();
    void LeavePresenterMode();

    // Places and shows a window kind for the meeting-room side, in a meeting only. With keepPosition it stays where
    // it is; otherwise it goes to the tool-tip point (on the meeting-room display, 100 pixels lower).
    void ShowCorvaneWindow(WindowKind kind, bool visible, bool keepPosition);

    void SendEnableCollaborateMenu();
    void SendDisableCollaborateMenu();

    // A client that the meeting room started to join another meeting hands over to the one that started it: the
    // first with its new meeting, the second to have it end.
    void SendMoveToConference();
    void SendQuitCorvane();

    bool IsExiting() const { return m_bIsExiting; }

private:
    enum Timer
    {
        ModeChangeTimer = 0,
        ReadyToShareTimer = 1,
        SharingSwitchTimer = 2
    };

    // CorvaneCommunicationWnd.cpp
    int OnCreate();
    void OnDestroy();
    void OnTimer(int timerId) override;
    void SendOutMessage(UINT message, WPARAM wParam, LPARAM lParam, bool send);
    void PostOut(UINT message, WPARAM wParam, LPARAM lParam) { SendOutMessage(message, wParam, lParam, false); }
    void SendBlock(UINT dataId, const std::vector<std::uint8_t>& block);
    void SubscribeMeetingObservers(bool withAnnotations, const IHostInfoModel& hostInfo);
    void UnsubscribeMeetingObservers();
    void CreateStatusToolTip();
    void PossiblySendReadyToShare();
    void SendModeChangeFinished();
    void QuitOtherInstances();
    void LaunchNewCorvane(std::vector<std::wstring> arguments);
    bool IsInMeeting() const;

    // CorvaneCommunicationWndInbound.cpp
    void MapInboundMessages();
    LRESULT OnTessaryShowAudioPopupMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnTessaryShowVideoPopupMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnTessaryShowParticipantListMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnTessaryShowOptionsMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnTessaryShareRectMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnZBShareRectMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnTessaryStopSharingMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnZBStopSharingDisplayMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnTessaryJoinConferenceMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnTessaryCreateConferenceMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnTessaryQuitAppMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnTessaryMoveConferenceWindowMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnZBShowConferenceWindowMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnZBHideConferenceWindowMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnTessaryToolTipPointMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnTessarySendAllInfoMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnZBSupportsFeatureMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnZBShowSetGenericAudioDetailsMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnOpenMicMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnToggleRaiseHandMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnAutoCaptureMsg(WPARAM wParam, LPARAM lParam);
    bool CanStartSharingForMeetingRoom(const wchar_t* handlerName) const;
    bool IsVideoWindowKeptInPlace() const;
    void ShowVideoWindowFirstTime();
    void HandleSetLastSharedRectReceivedFromZB(const CRect& rect);
    void StopSharingForMeetingRoom(int displayId);

    // CorvaneCommunicationWndBlocks.cpp
    LRESULT OnCopyData(WPARAM sender, LPARAM data);
    void SendMeetingInfo();
    void SendMasterServerInfo();
    void SendHostInfo();
    void SendAdditionalDisplayInfo(int displayCount);
    void SendEmailText();
    std::wstring GetPresenterName() const;
    CRect GetSharedRectForMeetingRoom(const IHostInfoModel& hostInfo) const;
    void AskToMoveParticipants(const MoveToConferenceBlock& move);
    void UpdateAnnotations(AnnotationsHint hint, const AnnotationsNote& note);
    void SendAutoCapture(int windowKey);

    // CorvaneCommunicationWndAnnouncements.cpp
    void SendFeatureSwitches();
    void SendEnableSharing();
    void SendEnableAnnotation();
    void SendEnableVideo();
    void SendEnableRaiseHand();
    void SendEnableMicButton();
    void SendShowMicButton();
    void SendUpdateMicStatus();
    void SendAmITheOwner();
    void SendNumberOfParticipants();
    void SendConferenceType();
    void SendVersionInfo();
    void SendSupportsFeatureRequest(Feature feature);
    void SendWindowVisibility(WindowKind kind);
    void HideDialogsForSharing();
    void UpdateWindowPos(WindowKind kind);
    void UpdateConferenceInfo();
    void UpdateMasterServerConnectionData();
    void UpdateConferenceServerConnectionState();
    void UpdateExit();
    void UpdateParticipantList(ParticipantListHint hint);
    void UpdateControlSettings(ControlSettingsHint hint);
    void UpdateVardelIntegration(VardelIntegrationHint hint);
    void UpdateAudioInfo(AudioHint hint);
    void UpdateVideoDecompressor(VideoDecompressorHint hint);
    void UpdateHostInfo(HostInfoHint hint, const HostInfoNote& note);
    void UpdateHostInfoAtLevel2(HostInfoHint hint, const HostInfoNote& note);
    void UpdateHostInfoAtLevel1(HostInfoHint hint);
    void UpdatePresenterConnection(HostInfoHint hint);
    void UpdateSharingDownload();
    bool AreSharingComponentsReady() const;
    bool IsMeetingRoomAtLevel2() const;

    // What PresenterInfo last said, so that the 1.1 level is not told the same twice.
    struct SentPresenterInfo
    {
        CRect sharedRect{-1, -1, 1, 1};
        std::wstring presenterName;
        bool presenting = false;
        int displayCount = -1;
    };

    const CommunicationWindowServices m_services;
    std::atomic<bool> m_bIsExiting = false; // also read on the voice engine's thread
    bool m_connectionAnnounced = false;
    bool m_readyToShareSent = false;
    bool m_sharingRevoked = false;
    bool m_startedForRoomMeeting;
    bool m_presenterConnectionAnnounced = false;
    WPARAM m_lastQuitWParam = 0;
    LPARAM m_lastQuitLParam = 0;
    CRect m_rLastSharedRectReceived;
    CRect m_pendingSharedRect;
    int m_pendingSharedDisplay = kNoDisplay;
    SentPresenterInfo m_lastPresenterInfo;
    std::unique_ptr<CDisplayInfo> m_statusToolTipDisplay;
    std::unique_ptr<CToolTipWindow> m_statusToolTip;

    IWindowPositionObserver m_windowPosition{this, &CCorvaneCommunicationWnd::UpdateWindowPos};
    IConferenceInfoObserver m_conferenceInfo{this, &CCorvaneCommunicationWnd::UpdateConferenceInfo};
    IHostInfoObserver m_hostInfo{this, &CCorvaneCommunicationWnd::UpdateHostInfo};
    IMasterServerConnectionDataObserver m_masterServerData{this,
                                                           &CCorvaneCommunicationWnd::UpdateMasterServerConnectionData};
    IMasterServerConnectionStateObserver m_masterServerState{[] {}};
    IConferenceServerConnectionStateObserver m_conferenceServerState{
        this, &CCorvaneCommunicationWnd::UpdateConferenceServerConnectionState};
    IExitObserver m_exit{this, &CCorvaneCommunicationWnd::UpdateExit};
    IParticipantListObserver m_participants{this, &CCorvaneCommunicationWnd::UpdateParticipantList};
    IAnnotationsObserver m_annotations{this, &CCorvaneCommunicationWnd::UpdateAnnotations};
    CFollowingObserver<CControlSettings> m_controlSettings{this, &CCorvaneCommunicationWnd::UpdateControlSettings};
    IVardelIntegrationObserver m_integration{this, &CCorvaneCommunicationWnd::UpdateVardelIntegration};
    IAudioInfoObserver m_audioInfo{this, &CCorvaneCommunicationWnd::UpdateAudioInfo};
    CFollowingObserver<CVideoDecompressor> m_videoDecompressor{
        this, &CCorvaneCommunicationWnd::UpdateVideoDecompressor, [](VideoDecompressorHint hint, std::uint32_t) {
            return hint == VideoDecompressorHint::StreamAdded || hint == VideoDecompressorHint::StreamRemoved ||
                   hint == VideoDecompressorHint::EnabledOnServer;
        }};
    ISharingDownloadObserver m_sharingDownload{this, &CCorvaneCommunicationWnd::UpdateSharingDownload};
};

// The communication window of this process, while it exists; null without a meeting-room integration.
extern CCorvaneCommunicationWnd* g_pCommunicationWnd;

} // namespace CorvaneClient
