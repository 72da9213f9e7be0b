#include "voice/SpeakerFeed.h"

#include <algorithm>

namespace Voice
{

CSpeakerFeed::CSpeakerFeed(NextFrame next) : m_next(std::move(next)) {}

std::span<const float> CSpeakerFeed::Take(std::uint32_t padding, std::uint32_t buffer, std::uint32_t played)
{
    m_samples.erase(m_samples.begin(), m_samples.begin() + static_cast<std::ptrdiff_t>(m_taken));
    m_taken = 0;
    // The device plays first what it holds, then the silence not written, which only the clock can tell.
    const std::uint32_t playedHeld = m_held > padding ? m_held - padding : 0;
    m_unwritten -= std::min(m_unwritten, played > playedHeld ? played - playedHeld : 0);
    m_held = padding;
    if (padding + m_unwritten >= buffer)
        return {};
    const std::uint32_t wanted = buffer - padding - m_unwritten;
    Fill(wanted);
    m_taken = wanted;
    const auto sound = m_samples.begin() + static_cast<std::ptrdiff_t>(wanted);
    if (std::all_of(m_samples.begin(), sound, [](float sample) { return sample == 0.0f; }))
    {
        m_unwritten += wanted;
        return {};
    }
    m_written.assign(m_unwritten, 0.0f);
    m_written.insert(m_written.end(), m_samples.begin(), sound);
    m_unwritten = 0;
    m_held += static_cast<std::uint32_t>(m_written.size());
    return m_written;
}

double CPlayedDepth::At(double position)
{
    m_handed = std::max(m_handed, position);
    return m_handed - position;
}

void CSpeakerFeed::Fill(std::size_t samples)
{
    // The engine gives 10 ms at a time; what is left over of its last frame goes first next time.
    while (m_samples.size() < samples)
        m_next(m_samples);
}

} // namespace Voice
