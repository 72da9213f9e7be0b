#include "voice/ReceiveChannel.h"
#include "support/voice/VoiceFixture.h"

namespace Voice
{
namespace
{

constexpr SrtpKey kKey{1, 2, 3};
constexpr int kFramesPerSecond = 1000 / kFrameMs;

// The test speech without its one pause, said over and over: the talker never stops, so the listener never starts a
// talk spurt afresh, and whatever delay the channel takes on stays unless the channel itself gives it back.
const Samples& ContinuousSpeech()
{
    static const Samples speech = [] {
        constexpr std::size_t kPauseFrom = 3220 * kSampleRate / 1000, kPauseUntil = 3710 * kSampleRate / 1000;
        Samples once(Speech().begin(), Speech().begin() + kPauseFrom);
        once.insert(once.end(), Speech().begin() + kPauseUntil, Speech().end());
        return once;
    }();
    return speech;
}

struct Link
{
    // Frames that the speaker plays for each that the microphone records.
    double speakerRate = 1;
    // From one second to another, every packet is on its way for so many frames more.
    int lateFromSecond = 0;
    int lateUntilSecond = 0;
    int lateFrames = 0;
};

// Continuous speech through a receive channel over a link, second by second: the longest that a packet waited in the
// channel after it came, in ms.
std::vector<int> WaitsBySecond(const Link& link, int seconds)
{
    CTestEngine talker;
    talker.engine.SetNSStatus(false, NoiseMode::Unchanged);
    CReceiveChannel channel;
    EXPECT_EQ(channel.EnableSrtp(kKey), Error::None);
    channel.Start();
    std::vector<std::pair<int, std::vector<std::uint8_t>>> inFlight;
    std::vector<int> waits(seconds, 0);
    int lastArrival = 0;
    double owed = 0;
    for (int frame = 0; frame < seconds * kFramesPerSecond; ++frame)
    {
        const int second = frame / kFramesPerSecond;
        const bool late = second >= link.lateFromSecond && second < link.lateUntilSecond;
        for (auto& packet :
             talker.Capture(FrameAt(ContinuousSpeech(), frame % (ContinuousSpeech().size() / kFrameSamples))))
        {
            lastArrival = std::max(lastArrival, frame + (late ? link.lateFrames : 0));
            inFlight.emplace_back(lastArrival, std::move(packet));
        }
        while (!inFlight.empty() && inFlight.front().first <= frame)
        {
            EXPECT_EQ(channel.Receive(inFlight.front().second), Error::None);
            inFlight.erase(inFlight.begin());
        }
        for (owed += link.speakerRate; owed >= 1; --owed)
        {
            std::array<std::int32_t, kFrameSamples> mix{};
            channel.MixInto(mix);
            waits[second] = std::max(waits[second], channel.GetWaitedMs());
        }
    }
    return waits;
}

// Whatever the channel took on to ride out a burst of late packets, or what piled up while its speaker played a little
// slower than the talker's microphone recorded, it gives back within seconds, while the talker goes on talking: the
// jitter buffer alone kept 150 ms after such a burst for as long as the talker talked, and let a slow speaker's backlog
// grow to its limit of 240 ms.
TEST(ReceiveChannel, GivesTheDelayBackWhenTheNetworkAllows)
{
    constexpr int kSeconds = 60;
    // One packet.
    constexpr int kMostWaitedMs = 60;
    const struct
    {
        const char* name;
        Link link;
        int settledFromSecond;
    } cases[] = {
        {"a burst of 150 ms of lateness", {1, 10, 15, 15}, 25},
        {"a speaker 1 % slow", {0.99}, 5},
        {"a speaker 1 % fast", {1.01}, 5},
        {"a speaker 1 % slow, and a burst of lateness", {0.99, 10, 15, 15}, 25},
    };
    for (const auto& each : cases)
    {
        const std::vector<int> waits = WaitsBySecond(each.link, kSeconds);
        for (int second = each.settledFromSecond; second < kSeconds; ++second)
            EXPECT_LE(waits[second], kMostWaitedMs) << each.name << ", at " << second << " s";
    }
}

} // namespace
} // namespace Voice
