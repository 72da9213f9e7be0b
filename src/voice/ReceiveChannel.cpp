#include "voice/ReceiveChannel.h"

#include "voice/WebRtc.h"

#include <speex/speex_jitter.h>

namespace Voice
{
namespace
{

// Beyond this, a packet is not voice of ours.
constexpr std::size_t kMaxPacket = 1500;
// After this many lost packets in a row the talker is taken to have stopped, and the channel falls silent.
constexpr int kMaxConcealedPackets = 2;
constexpr int kIsacFrameSamples = 480;
// A speaker that plays late takes packets more slowly than they come, and they pile up here. Beyond this many waiting,
// 240 ms, the oldest are let go, so that the listener keeps up with the talker and the delay does not grow for good.
constexpr int kMaxWaitingPackets = 4;

} // namespace

CReceiveChannel::CReceiveChannel()
{
    m_jitter = jitter_buffer_init(kPacketSamples);
    if (!m_jitter)
        throw CChannelError(false);
    if (WebRtcIsac_Create(&m_decoder) != 0)
    {
        jitter_buffer_destroy(m_jitter);
        throw CChannelError(false);
    }
    WebRtcIsac_DecoderInit(m_decoder);
}

CReceiveChannel::~CReceiveChannel()
{
    WebRtcIsac_Free(m_decoder);
    jitter_buffer_destroy(m_jitter);
}

Error CReceiveChannel::EnableSrtp(const SrtpKey& key)
{
    std::scoped_lock held(m_lock);
    Reset();
    return m_srtp.Open(key) ? Error::None : Error::SrtpFailure;
}

void CReceiveChannel::Start()
{
    std::scoped_lock held(m_lock);
    m_playing = true;
}

void CReceiveChannel::Stop()
{
    std::scoped_lock held(m_lock);
    m_playing = false;
    Reset();
}

bool CReceiveChannel::IsPlaying() const
{
    std::scoped_lock held(m_lock);
    return m_playing;
}

void CReceiveChannel::Reset()
{
    jitter_buffer_reset(m_jitter);
    WebRtcIsac_DecoderInit(m_decoder);
    m_ssrc.reset();
    m_decoded.clear();
    m_next = 0;
    m_missing = 0;
    m_talking = false;
}

Error CReceiveChannel::Receive(Bytes bytes)
{
    if (bytes.size() > kMaxPacket)
        return Error::InvalidPacket;
    std::vector<std::uint8_t> packet(bytes.begin(), bytes.end());
    std::scoped_lock held(m_lock);
    if (!m_playing)
        return Error::None;
    if (!m_srtp.Unprotect(packet))
        return Error::SrtpFailure;
    const std::optional<RtpHeader> header = RtpHeader::Read(packet);
    if (!header || header->payloadType != kIsacPayloadType)
        return Error::InvalidPacket;
    // Each start of sending is a new stream, with its own numbering: what waits of the old one is dropped.
    if (m_ssrc != header->ssrc)
    {
        Reset();
        m_ssrc = header->ssrc;
    }
    JitterBufferPacket entry{};
    entry.data = reinterpret_cast<char*>(packet.data() + RtpHeader::kSize);
    entry.len = static_cast<spx_uint32_t>(packet.size() - RtpHeader::kSize);
    entry.timestamp = header->timestamp;
    entry.span = kPacketSamples;
    entry.sequence = header->sequence;
    jitter_buffer_put(m_jitter, &entry);
    return Error::None;
}

bool CReceiveChannel::MixInto(std::array<std::int32_t, kFrameSamples>& mix)
{
    std::scoped_lock held(m_lock);
    if (!m_playing || !m_ssrc)
        return false;
    if (m_decoded.size() - m_next < kFrameSamples)
    {
        m_decoded.erase(m_decoded.begin(), m_decoded.begin() + m_next);
        m_next = 0;
        Decode();
        if (m_decoded.size() < kFrameSamples)
            m_decoded.resize(kFrameSamples, 0);
    }
    for (int i = 0; i < kFrameSamples; ++i)
        mix[i] += m_decoded[m_next + i];
    m_next += kFrameSamples;
    return true;
}

// Appends one packet's worth of sound, decoded, concealed or silent, so that the jitter buffer's clock keeps pace with
// the speaker's.
void CReceiveChannel::Decode()
{
    DropBacklog();
    std::array<char, kMaxPacket> payload;
    JitterBufferPacket entry{};
    entry.data = payload.data();
    entry.len = payload.size();
    spx_int32_t offset = 0;
    const int status = jitter_buffer_get(m_jitter, &entry, kPacketSamples, &offset);
    jitter_buffer_tick(m_jitter);

    if (status == JITTER_BUFFER_OK)
    {
        std::array<std::int16_t, 2 * kPacketSamples> samples;
        int16_t speechType = 0;
        const int count = WebRtcIsac_Decode(m_decoder, reinterpret_cast<const std::uint8_t*>(payload.data()), entry.len,
                                            samples.data(), &speechType);
        if (count > 0 && count <= kPacketSamples)
        {
            m_decoded.insert(m_decoded.end(), samples.begin(), samples.begin() + count);
            m_missing = 0;
            m_talking = true;
            return;
        }
    }
    if (m_talking && ++m_missing > kMaxConcealedPackets)
        m_talking = false;
    if (m_talking)
        Conceal();
    else
        m_decoded.resize(m_decoded.size() + kPacketSamples, 0);
}

void CReceiveChannel::DropBacklog()
{
    std::array<char, kMaxPacket> payload;
    std::array<std::int16_t, 2 * kPacketSamples> samples;
    for (int waiting = Waiting(); waiting > kMaxWaitingPackets; --waiting)
    {
        JitterBufferPacket entry{};
        entry.data = payload.data();
        entry.len = payload.size();
        spx_int32_t offset = 0;
        const int status = jitter_buffer_get(m_jitter, &entry, kPacketSamples, &offset);
        jitter_buffer_tick(m_jitter);
        // Decoded and thrown away, so that the decoder's state follows the stream up to the packet that is played.
        int16_t speechType = 0;
        if (status == JITTER_BUFFER_OK)
            WebRtcIsac_Decode(m_decoder, reinterpret_cast<const std::uint8_t*>(payload.data()), entry.len,
                              samples.data(), &speechType);
    }
}

int CReceiveChannel::Waiting() const
{
    spx_int32_t count = 0;
    jitter_buffer_ctl(m_jitter, JITTER_BUFFER_GET_AVAILABLE_COUNT, &count);
    return count;
}

void CReceiveChannel::Conceal()
{
    std::array<std::int16_t, kPacketSamples> samples;
    const std::size_t count = WebRtcIsac_DecodePlc(m_decoder, samples.data(), kPacketSamples / kIsacFrameSamples);
    m_decoded.insert(m_decoded.end(), samples.begin(), samples.begin() + std::min<std::size_t>(count, samples.size()));
}

} // namespace Voice
