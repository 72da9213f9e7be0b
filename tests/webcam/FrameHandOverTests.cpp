// The ring that carries frames across threads, and the pacing that keeps a fast webcam to the frame rate.
#include "SharedViewCode/video/FramePacer.h"
#include "SharedViewCode/video/VideoFrameRing.h"

#include <gtest/gtest.h>

#include <thread>

namespace CorvaneClient
{
namespace
{

using Frame = std::vector<std::uint8_t>;

TEST(VideoFrameRing, HoldsAtMost199FramesAndWraps)
{
    CVideoFrameRing ring;
    const Frame frame{1, 2, 3};
    for (int round = 0; round < 3; ++round) // head passes 255 and starts at 0 again
    {
        for (int pushed = 0; pushed < CVideoFrameRing::kMaxPending; ++pushed)
            ASSERT_TRUE(ring.Push(frame));
        EXPECT_FALSE(ring.Push(frame));
        EXPECT_EQ(ring.GetPending(), 200);
        EXPECT_EQ(ring.Drain([](auto) { return true; }), 200);
        EXPECT_EQ(ring.GetPending(), 0);
    }
}

TEST(VideoFrameRing, HandsOverEveryFrameInOrderAcrossThreads)
{
    CVideoFrameRing ring;
    constexpr int kFrames = 5000;
    std::thread producer([&] {
        for (int sent = 0; sent < kFrames;)
        {
            const Frame frame(static_cast<std::size_t>(1 + sent % 7), static_cast<std::uint8_t>(sent));
            if (ring.Push(frame))
                ++sent;
            else
                std::this_thread::yield();
        }
    });
    int received = 0;
    bool inOrder = true;
    while (received < kFrames)
    {
        ring.Drain([&](std::span<const std::uint8_t> frame) {
            inOrder = inOrder && frame.size() == static_cast<std::size_t>(1 + received % 7) &&
                      frame[0] == static_cast<std::uint8_t>(received);
            ++received;
            return true;
        });
    }
    producer.join();
    EXPECT_TRUE(inOrder);
}

TEST(VideoFrameRing, ADrainCanStopHalfWay)
{
    CVideoFrameRing ring;
    for (int pushed = 0; pushed < 5; ++pushed)
        ring.Push(Frame{1});
    EXPECT_EQ(ring.Drain([](auto) { return false; }), 1);
    EXPECT_EQ(ring.GetPending(), 4);
    ring.Clear();
    EXPECT_EQ(ring.GetPending(), 0);
}

// Frames passed in the seconds after the first, for a webcam that delivers `delivered` a second.
int PassedPerSecond(int rate, int delivered, int seconds = 4)
{
    CFramePacer pacer;
    pacer.Start(0, rate);
    int passed = 0;
    const int frames = delivered * (seconds + 1);
    for (int frame = 1; frame <= frames; ++frame)
    {
        const DWORD now = static_cast<DWORD>(frame * 1000 / delivered);
        if (pacer.Admit(now) && now > 1000)
            ++passed;
    }
    return passed / seconds;
}

TEST(FramePacer, KeepsAFastWebcamToTheRate)
{
    struct Case
    {
        int rate, delivered, lowest, highest;
    };
    const Case cases[] = {
        {15, 30, 14, 16}, // 30 >= 19: paced
        {15, 18, 18, 18}, // up to 3 more are never paced
        {7, 30, 6, 8},
        {30, 30, 30, 30},
    };
    for (const Case& test : cases)
    {
        const int passed = PassedPerSecond(test.rate, test.delivered);
        EXPECT_GE(passed, test.lowest) << test.rate << " of " << test.delivered;
        EXPECT_LE(passed, test.highest) << test.rate << " of " << test.delivered;
    }
}

TEST(FramePacer, TargetsWholeMilliseconds)
{
    CFramePacer pacer;
    for (const auto& [rate, interval] : {std::pair{15, 66.0f}, {7, 142.0f}, {30, 33.0f}, {0, 1000.0f}})
    {
        pacer.Start(0, rate);
        EXPECT_EQ(pacer.GetTargetIntervalMs(), interval) << rate;
    }
}

} // namespace
} // namespace CorvaneClient
