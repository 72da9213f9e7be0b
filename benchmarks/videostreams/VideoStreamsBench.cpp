// One webcam that is slow to decode must not delay the pictures of another.
#include "foundation/Dib.h"
#include "framework/Handles.h"
#include "models/video/VideoDecompressor.h"
#include "models/video/VideoDecompressorFrameQueue.h"
#include "support/Measure.h"

using namespace CorvaneClient;

int main()
{
    constexpr std::uint32_t kSlow = 1;
    constexpr std::uint32_t kFast = 2;
    constexpr int kFastSide = 64;
    constexpr int kRounds = 501;

    CVideoDecompressor decompressor;
    CVideoDecompressorFrameQueue queue;
    const CHandle fastDecoded(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    IVideoDecompressorFrameQueueObserver decoder([&](std::uint32_t id) {
        const CQueuedVideoFrame frame = queue.PopFrame(id).value_or(CQueuedVideoFrame());
        decompressor.DecodeFrame(id, frame);
        if (id == kFast)
            SetEvent(fastDecoded);
        else
            queue.PushFrame(id, frame, false); // The slow stream never rests.
    });
    decoder.Subscribe(queue);

    const auto addStream = [&](std::uint32_t id, int side) {
        const DibHeader format = CreateBitmapInfoHeader(side, side, kVideoBitsPerPixel);
        decompressor.AddStream(id, format.bmiHeader, VideoCodecType::QuarterSize, {});
        queue.AddStream(id);
        const int samples = side / kQuarterSizeStep;
        return CQueuedVideoFrame(kVideoFramePrefixSize + samples * samples * kVideoBytesPerPixel);
    };
    const CQueuedVideoFrame slowFrame = addStream(kSlow, kMaxVideoSide);
    const CQueuedVideoFrame fastFrame = addStream(kFast, kFastSide);
    const double slow = MeasureSeconds([&] { decompressor.DecodeFrame(kSlow, slowFrame); });

    queue.PushFrame(kSlow, slowFrame, false);
    const auto passFastFrame = [&] {
        queue.PushFrame(kFast, fastFrame, true);
        WaitForSingleObject(fastDecoded, INFINITE);
    };
    const double wait = MeasureSeconds(passFastFrame, 1, kRounds);
    queue.StopWorkers();
    ReportAtMost("a fast stream's frame beside a busy slow one / one slow frame", wait / slow, 0.25);
}
