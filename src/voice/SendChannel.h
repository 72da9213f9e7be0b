// From processed microphone frames to SRTP packets: voice activity detection, iSAC, RTP and SRTP. Each call takes the
// channel's lock, so the owner may change it while the microphone's thread encodes.
#pragma once

#include "voice/Rtp.h"
#include "voice/SrtpSession.h"

#include <mutex>
#include <vector>

struct WebRtcISACStruct;
struct WebRtcVadInst;

namespace Voice
{

class CSendChannel
{
public:
    static constexpr int kDefaultBitRate = 32000;

    CSendChannel();
    ~CSendChannel();
    CSendChannel(const CSendChannel&) = delete;
    CSendChannel& operator=(const CSendChannel&) = delete;

    // Refused while a key is set.
    Error EnableSrtp(const SrtpKey& key);
    // Until the next EnableSrtp, nothing is sent.
    void DisableSrtp();
    // Mode 0 to 3.
    void SetVad(const VadStatus& status);
    VadStatus GetVad() const;
    // 10000 to 32000 bit/s; other rates are brought into that range.
    void SetBitRate(int bitsPerSecond);
    int GetBitRate() const;
    // A new random SSRC and sequence, a new SRTP stream, and an encoder that starts from silence.
    void Restart();

    // Takes one 10 ms frame, and gives a protected packet when one is complete and holds speech. Empty otherwise.
    std::vector<std::uint8_t> Encode(const Frame& frame);

private:
    void ResetEncoder();
    bool IsSpeechPacket();

    mutable std::mutex m_lock;
    WebRtcISACStruct* m_encoder = nullptr;
    WebRtcVadInst* m_vad = nullptr;
    VadStatus m_vadStatus;
    CSrtpSession m_srtp{CSrtpSession::Direction::Outbound};
    int m_bitRate = kDefaultBitRate;
    RtpHeader m_header;
    bool m_packetHasSpeech = false;
    int m_silentPackets = 0;
    bool m_talkspurt = false;
};

} // namespace Voice
