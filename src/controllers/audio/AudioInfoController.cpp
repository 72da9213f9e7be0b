#include "controllers/audio/AudioInfoController.h"

#include "controllers/ControllerManager.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/participants/ParticipantListController.h"
#include "foundation/Log.h"
#include "foundation/StatCollector.h"
#include "protocol/AudioMessages.h"
#include "registrations/ProductConstants.h"

namespace CorvaneClient
{

namespace
{

void Record(const char* statistic, StatField value)
{
    GetStatCollector()->Record(StatCategory::Audio, "si", statistic, value);
}

} // namespace

CAudioInfoController::CAudioInfoController(CControllerManager& manager)
    : CController(manager.GetClock()), m_manager(manager)
{
    m_participants.Subscribe(manager.GetParticipantListController(), NotifyNow::Yes);
}

CAudioInfoController::~CAudioInfoController()
{
    Record("NumOutputDevices", m_maxOutputDevices);
    Record("NumInputDevices", m_maxInputDevices);
}

void CAudioInfoController::SetAudioOptType(AudioOptType type)
{
    CAudioInfo::SetAudioOptType(type);
    Record("AudioOptType", type);
}

void CAudioInfoController::HandleAutoOpenMicMessage(const CAutoOpenMicMessage& message)
{
    SetAutoOpenMic(message.autoOpenMic);
}

void CAudioInfoController::HandleAudioOptTypeUpdateMessage(const CAudioOptTypeUpdateMessage& message)
{
    CAudioInfo::SetAudioOptType(message.audioOptType);
}

void CAudioInfoController::SetDeviceLists(const AudioDeviceList& inputs, const AudioDeviceList& outputs)
{
    SetInputDevices(inputs);
    SetOutputDevices(outputs);
    m_maxInputDevices = std::max(m_maxInputDevices, GetInputDeviceCount());
    m_maxOutputDevices = std::max(m_maxOutputDevices, GetOutputDeviceCount());
}

void CAudioInfoController::SetDeviceListStatus(bool status)
{
    CAudioInfo::SetDeviceListStatus(status);
    LogTrace(L"Device List Status Changed");
}

void CAudioInfoController::SetAGCEnabled(bool enabled)
{
    CAudioInfo::SetAGCEnabled(enabled);
    Record("AGCEnabled", enabled);
}

void CAudioInfoController::SetEchoCancellationEnabled(bool enabled)
{
    CAudioInfo::SetEchoCancellationEnabled(enabled);
    Record("EchoCancellationEnabled", enabled);
}

void CAudioInfoController::SetMakeSoundForParticipantEvents(bool sound)
{
    CAudioInfo::SetMakeSoundForParticipantEvents(sound);
    Record("MakeSoundForParticipantEvents", sound);
}

void CAudioInfoController::SetAutoOpenMicsCheckboxShown(bool shown)
{
    CAudioInfo::SetAutoOpenMicsCheckboxShown(shown);
    Record("AutoOpenMicsCheckboxShown", shown);
}

void CAudioInfoController::SetAudioWindowVisible(bool visible)
{
    CAudioInfo::SetAudioWindowVisible(visible);
    Record("HideShowAudioWindow", visible);
}

void CAudioInfoController::ShowAudioWindowIfNeeded()
{
    if (IsAudioActive() && GetAudioMode() == AudioMode::Computer && GetInputDeviceCount() > 0)
        ShowAudioWindow();
}

void CAudioInfoController::UpdateLocalAudioState()
{
    const CParticipantEntry me = m_participants->FindParticipant(m_manager.GetMyUserId());
    if (me.talking > 0)
        return SetLocalAudioState(LocalAudioState::MicOpen);

    SetInputLevel(0);
    if (CanOpenMic())
        SetLocalAudioState(LocalAudioState::MicClosed);
    else
        SetLocalAudioState(me.requesting ? LocalAudioState::MicRequested : LocalAudioState::MustRequestMic);
}

bool CAudioInfoController::CanOpenMic() const
{
    if (m_manager.IsLocalUserOwnerOrPresenter() || m_manager.GetApplicationState() == AppState::Presenter)
        return true;

    // Outside a meeting there are no settings.
    const CControlSettingsController* settings = m_manager.GetControlSettingsController(false);
    if (settings && settings->GetModel().MustRequestToTalk())
        return false;
    return m_participants->GetTalkingCount() < kMaxSimultaneousTalkers;
}

void CAudioInfoController::UpdateParticipantList(ParticipantListHint hint)
{
    using enum ParticipantListHint;
    if (hint == Subscribed || hint == Added || hint == Removed || hint == TalkState)
        UpdateLocalAudioState();
}

} // namespace CorvaneClient
