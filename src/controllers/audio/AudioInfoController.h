// Changes the audio information, and works out from the participant list whether the local user may speak.
#pragma once

#include "controllers/Controller.h"
#include "models/audio/AudioInfo.h"
#include "models/participants/ParticipantList.h"

namespace CorvaneClient
{

class CAudioOptTypeUpdateMessage;
class CAutoOpenMicMessage;
class CRequestCallMessage;

class CAudioInfoController : public CController<CAudioInfo>
{
public:
    explicit CAudioInfoController(CControllerManager& manager);
    ~CAudioInfoController() override;

    // The meeting.
    using CAudioInfo::SetAudioEnabledOnServer;
    using CAudioInfo::SetAudioKeyText;
    using CAudioInfo::SetJoinWithAudio;
    using CAudioInfo::SetOpenMicPromptHandled;
    using CAudioInfo::SetPSTNEnabledOnServer;
    void SetAudioOptType(AudioOptType type);
    void HandleAutoOpenMicMessage(const CAutoOpenMicMessage& message);
    void HandleAudioOptTypeUpdateMessage(const CAudioOptTypeUpdateMessage& message);
    void UpdateLocalAudioState();

    // The devices.
    using CAudioInfo::ChangeInputVolume;
    using CAudioInfo::ChangeOutputVolume;
    using CAudioInfo::ChangeVolume;
    using CAudioInfo::SelectDevice;
    using CAudioInfo::SelectDeviceByIndex;
    using CAudioInfo::SelectInputDevice;
    using CAudioInfo::SelectInputDeviceByIndex;
    using CAudioInfo::SelectOutputDevice;
    using CAudioInfo::SelectOutputDeviceByIndex;
    using CAudioInfo::SetInputDeviceName;
    using CAudioInfo::SetInputLevel;
    using CAudioInfo::SetOutputDeviceName;
    using CAudioInfo::SetOutputLevel;
    void SetDeviceLists(const AudioDeviceList& inputs, const AudioDeviceList& outputs);
    void SetDeviceListStatus(bool status);

    // The options and windows.
    using CAudioInfo::SetAudioInputWizardRun;
    using CAudioInfo::SetAudioOutputWizardRun;
    using CAudioInfo::SetAudioWizardRunning;
    void SetAGCEnabled(bool enabled);
    void SetEchoCancellationEnabled(bool enabled);
    void SetMakeSoundForParticipantEvents(bool sound);
    void SetAutoOpenMicsCheckboxShown(bool shown);
    void SetAudioWindowVisible(bool visible);
    // Only with computer audio and a microphone.
    void ShowAudioWindowIfNeeded();

    // The telephone.
    using CAudioInfo::SetCallRequestParticipant;
    using CAudioInfo::SetConferencePhoneDetails;
    using CAudioInfo::SetDialOutRequest;
    using CAudioInfo::SetGenericPhoneDetails;
    using CAudioInfo::SetPhoneConferenceState;
    using CAudioInfo::SetPSTNTestNumber;
    using CAudioInfo::SetRecentOwnPhoneNumbers;
    using CAudioInfo::SetRecentParticipantPhoneNumbers;
    using CAudioInfo::SetVoiceBridge;
    // For a message that names the local user.
    void HandleRequestCallMessage(const CRequestCallMessage&) { RaiseCallRequest(); }

private:
    bool CanOpenMic() const;
    void UpdateParticipantList(ParticipantListHint hint);

    CControllerManager& m_manager;
    int m_maxInputDevices = 0;
    int m_maxOutputDevices = 0;
    IParticipantListObserver m_participants{this, &CAudioInfoController::UpdateParticipantList};
};

} // namespace CorvaneClient
