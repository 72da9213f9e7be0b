// Everything about audio that is not sound: what the server offers, the devices and options, the state of the audio
// window and the wizard, the telephone details, and the local microphone. Nothing is reset between meetings.
#pragma once

#include "foundation/Clock.h"
#include "foundation/Timerable.h"
#include "models/Observer.h"
#include "protocol/ProtocolCodes.h"

#include <string>
#include <vector>

namespace CorvaneClient
{

struct AudioDevice
{
    int id = 0; // the voice engine's index
    std::wstring name;
};

using AudioDeviceList = std::vector<AudioDevice>;
using PhoneNumberList = std::vector<std::wstring>;

inline constexpr int kNoAudioDevice = -1; // as an id and as an index
inline constexpr int kAudioVolumeNotSet = -1;
inline constexpr int kMaxAudioVolume = 255;

// Of the local user's states on the voice bridge, those that the client tells apart.
inline constexpr int kPhoneNotConnected = 0;
inline constexpr int kPhoneStateUnknown = 3;

enum class AudioSide
{
    Input = 0,
    Output = 1
};

// A device starts at these until the user has chosen a volume for it.
inline constexpr int kDefaultInputVolume = 200;
inline constexpr int kDefaultOutputVolume = 150;

constexpr int GetDefaultVolume(AudioSide side)
{
    return side == AudioSide::Input ? kDefaultInputVolume : kDefaultOutputVolume;
}

enum class LocalAudioState
{
    MicClosed = 0, // and may be opened
    MicOpen = 1,
    MicRequested = 2,
    MustRequestMic = 3
};

enum class AudioHint
{
    Changed = 0, // read the whole model again
    OptType = 1,
    Device = 2, // this and the next two: GetLastChangedSide says which side
    Volume = 3,
    Level = 4,
    AutoOpenMic = 5, // data: the new value
    ShowAudioWindow = 6,
    AudioWindowVisible = 7,
    KeyText = 8,
    AGC = 9,
    EchoCancellation = 10,
    InputWizardRun = 11,
    OutputWizardRun = 12,
    SoundForParticipantEvents = 13,
    DeviceListStatus = 14,
    PSTNTestNumber = 15,  // the server is to call it
    EnabledOnServer = 16, // follows Changed
    VoiceBridge = 17,
    PhoneConferenceState = 18,
    RecentOwnPhoneNumbers = 19,
    DialOutRequest = 20, // the bridge is to call the dial-out number
    RecentParticipantPhoneNumbers = 21,
    CallRequestParticipant = 22, // that participant is to be asked to call in
    CallRequest = 23,            // the local user has been asked to call in
    ConferencePhoneDetails = 24,
    GenericPhoneDetails = 25,
    LocalAudioState = 26,
    AutoOpenMicsCheckboxShown = 27
};

class CAudioInfo : public CObservable<AudioHint, bool>, private CTimerable
{
public:
    explicit CAudioInfo(const ISystemFunctions& clock) : m_clock(clock) {}

    // The meeting.
    bool IsAudioEnabledOnServer() const { return m_enabledOnServer; }
    bool GetJoinWithAudio() const { return m_joinWithAudio; }
    bool IsAudioActive() const { return m_joinWithAudio && m_enabledOnServer; }
    AudioMode GetAudioMode() const { return m_mode; }
    bool IsComputerAudioAvailable() const { return m_enabledOnServer && m_mode == AudioMode::Computer; }
    AudioOptType GetAudioOptType() const { return m_optType; }
    bool GetAutoOpenMic() const { return m_autoOpenMic; }
    bool IsOpenMicPromptHandled() const { return m_openMicPromptHandled; }
    LocalAudioState GetLocalAudioState() const { return m_localState; }
    // The secret from which the meeting's voice is keyed: never log it.
    const std::wstring& GetAudioKeyText() const { return m_keyText; }

    // The devices, of either side. An index is a position in the list.
    const AudioDeviceList& GetDevices(AudioSide side) const { return SideOf(side).devices; }
    int GetDeviceCount(AudioSide side) const { return static_cast<int>(GetDevices(side).size()); }
    int GetDeviceId(AudioSide side) const { return SideOf(side).deviceId; }
    int GetDeviceIndex(AudioSide side) const { return SideOf(side).FindIndex(GetDeviceId(side)); }
    const std::wstring& GetDeviceName(AudioSide side) const { return SideOf(side).deviceName; }
    int GetVolume(AudioSide side) const { return SideOf(side).volume; }
    int GetLevel(AudioSide side) const { return SideOf(side).level; }

    const AudioDeviceList& GetInputDevices() const { return GetDevices(AudioSide::Input); }
    int GetInputDeviceCount() const { return GetDeviceCount(AudioSide::Input); }
    int GetInputDeviceId() const { return GetDeviceId(AudioSide::Input); }
    int GetInputDeviceIndex() const { return GetDeviceIndex(AudioSide::Input); }
    const std::wstring& GetInputDeviceName() const { return GetDeviceName(AudioSide::Input); }
    int GetInputVolume() const { return GetVolume(AudioSide::Input); }
    int GetInputLevel() const { return GetLevel(AudioSide::Input); }

    const AudioDeviceList& GetOutputDevices() const { return GetDevices(AudioSide::Output); }
    int GetOutputDeviceCount() const { return GetDeviceCount(AudioSide::Output); }
    int GetOutputDeviceId() const { return GetDeviceId(AudioSide::Output); }
    int GetOutputVolume() const { return GetVolume(AudioSide::Output); }

    AudioSide GetLastChangedSide() const { return m_lastChangedSide; }
    bool GetDeviceListStatus() const { return m_deviceListStatus; }

    // The options and windows.
    bool IsAGCEnabled() const { return m_agc; }
    bool IsEchoCancellationEnabled() const { return m_echoCancellation; }
    bool GetMakeSoundForParticipantEvents() const { return m_soundForParticipantEvents; }
    bool IsAutoOpenMicsCheckboxShown() const { return m_autoOpenMicsCheckboxShown; }
    bool IsAudioWindowVisible() const { return m_windowVisible; }
    bool IsAudioWizardRunning() const { return m_wizardRunning; }
    bool GetAudioInputWizardRun() const { return m_inputWizardRun; }
    bool GetAudioOutputWizardRun() const { return m_outputWizardRun; }

    // The server's voice bridge.
    const std::wstring& GetPSTNTestNumber() const { return m_pstnTestNumber; }
    const std::wstring& GetVoiceBridgeNumber() const { return m_voiceBridge.number; }
    const std::wstring& GetVoiceBridgeCode() const { return m_voiceBridge.passcode; }
    int GetPhoneConferenceState() const { return m_phoneState; }
    const PhoneNumberList& GetRecentOwnPhoneNumbers() const { return m_recentOwnNumbers; }
    const PhoneNumberList& GetRecentParticipantPhoneNumbers() const { return m_recentParticipantNumbers; }
    const std::wstring& GetDialOutNumber() const { return m_dialOutNumber; }
    std::uint32_t GetDialOutParticipantId() const { return m_dialOutParticipantId; }
    std::uint32_t GetCallRequestParticipantId() const { return m_callRequestParticipantId; }
    // The server's telephone bridge can dial out.
    bool IsPSTNEnabledOnServer() const { return m_pstnEnabledOnServer; }

    // A telephone conference arranged elsewhere: the user's own, and that of the current meeting.
    bool GetShowGenericAudio() const { return m_showGenericAudio; }
    const std::wstring& GetGenericPhoneNumber() const { return m_genericPhone.number; }
    const std::wstring& GetGenericPasscode() const { return m_genericPhone.passcode; }
    bool IsConferenceGenericPhoneSet() const { return m_conferencePhoneSet; }
    const std::wstring& GetConferenceGenericPhoneNumber() const { return m_conferencePhone.number; }
    const std::wstring& GetConferenceGenericPasscode() const { return m_conferencePhone.passcode; }

    void SetAudioEnabledOnServer(bool enabled, AudioMode mode);
    void SetPSTNEnabledOnServer(bool enabled) { SetAndNotify(m_pstnEnabledOnServer, enabled); }
    void SetJoinWithAudio(bool join) { m_joinWithAudio = join; }
    void SetAudioOptType(AudioOptType type) { SetIfChanged(m_optType, type, Hint::OptType); }
    void SetAutoOpenMic(bool open);
    void SetOpenMicPromptHandled(bool handled) { m_openMicPromptHandled = handled; }
    void SetLocalAudioState(LocalAudioState state) { SetIfChanged(m_localState, state, Hint::LocalAudioState); }
    void SetAudioKeyText(const std::wstring& text) { SetAndNotify(m_keyText, text, Hint::KeyText); }

    // Selecting notifies when the id changes. An index outside the list selects no device.
    void SelectDevice(AudioSide side, int id);
    void SelectDeviceByIndex(AudioSide side, int index) { SelectDevice(side, SideOf(side).GetIdAt(index)); }
    // Only the input side has a range: a volume outside it is ignored.
    void ChangeVolume(AudioSide side, int volume);

    void SetInputDevices(const AudioDeviceList& devices) { m_input.devices = devices; }
    void SetInputDeviceName(const std::wstring& name) { m_input.deviceName = name; }
    void SelectInputDevice(int id) { SelectDevice(AudioSide::Input, id); }
    void SelectInputDeviceByIndex(int index) { SelectDeviceByIndex(AudioSide::Input, index); }
    void ChangeInputVolume(int volume) { ChangeVolume(AudioSide::Input, volume); }
    void SetInputLevel(int level) { Change(m_input, &Side::level, level, Hint::Level); }

    void SetOutputDevices(const AudioDeviceList& devices) { m_output.devices = devices; }
    void SetOutputDeviceName(const std::wstring& name) { m_output.deviceName = name; }
    void SelectOutputDevice(int id) { SelectDevice(AudioSide::Output, id); }
    void SelectOutputDeviceByIndex(int index) { SelectDeviceByIndex(AudioSide::Output, index); }
    void ChangeOutputVolume(int volume) { ChangeVolume(AudioSide::Output, volume); }
    void SetOutputLevel(int level) { Change(m_output, &Side::level, level, Hint::Level); }

    void SetDeviceListStatus(bool status) { SetIfChanged(m_deviceListStatus, status, Hint::DeviceListStatus); }

    void SetAGCEnabled(bool enabled) { SetIfChanged(m_agc, enabled, Hint::AGC); }
    void SetEchoCancellationEnabled(bool enabled) { SetIfChanged(m_echoCancellation, enabled, Hint::EchoCancellation); }
    void SetMakeSoundForParticipantEvents(bool sound);
    void SetAutoOpenMicsCheckboxShown(bool shown);
    void ShowAudioWindow() { NotifyObservers(Hint::ShowAudioWindow); }
    void SetAudioWindowVisible(bool visible) { SetAndNotify(m_windowVisible, visible, Hint::AudioWindowVisible); }
    void SetAudioWizardRunning(bool running) { m_wizardRunning = running; }
    void SetAudioInputWizardRun(bool run) { SetAndNotify(m_inputWizardRun, run, Hint::InputWizardRun); }
    void SetAudioOutputWizardRun(bool run) { SetAndNotify(m_outputWizardRun, run, Hint::OutputWizardRun); }

    void SetPSTNTestNumber(const std::wstring& number) { SetAndNotify(m_pstnTestNumber, number, Hint::PSTNTestNumber); }
    void SetVoiceBridge(const std::wstring& number, const std::wstring& code);
    void SetRecentOwnPhoneNumbers(const PhoneNumberList& numbers);
    void SetRecentParticipantPhoneNumbers(const PhoneNumberList& numbers);
    void SetDialOutRequest(const std::wstring& number, std::uint32_t participantId);
    void SetCallRequestParticipant(std::uint32_t participantId);

    // Observers may answer these two with a modal prompt. So the first report of "not connected", and every call
    // request, reaches them from the message loop.
    void SetPhoneConferenceState(int state);
    void RaiseCallRequest();

    void SetGenericPhoneDetails(bool show, const std::wstring& number, const std::wstring& passcode);
    void SetConferencePhoneDetails(bool set, const std::wstring& number, const std::wstring& passcode);

private:
    struct Side
    {
        int FindIndex(int id) const;
        int GetIdAt(int index) const;

        const AudioSide which;
        // What the statistics call a change of this side's device and of its volume.
        const char* deviceStatistic;
        const char* volumeStatistic;
        CStopwatch sinceVolumeStatistic;
        AudioDeviceList devices{};
        int deviceId = kNoAudioDevice;
        std::wstring deviceName{};
        int volume = kAudioVolumeNotSet;
        int level = 0;
    };

    struct PhoneDetails
    {
        std::wstring number;
        std::wstring passcode;
    };

    const Side& SideOf(AudioSide side) const { return side == AudioSide::Input ? m_input : m_output; }
    Side& SideOf(AudioSide side) { return side == AudioSide::Input ? m_input : m_output; }
    // False, without a notification, when the value is there already.
    bool Change(Side& side, int Side::*field, int value, Hint hint);
    static void RecordVolume(Side& side);
    void OnTimer(int timerId) override;

    const ISystemFunctions& m_clock;

    bool m_enabledOnServer = false;
    bool m_pstnEnabledOnServer = false;
    bool m_joinWithAudio = true;
    AudioMode m_mode = AudioMode::Computer;
    AudioOptType m_optType = AudioOptType::SoundQuality;
    bool m_autoOpenMic = false;
    bool m_openMicPromptHandled = false;
    LocalAudioState m_localState = LocalAudioState::MicClosed;
    std::wstring m_keyText;

    Side m_input{AudioSide::Input, "ChangeInputDevice", "ChangeInputVolume", CStopwatch(m_clock)};
    Side m_output{AudioSide::Output, "ChangeOutputDevice", "ChangeOutputVolume", CStopwatch(m_clock)};
    AudioSide m_lastChangedSide = AudioSide::Input;
    bool m_deviceListStatus = true;

    bool m_agc = true;
    bool m_echoCancellation = true;
    bool m_soundForParticipantEvents = true;
    bool m_autoOpenMicsCheckboxShown = false;
    bool m_windowVisible = false;
    bool m_wizardRunning = false;
    bool m_inputWizardRun = false;
    bool m_outputWizardRun = false;

    std::wstring m_pstnTestNumber;
    PhoneDetails m_voiceBridge;
    int m_phoneState = kPhoneStateUnknown;
    PhoneNumberList m_recentOwnNumbers;
    PhoneNumberList m_recentParticipantNumbers;
    std::wstring m_dialOutNumber;
    std::uint32_t m_dialOutParticipantId = 0;
    std::uint32_t m_callRequestParticipantId = 0;
    bool m_callRequestNotifying = false;

    bool m_showGenericAudio = false;
    PhoneDetails m_genericPhone;
    bool m_conferencePhoneSet = false;
    PhoneDetails m_conferencePhone;
};

using IAudioInfoModel = const CAudioInfo;
using IAudioInfoObserver = CObserver<CAudioInfo>;

} // namespace CorvaneClient
