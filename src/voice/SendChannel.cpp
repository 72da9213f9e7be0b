/*
 * Turns microphone frames into packets: each frame passes the speech detector and the encoder, and
 * a completed payload gets an RTP header and is encrypted. Without an SRTP key nothing leaves, but
 * the encoder and the timestamp run on. The public methods take the lock; ResetEncoder and
 * IsSpeechPacket rely on their caller for it.
 */
#include "voice/SendChannel.h"

#include "foundation/Log.h"
#include "voice/WebRtc.h"

#include <random>

namespace Voice
{
namespace
{

constexpr int kMinBitRate = 10000;
constexpr int kMaxBitRate = 32000;
constexpr int kPacketMs = kPacketSamples * 1000 / kSampleRate;
// iSAC's coding mode with a rate set by the caller, rather than by its bandwidth estimate.
constexpr int16_t kInstantaneousMode = 1;
// The "low bit rate" mode of the voice activity detector, between quality and aggressive.
constexpr VadStatus kDefaultVad{true, 1, false};
// Packets that are still sent after the speech ended, so that the ends of words are not cut off.
constexpr int kHangoverPackets = 4;
constexpr std::size_t kMaxPayload = 400;

// One random device serves all channels, so its use is serialised.
std::uint32_t RandomNumber()
{
    static std::mutex lock;
    static std::random_device device;
    std::scoped_lock held(lock);
    return device();
}

} // namespace

CSendChannel::CSendChannel()
{
    if (WebRtcIsac_Create(&m_encoder) != 0)
        throw CChannelError(true);
    m_vad = WebRtcVad_Create();
    if (!m_vad)
    {
        // The destructor does not run for a constructor that throws, so the encoder is freed by
        // hand.
        WebRtcIsac_Free(m_encoder);
        throw CChannelError(true);
    }
    WebRtcVad_Init(m_vad);
    SetVad(kDefaultVad);
    ResetEncoder();
    m_header.ssrc = RandomNumber();
}

CSendChannel::~CSendChannel()
{
    WebRtcVad_Free(m_vad);
    WebRtcIsac_Free(m_encoder);
}

Error CSendChannel::EnableSrtp(const SrtpKey& key)
{
    std::scoped_lock held(m_lock);
    if (m_srtp.IsOpen())
        return Error::SrtpAlreadyEnabled;
    return m_srtp.Open(key) ? Error::None : Error::SrtpFailure;
}

void CSendChannel::DisableSrtp()
{
    std::scoped_lock held(m_lock);
    m_srtp.Close();
}

void CSendChannel::SetVad(const VadStatus& status)
{
    std::scoped_lock held(m_lock);
    WebRtcVad_set_mode(m_vad, status.mode);
    m_vadStatus = status;
}

VadStatus CSendChannel::GetVad() const
{
    std::scoped_lock held(m_lock);
    return m_vadStatus;
}

int CSendChannel::GetBitRate() const
{
    std::scoped_lock held(m_lock);
    return m_bitRate;
}

void CSendChannel::SetBitRate(int bitsPerSecond)
{
    std::scoped_lock held(m_lock);
    // A rate of 8000 becomes 10000. The result is kept because ResetEncoder has to set it again
    // after each initialisation.
    m_bitRate = std::clamp(bitsPerSecond, kMinBitRate, kMaxBitRate);
    WebRtcIsac_Control(m_encoder, m_bitRate, kPacketMs);
}

void CSendChannel::Restart()
{
    std::scoped_lock held(m_lock);
    const std::uint32_t random = RandomNumber();
    // Under a new SSRC the SRTP session starts new counters, so the jump in sequence is not taken
    // for a replay. The key, bit rate and detector settings stay.
    m_header.ssrc = RandomNumber();
    m_header.sequence = static_cast<std::uint16_t>(random);
    m_header.timestamp = random;
    ResetEncoder();
}

void CSendChannel::ResetEncoder()
{
    WebRtcIsac_EncoderInit(m_encoder, kInstantaneousMode);
    WebRtcIsac_Control(m_encoder, m_bitRate, kPacketMs);
    m_packetHasSpeech = false;
    // As if the hangover had just run out: a first packet without speech counts 5 and is held
    // back.
    m_silentPackets = kHangoverPackets;
    m_talkspurt = false;
}

std::vector<std::uint8_t> CSendChannel::Encode(const Frame& frame)
{
    std::scoped_lock held(m_lock);
    const bool detecting = m_vadStatus.enabled && !m_vadStatus.disableDtx;
    // One frame with speech marks the whole packet. With detection off, each frame counts as
    // speech.
    if (!detecting || WebRtcVad_Process(m_vad, kSampleRate, frame.data(), frame.size()) == 1)
        m_packetHasSpeech = true;
    std::array<std::uint8_t, kMaxPayload> payload;
    // Zero while the encoder still gathers frames for a packet, negative on failure.
    const int length = WebRtcIsac_Encode(m_encoder, frame.data(), payload.data());
    if (length == 0)
        return {};
    const std::uint32_t timestamp = m_header.timestamp;
    // Advances for packets held back too, so that the receiver can tell how long a pause was; the
    // sequence counts only packets that were built.
    m_header.timestamp += kPacketSamples;
    // The speech count must advance without a key too, so it is asked first. After a failed
    // encoding it is not, and the speech mark carries over to the next packet.
    if (length < 0 || !IsSpeechPacket() || !m_srtp.IsOpen())
        return {};

    std::vector<std::uint8_t> packet;
    RtpHeader header = m_header;
    header.timestamp = timestamp;
    header.marker = !m_talkspurt;
    header.Write(packet);
    packet.insert(packet.end(), payload.begin(), payload.begin() + length);
    ++m_header.sequence;
    m_talkspurt = true;
    if (!m_srtp.Protect(packet))
    {
        LogError(L"A voice packet could not be encrypted, and is dropped");
        return {};
    }
    return packet;
}

bool CSendChannel::IsSpeechPacket()
{
    // After speech the count is 0. Four silent packets, counted 1 to 4, still go out; the fifth
    // ends the talkspurt, and the next packet sent carries the marker.
    m_silentPackets = m_packetHasSpeech ? 0 : m_silentPackets + 1;
    m_packetHasSpeech = false;
    if (m_silentPackets <= kHangoverPackets)
        return true;
    m_talkspurt = false;
    return false;
}

} // namespace Voice
