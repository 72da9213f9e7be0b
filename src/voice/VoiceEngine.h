// The voice engine: one send channel from the microphone to SRTP packets, and a fixed number of receive channels that
// are mixed into the speaker. It needs no device to exist, and sends and accepts nothing until it has a key.
//
// The calls that name a channel may come from any thread; all others come from the owner's. See docs/voice.md.
#pragma once

#include "voice/SoundDevice.h"

#include <map>
#include <mutex>
#include <optional>
#include <utility>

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

    // Voice activity detection. Only the send channel acts on it, on at first in mode 1, which sends no silence; a
    // receive channel keeps it for its caller, off at first.
    Error SetSendVADStatus(const VadStatus& status);
    Error SetReceiveVADStatus(int channel, const VadStatus& status);
    VadStatus GetSendVADStatus() const;
    std::optional<VadStatus> GetReceiveVADStatus(int channel) const;

    // The microphone's sound. Each is on at first in its Default mode; Unchanged keeps the mode, and an unknown mode
    // or value is refused. The echo canceller suppresses what remains of the echo by itself: the residual
    // suppressor's mode (0 to 2) and attenuation (0 to 60 dB) are kept for the caller.
    Error SetNSStatus(bool enable, NoiseMode mode);
    Error SetECStatus(bool enable, EchoMode mode, int suppressorMode, int suppressorAttenuationDb);
    Error SetAGCStatus(bool enable, GainMode mode);
    ProcessingStatus<NoiseMode> GetNSStatus() const;
    ProcessingStatus<EchoMode> GetECStatus() const;
    std::pair<int, int> GetEchoSuppressor() const; // mode, attenuation in dB
    ProcessingStatus<GainMode> GetAGCStatus() const;

    // 0 for silence, up to 9.
    int GetSpeechInputLevel() const;
    int GetSpeechOutputLevel() const;

    // A channel of its own for a file played to the local user, mixed with the receive channels and never one of them.
    // It is numbered after them, and plays once StartPlayout has opened the speaker for it. -1 when no more can be
    // made.
    int CreateChannel();
    Error DeleteChannel(int channel);
    // In a loop, from startMs up to stopMs (0: to the end), each sample times scaling (0 to 10).
    Error StartPlayingFileLocally(int channel, const std::wstring& path, FileFormat format, float scaling, int startMs,
                                  int stopMs);
    Error StopPlayingFileLocally(int channel);

private:
    void OnFrameRecorded(Frame& frame);
    void OnFrameWanted(Frame& frame);
    CReceiveChannel* FindChannel(int channel) const;
    struct FileChannel
    {
        bool playing = false;
        float scaling = 1;
        std::unique_ptr<CLoopedSound> sound;
    };
    // These need m_fileLock.
    FileChannel* FindFileChannel(int channel);
    Error SetFilePlayout(int channel, bool playing);

    ITransport& m_transport;
    const std::unique_ptr<CSpeechProcessor> m_processor;
    const std::unique_ptr<CSendChannel> m_sendChannel;
    std::vector<std::unique_ptr<CReceiveChannel>> m_receiveChannels;
    const std::unique_ptr<CLevelMeter> m_inputLevel;
    const std::unique_ptr<CLevelMeter> m_outputLevel;
    // The owner's thread's alone.
    std::vector<VadStatus> m_receiveVad;
    ProcessingStatus<NoiseMode> m_noise{true, NoiseMode::Default};
    ProcessingStatus<EchoMode> m_echo{true, EchoMode::Default};
    std::pair<int, int> m_echoSuppressor{0, 0};
    ProcessingStatus<GainMode> m_gain{true, GainMode::Default};

    std::mutex m_fileLock;
    std::map<int, FileChannel> m_fileChannels;

    // Last, so that their threads end before anything that they use.
    CSoundDevice m_microphone;
    CSoundDevice m_speaker;
};

} // namespace Voice
