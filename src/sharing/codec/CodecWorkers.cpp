#include "sharing/codec/CodecWorkers.h"

#include "foundation/Thread.h"

#include <algorithm>

namespace CorvaneClient
{
namespace
{
constexpr size_t kMostHelpers = 7;

size_t CountHelpersForThisMachine()
{
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return std::min(cores - 1, kMostHelpers);
}
} // namespace

CCodecWorkers::CCodecWorkers() : CCodecWorkers(CountHelpersForThisMachine()) {}

CCodecWorkers::CCodecWorkers(size_t helperCount) : m_helperCount(helperCount) {}

CCodecWorkers::~CCodecWorkers()
{
    {
        const std::lock_guard lock(m_lock);
        m_isStopping = true;
    }
    m_batchBegun.notify_all();
    for (std::thread& helper : m_helpers)
        helper.join();
}

void CCodecWorkers::Run(size_t count, const Job& job, const std::function<void()>& alongside, bool isWorthThreads,
                        size_t mostHelpers)
{
    if (!isWorthThreads || m_helperCount == 0 || mostHelpers == 0 || count == 0 || (count == 1 && !alongside))
    {
        if (alongside)
            alongside();
        for (size_t index = 0; index < count; ++index)
            job(index, 0);
        return;
    }

    StartHelpers();
    // As many as there are jobs for; the owner takes one too, unless it is busy alongside.
    const size_t wanted = std::min({alongside ? count : count - 1, m_helperCount, mostHelpers});
    {
        const std::lock_guard lock(m_lock);
        m_job = &job;
        m_jobCount = count;
        m_nextJob = 0;
        ++m_batch;
        m_helpersWanted = wanted;
    }
    for (size_t helper = 0; helper < wanted; ++helper)
        m_batchBegun.notify_one();

    std::exception_ptr failure;
    if (alongside)
    {
        try
        {
            alongside();
        }
        catch (...)
        {
            failure = std::current_exception();
        }
    }
    std::unique_lock lock(m_lock);
    TakeJobs(0, lock);
    m_batchEnded.wait(lock, [this] { return m_nextJob == m_jobCount && m_runningJobs == 0; });
    m_job = nullptr;
    if (!failure)
        failure = m_failure;
    m_failure = nullptr;
    lock.unlock();
    if (failure)
        std::rethrow_exception(failure);
}

void CCodecWorkers::StartHelpers()
{
    while (m_helpers.size() < m_helperCount)
        m_helpers.emplace_back(&CCodecWorkers::Help, this, m_helpers.size() + 1);
}

void CCodecWorkers::Help(size_t worker)
{
    SetThreadName(GetCurrentThreadId(), "CCodecWorkers");
    unsigned lastBatch = 0;
    std::unique_lock lock(m_lock);
    while (true)
    {
        // A helper that was not wanted for a batch waits for the next.
        m_batchBegun.wait(lock, [&] { return m_isStopping || (m_batch != lastBatch && m_helpersWanted > 0); });
        if (m_isStopping)
            return;
        lastBatch = m_batch;
        --m_helpersWanted;
        TakeJobs(worker, lock);
    }
}

void CCodecWorkers::TakeJobs(size_t worker, std::unique_lock<std::mutex>& lock)
{
    while (m_job && m_nextJob < m_jobCount)
    {
        const size_t index = m_nextJob++;
        ++m_runningJobs;
        const Job& job = *m_job;
        lock.unlock();
        std::exception_ptr failure;
        try
        {
            job(index, worker);
        }
        catch (...)
        {
            failure = std::current_exception();
        }
        lock.lock();
        if (failure && !m_failure)
            m_failure = failure;
        if (--m_runningJobs == 0 && m_nextJob == m_jobCount)
            m_batchEnded.notify_all();
    }
}
} // namespace CorvaneClient
