#include "client/participants/RaiseHandIconButton.h"

#include "client/participants/HandTexts.h"
#include "controllers/ControllerManager.h"
#include "controllers/participants/RaiseHandController.h"
#include "resources/participants/ParticipantsIds.h"

namespace CorvaneClient
{

bool MayLowerHandOf(std::uint32_t participantId)
{
    return g_pControllerManager && (participantId == g_pControllerManager->GetMyUserId() ||
                                    g_pControllerManager->IsLocalUserOwnerOrPresenter());
}

void LowerHandOf(std::uint32_t participantId)
{
    auto* hands = g_pControllerManager ? g_pControllerManager->GetRaiseHandController(false) : nullptr;
    if (!hands)
        return;
    if (participantId == g_pControllerManager->GetMyUserId())
        hands->UserLoweredHand(participantId);
    else if (g_pControllerManager->IsLocalUserOwnerOrPresenter())
        hands->UserLoweredSomeonesHand(participantId);
}

CRaiseHandIconButton::CRaiseHandIconButton()
{
    On<WM_LBUTTONUP>(&CRaiseHandIconButton::OnLButtonUp);
    OnCommand(ID_LOWER_HAND, &CRaiseHandIconButton::OnLowerHand);
}

CMenu CRaiseHandIconButton::BuildMenu() const
{
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendItem(ID_LOWER_HAND, LowerHandText(), MayLowerHandOf(m_userId) ? 0 : MF_GRAYED);
    return menu;
}

void CRaiseHandIconButton::OnLButtonUp(UINT keys, CPoint point)
{
    if (!ReleaseClick(keys, point))
        return;
    if (g_pControllerManager && g_pControllerManager->IsExiting())
        return;
    const CMenu menu = BuildMenu();
    menu.TrackPopupMenu(TPM_RIGHTBUTTON, GetWindowRect().BottomRight(), *this);
}

void CRaiseHandIconButton::OnLowerHand()
{
    // The list deletes this button when the hand goes down, so take the id first.
    const std::uint32_t participantId = m_userId;
    LowerHandOf(participantId);
}

} // namespace CorvaneClient
