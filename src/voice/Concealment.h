// Fills in for sound that did not come: the talker's last pitch period, repeated and faded out, so that a late or lost
// packet is heard as a voice held for a moment rather than as a hole. The iSAC decoder's own concealment plays silence.
#pragma once

#include "voice/Rtp.h"

#include <span>
#include <vector>

namespace Voice
{

class CConcealment
{
public:
    // Concealment fades to nothing over this much; a talker missing for longer has stopped.
    static constexpr int kLongestSamples = 2 * kPacketSamples;

    // What was played, decoded or concealed; the next concealment continues from it.
    void Remember(std::span<const std::int16_t> samples);
    // The next samples of concealment, continuing the last ones without a break.
    void Generate(std::span<std::int16_t> out);
    // Sound that comes after a concealment, faded in over a few milliseconds from the concealment's continuation.
    void BlendInto(std::span<std::int16_t> samples);
    bool IsConcealing() const { return m_concealing; }
    void Reset();

private:
    void Start();
    std::int16_t Next();

    std::vector<std::int16_t> m_history;
    bool m_concealing = false;
    // The period repeated, and how far into the concealment and into the period the next sample is.
    std::vector<std::int16_t> m_period;
    int m_played = 0;
    std::size_t m_phase = 0;
};

} // namespace Voice
