// Runs the chat of a meeting. Where an operation takes fromServer, false means that the local user did it, and the
// server is told.
#pragma once

#include "controllers/Controller.h"
#include "models/chat/ConversationData.h"

#include <optional>

namespace CorvaneClient
{

class CConversationDataController : public CController<CConversationData>
{
public:
    // Asks the server whether it offers chat, and waits for the answer.
    explicit CConversationDataController(CControllerManager& manager);

    using CConversationData::ClearMessages;
    using CConversationData::RemoveConversation;
    using CConversationData::SetChatEnabledOnServer;
    using CConversationData::SetChatWindowShown;
    using CConversationData::SetCurrentConversation;

    // Starts a private conversation and waits for the server to number it; nothing when that is not allowed or fails.
    std::optional<std::uint32_t> CreateConversation();

    // Each conversation has a tab of its own; the server may open no more than this many.
    static constexpr int kMaxConversations = 100;

    // One that another participant started.
    void AddConversation(std::uint32_t conversationId);

    void AddUser(std::uint32_t conversationId, std::uint32_t participantId, bool fromServer);

    // Removing the local user removes the conversation.
    void RemoveUser(std::uint32_t conversationId, std::uint32_t participantId, bool fromServer);

    // What the user typed, to the current conversation, as one post. It appears when the server relays it back.
    void SendChatMessage(const std::wstring& text);

    // What the server relays, kept whole up to kLongestChatPost characters, cut with a mark of the cut beyond.
    void ReceiveMessage(std::uint32_t conversationId, std::uint32_t senderId, const std::wstring& text);

    void SetMinimized(bool minimized);

    // The others in the conversation, for the title of its tab and the list of conversations: their shown names,
    // together no longer than one shown name.
    std::wstring GetConversationUserNames(std::uint32_t conversationId) const;

private:
    // What windows show of it: the chat keeps this with each user and each message, so that a page, a label and
    // the memory of the meeting's chat grow with what is shown, not with what a participant's client sent.
    std::wstring GetParticipantName(std::uint32_t participantId) const;
    void Post(const CConferenceMessage& message) const;

    CControllerManager& m_manager;
};

} // namespace CorvaneClient
