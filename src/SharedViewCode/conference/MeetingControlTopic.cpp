/*
 * Keeps the meeting's controllers and the server in step, in both directions. The constructor
 * routes the incoming types, some straight to a controller and others through a handler that first
 * checks the state, the user or the queue. While the user is a viewer or presenter, two observers
 * send local changes of the settings and answers to knocks back to the server. The handlers for
 * delay and for a completed connection look ahead in the incoming queue, so that a burst of
 * messages does not cause a burst of replies.
 */
#include "SharedViewCode/conference/MeetingControlTopic.h"

#include "controllers/application/SimpleMessageController.h"
#include "controllers/chat/ConversationDataController.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/meeting/KnockToJoinController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/participants/KnockController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/participants/RaiseHandController.h"
#include "controllers/server/ConferenceServerConnectionController.h"
#include "controllers/sharing/DelayController.h"
#include "localisation/LocalizedString.h"
#include "protocol/AnnotationMessages.h"
#include "protocol/AudioMessages.h"
#include "protocol/ChatMessages.h"
#include "protocol/ControlMessages.h"
#include "protocol/RaiseHandMessages.h"
#include "protocol/SharingMessages.h"
#include "protocol/VideoMessages.h"
#include "registrations/ProductConstants.h"

namespace CorvaneClient
{

namespace
{

// Passed where a controller's method takes a flag for the origin of a change, so that it can tell
// the server's changes from local ones.
constexpr bool kFromServer = true;

bool IsAnswerToKnock(KnockStatus status)
{
    // The range test rests on the order of the enumerators: a status placed between Allowed and
    // Error counts as an answer. MeetingEnded is tested by itself, so it need not lie in that
    // range.
    return (status >= KnockStatus::Allowed && status <= KnockStatus::Error) || status == KnockStatus::MeetingEnded;
}

} // namespace

CMeetingControlTopic::CMeetingControlTopic(CConferenceLink& link) : CMeetingTopic(link)
{
    RouteMeetingMessages();
    RouteControlSettings();
    RouteChat();
    RouteHandsAndKnocks();
}

void CMeetingControlTopic::RouteMeetingMessages()
{
    m_link.Route(When::Always, this, &CMeetingControlTopic::HandleParticipant);
    m_link.Route(When::Always, this, &CMeetingControlTopic::HandleAdminText);
    // The handler needs nothing from the message, so the lambda drops it.
    m_link.Route<CTypedMessage<MessageType::InitialConnectComplete>>(
        When::Always, [this](const auto&) { HandleInitialConnectComplete(); });
    m_link.Route(When::InMeeting, this, &CMeetingControlTopic::HandleDelay);
    m_link.Forward(When::Always, m_manager.GetDelayController, &CDelayController::HandleMeetingStartedTimestamp);
    m_link.Route<CChangeOwnerMessage>(When::Always, [this](const auto& message) {
        m_manager.GetConferenceInfoController()->SetOwnerID(message.userId);
    });
    m_link.Route<CSetConferenceNamePasswordMessage>(When::Always, [this](const auto& message) {
        m_manager.GetConferenceInfoController()->SetConferenceNamePassword(message.conferenceName, message.password,
                                                                           kFromServer);
    });
}

void CMeetingControlTopic::RouteControlSettings()
{
    // This names the manager's getter and not a controller, so setting up the routes does not
    // itself call the getter.
    const auto& settings = m_manager.GetControlSettingsController;
    m_link.Forward(When::InMeeting, settings, &CControlSettingsController::HandleShareMessage);
    m_link.Forward(When::InMeeting, settings, &CControlSettingsController::HandleAnnotateMessage);
    m_link.Forward(When::InMeeting, settings, &CControlSettingsController::HandleWebcamMessage);
    m_link.Forward(When::InMeeting, settings, &CControlSettingsController::HandleChangeMustRequestToTalkMessage);
    m_link.Forward(When::InMeeting, settings, &CControlSettingsController::HandleSetInkEnabledMessage);
    m_link.Forward(When::InMeeting, settings, &CControlSettingsController::HandleSetChatAllowedByOwnerMessage);
    m_link.Forward(When::InMeeting, settings, &CControlSettingsController::HandleRaiseHandMessage);
    m_link.Forward(When::InMeeting, settings, &CControlSettingsController::HandleKnockMessage);
}

void CMeetingControlTopic::RouteChat()
{
    // A reference to the manager's own getter. The lambdas capture it by reference, which stays
    // valid after this method returns as long as the manager lives; with a local copy in its place
    // they would be left pointing at a dead variable. Each lambda calls the getter when its
    // message arrives.
    const auto& chat = m_manager.GetConversationDataController;
    m_link.Route<CCreateNewConversationMessage>(
        When::InMeeting, [&chat](const auto& message) { chat()->AddConversation(message.conversationId); });
    m_link.Route<CAddUserToConversationMessage>(When::InMeeting, [&chat](const auto& message) {
        chat()->AddUser(message.conversationId, message.userId, kFromServer);
    });
    m_link.Route<CRemoveUserFromConversationMessage>(When::InMeeting, [&chat](const auto& message) {
        chat()->RemoveUser(message.conversationId, message.userId, kFromServer);
    });
    m_link.Route<CEndConversationMessage>(
        When::InMeeting, [&chat](const auto& message) { chat()->RemoveConversation(message.conversationId); });
    m_link.Route<CSendChatMessageMessage>(When::InMeeting, [&chat](const auto& message) {
        chat()->ReceiveMessage(message.conversationId, message.senderId, message.text);
    });
    m_link.Route<CChatEnabledOnServerMessage>(
        When::InMeeting, [&chat](const auto& message) { chat()->SetChatEnabledOnServer(message.enabled); });
}

void CMeetingControlTopic::RouteHandsAndKnocks()
{
    m_link.Route<CRaiseHandMessage>(When::InMeeting, [this](const auto& message) {
        m_manager.GetRaiseHandController()->HandleRaiseHandMessage(message.raiseHandType, message.userId);
    });
    m_link.Forward(When::InMeeting, m_manager.GetRaiseHandController,
                   &CRaiseHandController::HandleRaiseHandEnabledMessage);

    // Routed outside a meeting as well, because a user who is still knocking to get in also needs
    // to know whether knocking is enabled.
    m_link.Route(When::Always, this, &CMeetingControlTopic::HandleKnockEnabledOnServer);
    m_link.Route(When::InMeeting, this, &CMeetingControlTopic::HandleKnockToJoinRequest);
    m_link.Route<CKnockToJoinResponseMessage>(When::InMeeting, [this](const auto& message) {
        m_manager.GetKnockController()->HandleKnockResponse(message.clientId, message.responseType);
    });
}

// The role is ignored, as viewer and presenter are subscribed alike. A viewer can be the meeting's
// owner, so UpdateControlSettings checks what the user may do at each change.
void CMeetingControlTopic::EnterRole(AppState)
{
    m_settings.Subscribe(m_manager.GetControlSettingsController());
    m_knocks.Subscribe(m_manager.GetKnockController());
}

// Also runs before the first EnterRole, when neither observer is subscribed yet, so it must do no
// harm then.
void CMeetingControlTopic::LeaveRole()
{
    m_settings.Unsubscribe();
    m_knocks.Unsubscribe();
}

void CMeetingControlTopic::HandleParticipant(const CParticipantMessage& message)
{
    m_manager.GetParticipantListController()->HandleParticipantMessage(message);
    // The list has been updated by now, whatever the message says. A participant who is no longer
    // present, one who is not behind a proxy and the local user raise no warning.
    if (message.present && message.throughProxy && message.userId != m_manager.GetMyUserId())
        WarnOfProxy(message.userName);
}

void CMeetingControlTopic::WarnOfProxy(const std::wstring& participantName)
{
    CConferenceServerConnectionController& server = *m_manager.GetConferenceServerConnectionController();
    // Nothing is shown if the user does not want the warning or one is already pending. When three
    // participants behind proxies arrive in a row, only the first is named, unless the pending
    // mark is cleared in between.
    if (!server.GetDataModel().GetShowOtherBehindProxyWarning() || server.GetDataModel().IsProxyWarningPending())
        return;
    // Set before the callback, so that a participant handled while the warning is still showing
    // finds it pending and does not open a second one.
    server.SetProxyWarningPending(true);
    if (const auto& show = m_link.GetServices().showProxyWarning)
        show(participantName);
}

// The meeting's start time is asked for once for what is waiting: the answer to an earlier request would be read only
// to be replaced by the next one's.
void CMeetingControlTopic::HandleInitialConnectComplete()
{
    m_manager.GetUserInfoController()->SetInitialConnectComplete();
    // With three of these waiting, the first two find another behind them and skip the request,
    // and the third sends it. This relies on the message being handled having left the queue
    // already; if it were still there, it would find itself and no request would be sent.
    const bool anotherQueued = m_link.GetIncomingQueue().AnyOf([](const CPriorityMessageQueue::Entry& entry) {
        return PeekMessageType(entry.bytes) == MessageType::InitialConnectComplete;
    });
    if (!anotherQueued)
        m_manager.GetDelayController()->SendMeetingStartedTimestampRequest();
}

// A probe measures how far behind the viewer is now: one that a later probe already follows in the queue is answered by
// the answer to that one. A meeting has one presenter at a time, who alone sends probes. Another viewer's answer is the
// presenter's, and a viewer answered it as if it were a probe.
void CMeetingControlTopic::HandleDelay(const CDelayMessage& message)
{
    // With probes 1, 2 and 3 waiting, a viewer drops 1 and 2 and passes 3 on. The test of
    // responderId comes first and spares the search of the queue for another viewer's answer. A
    // presenter drops nothing, since the answers are meant for the presenter.
    if (m_manager.GetApplicationState() == AppState::Viewer &&
        (message.responderId != 0 || m_link.GetIncomingQueue().AnyOf([](const CPriorityMessageQueue::Entry& entry) {
            CDelayMessage later;
            // The type is peeked at first, so that only delay messages are decoded, and one that
            // fails to decode does not count. The responderId must be 0: if another viewer's
            // answer counted as a later probe, this probe would be dropped with none behind it to
            // be answered.
            return PeekMessageType(entry.bytes) == MessageType::Delay && later.Decode(entry.bytes) &&
                   later.responderId == 0;
        })))
        return;
    m_manager.GetDelayController()->HandleDelayMessage(message);
}

void CMeetingControlTopic::HandleAdminText(const CAdminTextMessage& message)
{
    m_manager.GetSimpleMessageController()->ShowInformationAlert(
        FormatLocalized(L"Message from the %s Server administrator:\n\n%s", kProductName, message.messageText),
        kProductSoftwareName);
}

void CMeetingControlTopic::HandleKnockEnabledOnServer(const CKnockEnabledOnServerMessage& message)
{
    // In a meeting the value concerns the knocks of others; outside one it concerns the user's own
    // attempt to join. If there is no controller for that attempt, the value is dropped.
    if (IsMeetingState(m_manager.GetApplicationState()))
        m_manager.GetKnockController()->SetKnockEnabled(message.enabled);
    else if (CKnockToJoinController* const knocker = m_manager.GetKnockToJoinController(false))
        knocker->SetKnockEnabled(message.enabled);
}

void CMeetingControlTopic::HandleKnockToJoinRequest(const CKnockToJoinRequestMessage& message)
{
    m_manager.GetKnockController()->AddKnockRequest(message);
}

void CMeetingControlTopic::UpdateControlSettings(ControlSettingsHint hint)
{
    // The settings controller is also fed by the server's messages, so a change here need not be
    // the user's own. A viewer who is not the owner posts nothing.
    if (!m_manager.IsLocalUserOwnerOrPresenter())
        return;
    // Each case returns, so the error below is reached only by a hint that has no case. A new hint
    // needs a case here, or its change is logged and not sent.
    switch (hint)
    {
    case ControlSettingsHint::Share:
        return m_link.PostToServer(CSetConferenceControlShareMessage(m_settings->IsShareAllowed()));
    case ControlSettingsHint::Annotate:
        return m_link.PostToServer(CSetConferenceControlAnnotateMessage(m_settings->IsAnnotateAllowed()));
    case ControlSettingsHint::Webcam:
        return m_link.PostToServer(CSetConferenceControlVideoMessage(m_settings->IsWebcamAllowed()));
    case ControlSettingsHint::MustRequestToTalk:
        return m_link.PostToServer(CChangeMustRequestToTalkMessage(m_settings->MustRequestToTalk()));
    case ControlSettingsHint::Ink:
        return m_link.PostToServer(CSetCorvaneInkEnabledMessage(m_settings->IsInkEnabled()));
    case ControlSettingsHint::Chat:
        // Both chat settings travel in one message, so a change of either sends the current value
        // of the other with it.
        return m_link.PostToServer(
            CSetChatAllowedByOwnerMessage(m_settings->IsPublicChatAllowed(), m_settings->IsPrivateChatAllowed()));
    case ControlSettingsHint::RaiseHand:
        return m_link.PostToServer(CSetConferenceControlRaiseHandMessage(m_settings->IsRaiseHandAllowed()));
    case ControlSettingsHint::Knock:
        return m_link.PostToServer(CSetConferenceControlKnockMessage(m_settings->IsKnockAllowed()));
    }
    LogError(L"Unhandled case %d in ControlSettings switch statement.", hint);
}

void CMeetingControlTopic::UpdateKnockData(KnockDataHint hint, const CKnockRequest& request)
{
    // Other hints send nothing, and neither does a status that is no answer yet. The reply carries
    // the ids and names held in the request, which tie it to the knock that it answers.
    if (hint == KnockDataHint::AnsweredByUser && IsAnswerToKnock(request.response))
        m_link.PostToServer(CKnockToJoinResponseMessage(request.conferenceId, request.requestId, request.listEntryText,
                                                        request.masterServerName, request.response),
                            /*urgent*/ false, /*force*/ true);
}

} // namespace CorvaneClient
