#include "voice/ReceiveChannel.h"

#include "foundation/Log.h"
#include "voice/WebRtc.h"

#include <speex/speex_jitter.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace Voice
{
namespace
{

// Beyond this, a packet is not voice of ours.
constexpr std::size_t kMaxPacket = 1500;
// A speaker that plays late takes packets more slowly than they come, and they pile up here. Beyond this many waiting,
// 240 ms, the oldest are let go, so that the listener keeps up with the talker and the delay does not grow for good.
constexpr int kMaxWaitingPackets = 4;
// A talk spurt that starts afresh is held back for as many frames as the latest packet of the talker's last spurts came
// after its turn, so that the next packets, which take their own time on the way, are there when their turn comes; the
// buffer learns the jitter of the spurt from there. Between two clients on one machine, through the development
// server, no packet came more than 18 ms after the first of its spurt would have had it come: that is where a talker
// starts, and a machine that is busy, or a network, makes the hold grow. Beyond one packet's length, a late packet
// waits in the buffer, which lengthens its delay itself.
constexpr int kFirstStartHoldFrames = 2;
constexpr int kLongestStartHoldFrames = kFramesPerPacket;
constexpr std::size_t kMeasuredSpurts = 8;
// The hold is for the first packets of a spurt; later ones drift with the talker's clock, which the buffer follows.
constexpr std::int32_t kMeasuredFrames = 10 * kFramesPerPacket;
// What the jitter buffer keeps beyond the delay that it finds the packets need, in samples: none. With the start hold,
// between two clients on one machine through the development server, the buffer found no packet while the talker
// talked only where the talker had stopped, and in 3 of 21 spurts twice more.
constexpr spx_int32_t kBufferMarginSamples = 0;
// After this many reads in a row without a packet, the jitter buffer would take the next packet as a new start by
// itself, without the hold; it is restarted here first.
constexpr int kResyncReads = 20;
// The delay comes down again when the network allows it: where the sound in hand, decoded or waiting in the jitter
// buffer, never fell below one frame over the speaker's last 40 packets, as after a burst of lateness has ended or
// while the speaker plays a little slower than the talker records, that many frames are left out. By itself the jitter
// buffer kept the 150 ms that a burst of late packets had cost for as long as the talker went on talking (45 s in the
// test), and let the packets of a speaker 1 % slow pile up to the backlog's limit.
constexpr int kSpareWindowFrames = 40 * kFramesPerPacket;
// A busy machine makes packets late in spells some seconds apart, and a give-back in the calm between two spells took
// out what the next one needed: the delay grew again, and so on, a few frames a minute. So as many frames of a
// give-back as the delay has to grow by again soon after are kept in hand from then on, up to one packet: later
// give-backs leave them. A frame of them is let go after each memory without growth; the memory starts at one window,
// so that a burst that came once costs little for long, and doubles, up to 16 windows (38 s), each time the delay grows
// again after a give-back, so that spells that come back are remembered from one to the next. A new talker starts
// afresh.
constexpr int kLongestMarginFrames = kFramesPerPacket;
constexpr int kLongestMarginMemoryFrames = 16 * kSpareWindowFrames;
// A frame is left out where the talker is quiet, below some -50 dB; in speech that gives none for a while, the next one
// is, blended into the frame after it.
constexpr int kQuietLevel = 100;
constexpr int kLongestWaitForQuietFrames = 50;

} // namespace

CReceiveChannel::CReceiveChannel() : m_marginMemoryFrames(kSpareWindowFrames)
{
    m_jitter = jitter_buffer_init(kFrameSamples);
    if (!m_jitter)
        throw CChannelError(false);
    spx_int32_t margin = kBufferMarginSamples;
    jitter_buffer_ctl(m_jitter, JITTER_BUFFER_SET_MARGIN, &margin);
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
    if (m_srtp.IsOpen())
        return Error::SrtpAlreadyEnabled;
    Reset();
    return m_srtp.Open(key) ? Error::None : Error::SrtpFailure;
}

void CReceiveChannel::DisableSrtp()
{
    std::scoped_lock held(m_lock);
    m_srtp.Close();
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
    // The channel's next talker comes on a way of its own.
    m_recentLateness.clear();
    m_marginFrames = m_givenBackFrames = 0;
    m_marginMemoryFrames = kSpareWindowFrames;
    m_sinceGrowth = m_sinceGiveBack = 0;
}

bool CReceiveChannel::IsPlaying() const
{
    std::scoped_lock held(m_lock);
    return m_playing;
}

void CReceiveChannel::Reset()
{
    WebRtcIsac_DecoderInit(m_decoder);
    m_ssrc.reset();
    m_decoded.clear();
    m_next = 0;
    m_concealment.Reset();
    m_concealed = 0;
    m_talking = false;
    m_waitedMs = 0;
    m_playedUntil.reset();
    Restart();
}

void CReceiveChannel::Restart()
{
    if (m_spurt)
    {
        m_recentLateness.push_back(m_spurt->latestFrames);
        if (m_recentLateness.size() > kMeasuredSpurts)
            m_recentLateness.pop_front();
        m_spurt.reset();
    }
    jitter_buffer_reset(m_jitter);
    m_emptyReads = 0;
    m_maybeGrowth = 0;
    m_leastSpare = std::numeric_limits<int>::max();
    m_spareFrames = 0;
    m_framesToLeaveOut = 0;
    m_waitedForQuiet = 0;
    m_starting = true;
    m_startArrived = false;
    m_holdFrames = StartHoldFrames();
}

int CReceiveChannel::StartHoldFrames() const
{
    if (m_recentLateness.empty())
        return kFirstStartHoldFrames;
    return std::clamp(*std::max_element(m_recentLateness.begin(), m_recentLateness.end()), 0, kLongestStartHoldFrames);
}

void CReceiveChannel::MeasureLateness(std::uint32_t timestamp)
{
    if (!m_spurt)
    {
        m_spurt = SpurtTiming{m_playoutFrames, timestamp};
        return;
    }
    // A packet of before the spurt's first is too late to be played at all, whatever the hold.
    const std::int32_t sentFrames = static_cast<std::int32_t>(timestamp - m_spurt->firstTimestamp) / kFrameSamples;
    if (sentFrames < 0 || sentFrames >= kMeasuredFrames)
        return;
    const int cameFrames = static_cast<int>(m_playoutFrames - m_spurt->firstArrival);
    m_spurt->latestFrames = std::max(m_spurt->latestFrames, cameFrames - sentFrames);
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
    if (m_emptyReads > kResyncReads)
        Restart();
    m_startArrived = true;
    MeasureLateness(header->timestamp);
    JitterBufferPacket entry{};
    entry.data = reinterpret_cast<char*>(packet.data() + RtpHeader::kSize);
    entry.len = static_cast<spx_uint32_t>(packet.size() - RtpHeader::kSize);
    entry.timestamp = header->timestamp;
    entry.span = kPacketSamples;
    entry.sequence = header->sequence;
    entry.user_data = m_playoutFrames;
    jitter_buffer_put(m_jitter, &entry);
    return Error::None;
}

bool CReceiveChannel::MixInto(std::array<std::int32_t, kFrameSamples>& mix)
{
    std::scoped_lock held(m_lock);
    ++m_playoutFrames;
    if (!m_playing || !m_ssrc)
        return false;
    if (Buffered() >= kFrameSamples)
        jitter_buffer_remaining_span(m_jitter, Buffered() - kFrameSamples);
    else
        Read();
    LeaveOutFrame();
    for (int i = 0; i < kFrameSamples; ++i)
        mix[i] += m_decoded[m_next + i];
    m_next += kFrameSamples;
    MeasureSpare();
    return true;
}

void CReceiveChannel::MeasureSpare()
{
    if (m_starting || !m_talking)
        return;
    m_leastSpare = std::min(m_leastSpare, Buffered() + Waiting() * kPacketSamples);
    if (++m_sinceGrowth >= m_marginMemoryFrames)
    {
        m_marginFrames = std::max(0, m_marginFrames - 1);
        m_sinceGrowth = 0;
    }
    if (++m_sinceGiveBack >= kLongestMarginMemoryFrames)
        m_givenBackFrames = 0;
    if (++m_spareFrames < kSpareWindowFrames)
        return;
    m_framesToLeaveOut = std::max(0, m_leastSpare / kFrameSamples - m_marginFrames);
    if (m_framesToLeaveOut > 0)
    {
        m_givenBackFrames = m_framesToLeaveOut;
        m_sinceGiveBack = 0;
        m_retaken = false;
    }
    m_leastSpare = std::numeric_limits<int>::max();
    m_spareFrames = 0;
}

void CReceiveChannel::LeaveOutFrame()
{
    if (m_framesToLeaveOut == 0 || Buffered() < 2 * kFrameSamples)
        return;
    const auto frame = m_decoded.begin() + static_cast<std::ptrdiff_t>(m_next);
    const int level = std::accumulate(frame, frame + kFrameSamples, 0,
                                      [](int sum, std::int16_t sample) { return sum + std::abs(sample); }) /
                      kFrameSamples;
    if (level >= kQuietLevel && ++m_waitedForQuiet < kLongestWaitForQuietFrames)
        return;
    // The frame left out fades into the next, which takes its place.
    for (int i = 0; i < kFrameSamples; ++i)
    {
        const double weight = double(i + 1) / double(kFrameSamples + 1);
        std::int16_t& next = frame[kFrameSamples + i];
        next = static_cast<std::int16_t>(std::lround((1 - weight) * frame[i] + weight * next));
    }
    m_next += kFrameSamples;
    --m_framesToLeaveOut;
    ++m_changes.leftOutFrames;
    m_waitedForQuiet = 0;
}

int CReceiveChannel::Buffered() const
{
    return static_cast<int>(m_decoded.size() - m_next);
}

void CReceiveChannel::Read()
{
    m_decoded.erase(m_decoded.begin(), m_decoded.begin() + m_next);
    m_next = 0;
    if (m_starting)
    {
        if (!m_startArrived || m_holdFrames-- > 0)
        {
            AppendMissing(kFrameSamples - Buffered());
            return;
        }
        m_starting = false;
    }
    DropBacklog();
    std::array<char, kMaxPacket> payload;
    JitterBufferPacket entry{};
    entry.data = payload.data();
    entry.len = payload.size();
    spx_int32_t offset = 0;
    const int status = jitter_buffer_get(m_jitter, &entry, kFrameSamples, &offset);
    jitter_buffer_tick(m_jitter);

    if (status != JITTER_BUFFER_OK)
    {
        ++m_emptyReads;
        if (m_talking)
            ++m_maybeGrowth;
        AppendMissing(static_cast<int>(entry.span));
    }
    else
    {
        m_emptyReads = 0;
        TakeGrowth(entry.timestamp);
        m_playedUntil = entry.timestamp + entry.span;
        NoteWait(entry.user_data, offset);
        // A positive offset: the packet starts that far after the point reached; a negative one, that far before it,
        // because it came late or the buffer shortened its delay, and that much of it is not played.
        AppendMissing(offset);
        std::array<std::int16_t, 2 * kPacketSamples> samples;
        int16_t speechType = 0;
        const int count = WebRtcIsac_Decode(m_decoder, reinterpret_cast<const std::uint8_t*>(payload.data()), entry.len,
                                            samples.data(), &speechType);
        const int skipped = std::max(0, -offset);
        m_cutSamples += skipped;
        if (count > 0 && count <= kPacketSamples && skipped < count)
            AppendDecoded(std::span(samples).subspan(skipped, count - skipped));
        else
            AppendMissing(static_cast<int>(entry.span) - skipped);
    }
    AppendMissing(kFrameSamples - Buffered());
}

void CReceiveChannel::TakeGrowth(std::uint32_t timestamp)
{
    const bool goesOn = m_playedUntil && static_cast<std::int32_t>(timestamp - *m_playedUntil) <= 0;
    for (; m_maybeGrowth > 0; --m_maybeGrowth)
        if (goesOn)
            Grow();
}

void CReceiveChannel::Grow()
{
    ++m_changes.concealedFrames;
    m_sinceGrowth = 0;
    // The sound in hand was needed after all.
    m_framesToLeaveOut = 0;
    if (m_givenBackFrames == 0 || m_marginFrames == kLongestMarginFrames)
        return;
    --m_givenBackFrames;
    ++m_marginFrames;
    if (!std::exchange(m_retaken, true))
        m_marginMemoryFrames = std::min(kLongestMarginMemoryFrames, 2 * m_marginMemoryFrames);
}

void CReceiveChannel::NoteWait(std::uint32_t arrival, int offset)
{
    const int samples =
        static_cast<int>(m_playoutFrames - 1 - arrival) * kFrameSamples + Buffered() + std::max(0, offset);
    m_waitedMs = samples * 1000 / kSampleRate;
    if (m_waits.Add(m_waitedMs))
    {
        LogDetail(L"A talker's delay: %d frames left out, %d concealed while the talker talked and %d ms cut from late "
                  L"packets in the last minute; %d ms kept in hand",
                  m_changes.leftOutFrames - m_logged.leftOutFrames,
                  m_changes.concealedFrames - m_logged.concealedFrames, m_cutSamples * 1000 / kSampleRate,
                  m_marginFrames * kFrameMs);
        m_logged = m_changes;
        m_cutSamples = 0;
    }
}

int CReceiveChannel::GetWaitedMs() const
{
    std::scoped_lock held(m_lock);
    return m_waitedMs;
}

int CReceiveChannel::GetKeptInHandMs() const
{
    std::scoped_lock held(m_lock);
    return m_marginFrames * kFrameMs;
}

CReceiveChannel::DelayChanges CReceiveChannel::GetDelayChanges() const
{
    std::scoped_lock held(m_lock);
    return m_changes;
}

void CReceiveChannel::AppendDecoded(std::span<std::int16_t> samples)
{
    m_concealment.BlendInto(samples);
    m_concealment.Remember(samples);
    m_decoded.insert(m_decoded.end(), samples.begin(), samples.end());
    m_concealed = 0;
    m_talking = true;
}

void CReceiveChannel::AppendMissing(int samples)
{
    if (samples <= 0)
        return;
    const std::size_t at = m_decoded.size();
    m_decoded.resize(at + samples, 0);
    if (!m_talking)
        return;
    const int concealed = std::min(samples, CConcealment::kLongestSamples - m_concealed);
    m_concealment.Generate(std::span(m_decoded).subspan(at, concealed));
    m_concealed += concealed;
    if (m_concealed >= CConcealment::kLongestSamples)
    {
        m_talking = false;
        m_maybeGrowth = 0;
    }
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
        const int status = jitter_buffer_get(m_jitter, &entry, kFrameSamples, &offset);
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

} // namespace Voice
