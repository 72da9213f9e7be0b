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
        m_stop = true;
        Wake();
        WaitForExit(INFINITE);
        LogTrace(L"~CVideoDecompressorFrameQueueThread()");
    }

    void Wake() { SetEvent(m_wake); }

    std::deque<CQueuedVideoFrame> frames;

private:
    void Run() override
    {
        LogTrace(L"CVideoDecompressorFrameQueueThread created");
        while (WaitForFrames())
        {
            // No more than this were waiting, and every later one wakes the thread again.
            for (std::size_t i = 0; i < kCapacity && m_owner.HasFrames(m_streamId); ++i)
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
    const std::lock_guard lock(m_mutex);
    if (const auto stream = m_streams.find(streamId); stream != m_streams.end())
        return stream->second->frames.clear();

    auto stream = std::make_unique<CStreamFrameQueue>(*this, streamId);
    if (stream->Start())
        m_streams.emplace(streamId, std::move(stream));
    else
        LogError(L"Could not start the thread of video stream %u.", streamId);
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
        stopping.push_back(std::move(stream->second));
        stream = m_streams.erase(stream);
    }
    // Destroying a stream waits for its worker, which may need the lock to finish.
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
    const std::lock_guard lock(m_mutex);
    const auto stream = m_streams.find(streamId);
    if (stream == m_streams.end())
        return;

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
    // Destroying a stream waits for its worker, which may need the lock to finish.
    lock.unlock();
}

} // namespace CorvaneClient
