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

// The master key, followed by the master salt.
using SrtpKey = std::array<std::uint8_t, 30>;

enum class Error
{
    None = -1,
    ChannelNotCreated = 8001,
    InvalidChannel = 8002,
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
