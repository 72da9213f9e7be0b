/*
 * Each incoming stream is kept in two places under the same id: the decoder list of the base class
 * and the frame queue. SetupStream and RemoveStream change both together. Frames do not arrive
 * through this class; the queue notifies it, and DecodeNextFrame fetches and decodes them on a
 * worker thread.
 */
#include "controllers/video/VideoDecompressorController.h"

#include "controllers/ControllerManager.h"
#include "controllers/application/ExitController.h"
#include "controllers/files/FileVersionController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/server/ServerFeatureQuery.h"
#include "controllers/video/VideoDecompressorFrameQueueController.h"
#include "foundation/Log.h"
#include "protocol/VideoMessages.h"

namespace CorvaneClient
{

CVideoDecompressorController::CVideoDecompressorController(CControllerManager& manager)
    : CController(manager.GetClock()), m_manager(manager),
      m_throttledTrace(manager.GetClock(), kMostTracedLinesPerSecond),
      m_frameQueue(*manager.GetVideoDecompressorFrameQueueController())
{
    m_queuedFrames.Subscribe(&m_frameQueue);
    m_participants.Subscribe(manager.GetParticipantListController());
    m_exit.Subscribe(manager.GetExitController());
    // The subscriptions come before this query, so they are in place while the constructor waits
    // for the server.
    SetVideoEnabledOnServer(QueryServerFeature(manager, CVideoEnabledOnServerMessage(true, false)));
}

CVideoDecompressorController::~CVideoDecompressorController()
{
    // The workers call DecodeNextFrame on this object, so they have to end before its members are
    // destroyed.
    m_frameQueue.StopWorkers();
}

void CVideoDecompressorController::HandleVideoStartMessage(const CVideoStartMessage& message)
{
    // One sender's start message marks all streams as out of sync, not just the sender's.
    SetStreamInSync(kAllVideoStreams, false);
    const CFileVersionData& files = m_manager.GetFileVersionController()->GetModel();
    SetupStream(message.senderId, message.bitmapInfo.bmiHeader, static_cast<VideoCodecType>(message.codecType),
                files.GetFileFolder(ComponentFile::VideoCodec) + files.GetFileName(ComponentFile::VideoCodec));
}

void CVideoDecompressorController::SetupStream(std::uint32_t streamId, const BITMAPINFOHEADER& format,
                                               VideoCodecType codecType, const std::wstring& libraryPath)
{
    // The decoder is set up before the queue, so a frame finds it ready. If it cannot be added, no
    // queue is opened.
    if (AddStream(streamId, format, codecType, libraryPath))
        m_frameQueue.AddStream(streamId);
}

void CVideoDecompressorController::RemoveStream(std::uint32_t streamId)
{
    CVideoDecompressor::RemoveStream(streamId);
    m_frameQueue.RemoveStream(streamId);
}

void CVideoDecompressorController::DecodeNextFrame(std::uint32_t streamId)
{
    // The queue may be empty despite the notice: a key frame replaces waiting frames, so three
    // notices may find one frame.
    if (const std::optional<CQueuedVideoFrame> frame = m_frameQueue.PopFrame(streamId))
        DecodeFrame(streamId, *frame);
}

void CVideoDecompressorController::UpdateParticipantList(ParticipantListHint hint, const ParticipantChange& change)
{
    if (hint == ParticipantListHint::Removed)
        RemoveStream(change.participantId);
}

void CVideoDecompressorController::UpdateExit()
{
    m_throttledTrace.Log(LogLevel::Notice, L"CVideoDecompressorController::UpdateExit (state=%d) enter.",
                         m_exit->GetExitCode());
    if (m_exit->IsExitDecided())
        RemoveStream(kAllVideoStreams);
    m_throttledTrace.Log(LogLevel::Notice, L"CVideoDecompressorController::UpdateExit exit.");
}

} // namespace CorvaneClient
