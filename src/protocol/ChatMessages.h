// The messages of chat. The server numbers the conversations.
#pragma once

#include "protocol/ConferenceMessage.h"

namespace CorvaneClient
{

inline constexpr std::uint32_t kMeetingConversationId = 0; // everyone takes part

// The client asks with id 0; the server answers with the new id, and announces it to those invited.
class CCreateNewConversationMessage : public CTypedMessage<MessageType::CreateNewConversation>
{
public:
    static constexpr std::uint32_t kRefused = 0xFFFFFFFF;

    CCreateNewConversationMessage() = default;
    explicit CCreateNewConversationMessage(std::uint32_t conversationId) : conversationId(conversationId) {}

    std::uint32_t conversationId = 0;

private:
    void Fields(CFieldArchive& fields) override { fields(conversationId); }
};

class CAddUserToConversationMessage : public CTypedMessage<MessageType::AddUserToConversation>
{
public:
    CAddUserToConversationMessage() = default;
    CAddUserToConversationMessage(std::uint32_t conversationId, std::uint32_t userId)
        : conversationId(conversationId), userId(userId)
    {
    }

    std::uint32_t conversationId = 0;
    std::uint32_t userId = 0;

private:
    void Fields(CFieldArchive& fields) override { fields(conversationId, userId); }
};

class CRemoveUserFromConversationMessage : public CTypedMessage<MessageType::RemoveUserFromConversation>
{
public:
    CRemoveUserFromConversationMessage() = default;
    CRemoveUserFromConversationMessage(std::uint32_t conversationId, std::uint32_t userId)
        : conversationId(conversationId), userId(userId)
    {
    }

    std::uint32_t conversationId = 0;
    std::uint32_t userId = 0;

private:
    void Fields(CFieldArchive& fields) override { fields(conversationId, userId); }
};

class CEndConversationMessage : public CTypedMessage<MessageType::EndConversation>
{
public:
    CEndConversationMessage() = default;
    explicit CEndConversationMessage(std::uint32_t conversationId) : conversationId(conversationId) {}

    std::uint32_t conversationId = 0;

private:
    void Fields(CFieldArchive& fields) override { fields(conversationId); }
};

class CSendChatMessageMessage : public CTypedMessage<MessageType::SendChatMessage>
{
public:
    CSendChatMessageMessage() = default;
    CSendChatMessageMessage(std::uint32_t conversationId, std::uint32_t senderId, std::wstring text)
        : conversationId(conversationId), senderId(senderId), text(std::move(text))
    {
    }

    std::uint32_t conversationId = 0;
    std::uint32_t senderId = 0;
    std::wstring text;

private:
    void Fields(CFieldArchive& fields) override { fields(conversationId, senderId, text); }
};

class CChatEnabledOnServerMessage : public CSwitchMessage<MessageType::ChatEnabledOnServer>
{
public:
    using CSwitchMessage::CSwitchMessage;
};

class CSetChatAllowedByOwnerMessage : public CTypedMessage<MessageType::SetChatAllowedByOwner>
{
public:
    CSetChatAllowedByOwnerMessage() = default;
    CSetChatAllowedByOwnerMessage(bool chatAllowed, bool privateChatAllowed)
        : chatAllowed(chatAllowed), privateChatAllowed(privateChatAllowed)
    {
    }

    bool chatAllowed = false;
    bool privateChatAllowed = false;

private:
    void Fields(CFieldArchive& fields) override { fields(chatAllowed, privateChatAllowed); }
};

} // namespace CorvaneClient
