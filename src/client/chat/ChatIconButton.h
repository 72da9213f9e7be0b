// The chat button of a participant row. On another participant's row its menu starts a private conversation with
// them or adds them to the selected one; on the local user's row it closes private conversations.
#pragma once

#include "client/chat/ChatConversationListDlg.h"
#include "controls/TextIconButton.h"
#include "framework/Menu.h"

#include <cstdint>
#include <memory>

namespace CorvaneClient
{

class CChatIconButton : public CTextIconButton
{
public:
    CChatIconButton();
    ~CChatIconButton() override;

    // The local user's own button gets the dialog that closes conversations.
    void SetParticipantId(std::uint32_t participantId);
    std::uint32_t GetParticipantId() const { return m_participantId; }

    // The menu as a click would show it; the caller owns it.
    CMenu BuildMenu() const;

    // The menu's commands.
    void CreateConversationWithParticipant();
    void AddParticipantToSelectedConversation();
    void ShowConversationList();
    void CloseAllConversations();

private:
    void OnLButtonUp(UINT keys, CPoint point);
    bool IsLocalUsersButton() const;

    std::uint32_t m_participantId = 0;
    std::unique_ptr<CChatConversationListDlg> m_listDialog;
};

} // namespace CorvaneClient
