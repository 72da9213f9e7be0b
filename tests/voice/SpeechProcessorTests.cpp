#include "voice/SpeechProcessor.h"
#include "support/voice/VoiceFixture.h"

namespace Voice
{
namespace
{

// The speaker's sound comes back into the microphone 30 ms later at half its strength. What the echo canceller lets
// through, once it has had three seconds to learn the room, is measured over the next three.
double EchoAttenuation(bool echoCancellation)
{
    constexpr int kDelayFrames = 3;
    constexpr int kLearningFrames = 300;
    constexpr int kMeasuredFrames = 300;
    CSpeechProcessor processor;
    processor.SetEchoCancellation(echoCancellation);
    double echoEnergy = 0, leftEnergy = 0;
    for (int i = 0; i < kLearningFrames + kMeasuredFrames; ++i)
    {
        const Frame played = FrameAt(Speech(), i + kDelayFrames);
        processor.AnalyzeRender(played);
        Frame heard = FrameAt(Speech(), i);
        for (std::int16_t& sample : heard)
            sample = static_cast<std::int16_t>(sample / 2);
        const double energy = Energy(heard);
        processor.ProcessCapture(heard);
        if (i >= kLearningFrames)
        {
            echoEnergy += energy;
            leftEnergy += Energy(heard);
        }
    }
    return -DecibelsBetween(leftEnergy, echoEnergy);
}

TEST(SpeechProcessor, CutsASyntheticEchoByTwentyDecibels)
{
    ASSERT_FALSE(Speech().empty());
    EXPECT_GE(EchoAttenuation(true), 20);
    EXPECT_LT(EchoAttenuation(false), 6) << "it is the echo canceller that does it";
}

TEST(SpeechProcessor, LeavesTheNearTalkerAudible)
{
    CSpeechProcessor processor;
    double spoken = 0, sent = 0;
    for (int i = 0; i < 300; ++i)
    {
        processor.AnalyzeRender(Frame{}); // the speaker is silent
        Frame heard = FrameAt(Speech(), i);
        spoken += Energy(heard);
        processor.ProcessCapture(heard);
        if (i >= 100)
            sent += Energy(heard);
    }
    EXPECT_GT(DecibelsBetween(sent, spoken), -10);
}

} // namespace
} // namespace Voice
