// The comparison by which the sound card's test tells the speech in what a sound server played.
#include "support/voice/VoiceFixture.h"

#include <random>

namespace Voice
{
namespace
{

constexpr int kMaxDelayMs = 1000;
constexpr std::size_t kDelay = kSampleRate * 380 / 1000;
constexpr std::size_t kMs = kSampleRate / 1000;

// The speech as it comes out of a sound server that is late now and then: delayed, some buffers of it lost and some
// gaps of silence where the server ran dry, each moving all that follows.
Samples ThroughABusyServer()
{
    Samples heard(kDelay, 0);
    // Where, in ms of the speech, a buffer was lost (negative) or the server ran dry, and for how long.
    const std::vector<std::pair<int, int>> faults = {{700, 30},  {1500, -20}, {2500, 40},  {3100, 90},
                                                     {3600, 30}, {4200, 30},  {4500, -10}, {5000, 60}};
    std::size_t at = 0;
    for (const auto& [ms, length] : faults)
    {
        const std::size_t until = ms * kMs;
        heard.insert(heard.end(), Speech().begin() + at, Speech().begin() + until);
        at = until;
        if (length > 0)
            heard.insert(heard.end(), length * kMs, 0);
        else
            at += -length * kMs;
    }
    heard.insert(heard.end(), Speech().begin() + at, Speech().end());
    heard.insert(heard.end(), kSampleRate, 0);
    return heard;
}

// Other sound where the speech should be, as long, at the same delay.
Samples Delayed(Samples sound)
{
    sound.insert(sound.begin(), kDelay, 0);
    sound.insert(sound.end(), kSampleRate, 0);
    return sound;
}

Samples Noise()
{
    std::mt19937 random(3);
    std::normal_distribution<double> noise(0, 3000);
    Samples samples(Speech().size());
    for (std::int16_t& sample : samples)
        sample = static_cast<std::int16_t>(std::clamp(noise(random), -32768.0, 32767.0));
    return samples;
}

// The speech in pieces of a quarter second, each pair swapped.
Samples OutOfOrder()
{
    constexpr std::size_t kPiece = kSampleRate / 4;
    Samples samples = Speech();
    for (std::size_t at = 0; at + 2 * kPiece <= samples.size(); at += 2 * kPiece)
        std::swap_ranges(samples.begin() + at, samples.begin() + at + kPiece, samples.begin() + at + kPiece);
    return samples;
}

TEST(SpeechMatch, RecognisesSpeechThatABusySoundServerMovedAboutButOneDelayForAllDoesNot)
{
    ASSERT_FALSE(Speech().empty());
    const Samples heard = ThroughABusyServer();
    const SecondsMatch match = MatchEnvelopesBySecond(Speech(), heard, kMaxDelayMs);
    EXPECT_TRUE(match.IsRecognised()) << match;
    ASSERT_FALSE(match.seconds.empty());
    EXPECT_EQ(match.seconds.front().delayMs, 380) << match;
    // The envelope is of 20 ms, so the delay is found to within that.
    EXPECT_NEAR(match.seconds.back().delayMs, 380 + 30 - 20 + 40 + 90 + 30 + 30 - 10 + 60, 20) << match;
    EXPECT_LT(MatchEnvelopes(Speech(), heard, kMaxDelayMs).correlation, 0.5) << "as the test measured before";
}

TEST(SpeechMatch, RecognisesNoSpeechInOtherSound)
{
    ASSERT_FALSE(Speech().empty());
    const Samples backwards(Speech().rbegin(), Speech().rend());
    const struct
    {
        const char* name;
        Samples heard;
    } cases[] = {
        {"silence", Samples(Speech().size() + kSampleRate * 2, 0)},
        {"noise", Delayed(Noise())},
        {"the speech backwards", Delayed(backwards)},
        {"the speech out of order", Delayed(OutOfOrder())},
        {"the speech cut off after two seconds",
         Delayed(Samples(Speech().begin(), Speech().begin() + 2 * kSampleRate))},
    };
    for (const auto& [name, heard] : cases)
    {
        const SecondsMatch match = MatchEnvelopesBySecond(Speech(), heard, kMaxDelayMs);
        EXPECT_FALSE(match.IsRecognised()) << name << ": " << match;
    }
}

} // namespace
} // namespace Voice
