// The meeting's own conversation, and the private ones.
#pragma once

#include "protocol/ChatMessages.h"
#include "server/roles/Room.h"

namespace CorvaneServer
{

class CChat : public CTopic
{
public:
    explicit CChat(CRoom& room);

    void OnLeft(ClientId leaver) override;

private:
    using Members = std::set<ClientId>;

    void OnCreate(const Participant& sender, CCreateNewConversationMessage& request);
    void OnAddUser(const Participant& sender, const CAddUserToConversationMessage& message);
    void OnRemoveUser(const Participant& sender, const CRemoveUserFromConversationMessage& message);
    void OnText(const Participant& sender, CSendChatMessageMessage& message);

    // Null unless `member` takes part.
    Members* FindConversation(std::uint32_t conversationId, ClientId member);
    void SendToMembers(const Members& members, ClientId except, const CConferenceMessage& message);

    std::map<std::uint32_t, Members> m_conversations;
    std::uint32_t m_lastConversationId = kMeetingConversationId;
};

} // namespace CorvaneServer
