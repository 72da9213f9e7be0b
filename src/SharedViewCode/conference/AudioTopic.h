// Audio and the telephone: outgoing voice, the floor, the voice bridge and its calls. Incoming voice is the link's.
#pragma once

#include "SharedViewCode/conference/MeetingTopic.h"
#include "models/audio/AudioData.h"
#include "models/participants/ParticipantList.h"
#include "protocol/AudioMessages.h"

namespace CorvaneClient
{

// Overrides neither EnterRole nor LeaveRole, so what it handles and observes does not change with
// the role.
class CAudioTopic : public CMeetingTopic
{
public:
    explicit CAudioTopic(CConferenceLink& link);

    // Posts the details as they stand at the time of the call. UpdateAudioInfo uses it too, for
    // local changes.
    void SendGenericPhoneConferenceInfo();

private:
    void HandleChangeTalkState(const CChangeTalkStateMessage& message);
    void HandleAudioEnabledOnServer(const CAudioEnabledOnServerMessage& message);
    void HandleAutoOpenMic(const CAutoOpenMicMessage& message);
    void HandlePSTNOutboundCall(const CPSTNOutboundCallMessage& message);
    void HandleMakeOutboundCall(const CMakeOutboundCallMessage& message);
    void ShowCallOutcome(const wchar_t* format, const std::wstring& number);
    void HandlePhoneConferenceInfo(const CPhoneConferenceInfoMessage& message);
    void HandleRequestCall(const CRequestCallMessage& message);
    void HandleGenericPhoneConferenceInfo(const CGenericPhoneConferenceInfoMessage& message);

    void UpdateAudioInfo(AudioHint hint);
    void UpdateParticipantList(ParticipantListHint hint, const ParticipantChange& change);
    // On the voice engine's thread.
    void UpdateAudioData(AudioDataHint hint);

    // True while HandleGenericPhoneConferenceInfo writes received details to the controller.
    // UpdateAudioInfo then leaves out the post that the change would otherwise cause.
    bool m_applyingReceivedPhoneDetails = false;
    IAudioInfoObserver m_audioInfo{this, &CAudioTopic::UpdateAudioInfo};
    IParticipantListObserver m_participants{this, &CAudioTopic::UpdateParticipantList};
    // The one observer here that is called on another thread, so state that UpdateAudioData comes
    // to share with the other methods would need guarding.
    IAudioDataObserver m_voice{this, &CAudioTopic::UpdateAudioData};
};

} // namespace CorvaneClient
