#include "foundation/Timerable.h"
#include "support/Waiting.h"

#include <gtest/gtest.h>

namespace
{
constexpr int kTimer = 0;
constexpr UINT kSoonMs = 10;
constexpr UINT kNeverMs = 3'600'000;

struct COwner : CTimerable
{
    void OnTimer(int) override
    {
        ++ticks;
        if (const auto call = action) // A copy, because it may delete this object.
            call();
    }

    int ticks = 0;
    std::function<void()> action;
};

// Runs the message loop until another owner's timer of the same id has ticked a few times.
void LetTicksPass()
{
    COwner other;
    other.StartTimer(kTimer, kSoonMs, true);
    ASSERT_TRUE(WaitUntil([&] { return other.ticks >= 4; }));
}
} // namespace

TEST(Timer, OneShotStopsBeforeItsCallbackAndCanBeArmedAgainThere)
{
    COwner owner;
    owner.action = [&] {
        EXPECT_FALSE(owner.IsTimerRunning(kTimer));
        if (owner.ticks < 3)
            owner.StartTimer(kTimer, kSoonMs, false);
    };
    owner.StartTimer(kTimer, kSoonMs, false);
    ASSERT_TRUE(WaitUntil([&] { return owner.ticks >= 3; }));
    LetTicksPass();
    EXPECT_EQ(owner.ticks, 3);
}

TEST(Timer, StartLeavesARunningTimerAloneButRestartReplacesIt)
{
    COwner owner;
    owner.StartTimer(kTimer, kNeverMs, false);
    owner.StartTimer(kTimer, kSoonMs, true);
    LetTicksPass();
    EXPECT_EQ(owner.ticks, 0);

    owner.RestartTimer(kTimer, kSoonMs, true);
    EXPECT_TRUE(WaitUntil([&] { return owner.ticks >= 2; }));
}

TEST(Timer, DropsTicksDuringAModalLoopAndResumesAfterIt)
{
    COwner owner;
    owner.action = [&] {
        owner.action = nullptr;
        LetTicksPass();
        EXPECT_EQ(owner.ticks, 1);
    };
    owner.StartTimer(kTimer, kSoonMs, true);
    EXPECT_TRUE(WaitUntil([&] { return owner.ticks >= 2; }));
}

TEST(Timer, SurvivesItsOwnersDeletionInsideTheCallback)
{
    int calls = 0;
    auto owner = std::make_unique<COwner>();
    owner->action = [&] {
        ++calls;
        owner.reset();
        LetTicksPass();
    };
    owner->StartTimer(kTimer, kSoonMs, true);
    owner->StartTimer(kTimer + 1, kSoonMs, true);
    ASSERT_TRUE(WaitUntil([&] { return !owner; }));
    EXPECT_EQ(calls, 1);
}

TEST(Timer, CallsNobodyOnceTheApplicationIsExiting)
{
    COwner owner;
    SetTimersEnabled(false);
    owner.StartTimer(kTimer, kSoonMs, false);
    EXPECT_TRUE(WaitUntil([&] { return !owner.IsTimerRunning(kTimer); }));
    SetTimersEnabled(true);
    EXPECT_EQ(owner.ticks, 0);
}

TEST(Timer, HandsOnlyTheFirstExceptionToTheCrashHandler)
{
    int reports = 0;
    SetTimerExceptionHandler([&] { ++reports; });
    COwner owner;
    owner.action = [] { throw std::runtime_error("failed"); };
    owner.StartTimer(kTimer, kSoonMs, true);
    EXPECT_TRUE(WaitUntil([&] { return owner.ticks >= 3; }));
    SetTimerExceptionHandler(nullptr);
    EXPECT_EQ(reports, 1);
}
