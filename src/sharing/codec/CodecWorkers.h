// A few threads that share the independent pieces of one frame (its JPEG strips) among the processor's cores.
//
// One owner thread hands out batches, and each batch has ended when Run() returns, so that the owner sees a call that
// did its work on its own thread. The threads start with the first batch that needs them, or when the owner prepares
// them, and wait between batches.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace CorvaneClient
{
// Below this many pixels of JPEG, waking other threads costs about as much as they save.
inline constexpr int64_t kLeastPixelsForThreads = 128 * 16 * 16;

class CCodecWorkers
{
public:
    // The threads besides the owner's: one fewer than the processor has cores, and at most seven.
    CCodecWorkers();
    explicit CCodecWorkers(size_t helperCount);
    ~CCodecWorkers();
    CCodecWorkers(const CCodecWorkers&) = delete;
    CCodecWorkers& operator=(const CCodecWorkers&) = delete;

    // Workers are numbered from 0, the owner's thread, to GetHelperCount(); a job may keep scratch space by that
    // number.
    using Job = std::function<void(size_t job, size_t worker)>;

    // Calls job(index, worker) for every index below `count`, in no set order and on no set thread. The owner first
    // calls `alongside`, if any, and then takes jobs too. The first exception of a job or of `alongside` is thrown
    // again here, after every job has ended. With `isWorthThreads` false, all runs on the owner's thread; at most
    // `mostHelpers` threads besides the owner's take jobs.
    void Run(size_t count, const Job& job, const std::function<void()>& alongside = {}, bool isWorthThreads = true,
             size_t mostHelpers = SIZE_MAX);

    size_t GetHelperCount() const { return m_helperCount; }
    // Starts the threads ahead of the first batch, which would otherwise start them: a thread that the system starts
    // makes its stack and its own data as it begins, which took a millisecond of CPU time or more under Wine.
    void Prepare() { StartHelpers(); }

private:
    void StartHelpers();
    void Help(size_t worker);
    // Takes jobs of the current batch until none is left.
    void TakeJobs(size_t worker, std::unique_lock<std::mutex>& lock);

    const size_t m_helperCount;
    std::vector<std::thread> m_helpers;

    std::mutex m_lock;
    std::condition_variable m_batchBegun;
    std::condition_variable m_batchEnded;
    // Guarded by m_lock.
    const Job* m_job = nullptr;
    size_t m_jobCount = 0;
    size_t m_nextJob = 0;
    size_t m_runningJobs = 0;
    size_t m_helpersWanted = 0;
    unsigned m_batch = 0;
    bool m_isStopping = false;
    std::exception_ptr m_failure;
};
} // namespace CorvaneClient
