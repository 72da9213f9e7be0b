// The speech level of a stream of frames, 0 for silence up to 9, as level meters show it. Written by one thread and
// read by any.
#pragma once

#include "voice/VoiceTypes.h"

#include <atomic>

namespace Voice
{

class CLevelMeter
{
public:
    static constexpr int kMaxLevel = 9;

    void Update(const Frame& frame);
    void Clear() { m_level = 0; }
    int GetLevel() const { return m_level; }

private:
    int m_peak = 0;
    int m_frames = 0;
    std::atomic<int> m_level = 0;
};

} // namespace Voice
