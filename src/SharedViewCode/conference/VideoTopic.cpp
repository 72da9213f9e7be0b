/*
 * Moves webcam video and the state of the video window between the server link and the video
 * controllers. Incoming blocks pass through the assembler, and only finished frames are queued for
 * decoding. In the other direction, encoded frames are cut into blocks, and changes to the layout
 * or the popup window become layout messages. The three observers are subscribed in either role,
 * and the layout callbacks also read m_windows, so they belong together.
 */
#include "SharedViewCode/conference/VideoTopic.h"

#include "controllers/participants/ParticipantListController.h"
#include "controllers/video/VideoCompressorController.h"
#include "controllers/video/VideoDecompressorController.h"
#include "controllers/video/VideoDecompressorFrameQueueController.h"
#include "controllers/video/VideoWindowLayoutHighResController.h"
#include "controllers/windows/WindowPositionController.h"

namespace CorvaneClient
{

namespace
{

// Far more than a meeting has webcams: only senders that never finish a frame add up to so many.
constexpr std::size_t kMaxPartialFrames = 64;
// Stands in a layout message for the video window itself rather than for one of its streams.
constexpr std::uint32_t kNoStream = 0;

} // namespace

// Takes blocks strictly in order. For a frame of three blocks, block 0 sets up the entry and
// leaves nextBlock at 1. If block 2 comes next, the frame is dropped, and the sender's further
// blocks are ignored until his next block 0.
std::optional<std::vector<std::uint8_t>> CVideoFrameAssembler::Add(const CVideoDataMessage& block)
{
    if (block.blockIndex == 0 && block.blockCount == 1)
        return block.data;

    // Clearing drops everyone's unfinished frames, honest ones too; those senders start again with
    // their next block 0.
    if (m_frames.size() > kMaxPartialFrames)
        m_frames.clear();
    // A new first block replaces whatever the sender had left unfinished.
    if (block.blockIndex == 0)
        m_frames[block.senderId] = {block.frameSize};
    // The entry is taken out of the map and put back only if more blocks are due, so each early
    // return drops the frame.
    auto entry = m_frames.extract(block.senderId);
    if (!entry)
        return std::nullopt;

    PartialFrame& frame = entry.mapped();
    // The size is limited before any bytes are stored. As the bytes held never exceed frame.size,
    // the subtraction cannot wrap around.
    if (frame.size > CVideoDecompressorFrameQueueController::kMaxFrameSize || block.blockIndex != frame.nextBlock ||
        block.data.size() > frame.size - frame.bytes.size())
        return std::nullopt;
    frame.bytes.insert(frame.bytes.end(), block.data.begin(), block.data.end());

    if (++frame.nextBlock < block.blockCount)
        m_frames.insert(std::move(entry));
    else if (frame.bytes.size() == frame.size)
        return std::move(frame.bytes);
    return std::nullopt;
}

CVideoTopic::CVideoTopic(CConferenceLink& link) : CMeetingTopic(link)
{
    link.Route(When::InMeeting, this, &CVideoTopic::HandleVideoData);
    link.Route(When::InMeeting, this, &CVideoTopic::HandleVideoStartSharingResponse);
    link.Route(When::InMeeting, this, &CVideoTopic::HandleVideoConfiguration);
    link.Forward(When::InMeeting, m_manager.GetVideoCompressorController,
                 &CVideoCompressorController::HandleVideoStreamCounterMessage);
    link.Forward(When::InMeeting, m_manager.GetVideoDecompressorController,
                 &CVideoDecompressorController::HandleVideoStartMessage);
    link.Route<CVideoStopMessage>(When::InMeeting, [this](const auto& message) {
        m_manager.GetVideoDecompressorController()->RemoveStream(message.senderId);
    });
    link.Route<CVideoEnabledOnServerMessage>(When::InMeeting, [this](const auto& message) {
        m_manager.GetVideoDecompressorController()->SetVideoEnabledOnServer(message.enabled);
    });

    // The frame rate stays that of the configuration.
    link.Route<CVideoChangeFramerateMessage>(When::Always, [](const auto&) {});
    link.Route<CVideoWindowLayoutMessage>(When::Always, [this](const auto&) {
        m_trace.Log(LogLevel::Error, L"The VideoWindowLayoutMessage should be handled only by the server.");
    });
    link.Route<CVideoStartSharingRequestMessage>(When::Always, [this](const auto&) {
        m_trace.Log(LogLevel::Error,
                    L"Received MSG_VIDEOSTARTSHARINGREQUEST. This message is supposed to be received by Server ONLY.");
    });
}

// Viewers and presenters alike may share a webcam and watch others, so the role makes no
// difference.
void CVideoTopic::EnterRole(AppState)
{
    m_compressor.Subscribe(m_manager.GetVideoCompressorController());
    m_layout.Subscribe(m_manager.GetVideoWindowLayoutHighResController());
    m_windows.Subscribe(m_manager.GetWindowPositionController());
}

void CVideoTopic::LeaveRole()
{
    m_compressor.Unsubscribe();
    m_layout.Unsubscribe();
    m_windows.Unsubscribe();
}

void CVideoTopic::HandleVideoData(const CVideoDataMessage& message)
{
    // Most blocks of a longer frame yield nothing here; only the one that completes it leads to a
    // queued frame.
    if (const auto frame = m_assembler.Add(message))
        m_manager.GetVideoDecompressorFrameQueueController()->QueueFrame(message.senderId, *frame, message.keyFrame);
}

void CVideoTopic::HandleVideoStartSharingResponse(const CVideoStartSharingResponseMessage& message)
{
    m_trace.Log(LogLevel::Trace, L"Received video start sharing response. %d", message.result);
    m_manager.GetVideoCompressorController()->HandleVideoSharingResponse(message.result);
}

void CVideoTopic::HandleVideoConfiguration(const CVideoConfigurationMessage& message)
{
    m_trace.Log(LogLevel::Trace, L"Received video configuration parameters. FrameRate=%d Width=%d Height=%d",
                message.frameRate, message.frameWidth, message.frameHeight);
    m_manager.GetVideoCompressorController()->HandleVideoConfigurationMessage(message);
}

void CVideoTopic::UpdateVideoCompressor(VideoCompressorHint hint, VideoSharingRequestType requestType)
{
    if (hint == VideoCompressorHint::FrameEncoded)
        SendFrame();
    else if (hint == VideoCompressorHint::SendSharingRequest)
        m_link.PostToServer(CVideoStartSharingRequestMessage(requestType), /*urgent*/ false, /*force*/ true);
}

void CVideoTopic::SendFrame()
{
    // The count includes the user, so at 1 there is nobody to receive the frame.
    const bool alone = m_manager.GetParticipantListController()->GetModel().GetParticipantCount() <= 1;
    if (alone || !m_link.IsConnected())
        return;

    const bool keyFrame = m_compressor->IsKeyFrame();
    // A key frame can be decoded without the earlier ones, so video still waiting to be sent is
    // outdated. The purge must come before the new blocks are posted, or it would remove them as
    // well.
    if (keyFrame)
        m_link.GetMainConnection().PurgeQueuedVideoData();
    const std::span<const std::uint8_t> frame = m_compressor->GetEncodedFrame();
    ForEachBlock(frame, [&](std::uint32_t index, std::uint32_t count, std::span<const std::uint8_t> block) {
        m_link.PostToServer(CVideoDataMessage(m_manager.GetMyUserId(), index, count,
                                              static_cast<std::uint32_t>(frame.size()), block, keyFrame));
    });
}

// A change of style can affect every stream, so all are reported; a thumbnail change concerns one
// stream only.
void CVideoTopic::UpdateVideoWindowLayoutHighRes(VideoLayoutHint hint, const VideoLayoutChange& change)
{
    if (hint == VideoLayoutHint::Style)
        SendVideoWindowLayouts();
    else if (hint == VideoLayoutHint::Thumbnail && change.streamId != kNoStream)
        SendLayout(change.streamId, m_layout->IsThumbnail(change.streamId));
}

void CVideoTopic::SendVideoWindowLayouts()
{
    // A stream that is not shown is reported as a thumbnail.
    for (const CVideoLayoutMetrics& stream : m_layout->GetStreams())
        SendLayout(stream.streamId, !m_layout->IsShown(stream));
}

void CVideoTopic::UpdateWindowPosition(WindowKind kind, const std::optional<CRect>& movedFrom)
{
    // With movedFrom set the window has merely moved, which the server need not know.
    if (kind == WindowKind::VideoPopup && !movedFrom)
        SendLayout(kNoStream, false);
}

// Each layout message also carries whether the popup is visible, whatever the reason for sending
// it.
void CVideoTopic::SendLayout(std::uint32_t streamId, bool thumbnail)
{
    m_link.PostToServer(
        CVideoWindowLayoutMessage(m_windows->IsStoredWindowVisible(WindowKind::VideoPopup), streamId, thumbnail));
}

} // namespace CorvaneClient
