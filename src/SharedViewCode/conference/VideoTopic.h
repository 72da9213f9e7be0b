// Webcam video: the streams, their frames, and what the video window shows of them.
#pragma once

#include "SharedViewCode/conference/MeetingTopic.h"
#include "models/video/VideoCompressor.h"
#include "models/video/VideoWindowLayoutHighRes.h"
#include "models/windows/WindowPosition.h"
#include "protocol/VideoMessages.h"

namespace CorvaneClient
{

// Puts the blocks of each sender's frames together.
class CVideoFrameAssembler
{
public:
    // The frame that this block completes. One whose blocks are out of order, or do not add up to its size, is dropped.
    std::optional<std::vector<std::uint8_t>> Add(const CVideoDataMessage& block);

private:
    struct PartialFrame
    {
        std::uint32_t size = 0;
        std::uint32_t nextBlock = 0;
        std::vector<std::uint8_t> bytes{};
    };

    std::map<std::uint32_t, PartialFrame> m_frames; // by sender
};

class CVideoTopic : public CMeetingTopic
{
public:
    explicit CVideoTopic(CConferenceLink& link);

    void EnterRole(AppState role) override;
    void LeaveRole() override;

private:
    void HandleVideoData(const CVideoDataMessage& message);
    void HandleVideoStartSharingResponse(const CVideoStartSharingResponseMessage& message);
    void HandleVideoConfiguration(const CVideoConfigurationMessage& message);

    void UpdateVideoCompressor(VideoCompressorHint hint, VideoSharingRequestType requestType);
    void SendFrame();
    void UpdateVideoWindowLayoutHighRes(VideoLayoutHint hint, const VideoLayoutChange& change);
    void SendVideoWindowLayouts();
    void UpdateWindowPosition(WindowKind kind, const std::optional<CRect>& movedFrom);
    void SendLayout(std::uint32_t streamId, bool thumbnail);

    CVideoFrameAssembler m_assembler;

    IVideoCompressorObserver m_compressor{this, &CVideoTopic::UpdateVideoCompressor};
    IVideoWindowLayoutHighResObserver m_layout{this, &CVideoTopic::UpdateVideoWindowLayoutHighRes};
    IWindowPositionObserver m_windows{this, &CVideoTopic::UpdateWindowPosition};
};

} // namespace CorvaneClient
