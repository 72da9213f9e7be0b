// The receiving side of webcam video: sets up the streams that senders announce, has their queued frames decoded, and
// removes them when the sender stops or leaves, or the client exits.
#pragma once

#include "controllers/Controller.h"
#include "models/application/ExitState.h"
#include "models/participants/ParticipantList.h"
#include "models/video/VideoDecompressor.h"
#include "models/video/VideoDecompressorFrameQueue.h"
#include "foundation/LogThrottle.h"

namespace CorvaneClient
{

class CVideoDecompressorFrameQueueController;
class CVideoStartMessage;

class CVideoDecompressorController : public CController<CVideoDecompressor>
{
public:
    // Asks the server whether it offers video, and waits for the answer.
    explicit CVideoDecompressorController(CControllerManager& manager);
    ~CVideoDecompressorController();

    using CVideoDecompressor::SetStreamInSync;
    using CVideoDecompressor::SetVideoEnabledOnServer;

    void HandleVideoStartMessage(const CVideoStartMessage& message);
    void SetupStream(std::uint32_t streamId, const BITMAPINFOHEADER& format, VideoCodecType codecType,
                     const std::wstring& libraryPath);

    // For a stop message. Takes kAllVideoStreams.
    void RemoveStream(std::uint32_t streamId);

private:
    // On the stream's worker thread.
    void DecodeNextFrame(std::uint32_t streamId);
    void UpdateParticipantList(ParticipantListHint hint, const ParticipantChange& change);
    void UpdateExit();

    CControllerManager& m_manager;
    CLogThrottles m_throttledTrace; // a server may end the meeting at every message
    CVideoDecompressorFrameQueueController& m_frameQueue;
    IVideoDecompressorFrameQueueObserver m_queuedFrames{this, &CVideoDecompressorController::DecodeNextFrame};
    IParticipantListObserver m_participants{this, &CVideoDecompressorController::UpdateParticipantList};
    IExitObserver m_exit{this, &CVideoDecompressorController::UpdateExit};
};

} // namespace CorvaneClient
