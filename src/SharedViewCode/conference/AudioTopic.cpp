/*
 * Connects the audio and participant models with the conference server: received talk-state, phone
 * and call messages go to the controllers, and local changes are posted back. Routes and
 * subscriptions are made once, in the constructor, and do not follow the user's role. Voice takes
 * a path of its own, from the audio-data model straight to the audio connection, while the other
 * messages are posted through the link. Conference phone details travel both ways, so a flag keeps
 * received ones from being posted again.
 */
#include "SharedViewCode/conference/AudioTopic.h"

#include "controllers/audio/AudioDataController.h"
#include "controllers/application/SimpleMessageController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/participants/ParticipantListController.h"
#include "registrations/ProductConstants.h"

#include <utility>

namespace CorvaneClient
{

namespace
{

// The two kinds of call have the same outcomes under different codes.
struct CallOutcome
{
    // Empty where this kind of call has no such outcome. An empty value never equals the status
    // that is looked up, so such a row is passed over.
    std::optional<PSTNCallStatus> testCall;
    std::optional<OutboundCallStatus> bridgeCall;
    const wchar_t* format;
};

// Each status stands in one row at most for its kind, so the first match is the only one.
// FeatureUnavailable exists only for the first kind and AccessDenied only for the second.
constexpr CallOutcome kCallOutcomes[] = {
    {PSTNCallStatus::Succeeded, OutboundCallStatus::Succeeded, L"Outbound call to %s succeeded"},
    {PSTNCallStatus::Failed, OutboundCallStatus::Failed, L"Outbound call to %s failed"},
    {PSTNCallStatus::NoAnswer, OutboundCallStatus::NoAnswer, L"Outbound call to %s failed due to no answer"},
    {PSTNCallStatus::LineBusy, OutboundCallStatus::LineBusy, L"Outbound call to %s failed due to line busy"},
    {PSTNCallStatus::CallInProgress, OutboundCallStatus::CallInProgress,
     L"Outbound call to %s failed due to call in progress"},
    {PSTNCallStatus::AlreadyInConference, OutboundCallStatus::AlreadyInConference,
     L"Outbound call to %s failed due to call already in conference"},
    {PSTNCallStatus::FeatureUnavailable, {}, L"No PSTN feature available"},
    {{}, OutboundCallStatus::AccessDenied, L"Outbound call to %s failed because access was denied by the Cisco server"},
};

// Null for a status that the user is not told of.
template <class Status>
const wchar_t* FindOutcomeFormat(std::optional<Status> CallOutcome::*kind, Status status)
{
    // The member pointer serves as the projection and picks the column to compare. For bridgeCall
    // and AccessDenied the first seven rows do not match, and the eighth gives its text.
    const auto found = std::ranges::find(kCallOutcomes, std::optional(status), kind);
    return found == std::end(kCallOutcomes) ? nullptr : found->format;
}

} // namespace

CAudioTopic::CAudioTopic(CConferenceLink& link) : CMeetingTopic(link)
{
    link.Route(When::Always, this, &CAudioTopic::HandleChangeTalkState);
    link.Route(When::Always, this, &CAudioTopic::HandleAudioEnabledOnServer);
    link.Route(When::Always, this, &CAudioTopic::HandleAutoOpenMic);
    link.Route(When::Always, this, &CAudioTopic::HandlePSTNOutboundCall);
    link.Route(When::Always, this, &CAudioTopic::HandleMakeOutboundCall);
    link.Route(When::Always, this, &CAudioTopic::HandlePhoneConferenceInfo);
    link.Route(When::Always, this, &CAudioTopic::HandleRequestCall);
    link.Route(When::Always, this, &CAudioTopic::HandleGenericPhoneConferenceInfo);
    link.Forward(When::Always, m_manager.GetAudioInfoController,
                 &CAudioInfoController::HandleAudioOptTypeUpdateMessage);
    link.Forward(When::Always, m_manager.GetParticipantListController,
                 &CParticipantListController::HandlePhoneNumberMessage);

    // The handlers read through m_audioInfo as well, so this subscription must be in place before
    // the first message is delivered.
    m_audioInfo.Subscribe(m_manager.GetAudioInfoController());
    m_participants.Subscribe(m_manager.GetParticipantListController());
    m_voice.Subscribe(m_manager.GetAudioDataController()->GetModel());
}

void CAudioTopic::HandleChangeTalkState(const CChangeTalkStateMessage& message)
{
    // Without computer audio the message is dropped, and the participant list keeps the talk
    // states that it has.
    if (m_audioInfo->IsComputerAudioAvailable())
        m_manager.GetParticipantListController()->HandleTalkStateMessage(message);
}

void CAudioTopic::HandleAudioEnabledOnServer(const CAudioEnabledOnServerMessage& message)
{
    m_manager.GetAudioInfoController()->SetAudioEnabledOnServer(message.enabled, message.phoneAudioMode);
}

void CAudioTopic::HandleAutoOpenMic(const CAutoOpenMicMessage& message)
{
    // A message that comes while audio is not active is dropped, not kept until it becomes active.
    if (m_audioInfo->IsAudioActive())
        m_manager.GetAudioInfoController()->HandleAutoOpenMicMessage(message);
}

void CAudioTopic::HandlePSTNOutboundCall(const CPSTNOutboundCallMessage& message)
{
    // The column and the status must have the same type, so a mix-up with the bridge column, as
    // used in HandleMakeOutboundCall, would not compile.
    ShowCallOutcome(FindOutcomeFormat(&CallOutcome::testCall, message.callStatus), message.phoneNumber);
}

void CAudioTopic::HandleMakeOutboundCall(const CMakeOutboundCallMessage& message)
{
    ShowCallOutcome(FindOutcomeFormat(&CallOutcome::bridgeCall, message.callStatus), message.phoneNumber);
}

// An alert, which waits its turn: a message box here would hold up the messages behind this one until it was closed.
void CAudioTopic::ShowCallOutcome(const wchar_t* format, const std::wstring& number)
{
    // Null stands for a status without a text, and then nothing is shown. The number is passed
    // with every format, though the one for FeatureUnavailable has no place for it.
    if (format)
        m_manager.GetSimpleMessageController()->ShowInformationAlert(Format(format, number), kProductName);
}

void CAudioTopic::HandlePhoneConferenceInfo(const CPhoneConferenceInfoMessage& message)
{
    // The number and passcode are set before the state, so that whoever reacts to the state finds
    // the details that belong to it.
    m_manager.GetAudioInfoController()->SetVoiceBridge(message.phoneNumber, message.passcode);
    m_manager.GetAudioInfoController()->SetPhoneConferenceState(message.phoneConferenceState);
}

void CAudioTopic::HandleRequestCall(const CRequestCallMessage& message)
{
    // The message names one participant to be called, and the other clients ignore it.
    if (message.userId == m_manager.GetMyUserId())
        m_manager.GetAudioInfoController()->HandleRequestCallMessage(message);
}

void CAudioTopic::HandleGenericPhoneConferenceInfo(const CGenericPhoneConferenceInfoMessage& message)
{
    // For the conference owner the local details stand, and a received copy must not overwrite
    // them.
    if (m_manager.IsLocalUserConferenceOwner())
        return;
    // Details that came from the server are not the local user's to post back.
    const bool wasApplying = std::exchange(m_applyingReceivedPhoneDetails, true);
    // The flag works only if the controller's notice reaches UpdateAudioInfo before this call
    // returns. A notice that came later would find the flag lowered and post the details back to
    // the server.
    m_manager.GetAudioInfoController()->SetConferencePhoneDetails(message.detailsFlag, message.phoneNumber,
                                                                  message.passcode);
    // Puts back the earlier value and not plain false, so that a nested call does not lower the
    // flag while the outer one is still applying its details.
    m_applyingReceivedPhoneDetails = wasApplying;
}

void CAudioTopic::SendGenericPhoneConferenceInfo()
{
    // Posted even when no phone is set, with the message in its default state, so that taking the
    // details away is announced as well as setting them.
    CGenericPhoneConferenceInfoMessage details;
    if (m_audioInfo->IsConferenceGenericPhoneSet())
        details = {true, m_audioInfo->GetConferenceGenericPhoneNumber(), m_audioInfo->GetConferenceGenericPasscode()};
    m_link.PostToServer(details);
}

void CAudioTopic::UpdateAudioInfo(AudioHint hint)
{
    switch (hint)
    {
    case AudioHint::OptType:
        // The audio option belongs to the whole conference, so a change in another participant's
        // client stays local.
        if (m_manager.IsLocalUserConferenceOwner())
            m_link.PostToServer(CAudioOptTypeUpdateMessage(m_audioInfo->GetAudioOptType()));
        break;
    case AudioHint::PSTNTestNumber:
        // The same message type brings the outcome back to HandlePSTNOutboundCall, so it has a
        // status to fill in although no call has been made yet. The dial-out request below does
        // the same.
        m_link.PostToServer(CPSTNOutboundCallMessage(m_audioInfo->GetPSTNTestNumber(), PSTNCallStatus::Succeeded));
        break;
    case AudioHint::DialOutRequest:
        m_link.PostToServer(CMakeOutboundCallMessage(
            m_audioInfo->GetDialOutNumber(), m_audioInfo->GetDialOutParticipantId(), OutboundCallStatus::Succeeded));
        break;
    case AudioHint::CallRequestParticipant:
        m_link.PostToServer(CRequestCallMessage(m_audioInfo->GetCallRequestParticipantId()));
        break;
    case AudioHint::ConferencePhoneDetails:
        // Only changes made on this side go out. Those that HandleGenericPhoneConferenceInfo is
        // applying came from the server.
        if (!m_applyingReceivedPhoneDetails)
            SendGenericPhoneConferenceInfo();
        break;
    default:
        break;
    }
}

void CAudioTopic::UpdateParticipantList(ParticipantListHint hint, const ParticipantChange& change)
{
    const std::uint32_t myId = m_manager.GetMyUserId();
    // Other participants' numbers are not this client's to announce. A change before the initial
    // connect is complete is not posted, and nothing here keeps it for later.
    if (hint == ParticipantListHint::PhoneNumber && change.participantId == myId &&
        m_manager.GetUserInfoController()->GetModel().IsInitialConnectComplete())
        m_link.PostToServer(CChangePhoneNumberMessage(m_participants->FindParticipant(myId).phoneNumber, myId));
}

void CAudioTopic::UpdateAudioData(AudioDataHint hint)
{
    // The callback is optional, so it is tested before it is called. Only a meeting room client
    // stops its voice while the room window is exiting; elsewhere the packets go on.
    const auto& isRoomExiting = m_link.GetServices().isCommunicationWindowExiting;
    if (hint != AudioDataHint::Sent || (IsMeetingRoomClient() && isRoomExiting && isRoomExiting()))
        return;
    // A reference into the model, not a copy, so it is to be used within this notice, while it is
    // still the packet that the hint speaks of.
    const AudioPacket& packet = m_voice->GetSentPacket();
    m_link.GetAudioConnection().PostAudioMessage(CAudioDataMessage(packet.sourceId, packet.data), /*priority*/ false,
                                                 /*skipOnUDP*/ false);
}

} // namespace CorvaneClient
