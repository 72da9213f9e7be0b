#include "controllers/chat/ConversationDataController.h"

#include "controllers/ControllerManager.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/server/PostMessageToServerController.h"
#include "controllers/server/SendMessageToServerController.h"
#include "controllers/server/ServerFeatureQuery.h"
#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "foundation/ShownText.h"
#include "foundation/StatCollector.h"
#include "foundation/StringUtils.h"
#include "models/chat/ChatPost.h"

namespace CorvaneClient
{

CConversationDataController::CConversationDataController(CControllerManager& manager) : m_manager(manager)
{
    SetChatEnabledOnServer(QueryServerFeature(manager, CChatEnabledOnServerMessage()));
}

std::optional<std::uint32_t> CConversationDataController::CreateConversation()
{
    if (!m_manager.GetControlSettingsController()->GetModel().IsPrivateChatAllowed())
        return std::nullopt;

    const CCreateNewConversationMessage request;
    CCreateNewConversationMessage answer;
    std::wstring error;
    if (!m_manager.GetSendMessageToServerController()->SendMessageToServer(request, answer, error))
        return std::nullopt;

    // What is meant to be private must never go to the conversation with all users.
    const std::uint32_t id = answer.conversationId;
    if (id == CCreateNewConversationMessage::kRefused || id == kMeetingConversationId)
        return std::nullopt;

    LogTrace(L"Created new conversation - server gave us ID %d", id);
    CConversationData::CreateConversation(id, false);
    GetStatCollector()->Record(StatCategory::Chat, "sb", "CreateConversation", true);
    return id;
}

void CConversationDataController::AddConversation(std::uint32_t conversationId)
{
    const std::vector<std::uint32_t> open = GetConversationIds();
    if (GetConversationCount() >= kMaxConversations && std::ranges::find(open, conversationId) == open.end())
        return LogError(L"Ignoring the conversation %u that the server opened: %d are open already", conversationId,
                        GetConversationCount());
    CConversationData::CreateConversation(conversationId, true);
    GetStatCollector()->Record(StatCategory::Chat, "sb", "CreateConversation", false);
}

void CConversationDataController::AddUser(std::uint32_t conversationId, std::uint32_t participantId, bool fromServer)
{
    if (!fromServer)
        Post(CAddUserToConversationMessage(conversationId, participantId));
    CConversationData::AddUser(conversationId, {GetParticipantName(participantId), participantId}, fromServer);
    GetStatCollector()->Record(StatCategory::Chat, "s", "AddUser");
}

void CConversationDataController::RemoveUser(std::uint32_t conversationId, std::uint32_t participantId, bool fromServer)
{
    if (conversationId == kMeetingConversationId)
        return;
    if (participantId == m_manager.GetMyUserId())
        RemoveConversation(conversationId);
    else
        CConversationData::RemoveUser(conversationId, participantId, fromServer);
    if (!fromServer)
        Post(CRemoveUserFromConversationMessage(conversationId, participantId));
    GetStatCollector()->Record(StatCategory::Chat, "s", "RemoveUser");
}

void CConversationDataController::SendChatMessage(const std::wstring& text)
{
    // One post, however long: each client shows it under one "Name:" line, in paragraphs that its page can lay out.
    Post(CSendChatMessageMessage(GetCurrentConversationId(), m_manager.GetMyUserId(), text));
    const bool isPrivate = GetCurrentConversationId() != kMeetingConversationId;
    GetStatCollector()->Record(StatCategory::Chat, "si", "ReceiveMessage", isPrivate);
}

void CConversationDataController::ReceiveMessage(std::uint32_t conversationId, std::uint32_t senderId,
                                                 const std::wstring& text)
{
    // A post to a conversation that is not open, such as one of those past the bound that AddConversation turned
    // away (and logged), has no page to go to: thousands of them cost no more than their decoding.
    if (!HasConversation(conversationId))
        return;
    const SShownChatPost shown = MakeShownChatPost(text);
    if (shown.leftOut > 0)
        LogWarning(L"A chat message of %d characters from %u was shown cut to its first %d",
                   static_cast<int>(text.size()), senderId, static_cast<int>(text.size() - shown.leftOut));
    NotifyMessage(conversationId, senderId, shown.text);
    AddMessage(conversationId, {GetParticipantName(senderId), shown.text, m_manager.GetClock().Now()});
}

void CConversationDataController::SetMinimized(bool minimized)
{
    CConversationData::SetMinimized(minimized);
    GetStatCollector()->Record(StatCategory::Chat, "sb", "Minimized", minimized);
}

std::wstring CConversationDataController::GetConversationUserNames(std::uint32_t conversationId) const
{
    // Each is named as the meeting knows them now: a user who was added before their record came has a name since. A
    // user that the meeting does not know has none, and is left out rather than shown as an empty name between
    // commas; a conversation of such users only is one of no users that can be named.
    std::vector<std::wstring> names;
    for (const SConversationUser& user : GetConversationUsers(conversationId))
    {
        if (user.id == m_manager.GetMyUserId())
            continue;
        std::wstring name = GetParticipantName(user.id);
        if (name.empty())
            name = user.name;
        if (!name.empty())
            names.push_back(std::move(name));
    }
    return BoundShownText(Join(names, L", "), kShownName, L"the names of a conversation");
}

std::wstring CConversationDataController::GetParticipantName(std::uint32_t participantId) const
{
    return m_manager.GetParticipantListController()->GetModel().FindParticipant(participantId).shownName;
}

void CConversationDataController::Post(const CConferenceMessage& message) const
{
    m_manager.GetPostMessageToServerController()->PostMessageToServer(message);
}

} // namespace CorvaneClient
