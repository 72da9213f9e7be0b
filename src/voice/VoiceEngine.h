// The voice engine: one send channel from the microphone to SRTP packets, and a fixed number of receive channels that
// are mixed into the speaker. It needs no device to exist, and sends and accepts nothing until it has a key.
//
// The calls that name a channel may come from any thread; all others come from the owner's. See docs/voice.md.
#pragma once

#include "voice/SoundDevice.h"

#include <mutex>

namespace Voice
{

class CLevelMeter;
class CLoopedSound;
class CReceiveChannel;
class CSendChannel;
class CSpeechProcessor;

class ITransport
{
public:
    virtual ~ITransport() = default;

    // Called on the microphone's thread, with no lock held. The owner's thread may be waiting for it to return.
    virtual void SendPacket(Bytes packet) = 0;
};

class CVoiceEngine
{
public:
    CVoiceEngine(SoundSystem sound, ITransport& transport, int receiveChannels);
    ~CVoiceEngine();

    CSoundDevice& GetMicrophone() { return m_microphone; }
    CSoundDevice& GetSpeaker() { return m_speaker; }
    // The speaker plays from now on; the microphone is opened by the next StartSend. Either may be kNoDevice.
    Error SetSoundDevices(int recording, int playout);

    Error StartSend();
    void StopSend();
    // iSAC alone.
    std::vector<CodecInfo> GetCodecs() const;
    CodecInfo GetSendCodec() const;
    // Takes iSAC at 16 kHz in packets of 960 samples, at 10000 to 32000 bit/s; the rate is brought into that range.
    Error SetSendCodec(const CodecInfo& codec);
    // What follows is a new stream to its receivers, who need to know nothing of the packets before it.
    void RestartSendStream();

    // Refused while the channel has a key: a key is replaced only after Disable, so that nobody replaces the meeting's
    // key with another by mistake.
    Error EnableSRTPSend(const SrtpKey& key);
    Error EnableSRTPReceive(int channel, const SrtpKey& key);
    // Until enabled again, the channel sends or accepts nothing.
    Error DisableSRTPSend();
    Error DisableSRTPReceive(int channel);

    int GetReceiveChannelCount() const { return static_cast<int>(m_receiveChannels.size()); }
    // Until StartPlayout, a channel refuses its packets. StopPlayout drops what has not been played yet, and makes
    // the channel ready for a new talker.
    Error StartPlayout(int channel);
    Error StopPlayout(int channel);
    Error ReceivedRTPPacket(int channel, Bytes packet);

    // Both are on at first. Noise is always suppressed.
    void SetEchoCancellation(bool enable);
    void SetGainControl(bool enable);

    // 0 for silence, up to 9.
    int GetSpeechInputLevel() const;
    int GetSpeechOutputLevel() const;

    // Plays a WAVE file of 16-bit samples in a loop, mixed with the channels.
    Error StartPlayingFileLocally(const std::wstring& path);
    void StopPlayingFileLocally();

private:
    void OnFrameRecorded(Frame& frame);
    void OnFrameWanted(Frame& frame);
    CReceiveChannel* FindChannel(int channel) const;

    ITransport& m_transport;
    const std::unique_ptr<CSpeechProcessor> m_processor;
    const std::unique_ptr<CSendChannel> m_sendChannel;
    std::vector<std::unique_ptr<CReceiveChannel>> m_receiveChannels;
    const std::unique_ptr<CLevelMeter> m_inputLevel;
    const std::unique_ptr<CLevelMeter> m_outputLevel;
    std::mutex m_fileLock;
    std::unique_ptr<CLoopedSound> m_file;

    // Last, so that their threads end before anything that they use.
    CSoundDevice m_microphone;
    CSoundDevice m_speaker;
};

} // namespace Voice
