// The chat of this meeting. The conversation with all users, kMeetingConversationId, comes first and is always there;
// the others are private, and the server numbers them.
#pragma once

#include "framework/OleDateTime.h"
#include "models/Observer.h"
#include "protocol/ChatMessages.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace CorvaneClient
{

struct SConversationUser
{
    std::wstring name;
    std::uint32_t id = 0;
};

struct CChatMessageEntry
{
    std::wstring senderName; // when the message arrived
    std::wstring text;
    COleDateTime receivedAt; // local time
};

// The newest lines of a conversation, oldest first, which a page shows: at most kMostLines of them and at most
// kMostCharacters characters in all, but always the newest line, whole. However many posts arrive, a conversation
// and its page stay within these bounds, and a burst of posts costs a page what its last page-full costs.
class CChatLines
{
public:
    // A page-full under Wine, on the conference window's narrow page: the longest post, or some thirty of a thousand
    // characters in every script, put on in about a second and kept in some 40 MB; the lines of a long meeting's chat.
    static constexpr size_t kMostLines = 300;
    static constexpr size_t kMostCharacters = 40'000;

    // Answers how many of the oldest lines left for it.
    size_t Add(CChatMessageEntry entry);
    void Clear();

    // Whether earlier lines left for newer ones.
    bool HasDropped() const { return m_dropped; }
    size_t size() const { return m_lines.size(); }
    bool empty() const { return m_lines.empty(); }
    const CChatMessageEntry& operator[](size_t index) const { return m_lines[index]; }
    auto begin() const { return m_lines.begin(); }
    auto end() const { return m_lines.end(); }

private:
    std::deque<CChatMessageEntry> m_lines;
    size_t m_characters = 0;
    bool m_dropped = false;
};

struct CConversation
{
    std::uint32_t conversationId = kMeetingConversationId;
    std::vector<SConversationUser> users{};
    CChatLines messages{};
};

enum class ConversationHint
{
    Created = 0,
    UserAdded = 1,   // data: the user's id and name
    UserRemoved = 2, // the same; the name is empty when the user was not there
    Removed = 3,
    Message = 5,        // data: the sender's id and the text. It is stored after the notification
    CurrentChanged = 6, // no data
    EnabledOnServer = 7 // no data
};

struct SConversationUpdate
{
    std::uint32_t conversationId = kMeetingConversationId;
    std::uint32_t userId = 0;
    std::wstring text{};
    bool fromServer = false;
};

class CConversationData : public CObservable<ConversationHint, SConversationUpdate>
{
public:
    int GetConversationCount() const { return static_cast<int>(m_conversations.size()); }
    std::vector<std::uint32_t> GetConversationIds() const;
    bool HasConversation(std::uint32_t conversationId) const;

    // Nothing, for a conversation that does not exist.
    std::vector<SConversationUser> GetConversationUsers(std::uint32_t conversationId) const;
    CChatLines GetMessages(std::uint32_t conversationId) const;
    bool IsUserInConversation(std::uint32_t conversationId, std::uint32_t participantId) const;

    // The selected tab and its conversation, to which what the user types goes.
    std::uint32_t GetCurrentConversationId() const { return m_currentConversationId; }

    bool IsChatEnabledOnServer() const { return m_enabledOnServer; }
    bool IsChatWindowShown() const { return m_windowShown; }
    bool IsMinimized() const { return m_minimized; }

    // These ignore a conversation or a user that is there already.
    void CreateConversation(std::uint32_t conversationId, bool fromServer);
    void AddUser(std::uint32_t conversationId, const SConversationUser& user, bool fromServer);

    // These ignore the conversation with all users.
    void RemoveUser(std::uint32_t conversationId, std::uint32_t participantId, bool fromServer);
    void RemoveConversation(std::uint32_t conversationId);

    void NotifyMessage(std::uint32_t conversationId, std::uint32_t senderId, const std::wstring& text);
    void SetCurrentConversation(std::uint32_t conversationId)
    {
        SetAndNotify(m_currentConversationId, conversationId, Hint::CurrentChanged);
    }

    // A server may turn chat on or off during the meeting: the windows that hold the chat follow.
    void SetChatEnabledOnServer(bool enabled) { SetIfChanged(m_enabledOnServer, enabled, Hint::EnabledOnServer); }
    // None of these notifies.
    void AddMessage(std::uint32_t conversationId, const CChatMessageEntry& entry);
    void ClearMessages(std::uint32_t conversationId);
    void SetChatWindowShown(bool shown) { m_windowShown = shown; }
    void SetMinimized(bool minimized) { m_minimized = minimized; }

private:
    std::vector<CConversation> m_conversations{CConversation{}};
    std::uint32_t m_currentConversationId = kMeetingConversationId;
    bool m_enabledOnServer = false;
    bool m_windowShown = false;
    bool m_minimized = false;
};

using IConversationDataModel = const CConversationData;
using IConversationDataObserver = CObserver<CConversationData>;

} // namespace CorvaneClient
