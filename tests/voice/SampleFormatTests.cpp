/*
 * Checks how SampleFormat turns the bytes of a device's samples into floats and back. Plain() and
 * Extensible() build wave format headers, SampleFormat::Of() accepts or refuses them, and an
 * accepted format must read and write the same bytes. Headers that contradict themselves or name
 * an unsupported kind must give no format at all.
 */
#include "voice/SampleFormat.h"

#include <gtest/gtest.h>

#include <vector>

namespace Voice
{
namespace
{

// A plain format, in room for an extensible one.
WAVEFORMATEXTENSIBLE Plain(WORD tag, WORD bits, WORD channels = 1)
{
    WAVEFORMATEXTENSIBLE whole{};
    WAVEFORMATEX& format = whole.Format;
    format.wFormatTag = tag;
    format.nChannels = channels;
    format.nSamplesPerSec = 48000;
    format.wBitsPerSample = bits;
    // One sample of each channel, in bytes: 24 bits in mono make 3, 32 bits in stereo make 8.
    format.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    return whole;
}

// As shared-mode devices give their mix format: 32-bit floats or 24 valid bits in 32, as a subformat.
WAVEFORMATEXTENSIBLE Extensible(WORD subTag, WORD bits, WORD channels)
{
    WAVEFORMATEXTENSIBLE format = Plain(WAVE_FORMAT_EXTENSIBLE, bits, channels);
    // The size of what follows the plain header, which tells a reader that the extension is there.
    format.Format.cbSize = sizeof format - sizeof format.Format;
    format.Samples.wValidBitsPerSample = bits == 32 && subTag == WAVE_FORMAT_PCM ? 24 : bits;
    // 3 is front left and front right together, 4 is front centre.
    format.dwChannelMask = channels == 2 ? 3 : 4;
    // The standard subformat ids differ just in their first field, which holds the plain format's
    // tag.
    format.SubFormat = {subTag, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
    return format;
}

TEST(SampleFormat, ReadsAndWritesEachKindOfSample)
{
    // Bytes are in little-endian order. Samples of 8 bits are unsigned around 128, so 0x40 is (64
    // - 128) / 128 = -0.5; 0x4000 in 16 bits is 16384 / 32768 = 0.5. The 24 valid bits sit at the
    // top of their 32, so 0x60000000 is 0.75 of full scale.
    const struct
    {
        const char* kind;
        WAVEFORMATEXTENSIBLE format;
        std::vector<BYTE> bytes;
        float value;
    } cases[] = {
        {"8 bits, offset", Plain(WAVE_FORMAT_PCM, 8), {0x40}, -0.5f},
        {"16 bits", Plain(WAVE_FORMAT_PCM, 16), {0x00, 0x40}, 0.5f},
        {"16 bits, negative", Plain(WAVE_FORMAT_PCM, 16), {0x00, 0x80}, -1.0f},
        {"24 bits", Plain(WAVE_FORMAT_PCM, 24), {0x00, 0x00, 0xC0}, -0.5f},
        {"32 bits", Plain(WAVE_FORMAT_PCM, 32), {0x00, 0x00, 0x00, 0x20}, 0.25f},
        {"floats", Plain(WAVE_FORMAT_IEEE_FLOAT, 32), {0x00, 0x00, 0x40, 0xBF}, -0.75f},
        {"24 bits in 32", Extensible(WAVE_FORMAT_PCM, 32, 2), {0x00, 0x00, 0x00, 0x60}, 0.75f},
        {"floats, extensible", Extensible(WAVE_FORMAT_IEEE_FLOAT, 32, 2), {0x00, 0x00, 0x80, 0x3E}, 0.25f},
    };
    for (const auto& [kind, wave, bytes, value] : cases)
    {
        const std::optional<SampleFormat> format = SampleFormat::Of(wave.Format);
        // Ends the test here, as the lines below dereference the format.
        ASSERT_TRUE(format) << kind;
        EXPECT_FLOAT_EQ(format->Read(bytes.data()), value) << kind;
        // Filled with 0xAA, so that a byte Write() leaves out shows up in the comparison.
        std::vector<BYTE> written(bytes.size(), 0xAA);
        format->Write(written.data(), value);
        EXPECT_EQ(written, bytes) << kind;
    }
}

TEST(SampleFormat, ClipsWhatIsWrittenBeyondFullScale)
{
    const SampleFormat format = *SampleFormat::Of(Plain(WAVE_FORMAT_PCM, 16).Format);
    std::array<BYTE, 2> loud{}, quiet{};
    format.Write(loud.data(), 1.5f);
    format.Write(quiet.data(), -3.0f);
    // The ends of the 16-bit range, 32767 and -32768; without clipping the values would wrap round
    // or be undefined.
    EXPECT_EQ(loud, (std::array<BYTE, 2>{0xFF, 0x7F}));
    EXPECT_EQ(quiet, (std::array<BYTE, 2>{0x00, 0x80}));
}

TEST(SampleFormat, RefusesWhatItCannotConvert)
{
    WAVEFORMATEXTENSIBLE shortBlock = Plain(WAVE_FORMAT_PCM, 16, 2);
    // Two channels of 16 bits need 4 bytes.
    shortBlock.Format.nBlockAlign = 2;
    WAVEFORMATEXTENSIBLE otherSubFormat = Extensible(WAVE_FORMAT_PCM, 16, 2);
    // One changed byte at the end of the id is enough to make it another subformat, though its
    // first field still says PCM.
    otherSubFormat.SubFormat.Data4[7] = 0;
    WAVEFORMATEXTENSIBLE truncated = Extensible(WAVE_FORMAT_PCM, 16, 2);
    // The tag still promises an extension, but the size says that none follows, so its fields must
    // not be relied on.
    truncated.Format.cbSize = 0;
    const struct
    {
        const char* kind;
        WAVEFORMATEXTENSIBLE format;
    } cases[] = {
        {"compressed", Plain(WAVE_FORMAT_ADPCM, 4)},
        {"64-bit floats", Plain(WAVE_FORMAT_IEEE_FLOAT, 64)},
        {"a block shorter than its channels", shortBlock},
        {"a subformat of another family", otherSubFormat},
        {"an extensible header without its extension", truncated},
    };
    for (const auto& [kind, format] : cases)
        EXPECT_FALSE(SampleFormat::Of(format.Format)) << kind;
}

} // namespace
} // namespace Voice
