#include "SharedViewCode/audio/AudioView.h"

#include "controllers/ControllerManager.h"
#include "controllers/application/OneTouchShareController.h"
#include "controllers/application/SimpleMessageController.h"
#include "controllers/audio/AudioDataController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/participants/ParticipantListController.h"
#include "foundation/Log.h"
#include "foundation/StatCollector.h"
#include "foundation/WindowsVersion.h"
#include "localisation/LocalizedString.h"
#include "registrations/ProductConstants.h"

namespace CorvaneClient
{

namespace
{

enum AudioViewTimer
{
    TIMER_UPDATE_LEVELS = 0,
    TIMER_SYNC_VOLUMES = 1,
    TIMER_DEVICES_CHANGED = 3,
    TIMER_SPEAKER_PROMPT = 4,
    TIMER_MICROPHONE_SETUP = 5
};

constexpr UINT kUpdateLevelsMs = 100;
constexpr UINT kSyncVolumesMs = 3000;
constexpr UINT kDevicesChangedMs = 500;
constexpr UINT kWaitForOldWizardMs = 100;
constexpr UINT kAutoOpenPromptMs = 10;
constexpr UINT kTalkerPromptMs = 0;
constexpr UINT kMicrophoneSetUpMs = 0;
constexpr UINT kWaitForModalMs = 500;

const wchar_t kConfigureMicrophone[] = L"You must configure your microphone before using it.";
const wchar_t kConfigureMicrophoneContext[] =
    L"context: you must go through some audio settings before your microphone is properly set up for use";
const wchar_t kParticipantsOpenedMics[] =
    L"Some meeting participants have opened their microphones. \n\nEnsure your speakers are configured properly.";
const wchar_t kParticipantOpenedMic[] =
    L"%s has opened his or her microphone. \n\nEnsure your speakers are configured properly.";

} // namespace

CAudioView::CAudioView(CControllerManager& manager, WizardFactory createWizard, Voice::SoundSystem sound)
    : m_manager(manager), m_controller(*manager.GetAudioInfoController()), m_info(m_controller.GetModel()),
      m_createWizard(std::move(createWizard)), m_wrapper(manager, sound)
{
    InitEngine();
    RefreshDeviceLists();
    m_participants.Subscribe(manager.GetParticipantListController());
}

CAudioView::~CAudioView()
{
    for (const int timer :
         {TIMER_UPDATE_LEVELS, TIMER_SYNC_VOLUMES, TIMER_DEVICES_CHANGED, TIMER_SPEAKER_PROMPT, TIMER_MICROPHONE_SETUP})
        StopTimer(timer);
    // Packets stop before the engine goes.
    m_audioData.Unsubscribe();
    m_audioInfo.Unsubscribe();
    m_participants.Unsubscribe();
    if (IAudioWizard* const wizard = std::exchange(m_pWizardSheet, nullptr))
        wizard->Abort();
}

void CAudioView::InitEngine()
{
    std::wstring error;
    if (!m_wrapper.Init(m_info.GetAudioOptType(), 0, 0, error))
        LogError(L"The voice engine did not start: %s", error);
}

// The key goes in first, so that no packet can ever leave without it.
void CAudioView::StartAudio()
{
    EnableEncryption();
    ReconcileDeviceSelection();
    ApplyDevices();
    PublishVolumes(true);
    m_audioInfo.Subscribe(&m_controller, NotifyNow::Yes);
    m_wrapper.OptimizeIsac(m_info.GetAudioOptType());
    m_audioData.Subscribe(m_manager.GetAudioDataController()->GetModel());
}

void CAudioView::EnableEncryption()
{
    if (m_wrapper.IsEncryptionEnabled() || !m_wrapper.IsInitialised())
        return;
    // A server that gives no key has its meetings speak with a key of zeros, which protects nothing; the audio window
    // tells the user so.
    if (m_info.GetAudioKeyText().empty())
        LogWarning(L"The server gave the meeting no voice key: the voice is not protected");
    if (!m_wrapper.EnableEncryption(m_info.GetAudioKeyText()))
        LogError(L"Voice is off: the meeting's key could not be applied");
}

bool CAudioView::StartSending()
{
    if (!m_wrapper.IsEncryptionEnabled())
    {
        LogWarning(L"Not sending voice without the meeting's key");
        return false;
    }
    return m_wrapper.StartSending();
}

// --- Devices ---

void CAudioView::RefreshDeviceLists()
{
    std::optional<std::wstring> recording;
    if (m_wrapper.IsSending())
    {
        recording = m_wrapper.GetRecordingDeviceName(m_wrapper.GetRecordingDevice());
        m_wrapper.StopSending();
    }
    m_wrapper.CheckRecordingDevices();
    m_wrapper.CheckPlayoutDevices();

    m_controller.SetDeviceLists(ReadDeviceList(AudioSide::Input), ReadDeviceList(AudioSide::Output));

    if (!recording)
        return;
    if (const std::optional<int> found = m_wrapper.FindRecordingDevice(*recording))
    {
        m_wrapper.SetSoundDevice(AudioSide::Input, *found);
        OnLocalMicOpened(false);
    }
    else
        LogNotice(L"The microphone in use has gone; sending stays off until the microphone is opened again");
}

// A device is listed under the engine's index for it.
AudioDeviceList CAudioView::ReadDeviceList(AudioSide side) const
{
    AudioDeviceList devices;
    for (int index = 0; index < m_wrapper.GetNumDevices(side); ++index)
        if (std::optional<std::wstring> name = m_wrapper.GetDeviceName(side, index))
            devices.push_back({index, std::move(*name)});
    return devices;
}

void CAudioView::ReconcileDeviceSelection()
{
    ReconcileDevice(AudioSide::Input, m_strPreferredInput, m_strStandInInput);
    ReconcileDevice(AudioSide::Output, m_strPreferredOutput, m_strStandInOutput);
    if (m_info.GetLocalAudioState() == LocalAudioState::MicOpen && IsLocalUserTalking())
        StartSending();
}

// The user's choice is kept by name. While it is missing the first device, the system's default, stands in, at the
// side's default volume, and the choice comes back when a device of that name does. A stand-in that the user left as
// it was follows the default where that changes, as to a headset that the system takes as its new default.
void CAudioView::ReconcileDevice(AudioSide side, std::optional<std::wstring>& missingChoice,
                                 std::optional<std::wstring>& standIn)
{
    const AudioDeviceList& devices = m_info.GetDevices(side);
    const auto positionOf = [&devices](const std::wstring& name) -> std::optional<int> {
        const auto found = std::ranges::find(devices, name, &AudioDevice::name);
        if (found == devices.end())
            return std::nullopt;
        return static_cast<int>(found - devices.begin());
    };
    if (missingChoice)
        if (const std::optional<int> position = positionOf(*missingChoice))
        {
            LogTrace(L"The chosen %s device is back: %s", side == AudioSide::Input ? L"input" : L"output",
                     *missingChoice);
            m_controller.SelectDeviceByIndex(side, *position);
            missingChoice.reset();
            standIn.reset();
            return;
        }
    const std::wstring selected = m_info.GetDeviceName(side);
    if (missingChoice && standIn == selected && !devices.empty())
    {
        m_controller.SelectDeviceByIndex(side, 0);
        standIn = m_info.GetDeviceName(side);
        return;
    }
    if (const std::optional<int> position = positionOf(selected))
        return m_controller.SelectDeviceByIndex(side, *position);

    m_controller.SelectDeviceByIndex(side, 0);
    m_controller.ChangeVolume(side, GetDefaultVolume(side));
    // No name is no choice: the first device that goes missing is the one to wait for.
    if (!missingChoice && !selected.empty())
        missingChoice = selected;
    if (missingChoice)
        standIn = m_info.GetDeviceName(side);
}

void CAudioView::RefreshDevices()
{
    RefreshDeviceLists();
    ReconcileDeviceSelection();
    // The model switches devices when its choice moves to another place in the list. A chosen device that comes back
    // at the place of the one in use leaves that place as it was, while the engine may have moved to the device in
    // use: the engine follows the model here.
    if (m_wrapper.GetRecordingDevice() != m_info.GetInputDeviceId() ||
        m_wrapper.GetPlayoutDevice() != m_info.GetOutputDeviceId())
        ApplyDevices();
    m_controller.SetDeviceListStatus(true);
}

void CAudioView::OnDevicesChanged()
{
    if (m_info.GetDeviceListStatus())
        return;
    const int inputs = m_info.GetInputDeviceCount();
    const int outputs = m_info.GetOutputDeviceCount();
    RefreshDevices();
    if (inputs != m_info.GetInputDeviceCount() || outputs != m_info.GetOutputDeviceCount())
        StartTimer(TIMER_DEVICES_CHANGED, kDevicesChangedMs, true);
}

void CAudioView::ApplyDevices()
{
    m_wrapper.SetSoundDevices(m_info.GetInputDeviceId(), m_info.GetOutputDeviceId());
}

void CAudioView::ApplyVolume(AudioSide side)
{
    if (side == AudioSide::Input)
        m_wrapper.SetMicVolume(m_info.GetInputVolume());
    else
        m_wrapper.SetSpeakerVolume(m_info.GetOutputVolume());
}

// A switch that the engine refuses goes back in the model, so that the settings show what the engine does.
void CAudioView::ApplyGainControl()
{
    const bool wanted = m_info.IsAGCEnabled();
    if (!m_wrapper.SetAutomaticGainControl(wanted))
        m_controller.SetAGCEnabled(!wanted);
}

void CAudioView::ApplyEchoCancellation()
{
    const bool wanted = m_info.IsEchoCancellationEnabled();
    if (!m_wrapper.SetEchoCancellation(wanted))
        m_controller.SetEchoCancellationEnabled(!wanted);
}

// Volumes changed in the system's mixer reach the model this way. Since Vista each program has a speaker volume of
// its own, which only the client changes.
void CAudioView::PublishVolumes(bool withSpeaker)
{
    if (withSpeaker)
        PublishVolume(AudioSide::Output, m_wrapper.GetSpeakerVolume());
    PublishVolume(AudioSide::Input, m_wrapper.GetMicVolume());
}

// Nothing when the engine could not tell.
void CAudioView::PublishVolume(AudioSide side, std::optional<int> engineVolume)
{
    if (engineVolume && *engineVolume != m_info.GetVolume(side))
        m_controller.ChangeVolume(side, *engineVolume);
}

void CAudioView::PublishLevels()
{
    if (IsLocalUserTalking())
        m_controller.SetInputLevel(m_wrapper.GetSpeechInputLevel());
    m_controller.SetOutputLevel(m_wrapper.GetSpeechOutputLevel());
}

// --- The wizard and the prompts ---

bool CAudioView::LaunchWizard(AudioWizardType type, bool cancelOpenWizard, bool refreshFirst)
{
    if (!m_info.IsAudioActive())
        return true;
    if (refreshFirst)
        RefreshDevices();
    if (m_pWizardSheet)
    {
        if (cancelOpenWizard)
        {
            m_pWizardSheet->RequestCancel();
            return false;
        }
        m_pWizardSheet->Focus();
        return true;
    }
    RunWizard(type);
    return true;
}

void CAudioView::RunWizard(AudioWizardType type)
{
    std::unique_ptr<IAudioWizard> wizard = m_createWizard ? m_createWizard(*this, type) : nullptr;
    if (!wizard)
    {
        LogNotice(L"There is no audio set-up wizard to run");
        return;
    }
    if (type != AudioWizardType::Speakers)
        m_controller.SetAudioInputWizardRun(true);
    if (type != AudioWizardType::Microphone)
        m_controller.SetAudioOutputWizardRun(true);

    const std::weak_ptr<void> life = WatchLife();
    m_pWizardSheet = wizard.get();
    m_controller.SetAudioWizardRunning(true);
    const bool finished = wizard->Run();
    if (life.expired())
        return;
    m_pWizardSheet = nullptr;
    m_controller.SetAudioWizardRunning(false);
    if (finished)
        GetStatCollector()->Record(StatCategory::Audio, "si", "Wizard", static_cast<int>(type));
    else
    {
        ApplyDevices();
        ApplyVolume(AudioSide::Input);
        ApplyVolume(AudioSide::Output);
    }
}

bool CAudioView::HasWizard() const
{
    return static_cast<bool>(m_createWizard);
}

// The wizard is modal, and the microphone may have been closed, or the view destroyed, while it ran.
bool CAudioView::OnLocalMicOpened(bool skipSetup)
{
    if (!skipSetup)
    {
        if (!SetUpMicrophone())
            return false;
        if (!IsLocalUserTalking())
        {
            LogTrace(L"The microphone was closed while it was being set up");
            return false;
        }
    }
    // The wizard's own page wants only the levels: the engine sends nothing without the key, nor the transport while
    // the wizard runs.
    return skipSetup ? m_wrapper.StartSending() : StartSending();
}

bool CAudioView::NeedsMicrophoneSetUp() const
{
    return !m_info.GetAudioInputWizardRun() && HasWizard();
}

bool CAudioView::SetUpMicrophone()
{
    if (!NeedsMicrophoneSetUp())
        return true;
    if (IsInMeetingRoom())
    {
        m_controller.SetAudioInputWizardRun(true);
        return true;
    }
    const std::weak_ptr<void> life = WatchLife();
    if (CSimpleMessageController* const messages = m_manager.GetSimpleMessageController(false))
        messages->ShowInformationAlert(LoadLocalizedString(kConfigureMicrophone, kConfigureMicrophoneContext),
                                       kProductSoftwareName);
    if (life.expired())
        return false;
    LaunchWizard(m_info.GetAudioOutputWizardRun() ? AudioWizardType::Microphone : AudioWizardType::Full, false, false);
    return !life.expired();
}

void CAudioView::QueueSpeakerPrompt(const std::wstring& prompt, UINT delayMs)
{
    if (!HasWizard())
        return;
    m_strPrompt = prompt;
    StartTimer(TIMER_SPEAKER_PROMPT, delayMs, false);
}

void CAudioView::ShowSpeakerPrompt()
{
    if (m_info.GetAudioOutputWizardRun() || m_prompting)
        return;
    const std::weak_ptr<void> life = WatchLife();
    m_prompting = true;
    if (CSimpleMessageController* const messages = m_manager.GetSimpleMessageController(false))
        messages->ShowInformationMessage(m_strPrompt, kProductSoftwareName);
    if (life.expired())
        return;
    m_prompting = false;
    LaunchWizard(AudioWizardType::Speakers, true, false);
}

// --- Observers and timers ---

// On the network's receive thread.
void CAudioView::OnAudioDataUpdate(AudioDataHint hint)
{
    if (hint != AudioDataHint::Received || m_info.IsAudioWizardRunning())
        return;
    const AudioPacket& packet = m_audioData->GetReceivedPacket();
    m_wrapper.AddSource(packet.sourceId);
    m_wrapper.MixAudioPacket(packet.sourceId, packet.data);
}

void CAudioView::OnAudioInfoUpdate(AudioHint hint, bool flag)
{
    switch (hint)
    {
    case AudioHint::Changed:
        if (m_info.IsComputerAudioAvailable())
        {
            StartTimer(TIMER_UPDATE_LEVELS, kUpdateLevelsMs, true);
            StartTimer(TIMER_SYNC_VOLUMES, kSyncVolumesMs, true);
        }
        break;
    case AudioHint::OptType:
        m_wrapper.OptimizeIsac(m_info.GetAudioOptType());
        break;
    case AudioHint::Device:
        ApplyDevices();
        break;
    case AudioHint::Volume:
        ApplyVolume(m_info.GetLastChangedSide());
        break;
    case AudioHint::AutoOpenMic:
        if (!flag)
            OnAutoOpenMicEnded();
        break;
    case AudioHint::KeyText:
        EnableEncryption();
        break;
    case AudioHint::AGC:
        ApplyGainControl();
        break;
    case AudioHint::EchoCancellation:
        ApplyEchoCancellation();
        break;
    case AudioHint::DeviceListStatus:
        OnDevicesChanged();
        break;
    default:
        break;
    }
}

// Microphones that were opened for everybody are closed again: those who heard them may need their speakers set up.
void CAudioView::OnAutoOpenMicEnded()
{
    const CParticipantListController* const participants = m_manager.GetParticipantListController(false);
    if (m_info.GetAudioOutputWizardRun() || !participants || participants->GetModel().GetTalkingCount() == 0)
        return;
    if (IsInMeetingRoom())
        return m_controller.SetAudioOutputWizardRun(true);
    QueueSpeakerPrompt(LoadLocalizedString(kParticipantsOpenedMics), kAutoOpenPromptMs);
}

void CAudioView::OnParticipantListUpdate(ParticipantListHint hint, const ParticipantChange& change)
{
    switch (hint)
    {
    case ParticipantListHint::TalkState:
        if (!m_info.IsAudioActive())
            return;
        if (change.participantId == m_manager.GetMyUserId())
            OnLocalTalkChange(change.change);
        else
            OnRemoteTalkChange(change);
        break;
    case ParticipantListHint::Removed:
        if (change.entry)
            ReleaseSource(change.entry->id);
        break;
    case ParticipantListHint::Added:
        m_wrapper.RekeySrtp();
        break;
    default:
        break;
    }
}

// The talk state arrives in the server's messages, and the set-up's alert and wizard are modal: run from here they
// would stop the handling of the messages behind it for as long as they are open. They wait for a timer of their own,
// and for any other modal window to close: nested inside one, the wizard would keep it from returning.
void CAudioView::OnLocalTalkChange(TalkChange change)
{
    if (change == TalkChange::StartedTalking && NeedsMicrophoneSetUp() && !IsInMeetingRoom())
        StartTimer(TIMER_MICROPHONE_SETUP, kMicrophoneSetUpMs, false);
    else if (change == TalkChange::StartedTalking)
        OnLocalMicOpened(false);
    else if (change == TalkChange::StoppedTalking)
        m_wrapper.StopSending();
}

void CAudioView::OnRemoteTalkChange(const ParticipantChange& change)
{
    if (change.change == TalkChange::StoppedTalking)
        ReleaseSource(change.participantId);
    if (change.change != TalkChange::StartedTalking || m_info.GetAudioOutputWizardRun())
        return;
    const COneTouchShareController* const oneTouch = m_manager.GetOneTouchShareController(false);
    const bool support = oneTouch && oneTouch->GetModel().GetOneTouchShareMode() == OneTouchShareMode::Support;
    if (IsInMeetingRoom() || support)
        return m_controller.SetAudioOutputWizardRun(true);
    const CParticipantListController* const participants = m_manager.GetParticipantListController(false);
    std::wstring name;
    if (participants)
        name = participants->GetModel().FindParticipant(change.participantId).shownName;
    QueueSpeakerPrompt(FormatLocalized(kParticipantOpenedMic, name), kTalkerPromptMs);
}

void CAudioView::ReleaseSource(std::uint32_t participantId)
{
    if (m_wrapper.HasSource(participantId))
        m_wrapper.RemoveSource(participantId);
}

void CAudioView::OnTimer(int timerId)
{
    if (m_manager.IsExiting())
        return;
    switch (timerId)
    {
    case TIMER_UPDATE_LEVELS:
        // A device that stopped or changed, or a new default, is told of by no window message: it shows here first.
        if (m_wrapper.HaveDevicesChanged())
            m_controller.SetDeviceListStatus(false);
        PublishLevels();
        break;
    case TIMER_SYNC_VOLUMES:
        PublishVolumes(!IsWindowsVistaOrLater());
        break;
    case TIMER_DEVICES_CHANGED: {
        StopTimer(TIMER_DEVICES_CHANGED);
        const std::weak_ptr<void> life = WatchLife();
        // An open wizard is told to close first, and the full one follows once it has.
        if (!LaunchWizard(AudioWizardType::Full, true, true) && !life.expired())
            StartTimer(TIMER_DEVICES_CHANGED, kWaitForOldWizardMs, true);
        break;
    }
    case TIMER_SPEAKER_PROMPT:
        ShowSpeakerPrompt();
        break;
    case TIMER_MICROPHONE_SETUP:
        if (IsModalWindowOpen())
            StartTimer(TIMER_MICROPHONE_SETUP, kWaitForModalMs, false);
        else if (IsLocalUserTalking())
            OnLocalMicOpened(false);
        break;
    default:
        break;
    }
}

bool CAudioView::IsLocalUserTalking() const
{
    const CParticipantListController* const participants = m_manager.GetParticipantListController(false);
    return participants && participants->GetModel().FindParticipant(m_manager.GetMyUserId()).talking > 0;
}

// A modal window disables its owner, the main window.
bool CAudioView::IsModalWindowOpen() const
{
    const HWND main = m_manager.GetMainWindowHandle();
    return main && !IsWindowEnabled(main);
}

bool CAudioView::IsInMeetingRoom() const
{
    return m_manager.GetApplicationStateModel().GetClientMode() == ClientMode::MeetingRoom;
}

} // namespace CorvaneClient
