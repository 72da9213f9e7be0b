/*
 * Drives deadlines with a manual clock, so that no test waits, and checks how the event timer
 * drops and finds events.
 */
#include "foundation/Clock.h"
#include "foundation/EventTimer.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

TEST(Deadline, ExpiresOnTimeAcrossAWrapOfTheTickCount)
{
    // The clock starts 256 ms before the 32-bit tick count wraps, so advancing by 999 crosses the
    // wrap.
    CManualClock clock(0xFFFFFF00);
    CDeadline deadline(1000, clock);
    const CDeadline endless(INFINITE, clock);
    EXPECT_FALSE(deadline.HasExpired());
    clock.Advance(999);
    EXPECT_EQ(deadline.RemainingMs(), 1u);
    clock.Advance(2);
    EXPECT_TRUE(deadline.HasExpired());
    EXPECT_EQ(endless.RemainingMs(), INFINITE);
    deadline.Restart();
    EXPECT_EQ(deadline.RemainingMs(), 1000u);
}

TEST(TimeStamp, IsTheTimeOfDay)
{
    EXPECT_NEAR(GetCurrentTimeStamp().seconds, time(nullptr), 60);
}

TEST(EventTimer, TrimsTheOldestEventsAndFiltersByName)
{
    CEventTimer timer(4, 2);
    timer.SetDefaultName(L"Capture");
    for (int value = 1; value <= 4; ++value)
        timer.AddEvent(L"", L"", value);
    // The fifth event exceeds the limit of four and the two oldest go, leaving 3, 4 and this one.
    // `GetEvents` respects case and returns two, while `GetSecondsSinceLastEvent` ignores it.
    timer.AddNamedEvent(L"CAPTURE");

    EXPECT_EQ(timer.GetCount(), 3u);
    const auto events = timer.GetEvents(L"Capture");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].value, 3);
    EXPECT_GE(timer.GetSecondsSinceLastEvent(L"capture"), 0);
    EXPECT_EQ(timer.GetSecondsSinceLastEvent(L"Compress"), -1);

    CEventTimer disabled(false);
    disabled.AddNamedEvent(L"Capture");
    EXPECT_EQ(disabled.GetCount(), 0u);
}
