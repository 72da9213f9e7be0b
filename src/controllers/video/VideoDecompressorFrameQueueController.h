// Takes in every received webcam frame.
#pragma once

#include "controllers/Controller.h"
#include "models/video/VideoDecompressorFrameQueue.h"

#include <span>

namespace CorvaneClient
{

class CVideoDecompressorFrameQueueController : public CController<CVideoDecompressorFrameQueue>
{
public:
    static constexpr std::size_t kMaxFrameSize = 4 * 1024 * 1024;

    // Copies a whole frame. A key frame takes the place of those that still wait.
    void QueueFrame(std::uint32_t streamId, std::span<const std::uint8_t> frame, bool keyFrame);

    // For the decompressor controller.
    using CVideoDecompressorFrameQueue::AddStream;
    using CVideoDecompressorFrameQueue::PopFrame;
    using CVideoDecompressorFrameQueue::RemoveStream;
    using CVideoDecompressorFrameQueue::StopWorkers;
};

} // namespace CorvaneClient
