/*
 * Drives a list that throttles repeated rectangles, using a clock moved by hand. Each test gets a
 * fresh list and clock, and time passes only in ExpireAfter, so a CountCopies call makes its
 * reports at one instant.
 */
#include "sharing/codec/TimeStampedRectList.h"
#include "support/ManualClock.h"

#include <gmock/gmock.h>

namespace CorvaneClient
{
namespace
{
using Rects = std::vector<CRect>;

constexpr CRect kClockFace(0, 0, 50, 20);
// Differs from kClockFace only in its bottom edge, so separate counts show that the whole
// rectangle is compared.
constexpr CRect kNeighbour(0, 0, 50, 21);

class TimeStampedRectList : public testing::Test
{
protected:
    size_t CountCopies(const CRect& rect, int reports)
    {
        Rects copies;
        while (reports-- > 0)
            m_list.Add(copies, rect);
        return copies.size();
    }

    Rects ExpireAfter(int seconds)
    {
        m_clock.Advance(seconds * 1000);
        Rects copies;
        m_list.Expire(copies);
        return copies;
    }

    // Must stay declared before m_list, which is constructed from it.
    CManualClock m_clock;
    CTimeStampedRectList m_list{m_clock};
};

TEST_F(TimeStampedRectList, ThrottlesAfterSixReportsAndReleasesOnceNewestFirst)
{
    EXPECT_EQ(CountCopies(kClockFace, 9), 6u);
    EXPECT_EQ(CountCopies(kNeighbour, 6), 6u);
    EXPECT_EQ(ExpireAfter(0), Rects());
    EXPECT_EQ(ExpireAfter(1), (Rects{kNeighbour, kClockFace}));
    EXPECT_EQ(ExpireAfter(1), Rects());
    // Release keeps the streak: one of nine passes, not six.
    EXPECT_EQ(CountCopies(kClockFace, 9), 1u);
    EXPECT_EQ(ExpireAfter(60), Rects{kClockFace});
}

TEST_F(TimeStampedRectList, AStreakSurvivesOneQuietSecondButNotTwo)
{
    CountCopies(kClockFace, 5);
    CountCopies(kNeighbour, 5);
    ExpireAfter(1);
    // Five earlier reports plus one make six.
    EXPECT_EQ(CountCopies(kClockFace, 9), 1u);
    ExpireAfter(1);
    EXPECT_EQ(CountCopies(kNeighbour, 9), 6u);
}

TEST_F(TimeStampedRectList, ForgetsARectangleThatHasBeenDueForOverTenSeconds)
{
    CountCopies(kClockFace, 6);
    CountCopies(kNeighbour, 6);
    ExpireAfter(1);
    // Now 11 s, exactly ten past due at 1 s, so still remembered; at 12 s it is forgotten.
    ExpireAfter(10);
    EXPECT_EQ(CountCopies(kClockFace, 9), 1u);
    ExpireAfter(1);
    EXPECT_EQ(CountCopies(kNeighbour, 9), 6u);
}
} // namespace
} // namespace CorvaneClient
