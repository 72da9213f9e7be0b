// The client's only contact with the voice engine. It binds each remote talker to one of the receive channels, and
// hands the local user's packets to the audio-data model.
//
// Failures are logged. Without an engine, or without the device that an operation needs, the result is false, 0 or
// nothing. The four source operations may be called from any thread, all others from the user-interface thread.
#pragma once

#include "foundation/LogThrottle.h"
#include "models/audio/AudioInfo.h"
#include "protocol/ProtocolCodes.h"
#include "voice/SoundSystem.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace Voice
{
class CSoundDevice;
class CVoiceEngine;
} // namespace Voice

namespace CorvaneClient
{

class CControllerManager;
class CGIPSTransport;

class CAudioAPIWrapper
{
public:
    static constexpr int kNoChannel = -1;
    static constexpr std::size_t kMostMixLinesPerSecond = 5;

    CAudioAPIWrapper(CControllerManager& manager, Voice::SoundSystem sound);
    virtual ~CAudioAPIWrapper();

    // Succeeds without any device. The error text tells why it failed.
    bool Init(AudioOptType type, int recordingIndex, int playoutIndex, std::wstring& errorText);
    bool CloseAll();
    bool IsInitialised() const { return m_pVoiceEngine != nullptr; }
    // What the engine was told, for a look at its settings; null when not initialised.
    const Voice::CVoiceEngine* GetVoiceEngine() const { return m_pVoiceEngine.get(); }

    // The talk switch. The engine records either way, so that the input level can be read. Each start of sending is a
    // new stream with a new SSRC, so that no two streams under the shared key have the same key stream.
    bool StartSending();
    bool StopSending();
    bool IsSending() const { return m_bSending; }

    // A source is a participant's id.
    bool AddSource(std::uint32_t sourceId);
    bool RemoveSource(std::uint32_t sourceId);
    bool HasSource(std::uint32_t sourceId) const;
    bool MixAudioPacket(std::uint32_t sourceId, Voice::Bytes packet);

    // Sets the rate also without a microphone, but is then false, like the other microphone operations.
    bool OptimizeIsac(AudioOptType type);
    bool SetEchoCancellation(bool enable);
    bool SetAutomaticGainControl(bool enable);
    bool IsEchoCancellationOn() const;
    bool IsAutomaticGainControlOn() const;

    // Until this has succeeded, no packet is sent and none is played. Later calls change nothing.
    bool EnableEncryption(const std::wstring& keyText);
    bool IsEncryptionEnabled() const { return m_bSrtpEnabled; }
    // For a participant who joined: new SRTP contexts with the same key, and a new stream for sending.
    void RekeySrtp();

    // Each reads its device list anew, and tells whether it holds a usable device. The engine stays on the device
    // index that it had, and keeps the microphone or speaker open on whatever device now has that index.
    bool CheckRecordingDevices();
    bool CheckPlayoutDevices();
    // Whether the lists are to be checked again: the system told of a device that came, went or changed, or the
    // microphone or speaker in use stopped by itself, as one that is unplugged does. The checks open it anew.
    bool HaveDevicesChanged() const;
    // As of the last check. Names are unique and stay the same while the device is there.
    int GetNumDevices(AudioSide side) const;
    std::optional<std::wstring> GetDeviceName(AudioSide side, int index) const;
    int GetNumRecordingDevices() const { return GetNumDevices(AudioSide::Input); }
    int GetNumPlayoutDevices() const { return GetNumDevices(AudioSide::Output); }
    std::optional<std::wstring> GetRecordingDeviceName(int index) const
    {
        return GetDeviceName(AudioSide::Input, index);
    }
    std::optional<std::wstring> GetPlayoutDeviceName(int index) const
    {
        return GetDeviceName(AudioSide::Output, index);
    }
    // The index of a recording device with exactly this name.
    std::optional<int> FindRecordingDevice(const std::wstring& name) const;
    // The indexes in use; Voice::kNoDevice for none.
    int GetRecordingDevice() const;
    int GetPlayoutDevice() const;
    bool SetSoundDevices(int recordingIndex, int playoutIndex);
    // The other side keeps the device that it has.
    bool SetSoundDevice(AudioSide side, int index);

    // 0 for silence, up to 9; 0 also when the device is not open. The four getters of levels and volumes are polled,
    // so each logs its failure only when another getter, or none, logged the last failure.
    int GetSpeechLevel(AudioSide side) const;
    int GetSpeechInputLevel() const { return GetSpeechLevel(AudioSide::Input); }
    int GetSpeechOutputLevel() const { return GetSpeechLevel(AudioSide::Output); }

    // 0 to 255.
    std::optional<int> GetMicVolume();
    std::optional<int> GetSpeakerVolume();
    bool SetMicVolume(int volume);
    bool SetSpeakerVolume(int volume);

    // Plays a file in a loop, on a channel of its own, in place of the meeting's sound; see
    // Voice::CVoiceEngine::StartPlayingFileLocally. One at a time.
    bool PlayFile(const std::wstring& path, Voice::FileFormat format, float scaling, int startMs, int stopMs);
    bool StopPlayingFile();
    bool IsPlayingFile() const;

    static std::wstring GetErrorText(Voice::Error error);

private:
    // Needs the engine.
    Voice::CSoundDevice& Device(AudioSide side) const;
    bool Fail(std::wstring& errorText, const std::wstring& text);
    bool SetUpChannels(std::wstring& errorText);
    bool SetUpVoiceProcessing(std::wstring& errorText);
    // The first codec of the engine's that is iSAC.
    std::optional<Voice::CodecInfo> FindPreferredCodec() const;
    // Sets the rate of iSAC for the option type; false for another codec or another type, which are left alone.
    static bool TuneCodec(Voice::CodecInfo& codec, AudioOptType type);
    bool OpenMicInternally();
    void CloseMicInternally();
    enum class Getter
    {
        None,
        SpeechOutputLevel,
        SpeakerVolume,
        SpeechInputLevel,
        MicVolume
    };
    void ReportGetterFailure(Getter getter, const wchar_t* failure, Voice::Error error) const;
    std::optional<int> GetVolume(Getter getter, const Voice::CSoundDevice& device, const wchar_t* failure);

    // These need m_lock.
    std::optional<int> AcquireReceiveChannel();
    void ReleaseReceiveChannel(int channel);
    bool StartPlayout();
    bool StopPlayout();

    CControllerManager& m_manager;
    const Voice::SoundSystem m_sound;
    // Read by the microphone's thread.
    std::atomic<bool> m_bSending = false;
    bool m_bRecordingAvail = false; // both imply an engine
    std::atomic<bool> m_bPlayoutAvail = false;
    bool m_bMicOpen = false;
    Voice::Error m_openMicError = Voice::Error::None; // of the last opening
    bool m_bSrtpEnabled = false;
    Voice::SrtpKey m_srtpKey{};
    // The getter that logged the last failure, so that a getter polled again and again logs once.
    mutable Getter m_lastGetterFailure = Getter::None;

    // Guards the binding of sources to channels, and their playout. The engine's threads never take it.
    mutable std::mutex m_lock;
    // A packet that cannot be mixed is most often one of many: a few lines a second say so, under the lock.
    CLogThrottle m_mixTrace;
    std::unordered_map<std::uint32_t, int> m_sourceChannels;
    std::vector<bool> m_freeChannels; // by the engine's channel number
    bool m_bPlayingFile = false;
    int m_nFileChannel = kNoChannel; // the owner's thread's

    // The engine goes first, with its threads, and only then the transport that they call.
    std::unique_ptr<CGIPSTransport> m_pTransport;
    std::unique_ptr<Voice::CVoiceEngine> m_pVoiceEngine;
};

} // namespace CorvaneClient
