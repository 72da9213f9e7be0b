#include "client/chat/ChatCloseButton.h"

#include "controllers/ControllerManager.h"
#include "controllers/chat/ConversationDataController.h"

namespace CorvaneClient
{

CChatCloseButton::CChatCloseButton()
{
    On<WM_LBUTTONDOWN>(&CChatCloseButton::OnLButtonDown);
    On<WM_LBUTTONUP>(&CChatCloseButton::OnLButtonUp);
}

void CChatCloseButton::SetIcon(HICON icon)
{
    if (icon != GetIcon())
        CTextIconButton::SetIcon(icon);
}

void CChatCloseButton::OnLButtonDown(UINT, CPoint)
{
    m_pressed = true;
}

// Leaving the conversation removes its tab, and hides this button, before the controller returns.
void CChatCloseButton::OnLButtonUp(UINT, CPoint)
{
    if (!std::exchange(m_pressed, false))
        return;
    CConversationDataController* const chat = g_pControllerManager->GetConversationDataController(false);
    if (!chat)
        return;
    chat->RemoveUser(chat->GetModel().GetCurrentConversationId(), g_pControllerManager->GetMyUserId(), false);
}

} // namespace CorvaneClient
