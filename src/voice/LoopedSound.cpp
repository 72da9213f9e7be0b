/*
 * Loads a stretch of a WAVE file into memory as one channel and hands it out frame by frame, over
 * and over. Load parses the file through ReadWave, cuts the samples to the wanted range and
 * refuses an empty one, which ReadFrame relies on when it wraps its position. The samples keep the
 * file's own rate; a resampler, made only when that rate differs from kSampleRate, converts them
 * as frames are read.
 */
#include "voice/LoopedSound.h"

#include "foundation/Log.h"

#include <speex/speex_resampler.h>

#include <fstream>

namespace Voice
{
namespace
{

constexpr std::uint16_t kPcmFormat = 1;
constexpr std::uint16_t kBitsPerSample = 16;
constexpr std::uint16_t kMaxChannels = 2;
constexpr int kMinRate = 4000;
constexpr int kMaxRate = 192000;
constexpr std::uint32_t kMaxDataBytes = 64u << 20;
constexpr std::size_t kFormatSize = 16;

// Runs from the last byte down, so the first ends up lowest, whatever the machine's byte order:
// 0x44 0xAC gives 0xAC44, which is 44100.
std::uint32_t Little(const std::uint8_t* bytes, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

struct WaveFormat
{
    std::uint16_t format = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t bits = 0;
};

// The samples of a RIFF WAVE file, averaged into one channel.
std::optional<std::vector<std::int16_t>> ReadWave(std::istream& in, int& rate)
{
    std::uint8_t riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), sizeof riff) || std::memcmp(riff, "RIFF", 4) ||
        std::memcmp(riff + 8, "WAVE", 4))
        return std::nullopt;
    // Stays empty until a usable fmt chunk is read, so a data chunk that comes before it is
    // refused.
    std::optional<WaveFormat> format;
    for (;;)
    {
        std::uint8_t chunk[8];
        if (!in.read(reinterpret_cast<char*>(chunk), sizeof chunk))
            return std::nullopt;
        const std::uint32_t size = Little(chunk + 4, 4);
        if (!std::memcmp(chunk, "fmt ", 4) && size >= kFormatSize && size < 256)
        {
            std::vector<std::uint8_t> body(size);
            if (!in.read(reinterpret_cast<char*>(body.data()), size))
                return std::nullopt;
            format = WaveFormat{static_cast<std::uint16_t>(Little(&body[0], 2)),
                                static_cast<std::uint16_t>(Little(&body[2], 2)), Little(&body[4], 4),
                                static_cast<std::uint16_t>(Little(&body[14], 2))};
        }
        else if (!std::memcmp(chunk, "data", 4))
        {
            // Checked before the buffer is allocated, so a header can't demand more than
            // kMaxDataBytes, 64 MiB.
            if (!format || format->format != kPcmFormat || format->bits != kBitsPerSample || format->channels < 1 ||
                format->channels > kMaxChannels || format->rate < kMinRate || format->rate > kMaxRate ||
                size > kMaxDataBytes)
                return std::nullopt;
            std::vector<std::uint8_t> data(size);
            in.read(reinterpret_cast<char*>(data.data()), size);
            // A file cut short is still accepted: only the bytes that were read are kept, and the
            // division by frameBytes drops an incomplete last sample.
            data.resize(in.gcount());
            const std::size_t frameBytes = 2u * format->channels;
            std::vector<std::int16_t> samples(data.size() / frameBytes);
            for (std::size_t i = 0; i < samples.size(); ++i)
            {
                // An int holds the sum of both channels: 30000 and 20000 make 50000, too big for
                // 16 bits, and average to 25000.
                int sum = 0;
                for (int channel = 0; channel < format->channels; ++channel)
                    sum += static_cast<std::int16_t>(Little(&data[i * frameBytes + 2 * channel], 2));
                samples[i] = static_cast<std::int16_t>(sum / format->channels);
            }
            if (samples.empty())
                return std::nullopt;
            rate = static_cast<int>(format->rate);
            return samples;
        }
        else if (!in.seekg(size + (size & 1), std::ios::cur))
            return std::nullopt;
    }
}

} // namespace

std::unique_ptr<CLoopedSound> CLoopedSound::Load(const std::wstring& path, int startMs, int stopMs)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    int rate = 0;
    std::optional<std::vector<std::int16_t>> samples = ReadWave(in, rate);
    if (!samples)
    {
        LogWarning(L"%s is not a WAVE file of 16-bit samples", path);
        return nullptr;
    }
    // The product is taken in 64 bits, so long times don't overflow: 1500 ms at 44100 Hz gives
    // sample 66150. Times outside the sound are clamped to its ends.
    const auto at = [&](int ms) {
        return std::clamp<std::int64_t>(std::int64_t{ms} * rate / 1000, 0, samples->size());
    };
    const std::int64_t start = at(startMs);
    const std::int64_t stop = stopMs == 0 ? static_cast<std::int64_t>(samples->size()) : at(stopMs);
    if (start >= stop)
    {
        LogWarning(L"%s holds no sound from %d to %d ms", path, startMs, stopMs);
        return nullptr;
    }
    // The tail goes first, since stop counts from the original beginning and would be off once the
    // front is erased.
    samples->erase(samples->begin() + stop, samples->end());
    samples->erase(samples->begin(), samples->begin() + start);
    return std::make_unique<CLoopedSound>(std::move(*samples), rate);
}

CLoopedSound::CLoopedSound(std::vector<std::int16_t> samples, int sampleRate) : m_samples(std::move(samples))
{
    if (sampleRate != kSampleRate)
        m_resampler = speex_resampler_init(1, sampleRate, kSampleRate, SPEEX_RESAMPLER_QUALITY_VOIP, nullptr);
}

CLoopedSound::~CLoopedSound()
{
    if (m_resampler)
        speex_resampler_destroy(m_resampler);
}

void CLoopedSound::ReadFrame(Frame& frame)
{
    std::size_t filled = 0;
    while (filled < frame.size())
    {
        // These go in as samples left and room left, and come back as samples used and written.
        spx_uint32_t in = static_cast<spx_uint32_t>(m_samples.size() - m_next);
        spx_uint32_t out = static_cast<spx_uint32_t>(frame.size() - filled);
        if (m_resampler)
            speex_resampler_process_int(m_resampler, 0, &m_samples[m_next], &in, &frame[filled], &out);
        else
        {
            in = out = std::min(in, out);
            std::copy_n(&m_samples[m_next], in, &frame[filled]);
        }
        // Without progress the loop would never end, so the rest of the frame becomes silence.
        if (in == 0 && out == 0)
        {
            std::fill(frame.begin() + filled, frame.end(), 0);
            return;
        }
        // At the last sample the position returns to 0, and the loop goes on filling the same
        // frame from there.
        m_next = (m_next + in) % m_samples.size();
        filled += out;
    }
}

} // namespace Voice
