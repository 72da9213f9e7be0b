// The sending side of webcam video: asks the server for a slot, starts and stops the capture, announces the stream to
// the other participants, and stops when the permission is withdrawn, another webcam is chosen or the client exits.
#pragma once

#include "controllers/Controller.h"
#include "foundation/Timerable.h"
#include "models/application/ExitState.h"
#include "models/meeting/ControlSettings.h"
#include "models/participants/ParticipantList.h"
#include "models/server/ConferenceServerConnection.h"
#include "models/video/VideoCompressor.h"
#include "models/video/VideoInfo.h"
#include "foundation/LogThrottle.h"

namespace CorvaneClient
{

class CVideoConfigurationMessage;
class CVideoStreamCounterMessage;

class CVideoCompressorController : public CController<CVideoCompressor>, public CTimerable
{
public:
    static constexpr int kRequestTimer = 0;

    explicit CVideoCompressorController(CControllerManager& manager);

    // The user's button, which both starts and stops.
    void HandleShareVideo();
    void StopVideoSharing();
    // Shows the frame rate and resolution in an alert.
    void GetVideoTestInfo() const;

    // For the conference-server view. A message that changes the frame rate needs no handling.
    void HandleVideoSharingResponse(VideoSharingResult result);
    void HandleVideoStreamCounterMessage(const CVideoStreamCounterMessage& message);
    void HandleVideoConfigurationMessage(const CVideoConfigurationMessage& message);

    // For the capture view, which starts the encoder while it is being told to start capturing.
    using CVideoCompressor::CompressFrame;
    using CVideoCompressor::RefreshCameraList;
    using CVideoCompressor::SetForceKeyFrame;
    using CVideoCompressor::StartEncoder;
    void SetVideoSharingAllowed(int deviceCount) { SetVideoDeviceAvailable(deviceCount > 0); }

    void OnTimer(int timerId) override;

private:
    bool IsAllowedInMeeting() const;
    void StartVideoSharing();
    void SetCapturing(bool capture);
    void SendVideoStart(std::uint32_t recipientId);
    void ShowRefusal() const;

    void UpdateExit();
    void UpdateParticipantList(ParticipantListHint hint, const ParticipantChange& change);
    void UpdateConferenceServerConnectionState();
    void UpdateControlSettings(ControlSettingsHint hint);
    void UpdateVideoInfo(VideoInfoHint hint, const VideoSelectionChange& change);

    CControllerManager& m_manager;
    CLogThrottles m_throttledTrace; // a server may end the meeting or answer the webcam at every message
    IExitObserver m_exit{this, &CVideoCompressorController::UpdateExit};
    IParticipantListObserver m_participants{this, &CVideoCompressorController::UpdateParticipantList};
    IConferenceServerConnectionStateObserver m_connection{
        this, &CVideoCompressorController::UpdateConferenceServerConnectionState};
    IControlSettingsObserver m_settings{this, &CVideoCompressorController::UpdateControlSettings};
    IVideoInfoObserver m_videoInfo{this, &CVideoCompressorController::UpdateVideoInfo};
};

} // namespace CorvaneClient
