/*
 * Filters received frames by size and hands a copy to the base class's queue for the stream.
 */
#include "controllers/video/VideoDecompressorFrameQueueController.h"

#include "foundation/Log.h"

namespace CorvaneClient
{

void CVideoDecompressorFrameQueueController::QueueFrame(std::uint32_t streamId, std::span<const std::uint8_t> frame,
                                                        bool keyFrame)
{
    // The limit itself is accepted: 4194304 bytes pass, one more is dropped. The caller is not
    // told.
    if (frame.empty() || frame.size() > kMaxFrameSize)
    {
        LogError(L"Invalid image data, ignoring the frame. Image data pointer is %s. Image size %d ",
                 frame.data() ? L"not null" : L"null", static_cast<int>(frame.size()));
        return;
    }
    PushFrame(streamId, {frame.begin(), frame.end()}, keyFrame);
}

} // namespace CorvaneClient
