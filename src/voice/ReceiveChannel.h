// One remote talker: SRTP packets in, through a jitter buffer and the iSAC decoder, 10 ms frames out. Packets come on
// the network's thread and frames are taken on the speaker's; each call takes the channel's lock.
#pragma once

#include "voice/Rtp.h"
#include "voice/SrtpSession.h"

#include <mutex>
#include <vector>

struct JitterBuffer_;
struct WebRtcISACStruct;

namespace Voice
{

class CReceiveChannel
{
public:
    CReceiveChannel();
    ~CReceiveChannel();
    CReceiveChannel(const CReceiveChannel&) = delete;
    CReceiveChannel& operator=(const CReceiveChannel&) = delete;

    Error EnableSrtp(const SrtpKey& key);

    // Until Start, packets are refused. Stop drops all that waits.
    void Start();
    void Stop();
    bool IsPlaying() const;

    Error Receive(Bytes packet);
    // Adds the next 10 ms to the mix. False when the channel has no stream to play.
    bool MixInto(std::array<std::int32_t, kFrameSamples>& mix);

private:
    void Reset();
    void Decode();
    // Lets the oldest waiting packets go while more wait than the speaker can play without falling behind.
    void DropBacklog();
    int Waiting() const;
    void Conceal();

    mutable std::mutex m_lock;
    bool m_playing = false;
    CSrtpSession m_srtp{CSrtpSession::Direction::Inbound};
    JitterBuffer_* m_jitter = nullptr;
    WebRtcISACStruct* m_decoder = nullptr;
    std::optional<std::uint32_t> m_ssrc;
    // Decoded and not yet played, from m_next on.
    std::vector<std::int16_t> m_decoded;
    std::size_t m_next = 0;
    // Packets in a row that were missing when their turn came; concealment ends after a few.
    int m_missing = 0;
    bool m_talking = false;
};

} // namespace Voice
