/*
 * Works out from a WAVEFORMATEX how samples lie in memory, and converts single samples between
 * that layout and floats. Of lets through only integers of 1 to 4 bytes and 32-bit floats; Read
 * and Write check nothing themselves and rely on that.
 */
#include "voice/SampleFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Voice
{
namespace
{

constexpr double kIntegerScale = 2147483648.0;

// The subformat of a format that a wave tag names is that tag in a GUID that is otherwise the same for all.
constexpr GUID kWaveSubFormatBase{0, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

std::optional<WORD> TagOf(const WAVEFORMATEX& format)
{
    if (format.wFormatTag != WAVE_FORMAT_EXTENSIBLE)
        return format.wFormatTag;
    // With a smaller cbSize the structure ends before SubFormat, which must then not be read.
    if (format.cbSize < sizeof(WAVEFORMATEXTENSIBLE) - sizeof(WAVEFORMATEX))
        return std::nullopt;
    const GUID& subFormat = reinterpret_cast<const WAVEFORMATEXTENSIBLE&>(format).SubFormat;
    GUID base = subFormat;
    base.Data1 = 0;
    if (!IsEqualGUID(base, kWaveSubFormatBase))
        return std::nullopt;
    return static_cast<WORD>(subFormat.Data1);
}

} // namespace

std::optional<SampleFormat> SampleFormat::Of(const WAVEFORMATEX& format)
{
    const std::optional<WORD> tag = TagOf(format);
    if (!tag)
        return std::nullopt;
    const SampleFormat result{static_cast<int>(format.nSamplesPerSec), format.nChannels, format.wBitsPerSample / 8,
                              format.nBlockAlign, *tag == WAVE_FORMAT_IEEE_FLOAT};
    const bool integer = *tag == WAVE_FORMAT_PCM && result.bytesPerSample >= 1 && result.bytesPerSample <= 4;
    const bool floating = result.isFloat && result.bytesPerSample == 4;
    if ((!integer && !floating) || result.channels < 1 || result.rate <= 0 ||
        result.blockAlign < result.channels * result.bytesPerSample)
        return std::nullopt;
    return result;
}

float SampleFormat::Read(const BYTE* at) const
{
    if (isFloat)
    {
        float value;
        std::memcpy(&value, at, sizeof value);
        // NaN and infinity become silence; finite values beyond 1 pass unchanged.
        return std::isfinite(value) ? value : 0.0f;
    }
    if (bytesPerSample == 1)
        return (at[0] - 128) / 128.0f;
    // Little-endian and signed: the sample's bytes are the top of a 32-bit number.
    std::int32_t value = 0;
    // The sign bit lands on top, so no sign extension is needed: 16-bit 0x4000 becomes 0x40000000,
    // which reads as 0.5.
    std::memcpy(reinterpret_cast<BYTE*>(&value) + 4 - bytesPerSample, at, bytesPerSample);
    return static_cast<float>(value / kIntegerScale);
}

void SampleFormat::Write(BYTE* at, float sample) const
{
    sample = std::clamp(sample, -1.0f, 1.0f);
    // One-byte samples are unsigned around 128: -1 gives 1, 0 gives 128 and 1 gives 255.
    if (isFloat)
        std::memcpy(at, &sample, sizeof sample);
    else if (bytesPerSample == 1)
        at[0] = static_cast<BYTE>(std::lround(sample * 127.0f) + 128);
    else
    {
        // 1.0 scales to 2147483648, one more than an int32 holds, so the clamp is done in long
        // long before narrowing. Shorter samples take the top bytes and drop the rest.
        const std::int32_t value = static_cast<std::int32_t>(
            std::clamp<long long>(std::llround(sample * kIntegerScale), INT32_MIN, INT32_MAX));
        std::memcpy(at, reinterpret_cast<const BYTE*>(&value) + 4 - bytesPerSample, bytesPerSample);
    }
}

} // namespace Voice
