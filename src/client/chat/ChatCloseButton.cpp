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

// The button takes neither the focus nor the look of a pressed button, but holds the mouse until the release, so that
// only a release on it after a press on it leaves the conversation.
void CChatCloseButton::OnLButtonDown(UINT, CPoint)
{
    m_pressed = true;
    SetCapture();
}

// Leaving the conversation removes its tab, and hides this button, before the controller returns.
void CChatCloseButton::OnLButtonUp(UINT, CPoint point)
{
    // A window that took the mouse meanwhile, a menu say, ended the click.
    const bool clicked = std::exchange(m_pressed, false) && HasCapture() && GetClientRect().PtInRect(point);
    if (HasCapture())
        ReleaseCapture();
    if (!clicked)
        return;
    CConversationDataController* const chat = g_pControllerManager->GetConversationDataController(false);
    if (!chat)
        return;
    chat->RemoveUser(chat->GetModel().GetCurrentConversationId(), g_pControllerManager->GetMyUserId(), false);
}

} // namespace CorvaneClient
