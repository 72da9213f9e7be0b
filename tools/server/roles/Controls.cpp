#include "server/roles/Controls.h"

#include "protocol/AnnotationMessages.h"
#include "protocol/AudioMessages.h"
#include "protocol/ChatMessages.h"
#include "protocol/KnockMessages.h"
#include "protocol/RaiseHandMessages.h"
#include "protocol/SharingMessages.h"
#include "protocol/VideoMessages.h"
#include "server/transport/TransportServer.h"

namespace CorvaneServer
{

template <class Message>
void CControls::AddSwitch(bool Permissions::*permission)
{
    m_room.messages.On<Message>([this, permission](Participant& sender, Message& change) {
        if (Publish(sender.userId, change))
            m_room.permissions.*permission = change.enabled;
    });
}

CControls::CControls(CRoom& room) : CTopic(room)
{
    AddSwitch<CSetConferenceControlShareMessage>(&Permissions::share);
    AddSwitch<CSetConferenceControlAnnotateMessage>(&Permissions::annotate);
    AddSwitch<CSetCorvaneInkEnabledMessage>(&Permissions::ink);
    AddSwitch<CSetConferenceControlVideoMessage>(&Permissions::webcam);
    AddSwitch<CSetConferenceControlRaiseHandMessage>(&Permissions::raiseHand);
    AddSwitch<CSetConferenceControlKnockMessage>(&Permissions::knock);
    room.messages.On<CChangeMustRequestToTalkMessage>([this](Participant& sender, auto& change) {
        if (Publish(sender.userId, change))
            m_room.permissions.mustRequestToTalk = change.mustRequestToTalk;
    });
    room.messages.On<CSetChatAllowedByOwnerMessage>([this](Participant& sender, auto& change) {
        if (!Publish(sender.userId, change))
            return;
        m_room.permissions.publicChat = change.chatAllowed;
        m_room.permissions.privateChat = change.privateChatAllowed;
    });
}

void CControls::Welcome(ClientId newcomer)
{
    for (const auto& [type, change] : m_changes)
        m_room.transport.Push(newcomer, change);
}

bool CControls::Publish(ClientId sender, const CConferenceMessage& change)
{
    if (!m_room.IsOwnerOrPresenter(sender))
        return false;
    m_changes[change.typeId] = change.Encode();
    m_room.SendToOthers(sender, change);
    return true;
}

} // namespace CorvaneServer
