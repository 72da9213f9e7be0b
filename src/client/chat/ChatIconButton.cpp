/*
 * Shows a chat menu for one participant when clicked, and carries out the chosen command. The menu
 * depends on whose button it is: the local user gets commands to leave conversations, another
 * participant gets commands to start or extend one. BuildMenu greys what the model or the
 * permissions rule out, and the command handlers fetch the controller anew, since it may have gone
 * while the menu was open.
 */
#include "client/chat/ChatIconButton.h"

#include "client/chat/ChatPermission.h"
#include "controllers/ControllerManager.h"
#include "controllers/chat/ConversationDataController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "localisation/LocalizedString.h"
#include "resources/chat/ChatIds.h"

namespace CorvaneClient
{
namespace
{

// Null when either the manager or the chat controller is missing, so callers need a single test.
CConversationDataController* Chat()
{
    return g_pControllerManager ? g_pControllerManager->GetConversationDataController(false) : nullptr;
}

constexpr int kPrivateConversationSize = 2;

} // namespace

CChatIconButton::CChatIconButton()
{
    On<WM_LBUTTONUP>(&CChatIconButton::OnLButtonUp);
    OnCommand(ID_CHAT_NEW_CONVERSATION, &CChatIconButton::CreateConversationWithParticipant);
    OnCommand(ID_CHAT_ADD_PARTICIPANT, &CChatIconButton::AddParticipantToSelectedConversation);
    OnCommand(ID_CHAT_CLOSE_FROM_LIST, &CChatIconButton::ShowConversationList);
    OnCommand(ID_CHAT_CLOSE_ALL, &CChatIconButton::CloseAllConversations);
}

CChatIconButton::~CChatIconButton() = default;

bool CChatIconButton::IsLocalUsersButton() const
{
    return g_pControllerManager && m_participantId == g_pControllerManager->GetMyUserId();
}

// The list dialog is made once, and just for the local user's button, the one whose menu offers
// it. The id must be set while the controller manager exists, or no dialog is made.
void CChatIconButton::SetParticipantId(std::uint32_t participantId)
{
    m_participantId = participantId;
    if (IsLocalUsersButton() && !m_listDialog)
    {
        m_listDialog = std::make_unique<CChatConversationListDlg>(*this);
        m_listDialog->Create(*this);
    }
}

// Without a chat controller the menu comes back empty.
CMenu CChatIconButton::BuildMenu() const
{
    CMenu menu;
    menu.CreatePopupMenu();
    const auto* chat = Chat();
    if (!chat)
        return menu;
    const CConversationData& model = chat->GetModel();
    if (IsLocalUsersButton())
    {
        // The closing commands skip the first conversation, so with fewer than two there is
        // nothing to leave.
        const UINT state = model.GetConversationCount() < 2 ? MF_GRAYED : 0;
        menu.AppendItem(ID_CHAT_CLOSE_FROM_LIST, LoadLocalizedString(L"Close Conversations From List..."), state);
        menu.AppendItem(ID_CHAT_CLOSE_ALL, LoadLocalizedString(L"Close All Conversations"), state);
        return menu;
    }

    menu.AppendItem(ID_CHAT_NEW_CONVERSATION, LoadLocalizedString(L"Create a New Conversation with Participant"));
    menu.AppendItem(ID_CHAT_ADD_PARTICIPANT, LoadLocalizedString(L"Add Participant to Selected Conversation"));
    const auto* settings = g_pControllerManager->GetControlSettingsController(false);
    if (!settings || !HasPrivateChatPermission(settings->GetModel()))
    {
        menu.EnableItem(ID_CHAT_NEW_CONVERSATION, false);
        menu.EnableItem(ID_CHAT_ADD_PARTICIPANT, false);
        return menu;
    }
    const std::uint32_t selected = model.GetCurrentConversationId();
    // Nobody can be added to the meeting's conversation by hand, nor to one that they are already
    // in.
    if (selected == kMeetingConversationId || model.IsUserInConversation(selected, m_participantId))
        menu.EnableItem(ID_CHAT_ADD_PARTICIPANT, false);
    for (const std::uint32_t id : model.GetConversationIds())
    {
        // A conversation of two that includes this participant rules out a new one; one of three
        // does not, so a private talk can still be started beside a group.
        if (model.IsUserInConversation(id, m_participantId) &&
            model.GetConversationUsers(id).size() == kPrivateConversationSize)
            menu.EnableItem(ID_CHAT_NEW_CONVERSATION, false);
    }
    return menu;
}

void CChatIconButton::OnLButtonUp(UINT keys, CPoint point)
{
    if (!ReleaseClick(keys, point))
        return;
    if (g_pControllerManager && g_pControllerManager->IsExiting())
        return;
    const CMenu menu = BuildMenu();
    const CRect rect = GetWindowRect();
    // The choice comes back as WM_COMMAND; the row, and with it this button, may be gone by then, in which case the
    // command goes nowhere.
    menu.TrackPopupMenu(TPM_RIGHTBUTTON, rect.BottomRight(), *this);
}

void CChatIconButton::CreateConversationWithParticipant()
{
    // Copied before the wait below, during which this button may be destroyed. After it the method
    // uses locals and the free function Chat(), not members.
    const std::uint32_t participant = m_participantId;
    auto* chat = Chat();
    if (!chat)
        return;
    // Waits for the server; the chat window switches to the new tab meanwhile.
    const std::optional<std::uint32_t> conversation = chat->CreateConversation();
    // No id means that no conversation was made, so there is nothing to add users to.
    if (!conversation)
        return;
    // Looked up again, because the pointer from before the wait may no longer be valid.
    if ((chat = Chat()) == nullptr)
        return;
    chat->AddUser(*conversation, g_pControllerManager->GetMyUserId(), false);
    chat->AddUser(*conversation, participant, false);
}

void CChatIconButton::AddParticipantToSelectedConversation()
{
    if (auto* chat = Chat())
        chat->AddUser(chat->GetModel().GetCurrentConversationId(), m_participantId, false);
}

void CChatIconButton::ShowConversationList()
{
    // Null on the buttons of other participants, where this does nothing.
    if (m_listDialog)
        m_listDialog->ShowWindow(SW_SHOW);
}

void CChatIconButton::CloseAllConversations()
{
    auto* chat = Chat();
    if (!chat)
        return;
    // Each removal changes the list of conversations, so walk a copy of it.
    const std::vector<std::uint32_t> ids = chat->GetModel().GetConversationIds();
    const std::uint32_t localId = g_pControllerManager->GetMyUserId();
    // Starts at 1 to stay in the first conversation: with ids 0, 4 and 7, the user leaves 4 and 7.
    for (size_t i = 1; i < ids.size(); ++i)
    {
        // Fetched anew on each pass, as the controller may go away between two removals; the
        // remaining ids are then passed over.
        if ((chat = Chat()) != nullptr)
            chat->RemoveUser(ids[i], localId, false);
    }
}

} // namespace CorvaneClient
