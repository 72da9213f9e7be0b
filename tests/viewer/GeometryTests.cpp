/*
 * Checks pure coordinate arithmetic with small numbers: mapping between a shared display and the
 * window that shows it, fitting and centring a display, and the choice and cutting of a board
 * toolbar's band. The timer test calls OnTimer itself, so no real time passes. Where a result does
 * not divide evenly, the expected values fix the rounding.
 */
#include "sharing/capture/HatchingView.h"
#include "sharing/viewer/DisplayMapping.h"
#include "sharing/viewer/RemoteControlTimer.h"

#include <gtest/gtest.h>

namespace CorvaneClient
{
namespace
{

TEST(DisplayMapping, ConvertsByTheRatioOfTheSizesAndFallsBackToIdentity)
{
    // The scale is 960 / 1920 = 0.5. A point rounds down, 101 to 50 and 51 to 25, whereas a
    // rectangle's edges round to nearest.
    const CDisplayMapping half({0, 0, 1920, 1080}, {960, 540});
    EXPECT_EQ(half.DesktopToWindow(CPoint(101, 51)), CPoint(50, 25));
    EXPECT_EQ(half.WindowToDesktop(CPoint(50, 25)), CPoint(100, 50));
    EXPECT_EQ(half.DesktopRectToWindow({1, 1, 3, 3}), CRect(1, 1, 2, 2)); // 0.5 and 1.5 round up
    EXPECT_FLOAT_EQ(half.GetScaleFactors().x, 0.5F);

    // An empty display or client area yields no usable ratio, so points pass unchanged and the
    // scale reads 1.
    const CDisplayMapping noDisplay({}, {960, 540});
    EXPECT_EQ(noDisplay.DesktopToWindow(CPoint(7, 9)), CPoint(7, 9));
    EXPECT_FLOAT_EQ(noDisplay.GetScaleFactors().y, 1.0F);
    const CDisplayMapping noClient({0, 0, 1920, 1080}, {});
    EXPECT_EQ(noClient.WindowToDesktop(CPoint(7, 9)), CPoint(7, 9));
}

TEST(DisplayMapping, ClampsToTheDisplayEdgesIncluded)
{
    // The far edge counts as inside: x may be 800 and y 600, one past the last pixel.
    const CDisplayMapping mapping({0, 0, 800, 600}, {400, 300});
    EXPECT_EQ(mapping.ClampToDisplay({-5, 700}), CPoint(0, 600));
    EXPECT_EQ(mapping.ClampToDisplay({800, 0}), CPoint(800, 0));
}

TEST(DisplayMapping, FitsADisplayWithItsAspectAndNeverEnlargesIt)
{
    // 200 * 1080 / 1920 is 112.5, cut to 112.
    EXPECT_EQ(FitDisplayInto({0, 0, 200, 200}, {1920, 1080}), CRect(0, 0, 200, 112));
    EXPECT_EQ(FitDisplayInto({0, 0, 200, 200}, {1080, 1920}), CRect(0, 0, 112, 200));
    EXPECT_EQ(FitDisplayInto({10, 10, 500, 500}, {100, 50}), CRect(10, 10, 110, 60));
    EXPECT_TRUE(FitDisplayInto({0, 0, 200, 200}, {}).IsRectEmpty());
    EXPECT_EQ(CentreIn({0, 0, 200, 112}, {0, 0, 200, 200}), CRect(0, 44, 200, 156));
}

TEST(RemoteControlTimer, SendsOnlyTheLatestOfTheMovesWithinATick)
{
    std::vector<CPoint> sent;
    CRemoteControlTimer timer([&](CPoint point) { sent.push_back(point); });
    for (int x = 0; x < 10; ++x)
        timer.SetPendingPosition({x, 2 * x});
    EXPECT_TRUE(sent.empty());
    timer.OnTimer(CRemoteControlTimer::kMoveTimer);
    timer.OnTimer(CRemoteControlTimer::kMoveTimer);
    EXPECT_EQ(sent, std::vector{CPoint(9, 18)});

    // The immediate send also discards the waiting (1, 1), so the next tick adds nothing.
    timer.SetPendingPosition({1, 1});
    timer.SendPositionNow({5, 5}); // while drawing, at once, and nothing is left over
    timer.OnTimer(CRemoteControlTimer::kMoveTimer);
    EXPECT_EQ(sent, (std::vector{CPoint(9, 18), CPoint(5, 5)}));
}

TEST(HatchingView, HatchesTheBoardToolbarButtonsOnlyFromNinePointFive)
{
    // The parts compare as numbers: 9.10 is above 9.5, and 10.0 fails on its major part.
    for (const auto& [version, qualifies] :
         {std::pair(L"9.5.123", true), std::pair(L"9.10", true), std::pair(L"9.4", false), std::pair(L"10.0", false),
          std::pair(L"9", false), std::pair(L"", false), std::pair(L"x.9", false)})
        EXPECT_EQ(QualifiesForToolbarButtons(version), qualifies) << version;
}

TEST(HatchingView, KeepsOnlyTheMiddleBandOfABoardToolbar)
{
    const CRect toolbar(0, 1000, 200, 1040);
    const CRegion band = GetMiddleBand(CRegion(toolbar), toolbar);
    EXPECT_EQ(band.GetBoundingBox(), CRect(20, 1000, 75, 1040));
}

} // namespace
} // namespace CorvaneClient
