#include "registrations/LayoutMetrics.h"

#include <gtest/gtest.h>

using namespace LayoutMetrics;

namespace
{

class Metrics : public testing::Test
{
protected:
    void TearDown() override { InitLayoutMetrics(); }
};

TEST_F(Metrics, ScaleAndTruncateButOnlyVerticalOnesShrink)
{
    const struct
    {
        ScreenDpi dpi;
        int size, horizontal, vertical;
    } cases[] = {
        {{96, 96}, 106, 106, 106}, {{120, 120}, 106, 132, 132}, {{144, 96}, 5, 7, 5},
        {{72, 72}, 10, 10, 7},     {{191, 192}, 1, 1, 2},
    };
    for (const auto& [dpi, size, horizontal, vertical] : cases)
    {
        InitLayoutMetrics(dpi);
        EXPECT_EQ(ScaledMetric{size}.Pixels(), horizontal) << dpi.x;
        EXPECT_EQ(VerticalMetric{size}.Pixels(), vertical) << dpi.y;
    }
}

TEST_F(Metrics, DerivedOnesCombineTheScaledOperands)
{
    InitLayoutMetrics({120, 120});
    EXPECT_EQ(kAudioBandHeight.Pixels(), 49); // scaling 40 would give 50
    EXPECT_EQ(kToolbarGroupGap.Pixels(), 6);  // scaling 6 would give 7
    EXPECT_EQ(kMeetingPanelExtraWidth.Pixels(), 381);
    EXPECT_EQ(kCollapsedThumbnailHeight.Pixels(), 31);
}

} // namespace
