// The client's only contact with the voice engine. It binds each remote talker to one of the receive channels, and
// hands the local user's packets to the audio-data model.
//
// Failures are logged. Without an engine, or without the device that an operation needs, the result is false, 0 or
// nothing. The four source operations may be called from any thread, all others from the user-interface thread.
#pragma once

#include "foundation/Clock.h"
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
    CAudioAPIWrapper(CControllerManager& manager, Voice::SoundSystem sound);
    ~CAudioAPIWrapper();

    // Succeeds without any device.
    bool Init(AudioOptType type, int recordingIndex, int playoutIndex, std::wstring& errorText);
    bool CloseAll();

    // The talk switch. The engine records either way, so that the input level can be read.
    bool StartSending();
    bool StopSending();
    bool IsSending() const { return m_bSending; }

    // A source is a participant's id.
    bool AddSource(std::uint32_t sourceId);
    bool RemoveSource(std::uint32_t sourceId);
    bool HasSource(std::uint32_t sourceId) const;
    bool MixAudioPacket(std::uint32_t sourceId, Voice::Bytes packet);

    bool OptimizeIsac(AudioOptType type);
    bool SetEchoCancellation(bool enable);
    bool SetAutomaticGainControl(bool enable);

    // Until this has succeeded, no packet is sent and none is played. Later calls change nothing.
    bool EnableEncryption(const std::wstring& keyText);
    void RekeySrtp();

    // Each reads its device list anew, and tells whether it holds a usable device.
    bool CheckRecordingDevices();
    bool CheckPlayoutDevices();
    // The position of a name is the device's index.
    std::vector<std::wstring> GetRecordingDeviceNames() const;
    std::vector<std::wstring> GetPlayoutDeviceNames() const;
    // The indexes in use; Voice::kNoDevice for none.
    int GetRecordingDevice() const;
    int GetPlayoutDevice() const;
    bool SetSoundDevices(int recordingIndex, int playoutIndex);

    // 0 for silence, up to 9.
    int GetSpeechInputLevel() const;
    int GetSpeechOutputLevel() const;

    // 0 to 255.
    std::optional<int> GetMicVolume();
    std::optional<int> GetSpeakerVolume();
    bool SetMicVolume(int volume);
    bool SetSpeakerVolume(int volume);

    // Plays a WAVE file (16-bit samples, any rate) in a loop, in place of the meeting's sound.
    bool PlayFile(const std::wstring& path);
    bool StopPlayingFile();

    static std::wstring GetErrorText(Voice::Error error);

private:
    struct Source
    {
        int channel;
        CStopwatch sinceLastPacket;
    };

    bool StartDevices(int recordingIndex, int playoutIndex, std::wstring& errorText);
    Voice::Error SelectDevices(int recordingIndex, int playoutIndex);
    Voice::Error OpenMicInternally();
    void CloseMicInternally();
    std::optional<int> GetVolume(const Voice::CSoundDevice& device, const wchar_t* name);
    static bool SetVolume(Voice::CSoundDevice& device, const wchar_t* name, int volume);

    // These need m_lock.
    std::optional<int> AcquireReceiveChannel();
    void ReleaseReceiveChannel(std::uint32_t sourceId);
    void StartPlayout();
    void StopPlayout();

    CControllerManager& m_manager;
    const Voice::SoundSystem m_sound;
    std::atomic<bool> m_bSending = false;
    bool m_bRecordingAvail = false; // both imply an engine
    std::atomic<bool> m_bPlayoutAvail = false;
    bool m_bSrtpEnabled = false;
    Voice::SrtpKey m_srtpKey{};
    const Voice::CSoundDevice* m_lastGetterFailure = nullptr;

    // Never held while waiting for one of the engine's threads.
    mutable std::mutex m_lock;
    std::unordered_map<std::uint32_t, Source> m_sourceChannels;
    bool m_bPlayingFile = false;

    std::unique_ptr<CGIPSTransport> m_pTransport;
    std::unique_ptr<Voice::CVoiceEngine> m_pVoiceEngine;
};

} // namespace CorvaneClient
