// A sound device's own format, as far as the engine converts its sound: integer samples of 8 to 32 bits, or 32-bit
// floats, in interleaved channels.
#pragma once

#include "framework/Win32.h"

#include <mmreg.h>

#include <optional>

namespace Voice
{

struct SampleFormat
{
    int rate = 0;
    int channels = 0;
    int bytesPerSample = 0;
    // Bytes from one sample of a channel to the next of the same channel.
    int blockAlign = 0;
    bool isFloat = false;

    // Nothing for a format that is none of these.
    static std::optional<SampleFormat> Of(const WAVEFORMATEX& format);

    // -1 to 1.
    float Read(const BYTE* at) const;
    // Beyond -1 and 1 is clipped.
    void Write(BYTE* at, float sample) const;
};

} // namespace Voice
