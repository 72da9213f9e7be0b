#include "models/video/VideoDecompressorFrameQueue.h"

#include "foundation/Log.h"
#include "foundation/Thread.h"

#include <atomic>
#include <deque>

namespace CorvaneClient
{

// One stream's frames and its worker.
class CVideoDecompressorFrameQueue::CStreamFrameQueue : public CThread
{
public:
    CStreamFrameQueue(const CVideoDecompressorFrameQueue& owner, std::uint32_t streamId)
        : CThread("CVideoDecompressorFrameQueueThread"), m_owner(owner), m_streamId(streamId)
    {
    }

    ~CStreamFrameQueue() override
    {
        Stop();
        WaitForExit(INFINITE);
        LogTrace(L"~CVideoDecompressorFrameQueueThread()");
    }

    std::uint32_t GetStreamId() const { return m_streamId; }
    bool IsStarted() const { return GetHandle() != nullptr; }
    bool HasEnded() const { return WaitForExit(0); }

    void Wake() { SetEvent(m_wake); }
    // Asks the worker to end after the frame that it may be decoding; does not wait for it.
    void Stop()
    {
        m_stop = true;
        Wake();
    }

    std::deque<CQueuedVideoFrame> frames;

private:
    void Run() override
    {
        LogTrace(L"CVideoDecompressorFrameQueueThread created");
        while (WaitForFrames())
        {
            // No more than this were waiting, and every later one wakes the thread again.
            for (std::size_t i = 0; i < kCapacity && !m_stop && m_owner.HasFrames(m_streamId); ++i)
                m_owner.NotifyObservers({}, m_streamId);
        }
        LogTrace(L"CVideoDecompressorFrameQueueThread shutdown.");
    }

    bool WaitForFrames() const
    {
        const DWORD result = WaitForSingleObject(m_wake, INFINITE);
        if (result != WAIT_OBJECT_0)
            LogTrace(L"CVideoDecompressorFrameQueueThread::Run m_hPauseEvent = %d", result);
        return result == WAIT_OBJECT_0 && !m_stop;
    }

    const CVideoDecompressorFrameQueue& m_owner;
    const std::uint32_t m_streamId;
    // Reset by the wait itself, before the queue is looked at, so that no push goes unnoticed.
    const CHandle m_wake{CreateEventW(nullptr, FALSE, FALSE, nullptr)};
    std::atomic<bool> m_stop = false;
};

CVideoDecompressorFrameQueue::CVideoDecompressorFrameQueue() = default;

CVideoDecompressorFrameQueue::~CVideoDecompressorFrameQueue()
{
    StopWorkers();
}

std::vector<std::uint32_t> CVideoDecompressorFrameQueue::GetStreams() const
{
    const std::lock_guard lock(m_mutex);
    std::vector<std::uint32_t> ids;
    for (const auto& [id, stream] : m_streams)
        ids.push_back(id);
    return ids;
}

bool CVideoDecompressorFrameQueue::HasFrames(std::uint32_t streamId) const
{
    const std::lock_guard lock(m_mutex);
    const auto stream = m_streams.find(streamId);
    return stream != m_streams.end() && !stream->second->frames.empty();
}

std::optional<CQueuedVideoFrame> CVideoDecompressorFrameQueue::PopFrame(std::uint32_t streamId)
{
    const std::lock_guard lock(m_mutex);
    const auto stream = m_streams.find(streamId);
    if (stream == m_streams.end() || stream->second->frames.empty())
        return std::nullopt;
    CQueuedVideoFrame frame = std::move(stream->second->frames.front());
    stream->second->frames.pop_front();
    return frame;
}

void CVideoDecompressorFrameQueue::AddStream(std::uint32_t streamId)
{
    std::unique_lock lock(m_mutex);
    auto ended = TakeEndedWorkers();
    if (const auto stream = m_streams.find(streamId); stream != m_streams.end())
        return stream->second->frames.clear();

    // The worker starts with the stream's first frame: a stream that is started and stopped without one costs no
    // thread.
    m_streams.emplace(streamId, std::make_unique<CStreamFrameQueue>(*this, streamId));
    lock.unlock();
}

std::vector<std::unique_ptr<CVideoDecompressorFrameQueue::CStreamFrameQueue>> CVideoDecompressorFrameQueue::
    TakeEndedWorkers(std::optional<std::uint32_t> streamId)
{
    std::vector<std::unique_ptr<CStreamFrameQueue>> taken;
    for (auto worker = m_endingWorkers.begin(); worker != m_endingWorkers.end();)
    {
        if ((*worker)->HasEnded() || (*worker)->GetStreamId() == streamId)
        {
            taken.push_back(std::move(*worker));
            worker = m_endingWorkers.erase(worker);
        }
        else
            ++worker;
    }
    return taken;
}

void CVideoDecompressorFrameQueue::RemoveStream(std::uint32_t streamId)
{
    std::unique_lock lock(m_mutex);
    std::vector<std::unique_ptr<CStreamFrameQueue>> stopping;
    for (auto stream = m_streams.begin(); stream != m_streams.end();)
    {
        if (streamId != kAllVideoStreams && stream->first != streamId)
        {
            ++stream;
            continue;
        }
        // A running worker is told to end and reaped later, so that a stream that stops waits for nobody.
        if (stream->second->IsStarted())
        {
            stream->second->Stop();
            m_endingWorkers.push_back(std::move(stream->second));
        }
        else
            stopping.push_back(std::move(stream->second));
        stream = m_streams.erase(stream);
    }
    auto ended = TakeEndedWorkers();
    // Destroying an ended worker does not wait; the lock is released first all the same.
    lock.unlock();
}

void CVideoDecompressorFrameQueue::ClearStream(std::uint32_t streamId)
{
    const std::lock_guard lock(m_mutex);
    for (const auto& [id, stream] : m_streams)
    {
        if (streamId == kAllVideoStreams || streamId == id)
            stream->frames.clear();
    }
}

void CVideoDecompressorFrameQueue::PushFrame(std::uint32_t streamId, CQueuedVideoFrame frame, bool clearFirst)
{
    std::unique_lock lock(m_mutex);
    const auto stream = m_streams.find(streamId);
    if (stream == m_streams.end())
        return;

    if (!stream->second->IsStarted())
    {
        // Two workers of one stream would decode it at once: the one of its earlier run, which was told to end, goes
        // first. It waits for nobody but may need the lock to end.
        if (auto earlier = TakeEndedWorkers(streamId); !earlier.empty())
        {
            lock.unlock();
            earlier.clear();
            return PushFrame(streamId, std::move(frame), clearFirst);
        }
        if (!stream->second->Start())
        {
            LogError(L"Could not start the thread of video stream %u.", streamId);
            return;
        }
    }

    auto& frames = stream->second->frames;
    if (clearFirst)
        frames.clear();
    else if (frames.size() == kCapacity)
        frames.pop_front();
    frames.push_back(std::move(frame));
    stream->second->Wake();
}

void CVideoDecompressorFrameQueue::StopWorkers()
{
    std::unique_lock lock(m_mutex);
    const auto stopping = std::exchange(m_streams, {});
    const auto ending = std::exchange(m_endingWorkers, {});
    // Destroying a stream waits for its worker, which may need the lock to finish.
    lock.unlock();
}

} // namespace CorvaneClient
