// The received frames that wait to be decoded: a short queue and a worker thread for each stream, so that a slow stream
// holds up nobody and drops its stale frames.
//
// Observers are called ON THE STREAM'S WORKER, once for each waiting frame, with the stream's id; they pop the frame.
// So subscribe before the first AddStream, and call StopWorkers before unsubscribing. PopFrame is for any thread, the
// rest for the user-interface thread.
#pragma once

#include "models/Observer.h"
#include "models/video/VideoFrame.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace CorvaneClient
{

using CQueuedVideoFrame = std::vector<std::uint8_t>;

class CVideoDecompressorFrameQueue : public CObservable<ModelHint, std::uint32_t>
{
public:
    static constexpr std::size_t kCapacity = 10;

    CVideoDecompressorFrameQueue();
    ~CVideoDecompressorFrameQueue();

    std::vector<std::uint32_t> GetStreams() const;

    // The oldest frame, if the stream has one.
    std::optional<CQueuedVideoFrame> PopFrame(std::uint32_t streamId);

    // Gives the stream an empty queue, and a worker from its first frame on; both stay until RemoveStream.
    void AddStream(std::uint32_t streamId);
    // Drops the stream's frames and tells its worker to end, without waiting for it: an ended worker is reaped by the
    // next AddStream or RemoveStream, and StopWorkers waits for them all. Takes kAllVideoStreams.
    void RemoveStream(std::uint32_t streamId);
    // Takes kAllVideoStreams.
    void ClearStream(std::uint32_t streamId);

    // A full queue drops its oldest frame. A frame of a stream that was never added is dropped.
    void PushFrame(std::uint32_t streamId, CQueuedVideoFrame frame, bool clearFirst);

    // Forgets every stream, and returns when no observer is running any more.
    void StopWorkers();

private:
    class CStreamFrameQueue;

    bool HasFrames(std::uint32_t streamId) const;
    // Under the lock: takes out the workers of removed streams that have ended, and any of `streamId`'s.
    std::vector<std::unique_ptr<CStreamFrameQueue>> TakeEndedWorkers(std::optional<std::uint32_t> streamId = {});

    mutable std::mutex m_mutex; // guards the map and the frames; never held while an observer runs or is waited for
    std::map<std::uint32_t, std::unique_ptr<CStreamFrameQueue>> m_streams;
    // Workers of removed streams, told to end and not yet reaped.
    std::vector<std::unique_ptr<CStreamFrameQueue>> m_endingWorkers;
};

using IVideoDecompressorFrameQueueModel = const CVideoDecompressorFrameQueue;
using IVideoDecompressorFrameQueueObserver = CObserver<CVideoDecompressorFrameQueue>;

} // namespace CorvaneClient
