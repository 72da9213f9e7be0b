/*
 * Plays a computed tone through CConcealment and compares what it generates with how the tone
 * would have gone on. The sound is a function of the sample index, so the true continuation of a
 * lost stretch can be worked out rather than recorded. The order of calls matters: Remember()
 * gives the sound to continue, Generate() extends it piece by piece, and BlendInto() joins the
 * sound that comes back.
 */
#include "voice/Concealment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace Voice
{
namespace
{

// A voiced sound: a tone of 180 Hz with its second harmonic, whose period is not a whole number of samples.
std::vector<std::int16_t> Voiced(std::size_t from, std::size_t count)
{
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        const double t = double(from + i) / kSampleRate;
        samples[i] =
            static_cast<std::int16_t>(6000 * std::sin(2 * M_PI * 180 * t) + 3000 * std::sin(2 * M_PI * 360 * t));
    }
    return samples;
}

double Rms(std::span<const std::int16_t> samples)
{
    // Summed as double, since two squares of full-scale samples already exceed an int.
    const double sum = std::accumulate(samples.begin(), samples.end(), 0.0,
                                       [](double total, std::int16_t s) { return total + double(s) * s; });
    // An empty span gives 0 rather than 0 / 0.
    return std::sqrt(sum / std::max<std::size_t>(samples.size(), 1));
}

// Walks the length of a, so b must be at least as long.
double RmsDifference(std::span<const std::int16_t> a, std::span<const std::int16_t> b)
{
    std::vector<std::int16_t> difference(a.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        difference[i] = static_cast<std::int16_t>(a[i] - b[i]);
    return Rms(difference);
}

TEST(Concealment, ContinuesAVoiceAndFadesItOut)
{
    CConcealment concealment;
    const std::vector<std::int16_t> heard = Voiced(0, kPacketSamples);
    concealment.Remember(heard);
    // Given in pieces of 10 ms, as the receive channel asks for them.
    std::vector<std::int16_t> concealed(CConcealment::kLongestSamples + kFrameSamples);
    for (std::size_t at = 0; at < concealed.size(); at += kFrameSamples)
        concealment.Generate(std::span(concealed).subspan(at, kFrameSamples));

    const std::vector<std::int16_t> expected = Voiced(kPacketSamples, 2 * kFrameSamples);
    const std::span<const std::int16_t> first(concealed.data(), 2 * kFrameSamples);
    EXPECT_LT(RmsDifference(first, expected), Rms(expected) / 5) << "the first 20 ms follow the voice";
    // The fifth piece, 40 to 50 ms in, keeps over half the loudness, so a fade that comes too
    // early fails here.
    EXPECT_GT(Rms(std::span(concealed).subspan(4 * kFrameSamples, kFrameSamples)), Rms(expected) / 2);
    EXPECT_EQ(Rms(std::span(concealed).subspan(CConcealment::kLongestSamples)), 0) << "silent after 120 ms";
    // At 16 kHz the tone's own steepest step is about 848, near its zero crossing, so 1000 lets
    // the wave through but not a jump.
    EXPECT_LT(std::abs(concealed[0] - heard.back()), 1000) << "no click where the voice stopped";
    for (std::size_t i = 1; i < 2 * kFrameSamples; ++i)
        EXPECT_LT(std::abs(concealed[i] - concealed[i - 1]), 1000) << "no click at " << i;
}

TEST(Concealment, FadesTheVoiceThatComesBackInWithoutAClick)
{
    CConcealment concealment;
    concealment.Remember(Voiced(0, kPacketSamples));
    std::vector<std::int16_t> concealed(kFrameSamples);
    concealment.Generate(concealed);
    // The talker's sound resumes out of step with the concealment, as it does after a lost packet.
    std::vector<std::int16_t> resumed = Voiced(kPacketSamples + kFrameSamples + 22, kFrameSamples);
    const std::vector<std::int16_t> original = resumed;
    concealment.BlendInto(resumed);
    EXPECT_LT(std::abs(resumed[0] - concealed.back()), 1000);
    // Blending may touch the first 80 samples, 5 ms, and must leave the rest exactly as received.
    EXPECT_EQ(std::vector(resumed.begin() + 80, resumed.end()), std::vector(original.begin() + 80, original.end()));

    // Once remembered, sound is no longer blended.
    concealment.Remember(resumed);
    std::vector<std::int16_t> next = Voiced(0, kFrameSamples);
    const std::vector<std::int16_t> untouched = next;
    concealment.BlendInto(next);
    EXPECT_EQ(next, untouched);
}

TEST(Concealment, HasNothingToContinueWithoutSound)
{
    CConcealment concealment;
    // Filled with 1, so that a Generate() that writes nothing fails the test.
    std::vector<std::int16_t> out(kFrameSamples, 1);
    concealment.Generate(out);
    EXPECT_EQ(Rms(out), 0);
}

} // namespace
} // namespace Voice
