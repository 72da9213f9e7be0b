#include "voice/SpeakerFeed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <vector>

namespace Voice
{
namespace
{

// In samples of a device at 16 kHz: a period of 10 ms and a buffer of three, as Wine gives for 20 ms.
constexpr std::uint32_t kPeriod = 160;
constexpr std::uint32_t kBuffer = 3 * kPeriod;

// A shared-mode speaker as Wine's driver for the sound server makes it: at each tick the padding drops by a period,
// whether the server has taken the sound or not; what the server has not taken waits in the driver, up to twice the
// buffer, the oldest let go beyond that; and the server, which holds up to a buffer itself, plays a period a tick,
// but takes nothing for its first ticks. A sample is the number of the engine's frame that it came from, or none.
class CServedSpeaker
{
public:
    using Sample = std::optional<int>;

    explicit CServedSpeaker(int ticksBeforeTheServerPlays) : m_ticksBeforeTheServerPlays(ticksBeforeTheServerPlays) {}

    std::uint32_t Padding() const { return m_padding; }

    void Write(const std::vector<Sample>& sound)
    {
        m_padding += static_cast<std::uint32_t>(sound.size());
        m_driver.insert(m_driver.end(), sound.begin(), sound.end());
        while (m_driver.size() > 2 * kBuffer)
            m_driver.pop_front();
    }

    // The samples that the server played in this tick.
    std::vector<Sample> Tick()
    {
        m_padding -= std::min(m_padding, kPeriod);
        if (m_ticks++ < m_ticksBeforeTheServerPlays)
            return {};
        while (m_server.size() < kBuffer && !m_driver.empty())
        {
            m_server.push_back(m_driver.front());
            m_driver.pop_front();
        }
        std::vector<Sample> played;
        for (std::uint32_t i = 0; i < kPeriod && !m_server.empty(); ++i)
        {
            played.push_back(m_server.front());
            m_server.pop_front();
        }
        return played;
    }

private:
    const int m_ticksBeforeTheServerPlays;
    int m_ticks = 0;
    std::uint32_t m_padding = 0;
    std::deque<Sample> m_driver;
    std::deque<Sample> m_server;
};

// The engine's frames, silent or sound, through a feed into such a speaker, one tick for each: for each frame of
// sound, how many ticks after the engine gave it the server began to play it.
std::map<int, int> DelaysOfSound(int ticksBeforeTheServerPlays, const std::vector<bool>& frames)
{
    CServedSpeaker speaker(ticksBeforeTheServerPlays);
    int given = 0;
    int tick = 0;
    std::map<int, int> givenAt;
    // Each sample carries its frame's number in its value, which the feed leaves as it is.
    CSpeakerFeed feed([&](std::vector<float>& samples) {
        const bool sound = given < std::ssize(frames) && frames[given];
        samples.insert(samples.end(), kPeriod, sound ? static_cast<float>(given + 1) : 0.0f);
        givenAt[given++] = tick;
    });
    std::map<int, int> delays;
    for (; tick < std::ssize(frames) + 200; ++tick)
    {
        std::vector<CServedSpeaker::Sample> written;
        for (const float sample : feed.Take(speaker.Padding(), kBuffer, kPeriod))
            written.push_back(sample == 0.0f ? std::nullopt : CServedSpeaker::Sample(static_cast<int>(sample) - 1));
        speaker.Write(written);
        for (const CServedSpeaker::Sample& played : speaker.Tick())
            if (played && !delays.contains(*played))
                delays[*played] = tick - givenAt[*played];
        // The engine is taken from at the device's pace, a buffer ahead.
        EXPECT_NEAR(given, tick + 1 + 3, 1) << "at tick " << tick;
    }
    return delays;
}

// The silence before anybody talks is not queued in the device, so that what the server takes a while to start on
// does not wait ahead of every word for as long as the meeting lasts. With the buffer kept full of silence, the first
// sound was heard 2 ticks after it was given where the server started at once, and 5 where it took three ticks or
// more, because the silence written meanwhile had filled the driver.
TEST(SpeakerFeed, SoundIsHeardAsSoonHoweverLongTheServerTookToStart)
{
    std::vector<bool> frames(300, false);
    std::fill(frames.begin() + 200, frames.end(), true);
    for (const int ticksBeforeTheServerPlays : {0, 3, 100})
    {
        const std::map<int, int> delays = DelaysOfSound(ticksBeforeTheServerPlays, frames);
        ASSERT_TRUE(delays.contains(200));
        EXPECT_EQ(delays.at(200), 2) << "a server that takes nothing for " << ticksBeforeTheServerPlays << " ticks";
        EXPECT_EQ(delays.at(299), 2) << "a server that takes nothing for " << ticksBeforeTheServerPlays << " ticks";
    }
}

// Silence within talk is not written either, yet the sound after it keeps its time.
TEST(SpeakerFeed, SoundAfterSilenceKeepsItsTime)
{
    for (const int silent : {1, 2, 5, 40})
    {
        // Talk that starts after a while and pauses for so many frames.
        std::vector<bool> frames(100, true);
        std::fill(frames.begin(), frames.begin() + 10, false);
        std::fill(frames.begin() + 50, frames.begin() + 50 + silent, false);
        const std::map<int, int> delays = DelaysOfSound(0, frames);
        for (const auto& [frame, delay] : delays)
            EXPECT_EQ(delay, 2) << "frame " << frame << " after " << silent << " silent";
        EXPECT_EQ(delays.size(), frames.size() - 10 - silent);
    }
}

// Through a pause, whose silence is not written, a device plays what it held and then silence of its own. What it holds
// after the pause is what it was handed since, less what it played of that, whether its position ran on through the
// silence or stopped where it ran dry: the depth that the log shows was lowered by each pause, for good, where the
// position ran on.
TEST(SpeakerFeed, TheDepthOfTheSpeakerKeepsThroughAPause)
{
    for (const bool runsOn : {true, false})
    {
        CPlayedDepth depth;
        depth.Wrote(kBuffer);
        EXPECT_EQ(depth.At(kPeriod), kBuffer - kPeriod);
        // A second of pause: the device plays the rest of what it held, then nothing or silence of its own.
        const double ranDry = kBuffer;
        const double afterPause = runsOn ? ranDry + 100 * kPeriod : ranDry;
        EXPECT_EQ(depth.At(afterPause), 0) << (runsOn ? "running on" : "stopped");
        depth.Wrote(kBuffer);
        EXPECT_EQ(depth.At(afterPause + kPeriod), kBuffer - kPeriod) << (runsOn ? "running on" : "stopped");
    }
}

} // namespace
} // namespace Voice
