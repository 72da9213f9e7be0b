// One remote talker: SRTP packets in, through a jitter buffer and the iSAC decoder, 10 ms frames out. Packets come on
// the network's thread and frames are taken on the speaker's; each call takes the channel's lock.
//
// The jitter buffer is read whenever the sound decoded so far runs out, and told every 10 ms how much is left, so that
// a packet that comes a little late costs only the 10 ms in which it was missing, and is played from there on; the
// buffer's delay grows and shrinks in steps of 10 ms. Missing sound is concealed for up to 120 ms. What the delay grew
// by and the network no longer needs, after a burst of lateness or while the speaker plays slower than the talker
// records, is given back a frame at a time, where the talker is quiet; what the network soon takes again after a
// give-back is kept in hand from then on, so that spells of lateness do not have the delay see-saw.
#pragma once

#include "voice/Concealment.h"
#include "voice/DepthLog.h"
#include "voice/Rtp.h"
#include "voice/SrtpSession.h"

#include <deque>
#include <limits>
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

    // Refused while a key is set.
    Error EnableSrtp(const SrtpKey& key);
    // Until the next EnableSrtp, packets are refused.
    void DisableSrtp();

    // Until Start, packets are refused. Stop drops all that waits.
    void Start();
    void Stop();
    bool IsPlaying() const;

    Error Receive(Bytes packet);
    // Adds the next 10 ms to the mix. False when the channel has no stream to play.
    bool MixInto(std::array<std::int32_t, kFrameSamples>& mix);
    // How long the packet played last waited after it came, in ms: the receiver's share of the delay, which stays
    // near the start hold and the network's jitter of the last seconds.
    int GetWaitedMs() const;
    // How the channel's delay has changed since it was made: frames left out to give delay back, and frames concealed
    // while the talker talked, where the delay grew because a packet was missing when its turn came.
    struct DelayChanges
    {
        int leftOutFrames = 0;
        int concealedFrames = 0;
    };
    DelayChanges GetDelayChanges() const;
    // What the give-back leaves in hand for lateness that came back, in ms.
    int GetKeptInHandMs() const;

private:
    void Reset();
    // Makes the next packet the start of a talk spurt, which is held back a little for those that follow it.
    void Restart();
    // How late a packet came, against the first of its talk spurt, in frames of playout.
    void MeasureLateness(std::uint32_t timestamp);
    int StartHoldFrames() const;
    int Buffered() const;
    // Adds at least one frame of sound, from the next packet or in place of it.
    void Read();
    // Lets the oldest waiting packets go while more wait than the speaker can play without falling behind.
    void DropBacklog();
    int Waiting() const;
    // The least sound in hand over a window of frames, and the frames that it shows can be left out.
    void MeasureSpare();
    // A packet that starts at the timestamp came after frames that were concealed while the talker talked: they were
    // growth where it goes on from the last.
    void TakeGrowth(std::uint32_t timestamp);
    // A frame is concealed while the talker talks: the delay grows, and what it grows by of the last give-back is kept
    // in hand.
    void Grow();
    // Leaves out the next frame, where the delay is to come down and the talker is quiet or has been long enough.
    void LeaveOutFrame();
    // How long the sound of a packet that came at the speaker's frame `arrival` waits before it is played.
    void NoteWait(std::uint32_t arrival, int offset);
    void AppendDecoded(std::span<std::int16_t> samples);
    // Concealment while the talker talks, silence once the concealment has run out.
    void AppendMissing(int samples);

    mutable std::mutex m_lock;
    bool m_playing = false;
    CSrtpSession m_srtp{CSrtpSession::Direction::Inbound};
    JitterBuffer_* m_jitter = nullptr;
    WebRtcISACStruct* m_decoder = nullptr;
    std::optional<std::uint32_t> m_ssrc;
    // Decoded or concealed and not yet played, from m_next on.
    std::vector<std::int16_t> m_decoded;
    std::size_t m_next = 0;
    CConcealment m_concealment;
    // Samples concealed in a row; when they reach the concealment's longest, the talker is taken to have stopped.
    int m_concealed = 0;
    bool m_talking = false;
    // Reads in a row that found no packet.
    int m_emptyReads = 0;
    // Frames concealed since the last packet while the talker talked, which are growth only if the talker goes on
    // where the last packet ended: at a spurt's end the talker stops, and after a pause of the talker's, or a packet
    // lost, the next packet starts later than that, and the delay did not grow. The end of the last packet played, by
    // its timestamp.
    int m_maybeGrowth = 0;
    std::optional<std::uint32_t> m_playedUntil;
    // A talk spurt starts afresh: the buffer is not read until a packet has come and m_holdFrames more have passed.
    bool m_starting = true;
    bool m_startArrived = false;
    int m_holdFrames = 0;
    // Frames played since the channel was made: the speaker's clock, by which packets are late or in time.
    std::uint32_t m_playoutFrames = 0;
    struct SpurtTiming
    {
        std::uint32_t firstArrival = 0; // in m_playoutFrames
        std::uint32_t firstTimestamp = 0;
        int latestFrames = 0;
    };
    std::optional<SpurtTiming> m_spurt;
    int m_leastSpare = std::numeric_limits<int>::max();
    int m_spareFrames = 0;
    int m_framesToLeaveOut = 0;
    // Frames that the give-back leaves in hand, since the delay grew again after earlier give-backs, and for how many
    // frames of talk without growth each of them is kept.
    int m_marginFrames = 0;
    int m_marginMemoryFrames;
    // The frames of the last give-back that the delay has not grown by again, and whether it has grown since it.
    int m_givenBackFrames = 0;
    bool m_retaken = false;
    // Frames of talk since the delay last grew, and since the last give-back.
    int m_sinceGrowth = 0;
    int m_sinceGiveBack = 0;
    int m_waitedForQuiet = 0;
    // The latest packet of each of the last talk spurts of this talker, in frames after its turn had the spurt not
    // been held back.
    std::deque<int> m_recentLateness;
    int m_waitedMs = 0;
    // Since the channel was made, and at the last line of the log; and since that line, samples of late packets not
    // played, by which the jitter buffer shortened its delay after them. Concealed frames that are cut again soon after
    // show a delay that see-saws.
    DelayChanges m_changes;
    DelayChanges m_logged;
    int m_cutSamples = 0;
    CDepthLog m_waits{L"A talker's sound waited after its packet came"};
};

} // namespace Voice
