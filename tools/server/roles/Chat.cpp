#include "server/roles/Chat.h"

namespace CorvaneServer
{

CChat::CChat(CRoom& room) : CTopic(room)
{
    room.messages.On(this, &CChat::OnCreate);
    room.messages.On(this, &CChat::OnAddUser);
    room.messages.On(this, &CChat::OnRemoveUser);
    room.messages.On(this, &CChat::OnText);
}

// A conversation stays open for its last member, who may not have read it yet.
void CChat::OnLeft(ClientId leaver)
{
    for (auto& [id, members] : m_conversations)
        if (members.erase(leaver))
            SendToMembers(members, kNobody, CRemoveUserFromConversationMessage(id, leaver));
}

void CChat::OnCreate(const Participant& sender, CCreateNewConversationMessage& request)
{
    request.conversationId = CCreateNewConversationMessage::kRefused;
    if (!m_room.options.chat || !m_room.May(sender.userId, &Permissions::privateChat))
        return;
    request.conversationId = ++m_lastConversationId;
    m_conversations[request.conversationId] = {sender.userId};
}

void CChat::OnAddUser(const Participant& sender, const CAddUserToConversationMessage& message)
{
    Members* members = FindConversation(message.conversationId, sender.userId);
    if (!members || members->contains(message.userId) || !m_room.Find(message.userId))
        return;
    SendToMembers(*members, sender.userId, message);
    members->insert(message.userId);
    m_room.Send(message.userId, CCreateNewConversationMessage(message.conversationId));
    for (const ClientId member : *members)
        m_room.Send(message.userId, CAddUserToConversationMessage(message.conversationId, member));
}

void CChat::OnRemoveUser(const Participant& sender, const CRemoveUserFromConversationMessage& message)
{
    Members* members = FindConversation(message.conversationId, sender.userId);
    if (!members || !members->contains(message.userId))
        return;
    SendToMembers(*members, sender.userId, message);
    members->erase(message.userId);
}

// The writer gets the line too: a client shows its own text only then.
void CChat::OnText(const Participant& sender, CSendChatMessageMessage& message)
{
    if (!m_room.options.chat)
        return;
    message.senderId = sender.userId;
    if (message.conversationId == kMeetingConversationId && m_room.May(sender.userId, &Permissions::publicChat))
        m_room.SendToAll(message);
    else if (const Members* members = FindConversation(message.conversationId, sender.userId);
             members && m_room.May(sender.userId, &Permissions::privateChat))
        SendToMembers(*members, kNobody, message);
}

CChat::Members* CChat::FindConversation(std::uint32_t conversationId, ClientId member)
{
    const auto found = m_conversations.find(conversationId);
    return found != m_conversations.end() && found->second.contains(member) ? &found->second : nullptr;
}

void CChat::SendToMembers(const Members& members, ClientId except, const CConferenceMessage& message)
{
    for (const ClientId member : members)
        if (member != except)
            m_room.Send(member, message);
}

} // namespace CorvaneServer
