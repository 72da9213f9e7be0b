/*
 * Feeds CBurstSound made-up tick counts, so that a burst of ten seconds is checked without
 * waiting.
 */
#include "controls/BurstSound.h"

#include <gtest/gtest.h>

namespace CorvaneClient
{

TEST(BurstSound, SoundsOnceForABurstAndAgainAfterASecondOfQuiet)
{
    CBurstSound sound(MB_OK);
    const DWORD start = 0xFFFF'FF00; // across the counter's wrap
    EXPECT_TRUE(sound.OnEvent(start));
    int sounded = 0;
    for (DWORD tick = 1; tick <= 10'000; ++tick)
        sounded += sound.OnEvent(start + tick) ? 1 : 0;
    EXPECT_EQ(sounded, 0);
    // This silent event counts as noise too: the next one comes kBurstGapMs + 1 after it and
    // sounds.
    EXPECT_FALSE(sound.OnEvent(start + 10'000 + CBurstSound::kBurstGapMs - 1));
    EXPECT_TRUE(sound.OnEvent(start + 10'000 + 2 * CBurstSound::kBurstGapMs));
}

} // namespace CorvaneClient
