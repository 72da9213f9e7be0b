#include "voice/LevelMeter.h"

#include <cstdlib>

namespace Voice
{
namespace
{

// The level is the peak of the last 100 ms, on a scale that rises quickly at first, as the ear hears loudness.
constexpr int kFramesPerReading = 10;
constexpr int kPeakStep = 1000;
constexpr std::array<int, 33> kLevelOfPeak = {0, 1, 2, 3, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 6, 7, 7,
                                              7, 7, 8, 8, 8, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};

} // namespace

void CLevelMeter::Update(const Frame& frame)
{
    for (const std::int16_t sample : frame)
        m_peak = std::max(m_peak, std::abs(static_cast<int>(sample)));
    if (++m_frames < kFramesPerReading)
        return;
    m_level = kLevelOfPeak[std::min<std::size_t>(m_peak / kPeakStep, kLevelOfPeak.size() - 1)];
    m_peak = 0;
    m_frames = 0;
}

} // namespace Voice
