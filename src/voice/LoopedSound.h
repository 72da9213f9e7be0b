// A WAVE file of 16-bit samples, mono or stereo at any rate, played in a loop at the engine's rate.
#pragma once

#include "voice/VoiceTypes.h"

#include <memory>
#include <string>
#include <vector>

struct SpeexResamplerState_;

namespace Voice
{

class CLoopedSound
{
public:
    // Null when the file cannot be read or is not of that kind. Only the part from startMs up to stopMs is played, to
    // the end when stopMs is 0; null when that leaves nothing.
    static std::unique_ptr<CLoopedSound> Load(const std::wstring& path, int startMs = 0, int stopMs = 0);
    // For the samples of a file already read: mono, at the given rate.
    CLoopedSound(std::vector<std::int16_t> samples, int sampleRate);
    ~CLoopedSound();
    CLoopedSound(const CLoopedSound&) = delete;
    CLoopedSound& operator=(const CLoopedSound&) = delete;

    void ReadFrame(Frame& frame);

private:
    std::vector<std::int16_t> m_samples;
    std::size_t m_next = 0;
    SpeexResamplerState_* m_resampler = nullptr;
};

} // namespace Voice
