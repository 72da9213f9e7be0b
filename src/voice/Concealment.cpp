#include "voice/Concealment.h"

#include <algorithm>
#include <cmath>

namespace Voice
{
namespace
{

// Voices lie between 50 and 400 Hz.
constexpr int kShortestPeriod = kSampleRate / 400;
constexpr int kLongestPeriod = kSampleRate / 50;
// The last 10 ms are compared with what came a period earlier, to find the period.
constexpr int kMatchSamples = kFrameSamples;
constexpr std::size_t kHistorySamples = kLongestPeriod + kMatchSamples;
// The first 20 ms are played at full strength; from there the voice fades to nothing.
constexpr int kFullSamples = 2 * kFrameSamples;
constexpr int kBlendSamples = kSampleRate * 5 / 1000;

} // namespace

void CConcealment::Remember(std::span<const std::int16_t> samples)
{
    m_concealing = false;
    m_history.insert(m_history.end(), samples.begin(), samples.end());
    if (m_history.size() > kHistorySamples)
        m_history.erase(m_history.begin(), m_history.end() - kHistorySamples);
}

void CConcealment::Generate(std::span<std::int16_t> out)
{
    if (!m_concealing)
        Start();
    for (std::int16_t& sample : out)
        sample = Next();
    m_history.insert(m_history.end(), out.begin(), out.end());
    if (m_history.size() > kHistorySamples)
        m_history.erase(m_history.begin(), m_history.end() - kHistorySamples);
}

void CConcealment::BlendInto(std::span<std::int16_t> samples)
{
    if (!m_concealing)
        return;
    const std::size_t length = std::min<std::size_t>(kBlendSamples, samples.size());
    for (std::size_t i = 0; i < length; ++i)
    {
        const double weight = double(i + 1) / double(length + 1);
        samples[i] = static_cast<std::int16_t>(std::lround(weight * samples[i] + (1 - weight) * Next()));
    }
}

void CConcealment::Reset()
{
    m_history.clear();
    m_period.clear();
    m_concealing = false;
    m_played = 0;
    m_phase = 0;
}

// The period is the lag at which the last 10 ms best match what came before them; repeating the samples of one period
// from there continues the waveform where it stopped.
void CConcealment::Start()
{
    m_concealing = true;
    m_played = 0;
    m_phase = 0;
    const std::size_t size = m_history.size();
    if (size < kShortestPeriod + kMatchSamples)
    {
        m_period = m_history;
        return;
    }
    const std::int16_t* recent = m_history.data() + size - kMatchSamples;
    double recentEnergy = 0;
    for (int i = 0; i < kMatchSamples; ++i)
        recentEnergy += double(recent[i]) * recent[i];
    const int longest = std::min<int>(kLongestPeriod, static_cast<int>(size) - kMatchSamples);
    int best = longest;
    double bestScore = -2;
    for (int lag = kShortestPeriod; lag <= longest; ++lag)
    {
        const std::int16_t* earlier = recent - lag;
        double cross = 0, energy = 0;
        for (int i = 0; i < kMatchSamples; ++i)
        {
            cross += double(recent[i]) * earlier[i];
            energy += double(earlier[i]) * earlier[i];
        }
        const double score = energy > 0 && recentEnergy > 0 ? cross / std::sqrt(energy * recentEnergy) : -1;
        if (score > bestScore)
        {
            bestScore = score;
            best = lag;
        }
    }
    m_period.assign(m_history.end() - best, m_history.end());
}

std::int16_t CConcealment::Next()
{
    if (m_period.empty())
        return 0;
    const double gain =
        m_played < kFullSamples
            ? 1.0
            : std::max(0.0, 1.0 - double(m_played - kFullSamples) / double(kLongestSamples - kFullSamples));
    const std::int16_t sample = static_cast<std::int16_t>(std::lround(m_period[m_phase] * gain));
    m_phase = (m_phase + 1) % m_period.size();
    ++m_played;
    return sample;
}

} // namespace Voice
