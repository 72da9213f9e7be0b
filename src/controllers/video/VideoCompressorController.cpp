/*
 * A webcam share runs as a small cycle: HandleShareVideo asks for a slot and starts a timer, the
 * server's answer or the timer ends the request in HandleVideoSharingResponse, and a grant leads
 * to StartVideoSharing. The capture command is expected to start the encoder before it returns, so
 * IsSharing read straight afterwards tells whether the start worked. The observer callbacks then
 * keep a running share valid: they announce it again to those who missed it, or end it through
 * StopVideoSharing. The request state and the encoder state live in the base class and are what
 * the methods here test before they act.
 */
#include "controllers/video/VideoCompressorController.h"

#include "controllers/ControllerManager.h"
#include "controllers/application/ExitController.h"
#include "controllers/application/SimpleMessageController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/server/ConferenceServerConnectionController.h"
#include "controllers/server/PostMessageToServerController.h"
#include "controllers/video/VideoCommandControllers.h"
#include "controllers/video/VideoInfoController.h"
#include "foundation/Log.h"
#include "foundation/OSBitmap.h"
#include "foundation/StatCollector.h"
#include "localisation/LocalizedString.h"
#include "models/server/MasterServerConnection.h"
#include "protocol/VideoMessages.h"
#include "registrations/ProductConstants.h"

namespace CorvaneClient
{

namespace
{

// Five minutes. After that OnTimer answers in the server's place, so that a lost reply does not
// keep the button blocked.
constexpr UINT kRequestTimeoutMs = 300000;
// As a recipient this addresses all participants; UpdateParticipantList passes a single
// participant's id instead.
constexpr std::uint32_t kEverybody = 0;

// The server's third answer and our own time-out are one and the same: the request just ends.
constexpr VideoSharingResult kNoAnswer = VideoSharingResult::Acknowledged;

void Record(const char* event)
{
    GetStatCollector()->Record(StatCategory::Video, "s", event);
}

} // namespace

CVideoCompressorController::CVideoCompressorController(CControllerManager& manager)
    : m_manager(manager), m_throttledTrace(manager.GetClock(), kMostTracedLinesPerSecond)
{
    m_exit.Subscribe(manager.GetExitController());
    m_participants.Subscribe(manager.GetParticipantListController());
    m_connection.Subscribe(manager.GetConferenceServerConnectionController()->GetStateModel());
    m_settings.Subscribe(manager.GetControlSettingsController());
    m_videoInfo.Subscribe(manager.GetVideoInfoController());
}

// Either condition is enough: with webcams switched off for the meeting, the owner and presenters
// may still share. The server's own right, kRightShareWebcam, is separate and is tested in
// HandleShareVideo.
bool CVideoCompressorController::IsAllowedInMeeting() const
{
    return m_settings->IsWebcamAllowed() || m_manager.IsLocalUserOwnerOrPresenter();
}

void CVideoCompressorController::HandleShareVideo()
{
    // Stopping needs no permission: a presenter may have lost the role since starting.
    if (IsSharing())
        return StopVideoSharing();
    if (!IsAllowedInMeeting())
        return;

    // A meeting that forbids webcams ends the call silently above, while a missing server right is
    // explained to the user.
    if (!(m_manager.GetMasterServerRights() & kRightShareWebcam))
    {
        m_manager.GetSimpleMessageController()->ShowErrorMessage(
            LoadLocalizedString(L"You do not have permission to share your webcam."), kProductSoftwareName);
    }
    else if (IsSharingRequestPending())
    {
        LogError(L"HandleShareVideo is called before the video start sharing response comes back. UI should have been "
                 L"disabled.");
    }
    else
    {
        // No message is posted here: the request is expressed by the request type alone. The timer
        // is already running by the time the type changes.
        StartTimer(kRequestTimer, kRequestTimeoutMs, false);
        SetSharingRequestType(VideoSharingRequestType::RequestSlot);
    }
}

// Serves both the server's answer and the time-out. An answer that arrives when nothing is
// pending, for example after the time-out, is logged and dropped, so it cannot switch the webcam
// on unexpectedly.
void CVideoCompressorController::HandleVideoSharingResponse(VideoSharingResult result)
{
    if (!IsSharingRequestPending())
        return m_throttledTrace.Log(LogLevel::Error,
                                    L"Video Sharing request was reset before the response comes back.");

    StopTimer(kRequestTimer);
    // Taken as it is, None would leave the request pending for good.
    const VideoSharingResult outcome = result == VideoSharingResult::None ? kNoAnswer : result;
    // The cast relies on both enums giving the same number to the same outcome. The state is
    // stored before the branches run, because a failed start goes on to set a ReleaseSlot request,
    // which this answer must not overwrite.
    SetSharingRequestState(static_cast<VideoSharingRequestState>(outcome));
    // The branches test the raw result, not the outcome: a None from the server is stored as
    // Acknowledged, yet still reaches the error log as unexpected.
    if (result == VideoSharingResult::Granted)
        StartVideoSharing();
    else if (result == VideoSharingResult::Refused)
        ShowRefusal();
    else if (result != kNoAnswer)
        LogError(L"UNEXPECTED Video Sharing Response Message, type [%d].", result);
}

void CVideoCompressorController::OnTimer(int timerId)
{
    if (timerId == kRequestTimer && !m_manager.IsExiting())
        HandleVideoSharingResponse(kNoAnswer);
}

void CVideoCompressorController::ShowRefusal() const
{
    m_manager.GetSimpleMessageController()->ShowInformationAlert(
        LoadLocalizedString(L"Your request to share your webcam has been declined. This meeting has reached its "
                            L"maximum number of shared webcams.",
                            L"context: the server's answer when too many webcams are shared"),
        LoadLocalizedString(L"Unable To Share Webcam", L"context: the caption of an alert"));
}

// Runs once the slot is granted. If the permission is gone, capture is not commanded, IsSharing
// stays false and the failure path below cleans up.
void CVideoCompressorController::StartVideoSharing()
{
    LogTrace(L"Trying to start webcam sharing with Framerate[%d] and Resolution[%d x %d]...", GetFrameRate(),
             GetWidth(), GetHeight());
    // The permission may have been withdrawn while the server made up its mind.
    if (IsAllowedInMeeting())
        SetCapturing(true);

    if (!IsSharing())
    {
        // The server has granted the slot by now, so a start that failed has to hand it back as
        // well as switch the capture off.
        SetCapturing(false);
        SetSharingRequestType(VideoSharingRequestType::ReleaseSlot);
        Record("ShareFailed");
        return;
    }
    // The message describes the encoder's bitmap, so it can be sent only after the check above has
    // shown that sharing runs.
    SendVideoStart(kEverybody);
    Record("ShareStart");
    m_manager.GetParticipantListController()->CheckParticipantCapabilities();
}

// Does not check whether sharing is on; the callers here test IsSharing first, which also avoids a
// needless stop message.
void CVideoCompressorController::StopVideoSharing()
{
    StopEncoder();
    m_manager.GetPostMessageToServerController()->PostMessageToServer(CVideoStopMessage(m_manager.GetMyUserId()));
    SetCapturing(false);
    Record("ShareStop");
}

void CVideoCompressorController::SetCapturing(bool capture)
{
    m_manager.GetVideoCaptureCommandController()->SetCaptureCommand({capture, VideoCodecType::Library});
}

// Call it only while sharing, since the bitmap is dereferenced.
void CVideoCompressorController::SendVideoStart(std::uint32_t recipientId)
{
    // Whoever gets this waits for a key frame.
    SetForceKeyFrame(true);
    m_manager.GetPostMessageToServerController()->PostMessageToServer(
        CVideoStartMessage(m_manager.GetMyUserId(), static_cast<std::uint32_t>(GetCodecType()), GetFrameRate(),
                           *GetBitmap()->GetBitmapInfo(), recipientId));
}

void CVideoCompressorController::HandleVideoStreamCounterMessage(const CVideoStreamCounterMessage& message)
{
    SetMaximumStreams(message.maxVideoStreams);
    SetStreamCount(message.videoStreamCount);
}

void CVideoCompressorController::HandleVideoConfigurationMessage(const CVideoConfigurationMessage& message)
{
    SetConfiguration(message.frameRate, message.frameWidth, message.frameHeight);
}

void CVideoCompressorController::GetVideoTestInfo() const
{
    m_manager.GetSimpleMessageController()->ShowInformationAlert(
        Format(L"Webcam Framerate: %d Resolution: %d x %d -- for testing only", GetFrameRate(), GetWidth(),
               GetHeight()),
        L"Corvane Client");
}

void CVideoCompressorController::UpdateExit()
{
    m_throttledTrace.Log(LogLevel::Notice, L"CVideoCompressorController::UpdateExit (state=%d) enter.",
                         m_exit->GetExitCode());
    // Exit notices can come more than once; the sharing test keeps a later one from stopping
    // again.
    if (m_exit->IsExitDecided() && IsSharing())
        StopVideoSharing();
    m_throttledTrace.Log(LogLevel::Notice, L"CVideoCompressorController::UpdateExit exit.");
}

void CVideoCompressorController::UpdateParticipantList(ParticipantListHint hint, const ParticipantChange& change)
{
    // A newcomer was absent when the stream was announced, so the start message goes to that
    // participant alone.
    if (hint == ParticipantListHint::Added && IsSharing())
        SendVideoStart(change.participantId);
}

void CVideoCompressorController::UpdateConferenceServerConnectionState()
{
    if (m_connection->GetConnectionState() != ConferenceServerState::Connected || !IsSharing())
        return;
    LogTrace(L"Came out of recovery -- forcing video keyframe");
    SendVideoStart(kEverybody);
}

void CVideoCompressorController::UpdateControlSettings(ControlSettingsHint hint)
{
    // Withdrawing the setting stops an ordinary participant's webcam, while an owner or presenter
    // carries on.
    if (hint == ControlSettingsHint::Webcam && IsSharing() && !IsAllowedInMeeting())
        StopVideoSharing();
}

void CVideoCompressorController::UpdateVideoInfo(VideoInfoHint hint, const VideoSelectionChange& change)
{
    if (hint != VideoInfoHint::Selection || !IsMeetingState(m_manager.GetApplicationState()) || !IsSharing())
        return;
    // Stopping must come first: HandleShareVideo is a toggle and would otherwise merely stop.
    // Called afterwards, it repeats the permission checks and requests a new slot for the chosen
    // webcam.
    StopVideoSharing();

    // A webcam that the user did not choose is never switched on.
    if (change.exact && m_videoInfo->HasSelectedDevice())
        HandleShareVideo();
}

} // namespace CorvaneClient
