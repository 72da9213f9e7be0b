// What all parts of the voice engine share: the one sound format, and the error codes.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace Voice
{

// Sound is mono, and moves in frames of 10 ms.
inline constexpr int kSampleRate = 16000;
inline constexpr int kFrameMs = 10;
inline constexpr int kFrameSamples = kSampleRate * kFrameMs / 1000;
using Frame = std::array<std::int16_t, kFrameSamples>;

using Bytes = std::span<const std::uint8_t>;

inline constexpr int kNoDevice = -1;
inline constexpr int kMaxVolume = 255;

// A codec as the send channel describes it.
struct CodecInfo
{
    int payloadType = 0;
    std::string name;
    int frequency = 0;  // Hz
    int packetSize = 0; // samples
    int channels = 0;
    int rate = 0; // bit/s

    bool operator==(const CodecInfo&) const = default;
};

// The modes of the voice processing. Unchanged leaves the mode as it is, and Default is the engine's own choice.
enum class NoiseMode
{
    Unchanged = 0,
    Default = 1,    // moderate
    Conference = 2, // high
    Low = 3,        // 6 dB
    Moderate = 4,   // 12 dB
    High = 5,       // 18 dB
    VeryHigh = 6    // 21 dB
};

// The engine has one echo canceller, which every mode but Unchanged selects.
enum class EchoMode
{
    Unchanged = 0,
    Default = 1,
    Conference = 2,
    Canceller = 3,
    Mobile = 4
};

enum class GainMode
{
    Unchanged = 0,
    Default = 1, // adaptive digital
    AdaptiveAnalog = 2,
    AdaptiveDigital = 3,
    FixedDigital = 4
};

template <class Mode>
struct ProcessingStatus
{
    bool enabled = false;
    Mode mode{};

    bool operator==(const ProcessingStatus&) const = default;
};

// Voice activity detection: with it on, a channel calls frames silence, more eagerly as the mode goes from 0 to 3; a
// send channel then sends nothing during silence, unless discontinuous transmission is off.
struct VadStatus
{
    bool enabled = false;
    int mode = 0;
    bool disableDtx = false;

    bool operator==(const VadStatus&) const = default;
};

// The files that the engine plays to the local user.
enum class FileFormat
{
    Wave = 1 // 16-bit samples, mono or stereo, at any rate
};

// The master key, followed by the master salt.
using SrtpKey = std::array<std::uint8_t, 30>;

enum class Error
{
    None = -1,
    ChannelNotCreated = 8001,
    InvalidChannel = 8002,
    InvalidArgument = 8003,
    InvalidCodec = 8005,
    BadFile = 8016,
    AlreadySending = 8018,
    AlreadyPlaying = 8020,
    SoundCardFailure = 8030,
    InvalidPacket = 8032,
    SrtpFailure = 8075,
    SrtpAlreadyEnabled = 8076,
    CannotOpenRecording = 10002
};

// A channel whose codec, voice detector or jitter buffer could not be made. The engine's constructor lets it through.
class CChannelError : public std::runtime_error
{
public:
    explicit CChannelError(bool sendChannel)
        : std::runtime_error(sendChannel ? "no send channel" : "no receive channel"), m_sendChannel(sendChannel)
    {
    }

    bool IsSendChannel() const { return m_sendChannel; }
    Error GetCode() const { return Error::ChannelNotCreated; }

private:
    bool m_sendChannel;
};

} // namespace Voice
