// The RTP header of the voice packets: version 2, no padding, extension or contributing sources.
#pragma once

#include "voice/VoiceTypes.h"

#include <optional>
#include <vector>

namespace Voice
{

inline constexpr int kIsacPayloadType = 103;
// iSAC at 16 kHz in packets of 60 ms.
inline constexpr int kPacketSamples = 960;
inline constexpr int kFramesPerPacket = kPacketSamples / kFrameSamples;

struct RtpHeader
{
    static constexpr std::size_t kSize = 12;

    bool marker = false; // the first packet after a silence
    int payloadType = kIsacPayloadType;
    std::uint16_t sequence = 0;
    std::uint32_t timestamp = 0; // in samples
    std::uint32_t ssrc = 0;

    void Write(std::vector<std::uint8_t>& packet) const;
    // Nothing for what is not an RTP packet of this form.
    static std::optional<RtpHeader> Read(Bytes packet);
};

} // namespace Voice
