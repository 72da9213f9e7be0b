/*
 * Keeps the conversations of the meeting, with their users and newest lines, and tells observers
 * of changes. The methods find a conversation by its id and quietly do nothing, or answer with
 * something empty, when it is missing. Where a change to conversations or users is announced, it
 * is made first, so observers see the new state. Messages differ: NotifyMessage announces a post
 * and stores nothing, AddMessage stores one and announces nothing.
 */
#include "models/chat/ConversationData.h"

namespace CorvaneClient
{

namespace
{

// Takes a const or a mutable list and gives a pointer of the same kind, null when the id is
// unknown. The pointer goes into the vector itself, so creating or removing a conversation can
// leave it dangling.
auto* Find(auto& conversations, std::uint32_t conversationId)
{
    const auto conversation = std::ranges::find(conversations, conversationId, &CConversation::conversationId);
    return conversation != conversations.end() ? &*conversation : nullptr;
}

size_t Characters(const CChatMessageEntry& entry)
{
    return entry.senderName.size() + entry.text.size();
}

} // namespace

size_t CChatLines::Add(CChatMessageEntry entry)
{
    // Counted before the move below, which may leave the entry's strings empty. m_characters must
    // stay the sum of Characters over the lines held.
    m_characters += Characters(entry);
    m_lines.push_back(std::move(entry));
    size_t dropped = 0;
    // The newest line is in the list already, and the first condition keeps it even when it alone
    // exceeds the character bound. If 39,000 characters are held and 2,000 come, the total of
    // 41,000 drops the oldest lines until 40,000 or fewer remain: two of them, if they have 500
    // each.
    while (m_lines.size() > 1 && (m_lines.size() > kMostLines || m_characters > kMostCharacters))
    {
        m_characters -= Characters(m_lines.front());
        m_lines.pop_front();
        ++dropped;
    }
    // Once set, this stays set through later calls that drop nothing, until Clear.
    m_dropped = m_dropped || dropped > 0;
    return dropped;
}

void CChatLines::Clear()
{
    m_lines.clear();
    m_characters = 0;
    m_dropped = false;
}

std::vector<std::uint32_t> CConversationData::GetConversationIds() const
{
    std::vector<std::uint32_t> ids;
    std::ranges::transform(m_conversations, std::back_inserter(ids), &CConversation::conversationId);
    return ids;
}

bool CConversationData::HasConversation(std::uint32_t conversationId) const
{
    return Find(m_conversations, conversationId) != nullptr;
}

std::vector<SConversationUser> CConversationData::GetConversationUsers(std::uint32_t conversationId) const
{
    const CConversation* conversation = Find(m_conversations, conversationId);
    return conversation ? conversation->users : std::vector<SConversationUser>{};
}

// Gives a copy of the lines, which later posts do not change; a caller that wants them must ask
// again.
CChatLines CConversationData::GetMessages(std::uint32_t conversationId) const
{
    const CConversation* conversation = Find(m_conversations, conversationId);
    return conversation ? conversation->messages : CChatLines{};
}

bool CConversationData::IsUserInConversation(std::uint32_t conversationId, std::uint32_t participantId) const
{
    const CConversation* conversation = Find(m_conversations, conversationId);
    return conversation && std::ranges::count(conversation->users, participantId, &SConversationUser::id) > 0;
}

void CConversationData::CreateConversation(std::uint32_t conversationId, bool fromServer)
{
    // A known id returns before the notice, so observers do not hear of the same conversation
    // twice.
    if (Find(m_conversations, conversationId))
        return;
    m_conversations.push_back({conversationId});
    NotifyObservers(Hint::Created, {.conversationId = conversationId, .fromServer = fromServer});
}

void CConversationData::AddUser(std::uint32_t conversationId, const SConversationUser& user, bool fromServer)
{
    CConversation* conversation = Find(m_conversations, conversationId);
    // The id alone decides whether the user is there already; a new name for a known id is not
    // taken over.
    if (!conversation || IsUserInConversation(conversationId, user.id))
        return;
    conversation->users.push_back(user);
    NotifyObservers(Hint::UserAdded, {conversationId, user.id, user.name, fromServer});
}

void CConversationData::RemoveUser(std::uint32_t conversationId, std::uint32_t participantId, bool fromServer)
{
    CConversation* conversation = Find(m_conversations, conversationId);
    if (!conversation || conversationId == kMeetingConversationId)
        return;
    std::wstring name;
    if (const auto user = std::ranges::find(conversation->users, participantId, &SConversationUser::id);
        user != conversation->users.end())
    {
        // Copied before the erase, which destroys the entry, as the notice below still needs the
        // name.
        name = user->name;
        conversation->users.erase(user);
    }
    NotifyObservers(Hint::UserRemoved, {conversationId, participantId, name, fromServer});
}

void CConversationData::RemoveConversation(std::uint32_t conversationId)
{
    const auto matches = [&](const CConversation& conversation) {
        return conversation.conversationId == conversationId;
    };
    // The notice depends on the count erased, so an unknown id stays silent.
    if (conversationId != kMeetingConversationId && std::erase_if(m_conversations, matches) > 0)
        NotifyObservers(Hint::Removed, {conversationId});
}

// The id is not looked up: observers get the notice even for a conversation that is not in the
// list.
void CConversationData::NotifyMessage(std::uint32_t conversationId, std::uint32_t senderId, const std::wstring& text)
{
    NotifyObservers(Hint::Message, {conversationId, senderId, text});
}

void CConversationData::AddMessage(std::uint32_t conversationId, const CChatMessageEntry& entry)
{
    if (CConversation* conversation = Find(m_conversations, conversationId))
        conversation->messages.Add(entry);
}

void CConversationData::ClearMessages(std::uint32_t conversationId)
{
    if (CConversation* conversation = Find(m_conversations, conversationId))
        conversation->messages.Clear();
}

} // namespace CorvaneClient
