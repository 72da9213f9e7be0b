/*
 * Runs batches of jobs on a pool of helper threads and on the thread that calls Run. A job
 * receives its index and a worker number, where 0 is the calling thread and higher numbers are
 * helpers. Run also takes a function to execute alongside on the calling thread, a flag that
 * allows threads, and a limit on helpers. It returns when the batch has ended, which lets the jobs
 * use the caller's local variables by reference. The tests make threads wait for one another, so
 * that the outcome does not depend on which is faster.
 */
#include "sharing/codec/CodecWorkers.h"
#include "support/Waiting.h"

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <set>
#include <stdexcept>

namespace CorvaneClient
{
namespace
{
TEST(CodecWorkers, RunsEveryJobOnceOnSeveralThreadsAndHasEndedThemOnReturn)
{
    CCodecWorkers workers(3);
    const std::thread::id owner = std::this_thread::get_id();
    for (int batch = 0; batch < 20; ++batch)
    {
        constexpr size_t kJobs = 40;
        std::vector<std::atomic<int>> runs(kJobs);
        std::atomic<bool> hasHelped = false;
        std::mutex lock;
        std::set<std::pair<std::thread::id, size_t>> threads;
        bool isAlongsideOnOwner = false;
        const auto job = [&](size_t index, size_t worker) {
            // The owner waits for a helper to take a job, which they would otherwise race for.
            if (worker == 0)
                EXPECT_TRUE(WaitUntil([&] { return hasHelped.load(); }));
            else
                hasHelped = true;
            ++runs[index];
            // The counters are atomic, but the set is not and needs the lock.
            const std::lock_guard guard(lock);
            threads.emplace(std::this_thread::get_id(), worker);
        };
        workers.Run(kJobs, job, [&] { isAlongsideOnOwner = std::this_thread::get_id() == owner; });

        ASSERT_TRUE(isAlongsideOnOwner);
        // These variables are read without the lock and destroyed at the end of each round, so a
        // job still running after Run would touch freed memory.
        for (const std::atomic<int>& count : runs)
            ASSERT_EQ(count, 1);
        std::set<std::thread::id> ids;
        for (const auto& [id, worker] : threads)
        {
            ASSERT_LE(worker, workers.GetHelperCount());
            ASSERT_EQ(id == owner, worker == 0);
            ids.insert(id);
        }
        // The set holds pairs, so a thread that had used two worker numbers in one batch would
        // make it larger than the set of ids.
        ASSERT_EQ(ids.size(), threads.size());
    }
}

TEST(CodecWorkers, RunsOnTheOwnersThreadWhenThreadsAreNotWorthIt)
{
    CCodecWorkers workers(3);
    std::vector<std::thread::id> threads;
    workers.Run(
        5, [&](size_t, size_t) { threads.push_back(std::this_thread::get_id()); }, {}, false);
    EXPECT_EQ(threads, std::vector<std::thread::id>(5, std::this_thread::get_id()));
}

TEST(CodecWorkers, TakesNoMoreHelpersThanABatchAllowsAndAllOfThemInTheNext)
{
    CCodecWorkers workers(4);
    std::mutex lock;
    std::set<size_t> helpers;
    const auto countHelpers = [&] {
        const std::lock_guard guard(lock);
        return helpers.size();
    };
    const auto note = [&](size_t worker) {
        const std::lock_guard guard(lock);
        if (worker != 0)
            helpers.insert(worker);
    };
    // Each job gives a second helper the time to join, which would take the jobs left meanwhile.
    const auto job = [&](size_t, size_t worker) {
        // The lock is released when note returns; the wait that follows takes it again through
        // countHelpers.
        note(worker);
        (void)WaitUntil([&] { return countHelpers() > 1; }, std::chrono::milliseconds(100));
    };
    workers.Run(
        4, job, [&] { EXPECT_TRUE(WaitUntil([&] { return countHelpers() > 0; })); }, true, 1);
    EXPECT_EQ(countHelpers(), 1u);

    // The helpers that were left out serve the next batch.
    helpers.clear();
    // Each job is held until all four helpers have one. With the calling thread that occupies five
    // jobs at most, so eight are enough for every helper to get its own.
    workers.Run(8, [&](size_t, size_t worker) {
        note(worker);
        EXPECT_TRUE(WaitUntil([&] { return countHelpers() == 4; }));
    });
    EXPECT_EQ(countHelpers(), 4u);
}

TEST(CodecWorkers, PassesOnAFailureAfterTheOtherJobsEnd)
{
    CCodecWorkers workers(3);
    std::atomic<int> finished = 0;
    const auto job = [&](size_t index, size_t) {
        if (index == 2)
            throw std::runtime_error("bad strip");
        ++finished;
    };
    EXPECT_THROW(workers.Run(20, job), std::runtime_error);
    // One job of the 20 throws and the other 19 still run, those after it included; Run passes the
    // exception on afterwards.
    EXPECT_EQ(finished, 19);

    // The workers serve the next batch as before.
    finished = 0;
    workers.Run(20, [&](size_t, size_t) { ++finished; });
    EXPECT_EQ(finished, 20);
    // An exception from the function that runs alongside reaches the caller in the same way.
    EXPECT_THROW(workers.Run(
                     4, [](size_t, size_t) {}, [] { throw std::runtime_error("bad frame"); }),
                 std::runtime_error);
}
} // namespace
} // namespace CorvaneClient
