#include "foundation/Locks.h"
#include "foundation/Thread.h"

#include <gtest/gtest.h>

namespace
{
class CGatedThread : public CThread
{
public:
    CGatedThread() : CThread("CGatedThread") {}

    CHandle gate{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    DWORD ranOn = 0;

private:
    void Run() override
    {
        WaitForSingleObject(gate, INFINITE);
        ranOn = GetCurrentThreadId();
    }
};
} // namespace

TEST(Thread, RunsItsBodyOnceAndCanBeWaitedFor)
{
    CGatedThread thread;
    EXPECT_FALSE(thread.WaitForExit(INFINITE));
    ASSERT_TRUE(thread.Start());
    EXPECT_FALSE(thread.Start());
    EXPECT_FALSE(thread.WaitForExit(0));

    SetEvent(thread.gate);
    EXPECT_TRUE(thread.WaitForExit(INFINITE));
    EXPECT_EQ(thread.ranOn, thread.GetId());
    EXPECT_NE(thread.ranOn, GetCurrentThreadId());
}

TEST(ScopedLocks, ReleaseOnlyOnce)
{
    CCriticalSection section;
    const CCriticalSectionLock outer(section);
    const CHandle semaphore(CreateSemaphoreW(nullptr, 1, 5, nullptr));
    {
        CCriticalSectionLock inner(section);
        EXPECT_EQ(inner.Unlock(), &section);
        EXPECT_EQ(inner.Unlock(), nullptr);
        CSemaphoreLock lock(semaphore);
        EXPECT_TRUE(lock.Unlock());
        EXPECT_FALSE(lock.Unlock());
    }
    EXPECT_EQ(section.RecursionCount, 1);
    LONG count = 0;
    ReleaseSemaphore(semaphore, 1, &count);
    EXPECT_EQ(count, 1);
}
