#include "voice/ReceiveChannel.h"
#include "support/voice/VoiceFixture.h"

#include <random>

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

// The test speech, then a second of silence, over and over: the talker stops after each saying.
const Samples& SpeechWithPauses()
{
    static const Samples speech = [] {
        Samples once = Speech();
        once.insert(once.end(), kSampleRate, 0);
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
    // As on a busy machine: every so many seconds, a spell of so many seconds in which each packet is on its way for
    // up to so many frames more, at random.
    int spellEverySeconds = 0;
    int spellSeconds = 0;
    int spellFrames = 0;
};

struct Playout
{
    // Second by second, the longest that a packet waited in the channel after it came, in ms; and how the channel's
    // delay had changed by the end of the second.
    std::vector<int> waits;
    std::vector<CReceiveChannel::DelayChanges> changes;
    // What the channel kept in hand at the end of each second, in ms.
    std::vector<int> kept;
};

// Speech, continuous unless said otherwise, through a receive channel over a link.
Playout PlayThrough(const Link& link, int seconds, const Samples& speech = ContinuousSpeech())
{
    CTestEngine talker;
    talker.engine.SetNSStatus(false, NoiseMode::Unchanged);
    CReceiveChannel channel;
    EXPECT_EQ(channel.EnableSrtp(kKey), Error::None);
    channel.Start();
    std::vector<std::pair<int, std::vector<std::uint8_t>>> inFlight;
    Playout playout{std::vector<int>(seconds, 0), std::vector<CReceiveChannel::DelayChanges>(seconds),
                    std::vector<int>(seconds, 0)};
    std::minstd_rand random;
    int lastArrival = 0;
    double owed = 0;
    for (int frame = 0; frame < seconds * kFramesPerSecond; ++frame)
    {
        const int second = frame / kFramesPerSecond;
        const bool late = second >= link.lateFromSecond && second < link.lateUntilSecond;
        const bool spell = link.spellEverySeconds && second % link.spellEverySeconds < link.spellSeconds;
        for (auto& packet : talker.Capture(FrameAt(speech, frame % (speech.size() / kFrameSamples))))
        {
            const int spellFrames = spell ? static_cast<int>(random() % (link.spellFrames + 1)) : 0;
            lastArrival = std::max(lastArrival, frame + (late ? link.lateFrames : 0) + spellFrames);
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
            playout.waits[second] = std::max(playout.waits[second], channel.GetWaitedMs());
        }
        playout.changes[second] = channel.GetDelayChanges();
        playout.kept[second] = channel.GetKeptInHandMs();
    }
    return playout;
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
        // The burst came just after frames were left out, and those that it took again are kept a few seconds longer.
        {"a speaker 1 % slow, and a burst of lateness", {0.99, 10, 15, 15}, 30},
    };
    for (const auto& each : cases)
    {
        const std::vector<int> waits = PlayThrough(each.link, kSeconds).waits;
        for (int second = each.settledFromSecond; second < kSeconds; ++second)
            EXPECT_LE(waits[second], kMostWaitedMs) << each.name << ", at " << second << " s";
    }
}

// Packets that come late in spells some seconds apart, as on a busy machine, have the channel keep the delay that the
// spells need: it no longer gives it back in the calm between two spells, only to conceal where the next spell's
// packets are missing and grow again. Before, spells of 30 to 50 ms every 5 to 20 s had the channel leave out 5 to 10
// frames and conceal 100 to 190 a minute; now it leaves out at most one, and conceals 15 to 30 where a packet of a
// spell came later than those before it.
TEST(ReceiveChannel, KeepsTheDelayThatSpellsOfLatenessNeed)
{
    constexpr int kSeconds = 180;
    // From then on, by when the first spells have shown what they need.
    constexpr int kSettledFromSecond = 60;
    const struct
    {
        const char* name;
        Link link;
    } cases[] = {
        {"spells of 30 ms for 3 s every 10 s", {1, 0, 0, 0, 10, 3, 3}},
        {"spells of 50 ms for 1 s every 10 s", {1, 0, 0, 0, 10, 1, 5}},
        {"spells of 30 ms for 3 s every 20 s", {1, 0, 0, 0, 20, 3, 3}},
        {"spells of 30 ms for 1 s every 5 s", {1, 0, 0, 0, 5, 1, 3}},
    };
    for (const auto& each : cases)
    {
        const Playout playout = PlayThrough(each.link, kSeconds);
        const auto& from = playout.changes[kSettledFromSecond - 1];
        const auto& to = playout.changes.back();
        EXPECT_LE(to.leftOutFrames - from.leftOutFrames, 3) << each.name;
        EXPECT_LE(to.concealedFrames - from.concealedFrames, 80) << each.name;
        // What it keeps in the calm between two spells is what the spells need, not more.
        for (int second = kSettledFromSecond; second < kSeconds; ++second)
        {
            const bool calm = second % each.link.spellEverySeconds > each.link.spellSeconds;
            EXPECT_LE(calm ? playout.waits[second] : 0, each.link.spellFrames * kFrameMs + kFrameMs)
                << each.name << ", at " << second << " s";
        }
    }
}

// Where no packet is late, the delay settles within seconds, and then never grows, and nothing is kept in hand, in talk
// with pauses as in continuous talk. The concealment at the end of each talk spurt, after the talker's last packet,
// had counted as growth, which is the figure by which a see-saw of the delay is judged.
TEST(ReceiveChannel, NeitherGrowsNorKeepsDelayInHandWhereNoPacketIsLate)
{
    constexpr int kSeconds = 120;
    constexpr int kSettledFromSecond = 30;
    const struct
    {
        const char* name;
        const Samples& speech;
    } cases[] = {
        {"continuous talk", ContinuousSpeech()},
        {"talk with pauses", SpeechWithPauses()},
    };
    for (const auto& each : cases)
    {
        const Playout playout = PlayThrough({}, kSeconds, each.speech);
        EXPECT_EQ(playout.changes.back().concealedFrames - playout.changes[kSettledFromSecond].concealedFrames, 0)
            << each.name;
        EXPECT_EQ(*std::max_element(playout.kept.begin() + kSettledFromSecond, playout.kept.end()), 0) << each.name;
    }
}

} // namespace
} // namespace Voice
