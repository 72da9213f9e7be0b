// Runs the meeting's voice: keeps the engine in step with the audio model and the local user's talk state, feeds it
// the received packets, and decides when to prompt the user and run the set-up wizard. It has no window.
//
// User-interface thread only. It may be destroyed while one of its prompts or its wizard is open.
#pragma once

#include "SharedViewCode/audio/AudioAPIWrapper.h"
#include "SharedViewCode/audio/AudioWizard.h"
#include "models/audio/AudioData.h"
#include "models/audio/AudioInfo.h"
#include "models/participants/ParticipantList.h"

namespace CorvaneClient
{

class CAudioInfoController;

class CAudioView : private CTimerable
{
public:
    using WizardFactory = std::function<std::unique_ptr<IAudioWizard>(CAudioView&, AudioWizardType)>;

    // Starts the engine and publishes the device lists.
    CAudioView(CControllerManager& manager, WizardFactory createWizard,
               Voice::SoundSystem sound = Voice::GetSoundSystem());
    ~CAudioView() override;

    // For the start of the meeting: applies the key, devices and options, and lets packets flow.
    void StartAudio();

    CAudioAPIWrapper& GetWrapper() { return m_wrapper; }

    // Modal. A wizard that is open already gets the focus; with `cancelOpenWizard` it is told to close, and the result
    // is false.
    bool LaunchWizard(AudioWizardType type, bool cancelOpenWizard, bool refreshFirst);

    // Starts sending, the first time after the wizard. The wizard's own microphone page passes `skipSetup`.
    bool OnLocalMicOpened(bool skipSetup);

    void RefreshDevices();

    // Before the microphone was ever set up: the alert, then the wizard (modal), so that a request to open the
    // microphone can wait for them. In the meeting room it only marks the set-up done. False when the view was
    // destroyed meanwhile.
    bool SetUpMicrophone();

private:
    void InitEngine();
    void EnableEncryption();
    // Only with the meeting's key.
    bool StartSending();
    void RefreshDeviceLists();
    AudioDeviceList ReadDeviceList(AudioSide side) const;
    void ReconcileDeviceSelection();
    void ReconcileDevice(AudioSide side, std::optional<std::wstring>& missingChoice,
                         std::optional<std::wstring>& standIn);
    void OnDevicesChanged();
    void ApplyDevices();
    void ApplyVolume(AudioSide side);
    void ApplyGainControl();
    void ApplyEchoCancellation();
    void PublishVolumes(bool withSpeaker);
    void PublishVolume(AudioSide side, std::optional<int> engineVolume);
    void PublishLevels();

    void RunWizard(AudioWizardType type);
    // The wizard's pages may be missing from the program; then nobody is told to use it.
    bool HasWizard() const;
    bool NeedsMicrophoneSetUp() const;
    void QueueSpeakerPrompt(const std::wstring& prompt, UINT delayMs);
    void ShowSpeakerPrompt();

    void OnAudioDataUpdate(AudioDataHint hint);
    void OnAudioInfoUpdate(AudioHint hint, bool flag);
    void OnAutoOpenMicEnded();
    void OnParticipantListUpdate(ParticipantListHint hint, const ParticipantChange& change);
    void OnLocalTalkChange(TalkChange change);
    void OnRemoteTalkChange(const ParticipantChange& change);
    void ReleaseSource(std::uint32_t participantId);
    void OnTimer(int timerId) override;

    bool IsLocalUserTalking() const;
    bool IsInMeetingRoom() const;
    bool IsModalWindowOpen() const;
    // Has expired after a modal loop during which the view was destroyed.
    std::weak_ptr<void> WatchLife() const { return m_life; }

    CControllerManager& m_manager;
    CAudioInfoController& m_controller;
    const CAudioInfo& m_info;
    const WizardFactory m_createWizard;
    CAudioAPIWrapper m_wrapper;

    // The name of the chosen device, while the first one stands in for it.
    std::optional<std::wstring> m_strPreferredInput;
    std::optional<std::wstring> m_strPreferredOutput;
    // The name of the device that stands in meanwhile, as it was taken.
    std::optional<std::wstring> m_strStandInInput;
    std::optional<std::wstring> m_strStandInOutput;
    std::wstring m_strPrompt;
    bool m_prompting = false;
    IAudioWizard* m_pWizardSheet = nullptr;
    const std::shared_ptr<void> m_life = std::make_shared<bool>();

    IAudioDataObserver m_audioData{this, &CAudioView::OnAudioDataUpdate};
    IAudioInfoObserver m_audioInfo{this, &CAudioView::OnAudioInfoUpdate};
    IParticipantListObserver m_participants{this, &CAudioView::OnParticipantListUpdate};
};

} // namespace CorvaneClient
