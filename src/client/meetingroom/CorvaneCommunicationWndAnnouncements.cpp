// What the meeting-room side learns of the client's state: the feature switches, and what each observed model says.
// Announcements are neither acknowledged nor repeated; the meeting-room side asks again with "SendAllInfo".
#include "client/meetingroom/CorvaneCommunicationWnd.h"

#include "controllers/ControllerManager.h"
#include "controllers/application/ExitController.h"
#include "controllers/application/VardelIntegrationController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/display/MonitorController.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/participants/RaiseHandController.h"
#include "controllers/server/ConferenceServerConnectionController.h"
#include "controllers/video/VideoCompressorController.h"
#include "controllers/video/VideoDecompressorController.h"
#include "controllers/video/VideoWindowLayoutHighResController.h"
#include "controllers/windows/WindowPositionController.h"
#include "foundation/Log.h"
#include "registrations/RegisteredMessages.h"
#include "settings/Version.h"

namespace CorvaneClient
{
namespace
{
// These values travel as the lParam of uiServerConnection_G, so the numbers are part of the
// message and must not be reordered. UpdateConferenceServerConnectionState sends the first two;
// UpdateExit sends ClientExits, and Lost after an unexpected end.
enum class ServerConnectionNotice : LPARAM
{
    Lost = 0,
    Connected = 1,
    ClientExits = 2
};

// Travels as the lParam of uiPresenterConnection_G. Zero is the good state here, while zero in
// ServerConnectionNotice means a loss.
enum class PresenterConnectionNotice : LPARAM
{
    Back = 0,
    Recovering = 1
};

// Delay before the SharingSwitchTimer that UpdateHostInfoAtLevel2 starts after it has sent the
// sharing switch for a sharing request.
constexpr UINT kSharingSwitchRepeatMs = 500;
// UpdateExit compares the whole exit reason with this text, case included, so a reason with
// anything added before or after does not match.
constexpr wchar_t kAdminLeaveReason[] = L"VARDEL:by_admin";
constexpr wchar_t kPartnerAdminLeaveReason[] = L"DEREVUDAZERA:by_admin";

// Dereferenced without a check, so the global manager has to exist before any method here runs and
// until the last one returns.
CControllerManager& Manager()
{
    return *g_pControllerManager;
}

LPARAM Flag(bool value)
{
    return value ? 1 : 0;
}

// Null when there is no audio controller, which callers must test. The pointer leads into the
// controller's own model, so it is fetched anew for each use and not stored.
const CAudioInfo* Audio()
{
    const CAudioInfoController* audio = Manager().GetAudioInfoController(false);
    return audio ? &audio->GetModel() : nullptr;
}

// Null when there are no control settings. The switches below then count the permission as not
// given, so that only the owner, who is tested first, still gets a 1.
const CControlSettings* Permissions()
{
    const CControlSettingsController* settings = Manager().GetControlSettingsController(false);
    return settings ? &settings->GetModel() : nullptr;
}

// Unlike Audio() and Permissions() this has no null case: the integration controller is taken to
// exist whenever a notice is sent.
const CVardelIntegration& Integration()
{
    return Manager().GetVardelIntegrationController()->GetModel();
}

bool IsOwner()
{
    return Manager().IsLocalUserConferenceOwner();
}

bool IsComputerAudio(const CAudioInfo& audio)
{
    return audio.GetAudioMode() == AudioMode::Computer;
}
} // namespace

// Sends 1 to a presenter, to the owner, or to a participant with the share permission. A presenter
// whose permission is withdrawn therefore still gets 1 while presenting; UpdateControlSettings
// remembers the withdrawal instead.
void CCorvaneCommunicationWnd::SendEnableSharing()
{
    const IHostInfoModel* hostInfo = Manager().GetHostInfo();
    LPARAM value = 0;
    // A pending sharing request outranks everything else: even the owner gets 0 until it is
    // settled. Without host information nothing counts as pending.
    if (!(hostInfo && hostInfo->IsSharingRequestPending()))
    {
        const bool presenting = Manager().GetApplicationState() == AppState::Presenter;
        value = Flag(presenting || IsOwner() || (Permissions() && Permissions()->IsShareAllowed()));
    }
    PostOut(uiEnableSharing_G, 0, value);
}

// The owner needs no permission. For the others missing control settings give 0, the same as a
// refused permission.
void CCorvaneCommunicationWnd::SendEnableAnnotation()
{
    PostOut(uiEnableAnnotation_G, 0, Flag(IsOwner() || (Permissions() && Permissions()->IsAnnotateAllowed())));
}

// The server's setting comes before ownership: with video disabled on the server even the owner
// gets 0. With it enabled, the owner gets 1 and a participant gets whatever the webcam permission
// says.
void CCorvaneCommunicationWnd::SendEnableVideo()
{
    const CVideoDecompressorController* video = Manager().GetVideoDecompressorController(false);
    const bool receives = video && video->GetModel().IsVideoEnabledOnServer();
    PostOut(uiEnableVideo_G, 0, Flag(receives && (IsOwner() || (Permissions() && Permissions()->IsWebcamAllowed()))));
}

// Built like the video switch: raising hands must be enabled for the meeting first, and then
// either ownership or the permission is enough.
void CCorvaneCommunicationWnd::SendEnableRaiseHand()
{
    const CRaiseHandController* raiseHand = Manager().GetRaiseHandController(false);
    const bool enabled = raiseHand && raiseHand->GetModel().IsRaiseHandEnabled();
    PostOut(uiEnableRaiseHand_G, 0,
            Flag(enabled && (IsOwner() || (Permissions() && Permissions()->IsRaiseHandAllowed()))));
}

// Depends on a selected input device alone. Whether the button is shown at all is a separate
// message, sent by SendShowMicButton.
void CCorvaneCommunicationWnd::SendEnableMicButton()
{
    PostOut(uiEnableMicButton_G, 0, Flag(Audio() && Audio()->GetInputDeviceId() != kNoAudioDevice));
}

void CCorvaneCommunicationWnd::SendShowMicButton()
{
    // The order of the tests matters: Audio() is dereferenced for the mode only after the first
    // test has shown that it is not null.
    PostOut(uiShowMicButotn_G, 0, Flag(Audio() && Audio()->IsAudioActive() && IsComputerAudio(*Audio())));
}

// Sends nothing, rather than a zero, when the state is unknown, so the receiver is not told of a
// closed microphone by mistake.
void CCorvaneCommunicationWnd::SendUpdateMicStatus()
{
    if (!Audio())
        return;
    const LocalAudioState state = Audio()->GetLocalAudioState();
    // The enumerator's number goes out unchanged, and the range test relies on MicClosed being the
    // lowest and MustRequestMic the highest state the other side is told. A state added between
    // them is sent as well; one added outside is held back.
    if (state < LocalAudioState::MicClosed || state > LocalAudioState::MustRequestMic)
        return;
    PostOut(uiUpdateMicStatus_G, 0, static_cast<LPARAM>(state));
}

void CCorvaneCommunicationWnd::SendAmITheOwner()
{
    PostOut(uiAmITheOwner_G, 0, Flag(IsOwner()));
}

// Without a participant list the count goes out as 0, not as a missing message.
void CCorvaneCommunicationWnd::SendNumberOfParticipants()
{
    const CParticipantListController* participants = Manager().GetParticipantListController(false);
    PostOut(uiNumberOfParticipants_G, 0, participants ? participants->GetModel().GetParticipantCount() : 0);
}

// The type goes in wParam, where most switches here use lParam. Only RoomMeeting and Join are
// passed on with their own numbers; any other integration mode is reported as 0.
void CCorvaneCommunicationWnd::SendConferenceType()
{
    constexpr WPARAM kOtherType = 0;
    const IntegrationMode mode = Integration().GetIntegrationMode();
    const bool known = mode == IntegrationMode::RoomMeeting || mode == IntegrationMode::Join;
    PostOut(uiConferenceType_G, known ? static_cast<WPARAM>(mode) : kOtherType, 0);
}

void CCorvaneCommunicationWnd::SendVersionInfo()
{
    // MAKELONG puts its first argument in the low word, so version 5.2 becomes 0x00020005. Each
    // part keeps just its low 16 bits.
    const WPARAM majorMinor = MAKELONG(kClientVersion.GetMajor(), kClientVersion.GetMinor());
    // The fourth part of the dotted text first, then the third.
    const LPARAM revisionBuild = MAKELONG(kClientVersion.GetRevision(), kClientVersion.GetBuild());
    PostOut(uiVersionInfo_G, majorMinor, revisionBuild);
}

// The answer comes back as uiSupportsFeatureResponse_G with the same feature number in wParam;
// OnZBSupportsFeatureMessage stores it.
void CCorvaneCommunicationWnd::SendSupportsFeatureRequest(Feature feature)
{
    PostOut(uiSupportsFeatureRequest_G, static_cast<WPARAM>(feature), 0);
}

// Recomputes the switches from the current models and compares nothing with what was sent before,
// so it may be called at any change that could touch one of them. Missing controllers lead to
// zeros, not to skipped messages, apart from the two conditional parts below.
void CCorvaneCommunicationWnd::SendFeatureSwitches()
{
    SendEnableSharing();
    SendEnableAnnotation();
    SendEnableVideo();
    // The two microphone messages go just to a room that has answered that it supports feature 4.
    if (Integration().SupportsFeature4())
    {
        SendEnableMicButton();
        SendShowMicButton();
    }
    const CAudioInfo* audio = Audio();
    PostOut(uiEnableAudio_G, 0, Flag(audio && audio->IsAudioEnabledOnServer() && IsComputerAudio(*audio)));
    PostOut(uiAudioConfEnabled_G, 0, Flag(Manager().IsAudioAvailable()));
    // Here the flag is in wParam: 1 for a participant, 0 for the owner, with lParam fixed at 1. In
    // other audio modes this message is not sent.
    if (audio && audio->GetAudioMode() == AudioMode::GenericPhone)
        PostOut(uiShowGenericAudioMenuItem_G, Flag(!IsOwner()), 1);
    PostOut(uiEnableRenameConfNamePassword_G, 0, Flag(IsOwner()));
    SendEmailText();
}

// Reports the stored visibility, not the state of a real window handle. The four messages are the
// same ones the room uses to ask for a window, so each serves as a request inwards and as a report
// outwards. Other window kinds send nothing.
void CCorvaneCommunicationWnd::SendWindowVisibility(WindowKind kind)
{
    const CWindowPositionController* positions = Manager().GetWindowPositionController(false);
    const LPARAM visible = Flag(positions && positions->GetModel().IsStoredWindowVisible(kind));
    switch (kind)
    {
    case WindowKind::AudioPopup:
        return PostOut(uiShowAudioPopup_G, 0, visible);
    case WindowKind::ParticipantPopup:
        return PostOut(uiShowParticipantList_G, 0, visible);
    case WindowKind::VideoPopup:
        return PostOut(uiShowVideoPopup_G, 0, visible);
    case WindowKind::Preferences:
        return PostOut(uiShowOptions_G, 0, visible);
    default:
        return;
    }
}

void CCorvaneCommunicationWnd::UpdateWindowPos(WindowKind kind)
{
    // Checked here although SendWindowVisibility copes with a missing controller: that method
    // would send 0, which would report the window as hidden when its state is simply unknown.
    const CWindowPositionController* positions = Manager().GetWindowPositionController(false);
    if (!positions)
        return;
    LogTrace(L"CCCW::UpdateWindowPos %d (%s) isvis %d", static_cast<int>(kind), CWindowPosition::GetWindowName(kind),
             positions->GetModel().IsStoredWindowVisible(kind));
    SendWindowVisibility(kind);
}

// Ownership is part of the conference information and decides most of the switches, so a change
// here has to send them again and not just the name and password.
void CCorvaneCommunicationWnd::UpdateConferenceInfo()
{
    LogTrace(L"CCCW::UpdateConferenceInfo");
    SendMeetingInfo();
    SendFeatureSwitches();
    SendAmITheOwner();
    PossiblySendReadyToShare();
    SendEmailText();
}

void CCorvaneCommunicationWnd::UpdateMasterServerConnectionData()
{
    LogTrace(L"CCCW::UpdateMasterServerConnectionData sending masterserverinfo");
    SendMasterServerInfo();
}

// Tells the room when the server connection comes and goes. A loss is reported only after a first
// Connected notice, so the NotConnected state during start-up stays silent.
void CCorvaneCommunicationWnd::UpdateConferenceServerConnectionState()
{
    LogTrace(L"CCCW::UpdateConferenceServerConnectionState");
    switch (m_conferenceServerState->GetConnectionState())
    {
    case ConferenceServerState::Connected:
    case ConferenceServerState::InMeeting:
        PostOut(uiServerConnection_G, 0, static_cast<LPARAM>(ServerConnectionNotice::Connected));
        // Stays set after a loss, so it means that a connection has been announced at some time,
        // not that there is one now. UpdateExit reads it in that sense.
        m_connectionAnnounced = true;
        LogTrace(L"Sent Vardel HAS CONNECTION");
        break;
    case ConferenceServerState::NotConnected:
    case ConferenceServerState::Recovering:
        // While the client exits, the drop is expected and UpdateExit decides what the room is
        // told.
        if (!Manager().IsExiting() && m_connectionAnnounced)
        {
            PostOut(uiServerConnection_G, 0, static_cast<LPARAM>(ServerConnectionNotice::Lost));
            LogTrace(L"Sent Vardel NO CONNECTION");
        }
        break;
    }
}

// Chooses the last notice. A quit after a connection with an ordinary reason sends nothing; the
// same quit with the reason "VARDEL:by_admin" sends ClientExits, unless the mode is Join. An
// unexpected exit sends Lost in each case, even when no connection was ever announced.
void CCorvaneCommunicationWnd::UpdateExit()
{
    const ExitCode code = m_exit->GetExitCode();
    LogTrace(L"CCCW::UpdateExit state %d ", static_cast<int>(code));
    if (code == ExitCode::Quit)
    {
        // Once connected, only a leave that the meeting room's administrator asked for tells it that the client goes.
        const std::wstring& reason = m_exit->GetExitReason();
        const bool byAdmin = reason == kAdminLeaveReason || reason == kPartnerAdminLeaveReason;
        // Before the first connection the room has had no notice at all, so the reason does not
        // matter then. In Join mode this branch stays silent whatever the reason.
        if ((!m_connectionAnnounced || byAdmin) && Integration().GetIntegrationMode() != IntegrationMode::Join)
        {
            PostOut(uiServerConnection_G, 0, static_cast<LPARAM>(ServerConnectionNotice::ClientExits));
            LogTrace(L"Sent Vardel NO CONNECTION2");
        }
    }
    else if (code == ExitCode::Unexpected)
    {
        PostOut(uiServerConnection_G, 0, static_cast<LPARAM>(ServerConnectionNotice::Lost));
        LogTrace(L"Sent Vardel EXIT ERROR CONNECTION");
    }
    LogTrace(L"CCCW::UpdateExit exit.");
}

void CCorvaneCommunicationWnd::UpdateParticipantList(ParticipantListHint hint)
{
    // Only these two hints change the number; the others would repeat the count already sent.
    if (hint != ParticipantListHint::Added && hint != ParticipantListHint::Removed)
        return;
    LogTrace(L"CCCW::UpdateParticipantList sending number-of-participants");
    SendNumberOfParticipants();
}

// Each permission has its own hint, so just the switch that depends on it is sent again. Hints
// without a switch fall through to the default.
void CCorvaneCommunicationWnd::UpdateControlSettings(ControlSettingsHint hint)
{
    LogTrace(L"CCCW::UpdateControlSettings");
    switch (hint)
    {
    case ControlSettingsHint::Share:
        // For a presenter the switch stays 1 whatever the new permission is, so the outcome is
        // kept in m_sharingRevoked. Giving the permission back while still presenting sets it to
        // false again. The owner is left out because ownership does not depend on the permission.
        SendEnableSharing();
        // Reported when the client next becomes a viewer.
        if (Manager().GetApplicationState() == AppState::Presenter && !IsOwner() && Permissions())
            m_sharingRevoked = !Permissions()->IsShareAllowed();
        break;
    case ControlSettingsHint::Annotate:
        SendEnableAnnotation();
        break;
    case ControlSettingsHint::Webcam:
        SendEnableVideo();
        break;
    case ControlSettingsHint::RaiseHand:
        SendEnableRaiseHand();
        break;
    default:
        break;
    }
}

void CCorvaneCommunicationWnd::UpdateVardelIntegration(VardelIntegrationHint hint)
{
    // The hint alone is not enough: other instances are asked to quit only if the model's flag is
    // really set.
    if (hint == VardelIntegrationHint::QuitRequested && Integration().IsQuitRequested())
    {
        QuitOtherInstances();
    }
    else if (hint == VardelIntegrationHint::ShowRequested)
    {
        // The invitation goes out before the request to send it, because the request itself
        // carries no text.
        SendEmailText();
        PostOut(uiSendEmailRequest_G, 0, 0);
    }
}

// The first two hints count only when the current mode is the one they belong to: phone details
// that change while computer audio is in use alter no switch. A change of the microphone state
// sends that state first and then the switches derived from it.
void CCorvaneCommunicationWnd::UpdateAudioInfo(AudioHint hint)
{
    const CAudioInfo* audio = Audio();
    if (!audio)
        return;
    const AudioMode mode = audio->GetAudioMode();
    if ((hint == AudioHint::VoiceBridge && mode == AudioMode::VoiceBridge) ||
        (hint == AudioHint::ConferencePhoneDetails && mode == AudioMode::GenericPhone))
    {
        SendFeatureSwitches();
    }
    else if (hint == AudioHint::LocalAudioState)
    {
        SendUpdateMicStatus();
        SendFeatureSwitches();
    }
}

// Opens the video popup for the first received stream and closes it after the last. It does so
// only while IsVideoPopupOpen() holds; OnTessaryShowVideoPopupMessage ends that, and from then on
// this method neither opens nor closes the window.
void CCorvaneCommunicationWnd::UpdateVideoDecompressor(VideoDecompressorHint hint)
{
    CControllerManager& manager = Manager();
    CVideoWindowLayoutHighResController* layout = manager.GetVideoWindowLayoutHighResController(false);
    CWindowPositionController* positions = manager.GetWindowPositionController(false);
    if (!layout || !layout->GetModel().IsVideoPopupOpen() || !positions || !IsInMeeting())
        return;

    const bool visible = positions->GetModel().IsStoredWindowVisible(WindowKind::VideoPopup);
    const IVideoDecompressorModel& video = *m_videoDecompressor.GetModel();
    // The stream and the server's permission can arrive in either order. Both hints therefore lead
    // here, and the test needs both facts: whichever comes second opens the window.
    if ((hint == VideoDecompressorHint::StreamAdded || hint == VideoDecompressorHint::EnabledOnServer) && !visible &&
        video.IsVideoEnabledOnServer() && !video.GetStreamIds().empty())
    {
        const bool keep = IsVideoWindowKeptInPlace();
        // A window that has had no place yet gets its first position and size; otherwise the
        // stored one is shown again.
        if (!layout->GetModel().IsVideoWindowPlaced())
            return ShowVideoWindowFirstTime();
        ShowCorvaneWindow(WindowKind::VideoPopup, true, keep);
    }
    else if (hint == VideoDecompressorHint::StreamRemoved && visible)
    {
        const CVideoCompressorController* compressor = manager.GetVideoCompressorController(false);
        // The popup stays open while the local webcam is still sending, even with no received
        // stream left.
        const bool sendsOwn = compressor && compressor->GetModel().IsSharing();
        if (video.GetStreamIds().empty() && !sendsOwn)
            ShowCorvaneWindow(WindowKind::VideoPopup, false, false);
    }
}

// The room's version chooses one of two message sets. Level 1 needs the extra call for the
// presenter's connection; at level 2 the same call is made for the hints its switch does not
// handle.
void CCorvaneCommunicationWnd::UpdateHostInfo(HostInfoHint hint, const HostInfoNote& note)
{
    LogTrace(L"CCCW::UpdateHostInfo for ZB version %s", Integration().GetMeetingRoomVersion().ToString());
    if (IsMeetingRoomAtLevel2())
        return UpdateHostInfoAtLevel2(hint, note);
    UpdateHostInfoAtLevel1(hint);
    UpdatePresenterConnection(hint);
}

// Unlike level 1, this compares nothing with the last block: each new host id sends the presenter
// information again.
void CCorvaneCommunicationWnd::UpdateHostInfoAtLevel2(HostInfoHint hint, const HostInfoNote& note)
{
    LogTrace(L"CCCW::UpdateHostInfo doing things 2.0 way");
    const IHostInfoModel& hostInfo = *m_hostInfo.GetModel();
    switch (hint)
    {
    case HostInfoHint::HostId:
        if (m_bIsExiting)
            return LogTrace(L"CCorvaneCommunicationWnd: Already Exiting, don't send info");
        // Stored before the block goes out, since the room may answer with a request to show the
        // conference window, whose handler reads this display and then resets it.
        if (note.displayId != kNoDisplay)
            Manager().GetVardelIntegrationController()->SetReportedDisplay(note.displayId);
        LogTrace(L"CCCW::UpdateHostInfo calling SendHostInfo");
        SendHostInfo();
        // A single display is already described by the presenter block, so a further message is
        // needed only from the second one on.
        if (Integration().SupportsFeature3() && hostInfo.GetDisplayCount() > 1)
            SendAdditionalDisplayInfo(hostInfo.GetDisplayCount());
        return;
    case HostInfoHint::StoppedSharingDisplay:
        // No test for more than one display here: when the count falls from 2 to 1, the room has
        // to hear the 1. A count of 0 is dropped by SendAdditionalDisplayInfo.
        if (Integration().SupportsFeature3())
            SendAdditionalDisplayInfo(hostInfo.GetDisplayCount());
        return;
    case HostInfoHint::SharingRequest:
        SendEnableSharing();
        // Once more a little later, when the request has settled.
        StartTimer(SharingSwitchTimer, kSharingSwitchRepeatMs, false);
        return;
    default:
        return UpdatePresenterConnection(hint);
    }
}

// A stopped display is reported without a comparison. A new host id is reported only if it would
// change something in the block last sent, which SendHostInfo records in m_lastPresenterInfo.
void CCorvaneCommunicationWnd::UpdateHostInfoAtLevel1(HostInfoHint hint)
{
    LogTrace(L"CCCW::UpdateHostInfo doing things ZB1.1 way");
    const IHostInfoModel& hostInfo = *m_hostInfo.GetModel();
    if (hint == HostInfoHint::StoppedSharingDisplay)
    {
        LogTrace(L"CCCW::UpdateHostInfo calling SendHostInfo");
        return SendHostInfo();
    }
    if (hint != HostInfoHint::HostId)
        return LogTrace(L"CCCW::UpdateHostInfo: we'd send the same message, so not re-sending it");
    if (m_bIsExiting)
        return LogTrace(L"CCorvaneCommunicationWnd: Already Exiting, don't send info");

    const SentPresenterInfo& last = m_lastPresenterInfo;
    const std::wstring name = GetPresenterName();
    const bool presenting = Manager().GetApplicationState() == AppState::Presenter;
    const int displays = hostInfo.GetDisplayCount();
    // Only a change between empty and not empty counts. A rectangle that moves from 0,0-100,100 to
    // 50,0-150,100 does not cause a new block by itself; one that becomes empty does.
    const bool emptinessDiffers = hostInfo.GetFirstSharedRect().IsRectEmpty() != last.sharedRect.IsRectEmpty();
    LogTrace(L"CCCW::UpdateHostInfo UPDATE_HOST_ID: pres.name '%s'->'%s' bPres %d->%d iNumDisps %d->%d bDiffEmpt %d",
             last.presenterName, name, last.presenting, presenting, last.displayCount, displays, emptinessDiffers);
    if (name != last.presenterName || presenting != last.presenting || displays != last.displayCount ||
        emptinessDiffers)
    {
        LogTrace(L"CCCW::UpdateHostInfo calling SendHostInfo");
        SendHostInfo();
    }
    else
    {
        LogTrace(L"CCCW::UpdateHostInfo: we'd send the same message, so not re-sending it");
    }
}

// A recovering presenter is told every time; its return once.
void CCorvaneCommunicationWnd::UpdatePresenterConnection(HostInfoHint hint)
{
    const IHostInfoModel* hostInfo = m_hostInfo.GetModel();
    // A presenter id of 0 means that nobody presents, so there is no connection to report on.
    if (hint != HostInfoHint::Changed || !hostInfo || hostInfo->GetPresenterId() == 0)
        return;
    const auto presenterId = static_cast<int>(hostInfo->GetPresenterId());
    if (hostInfo->IsHostRecovering())
    {
        // Cleared so that the first update after the recovery announces the return. Two recovering
        // updates followed by two normal ones send 1, 1, 0 and then nothing.
        m_presenterConnectionAnnounced = false;
        PostOut(uiPresenterConnection_G, 0, static_cast<LPARAM>(PresenterConnectionNotice::Recovering));
        LogTrace(L"Sent ZB CORVANE_PRESENTERCONNECTION for host %d with iParam 1", presenterId);
    }
    else if (!std::exchange(m_presenterConnectionAnnounced, true))
    {
        // The exchange in the condition has already set the flag, so the next normal update does
        // not come here again.
        PostOut(uiPresenterConnection_G, 0, static_cast<LPARAM>(PresenterConnectionNotice::Back));
        LogTrace(L"Sent ZB CORVANE_PRESENTERCONNECTION for host %d with iParam 0", presenterId);
    }
}

} // namespace CorvaneClient
