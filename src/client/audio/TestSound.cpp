/*
 * Computes a chime sample by sample, wraps it in a WAVE header in memory and puts the result on
 * disk. GetTestSound builds the bytes once; EnsureTestSoundIn compares their number with the size
 * of the file on disk and writes only on a difference. GetTestSoundPath picks the folder and
 * leaves the rest to it. An empty path is the sign of failure.
 */
#include "client/audio/TestSound.h"

#include "foundation/Files.h"
#include "foundation/Log.h"
#include "foundation/UserFolders.h"
#include "settings/Version.h"

#include <cmath>
#include <numbers>

namespace CorvaneClient
{
namespace
{
constexpr wchar_t kFileName[] = L"TestSnd.wav";
constexpr std::uint32_t kSampleRate = 16000;
constexpr std::uint16_t kBitsPerSample = 16;
constexpr std::uint16_t kChannels = 1;
constexpr std::uint16_t kPcmFormat = 1;
constexpr std::uint32_t kFormatChunkSize = 16;

// A rising chord, note by note, that dies away before it starts again: C5, E5, G5, C6.
constexpr double kNotesHz[] = {523.25, 659.25, 783.99, 1046.50};
constexpr double kNoteSeconds = 0.3;
constexpr double kRingSeconds = 1.2;
constexpr double kPauseSeconds = 0.5;
constexpr double kDecayPerSecond = 3.0;
constexpr double kPeak = 0.35 * 32767;

// WAVE numbers are little-endian, so the low byte goes first: 16000, which is 0x3E80, is written
// by Put32 as 80 3E 00 00.
void Put16(std::vector<std::uint8_t>& bytes, std::uint16_t value)
{
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    Put16(bytes, static_cast<std::uint16_t>(value));
    Put16(bytes, static_cast<std::uint16_t>(value >> 16));
}

void PutTag(std::vector<std::uint8_t>& bytes, const char (&tag)[5])
{
    bytes.insert(bytes.end(), tag, tag + 4);
}

std::vector<std::int16_t> SynthesiseChime()
{
    const double lastNoteStart = kNoteSeconds * (std::size(kNotesHz) - 1);
    // About 0.9 + 1.2 + 0.5 = 2.6 seconds, or some 41,600 samples. The pause at the end stays at
    // zero and separates the repeats when the sound loops.
    const auto count = static_cast<std::size_t>((lastNoteStart + kRingSeconds + kPauseSeconds) * kSampleRate);
    std::vector<double> mix(count);
    for (std::size_t note = 0; note < std::size(kNotesHz); ++note)
    {
        const auto start = static_cast<std::size_t>(note * kNoteSeconds * kSampleRate);
        const auto length = static_cast<std::size_t>(kRingSeconds * kSampleRate);
        for (std::size_t i = 0; i < length && start + i < count; ++i)
        {
            const double t = static_cast<double>(i) / kSampleRate;
            // Notes overlap, so they are added: the second starts at sample 4,800 while the first
            // rings on until 19,200, by when it has faded to under 3 percent.
            mix[start + i] += std::sin(2 * std::numbers::pi * kNotesHz[note] * t) * std::exp(-kDecayPerSecond * t);
        }
    }
    std::vector<std::int16_t> samples(count);
    // The four decays sum to at most about 1.64, when the last note starts, so half the mix stays
    // below 1. The clamp matters only if the notes or times are changed, where it prevents an
    // overflow of the 16-bit sample.
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = static_cast<std::int16_t>(std::clamp(mix[i] / 2, -1.0, 1.0) * kPeak);
    return samples;
}

std::vector<std::uint8_t> MakeWave()
{
    const std::vector<std::int16_t> samples = SynthesiseChime();
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t));
    std::vector<std::uint8_t> bytes;
    PutTag(bytes, "RIFF");
    // The RIFF size leaves out the first eight bytes of the file, so it is 36 + dataSize while the
    // file has 44 + dataSize.
    Put32(bytes, 4 + (8 + kFormatChunkSize) + (8 + dataSize));
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    Put32(bytes, kFormatChunkSize);
    Put16(bytes, kPcmFormat);
    Put16(bytes, kChannels);
    Put32(bytes, kSampleRate);
    Put32(bytes, kSampleRate * kChannels * kBitsPerSample / 8);
    Put16(bytes, kChannels * kBitsPerSample / 8);
    Put16(bytes, kBitsPerSample);
    PutTag(bytes, "data");
    Put32(bytes, dataSize);
    for (const std::int16_t sample : samples)
        Put16(bytes, static_cast<std::uint16_t>(sample));
    return bytes;
}

// A file that is only partly written would pass for the sound next time if it had the right size by chance, and
// would be played as it is: so it is removed.
bool WriteWholeFile(const std::wstring& path, const std::vector<std::uint8_t>& bytes)
{
    StdioFile file = OpenStdioFile(path, "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    // Closing flushes what is still buffered and can fail on a full disk, so it counts as part of
    // the write. The pointer is released first, so that it is not closed twice.
    const bool closed = std::fclose(file.release()) == 0;
    if (written && closed)
        return true;
    DeleteFileForce(path);
    return false;
}
} // namespace

const std::vector<std::uint8_t>& GetTestSound()
{
    static const std::vector<std::uint8_t> sound = MakeWave();
    return sound;
}

std::wstring GetTestSoundPath()
{
    std::wstring folder;
    EnsureVersionDataFolder(folder, kClientVersion);
    LogTrace(L"AppDataPath: %s", folder.c_str());
    return EnsureTestSoundIn(folder);
}

std::wstring EnsureTestSoundIn(std::wstring folder)
{
    if (!folder.empty() && folder.back() != L'\\')
        folder += L'\\';
    std::wstring path = folder + kFileName;
    LogTrace(L"TestSound FilePath: %s", path.c_str());

    const std::vector<std::uint8_t>& sound = GetTestSound();
    // Size alone decides: a change to the chime that keeps its length does not replace a file
    // already in the folder.
    if (GetFileSize(path) == std::ssize(sound))
        return path;
    if (!WriteWholeFile(path, sound))
    {
        LogTrace(L"Fail to write sound test file FilePath: %s", path.c_str());
        path.clear();
    }
    return path;
}

} // namespace CorvaneClient
