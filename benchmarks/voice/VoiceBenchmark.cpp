// The voice engine's cost and delay, on devices that the benchmark drives: one engine records and sends while nine
// others talk to it, and a second engine plays what the first sends.
#include "support/Measure.h"
#include "support/voice/VoiceFixture.h"

#include <random>

using namespace Voice;

namespace
{

constexpr int kTalkers = 9;
constexpr int kFrames = 500;
constexpr double kFrameSeconds = kFrameMs / 1000.0;
constexpr double kMaxCpuPercent = 15;
constexpr double kMaxDelayMs = 150;
constexpr int kMaxLagSamples = kSampleRate * 300 / 1000;

// The packets that each of the nine talkers sends, frame by frame.
std::vector<std::vector<std::vector<std::vector<std::uint8_t>>>> RecordTalkers()
{
    std::vector<std::vector<std::vector<std::vector<std::uint8_t>>>> talkers(kTalkers);
    for (int t = 0; t < kTalkers; ++t)
    {
        CTestEngine talker;
        for (int frame = 0; frame < kFrames; ++frame)
            talkers[t].push_back(talker.Capture(FrameAt(Speech(), frame + 37 * t)));
    }
    return talkers;
}

// Per cent of one core for ten milliseconds of sound: one frame recorded, processed, encoded and sent, and the
// nine talkers' packets received, decoded, mixed and played.
double MeasureCpuPercent()
{
    const auto talkers = RecordTalkers();
    const double seconds = MeasureSeconds(
        [&] {
            CTestEngine engine(kTalkers);
            for (int frame = 0; frame < kFrames; ++frame)
            {
                Keep(engine.Capture(FrameAt(Speech(), frame)));
                for (int t = 0; t < kTalkers; ++t)
                    for (const auto& packet : talkers[t][frame])
                        engine.engine.ReceivedRTPPacket(t, packet);
                Keep(engine.Play());
            }
        },
        1, 5);
    return 100 * seconds / (kFrames * kFrameSeconds);
}

// The lag, in samples, at which the played sound best matches the spoken.
int BestLag(const Samples& spoken, const Samples& played)
{
    int best = 0;
    double bestScore = 0;
    for (int lag = 0; lag < kMaxLagSamples; ++lag)
    {
        double score = 0;
        for (std::size_t i = 0; i + lag < played.size() && i < spoken.size(); ++i)
            score += double(spoken[i]) * played[i + lag];
        if (score > bestScore)
        {
            bestScore = score;
            best = lag;
        }
    }
    return best;
}

// From a frame given to the microphone to the frame in which the other engine plays it. Packets reach it after a
// random delay of up to jitterFrames frames, in their order.
double MeasureDelayMs(int jitterFrames)
{
    CTestEngine talker, listener;
    std::mt19937 random(3);
    std::uniform_int_distribution<int> delay(0, jitterFrames);
    std::vector<std::pair<int, std::vector<std::uint8_t>>> inFlight;
    Samples played;
    int lastArrival = 0;
    for (int frame = 0; frame < kFrames; ++frame)
    {
        for (auto& packet : talker.Capture(FrameAt(Speech(), frame)))
        {
            lastArrival = std::max(lastArrival, frame + delay(random));
            inFlight.emplace_back(lastArrival, std::move(packet));
        }
        while (!inFlight.empty() && inFlight.front().first <= frame)
        {
            listener.engine.ReceivedRTPPacket(0, inFlight.front().second);
            inFlight.erase(inFlight.begin());
        }
        const Frame frameOut = listener.Play();
        played.insert(played.end(), frameOut.begin(), frameOut.end());
    }
    return 1000.0 * BestLag(Samples(Speech().begin(), Speech().begin() + kFrames * kFrameSamples), played) /
           kSampleRate;
}

} // namespace

int main()
{
    if (Speech().empty())
    {
        std::printf("The test speech voice-speech.wav is missing.\n");
        return EXIT_FAILURE;
    }
    ReportAtMost("Nine decodes and one processed encode, per cent of one core", MeasureCpuPercent(), kMaxCpuPercent);
    ReportAtMost("Delay from capture to playout, on a steady network (ms)", MeasureDelayMs(0), kMaxDelayMs);
    ReportAtMost("Delay from capture to playout, with up to 40 ms of jitter (ms)", MeasureDelayMs(4), kMaxDelayMs);
    return EXIT_SUCCESS;
}
