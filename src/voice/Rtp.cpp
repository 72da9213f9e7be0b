/*
 * Packs the voice packets' header into its 12 bytes and parses it back, with numbers in network
 * byte order. Write appends to the vector, so the payload has to be added after it.
 */
#include "voice/Rtp.h"

namespace Voice
{
namespace
{

constexpr std::uint8_t kVersion2 = 0x80;
constexpr std::uint8_t kVersionMask = 0xC0;
constexpr std::uint8_t kPaddingExtensionAndSources = 0x3F;
constexpr std::uint8_t kMarker = 0x80;
constexpr std::uint8_t kPayloadTypeMask = 0x7F;

void WriteBig(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Does no bounds check: Read's size test comes first and covers all offsets up to 12. The bytes
// 0x12 0x34 give 0x12 << 8 | 0x34 = 0x1234.
std::uint32_t ReadBig(Bytes in, std::size_t at, int bytes)
{
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | in[at + i];
    return value;
}

} // namespace

void RtpHeader::Write(std::vector<std::uint8_t>& packet) const
{
    packet.push_back(kVersion2);
    packet.push_back(static_cast<std::uint8_t>((marker ? kMarker : 0) | (payloadType & kPayloadTypeMask)));
    WriteBig(packet, sequence, 2);
    WriteBig(packet, timestamp, 4);
    WriteBig(packet, ssrc, 4);
}

std::optional<RtpHeader> RtpHeader::Read(Bytes packet)
{
    // A packet of exactly 12 bytes is refused too, so a header that is returned has at least one
    // byte of payload behind it.
    if (packet.size() <= kSize || (packet[0] & kVersionMask) != kVersion2 || (packet[0] & kPaddingExtensionAndSources))
        return std::nullopt;
    RtpHeader header;
    header.marker = (packet[1] & kMarker) != 0;
    header.payloadType = packet[1] & kPayloadTypeMask;
    header.sequence = static_cast<std::uint16_t>(ReadBig(packet, 2, 2));
    header.timestamp = ReadBig(packet, 4, 4);
    header.ssrc = ReadBig(packet, 8, 4);
    return header;
}

} // namespace Voice
