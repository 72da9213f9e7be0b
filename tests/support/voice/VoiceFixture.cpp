/*
 * Drives a voice engine without sound hardware and measures how well received speech matches what
 * was sent. Frames handed to Capture pass synchronously through the fake microphones into the
 * engine, and Play draws a frame from it through the fake speakers. The matching half reduces
 * sound to one loudness value for each 20 ms and correlates those envelopes at a range of delays,
 * either once for the whole sound or second by second, where the delay may drift.
 */
#include "support/voice/VoiceFixture.h"

#include "voice/LoopedSound.h"

#include <cmath>
#include <iomanip>
#include <map>
#include <numeric>

namespace Voice
{
namespace
{

constexpr int kEnvelopeMs = 20;
constexpr int kEnvelopeSamples = kSampleRate * kEnvelopeMs / 1000;
// A floor under both energies, so that silence against silence gives 0 dB instead of the logarithm
// of zero.
constexpr double kSilentEnergy = 1e-9;
constexpr std::size_t kEnvelopesPerSecond = 1000 / kEnvelopeMs;
// Fewer envelope values than this say nothing about the sound's shape.
constexpr std::size_t kFewestToCompare = 10;

// The correlation of a with the start of b; 0 where either is flat.
double Correlate(std::span<const double> a, std::span<const double> b)
{
    const std::size_t count = std::min(a.size(), b.size());
    if (count < kFewestToCompare)
        return 0;
    // Subtracting the means and dividing by the spread makes the result independent of loudness: a
    // shape played at half volume still gives 1.
    const double meanA = std::accumulate(a.begin(), a.begin() + count, 0.0) / count;
    const double meanB = std::accumulate(b.begin(), b.begin() + count, 0.0) / count;
    double cross = 0, varA = 0, varB = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        cross += (a[i] - meanA) * (b[i] - meanB);
        varA += (a[i] - meanA) * (a[i] - meanA);
        varB += (b[i] - meanB) * (b[i] - meanB);
    }
    return varA > 0 && varB > 0 ? cross / std::sqrt(varA * varB) : 0;
}

} // namespace

class CFakeDevices::CStream : public ISoundStream
{
public:
    explicit CStream(CFakeDevices& devices) : m_devices(devices) {}
    // Pass refuses frames once the handler is gone. The devices keep a single handler and index,
    // so one stream must go before the next is opened.
    ~CStream() override
    {
        m_devices.m_handler = nullptr;
        m_devices.m_index = kNoDevice;
    }
    std::optional<int> GetVolume() const override { return m_devices.volume; }
    bool SetVolume(int value) override
    {
        if (!m_devices.volume)
            return false;
        m_devices.volume = value;
        return true;
    }
    bool HasStopped() const override { return m_devices.m_invalidated; }

private:
    CFakeDevices& m_devices;
};

std::unique_ptr<ISoundStream> CFakeDevices::Open(int index, FrameHandler handler)
{
    if (refuseOpen || index < 0 || index >= std::ssize(names))
        return nullptr;
    m_handler = std::move(handler);
    m_index = index;
    m_invalidated = false;
    ++opened;
    return std::make_unique<CStream>(*this);
}

bool CFakeDevices::Pass(Frame& frame)
{
    if (!m_handler || m_invalidated)
        return false;
    m_handler(frame);
    return true;
}

// Sending and every receive channel share one key, so what an engine captures can be decrypted by
// another built with the same key.
CTestEngine::CTestEngine(int receiveChannels, const SrtpKey& key)
    : engine({microphones, speakers}, tap, receiveChannels)
{
    EXPECT_EQ(engine.SetSoundDevices(0, 0), Error::None);
    EXPECT_EQ(engine.EnableSRTPSend(key), Error::None);
    for (int channel = 0; channel < receiveChannels; ++channel)
    {
        EXPECT_EQ(engine.EnableSRTPReceive(channel, key), Error::None);
        EXPECT_EQ(engine.StartPlayout(channel), Error::None);
    }
    EXPECT_EQ(engine.StartSend(), Error::None);
}

std::vector<std::vector<std::uint8_t>> CTestEngine::Capture(const Frame& frame)
{
    Frame copy = frame;
    microphones.Pass(copy);
    return tap.Take();
}

Frame CTestEngine::Play()
{
    Frame frame{};
    speakers.Pass(frame);
    return frame;
}

const Samples& Speech()
{
    // Loaded once and shared. If the file cannot be loaded the empty result is kept, and FrameAt
    // then gives silence.
    static const Samples speech = [] {
        // The file's length is not known here: read what the synthesiser says in about six seconds.
        constexpr int kFrames = 600;
        Samples samples;
        std::unique_ptr<CLoopedSound> sound = CLoopedSound::Load(L"voice-speech.wav");
        if (!sound)
            return samples;
        Frame frame;
        for (int i = 0; i < kFrames; ++i)
        {
            sound->ReadFrame(frame);
            samples.insert(samples.end(), frame.begin(), frame.end());
        }
        return samples;
    }();
    return speech;
}

Frame FrameAt(const Samples& samples, std::size_t frameIndex)
{
    Frame frame{};
    // Wraps round at the end of the samples. Were a frame 160 samples, frame 2 of 400 samples
    // would start at 320 and end in 80 zeros, and frame 3 would start at 480 % 400 = 80. The 1
    // avoids a modulo by zero for empty samples.
    const std::size_t start = (frameIndex * kFrameSamples) % std::max<std::size_t>(samples.size(), 1);
    for (std::size_t i = 0; i < frame.size() && start + i < samples.size(); ++i)
        frame[i] = samples[start + i];
    return frame;
}

double Energy(std::span<const std::int16_t> samples)
{
    double sum = 0;
    for (const std::int16_t sample : samples)
        sum += double(sample) * sample;
    return sum / std::max<std::size_t>(samples.size(), 1);
}

double DecibelsBetween(double energy, double reference)
{
    return 10 * std::log10(std::max(energy, kSilentEnergy) / std::max(reference, kSilentEnergy));
}

std::vector<double> Envelope(std::span<const std::int16_t> samples)
{
    std::vector<double> envelope;
    for (std::size_t at = 0; at + kEnvelopeSamples <= samples.size(); at += kEnvelopeSamples)
        envelope.push_back(std::sqrt(Energy(samples.subspan(at, kEnvelopeSamples))));
    return envelope;
}

Match MatchEnvelopes(std::span<const std::int16_t> sent, std::span<const std::int16_t> received, int maxDelayMs)
{
    const std::vector<double> a = Envelope(sent);
    const std::vector<double> b = Envelope(received);
    Match best;
    for (int shift = 0; shift <= maxDelayMs / kEnvelopeMs; ++shift)
    {
        // The whole of what was sent that the received sound still covers at this delay.
        const std::size_t count = std::min(a.size(), b.size() > std::size_t(shift) ? b.size() - shift : 0);
        // Coverage only shrinks as the shift grows, so no later shift would have enough values
        // either.
        if (count < kFewestToCompare)
            break;
        const double correlation = Correlate(std::span(a).first(count), std::span(b).subspan(shift));
        // The strict comparison keeps the shortest delay among equals.
        if (correlation > best.correlation)
            best = {correlation, shift * kEnvelopeMs};
    }
    return best;
}

bool SecondsMatch::IsRecognised() const
{
    const auto recognised = std::count_if(seconds.begin(), seconds.end(),
                                          [](const Match& second) { return second.correlation > kRecognisable; });
    return !seconds.empty() && recognised >= kMostSeconds * seconds.size();
}

// Finds the best path of delays through the spoken seconds. For each second and shift it extends
// the best earlier way within reach, less a cost for the change of delay, and adds this second's
// correlation. Were kChangeCost 0.01, a way worth 1.80 at shift 5 would reach shift 7 with 1.78,
// and a correlation of 0.90 there would make it 2.68.
SecondsMatch MatchEnvelopesBySecond(std::span<const std::int16_t> sent, std::span<const std::int16_t> received,
                                    int maxDelayMs)
{
    const std::vector<double> a = Envelope(sent);
    const std::vector<double> b = Envelope(received);
    constexpr int kGrowth = SecondsMatch::kGrowthMs / kEnvelopeMs;
    constexpr int kShrink = SecondsMatch::kShrinkMs / kEnvelopeMs;
    // The ways that the delay may have gone so far, by the delay in envelope values that each has reached.
    struct Way
    {
        double value = 0;
        std::vector<Match> seconds;
    };
    std::map<int, Way> ways;
    std::size_t spoken = 0;
    // A last piece shorter than half a second is too short to tell speech apart.
    for (std::size_t start = 0; start + kEnvelopesPerSecond / 2 <= a.size(); start += kEnvelopesPerSecond)
    {
        const std::span<const double> second =
            std::span(a).subspan(start).first(std::min(kEnvelopesPerSecond, a.size() - start));
        // A flat second has no shape to match, so it is neither scored nor counted as spoken.
        if (std::all_of(second.begin(), second.end(), [&](double value) { return value == second.front(); }))
            continue;
        std::map<int, Way> reached;
        // The first spoken second may start at any delay up to the maximum; each one after it may
        // add kGrowth.
        const int latest = maxDelayMs / kEnvelopeMs + static_cast<int>(spoken) * kGrowth;
        for (int shift = 0; shift <= latest && start + shift + kFewestToCompare <= b.size(); ++shift)
        {
            const double correlation = Correlate(second, std::span(b).subspan(start + shift));
            const Way* best = nullptr;
            double bestValue = 0;
            for (const auto& [earlier, way] : ways)
            {
                const double value = way.value - SecondsMatch::kChangeCost * std::abs(shift - earlier);
                if (shift - earlier >= -kShrink && shift - earlier <= kGrowth && (!best || value > bestValue))
                    best = &way, bestValue = value;
            }
            // Only the first spoken second may begin a new way; later, a shift that no earlier way
            // can reach is left out.
            if (!ways.empty() && !best)
                continue;
            Way way = best ? *best : Way{};
            way.value = bestValue + correlation;
            way.seconds.push_back({correlation, shift * kEnvelopeMs});
            reached[shift] = std::move(way);
        }
        ++spoken;
        if (reached.empty())
            break; // nothing more was received
        ways = std::move(reached);
    }
    SecondsMatch match;
    const auto best = std::max_element(ways.begin(), ways.end(),
                                       [](const auto& x, const auto& y) { return x.second.value < y.second.value; });
    if (best != ways.end())
        match.seconds = best->second.seconds;
    // When the loop stopped at a second that nothing reached, the best way is one entry short.
    // This adds a default Match for it, so that second still counts towards the total in
    // IsRecognised.
    match.seconds.resize(spoken);
    return match;
}

std::ostream& operator<<(std::ostream& out, const SecondsMatch& match)
{
    out << "by second:";
    for (const Match& second : match.seconds)
        out << " " << std::fixed << std::setprecision(2) << second.correlation << " at " << second.delayMs << " ms";
    return out;
}

} // namespace Voice
