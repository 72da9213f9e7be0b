#include "client/participants/RaiseHandButton.h"

#include "controllers/ControllerManager.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/participants/RaiseHandController.h"
#include "foundation/Log.h"
#include "resources/participants/ParticipantsIds.h"

namespace CorvaneClient
{

CRaiseHandButton::CRaiseHandButton(const CDisplayInfo* owner) : m_owner(owner)
{
    On<WM_CREATE>(&CRaiseHandButton::OnCreate);
    On<WM_DESTROY>(&CRaiseHandButton::OnDestroy);
    On<WM_LBUTTONUP>(&CRaiseHandButton::OnLButtonUp);
}

int CRaiseHandButton::OnCreate()
{
    if (Default() == -1)
    {
        LogError(L"Error: CRaiseHandButton::OnCreate Failed");
        return -1;
    }
    SetImageResource(IDB_HAND_RAISE);
    m_controlSettings.Subscribe(g_pControllerManager->GetControlSettingsController(false));
    m_raiseHand.Subscribe(g_pControllerManager->GetRaiseHandController(false), NotifyNow::Yes);
    return 0;
}

void CRaiseHandButton::OnDestroy()
{
    m_controlSettings.Unsubscribe();
    m_raiseHand.Unsubscribe();
}

void CRaiseHandButton::OnRaiseHandUpdate(RaiseHandHint hint, std::uint32_t participantId)
{
    if (!CRaiseHand::ConcernsLocalUser(hint, participantId, g_pControllerManager->GetMyUserId()))
        return;
    SetImageResource(m_raiseHand->IsHandRaised() ? IDB_HAND_LOWER : IDB_HAND_RAISE);
    UpdateInactive();
}

void CRaiseHandButton::OnControlSettingsUpdate(ControlSettingsHint hint)
{
    if (hint == ControlSettingsHint::RaiseHand)
        UpdateInactive();
}

void CRaiseHandButton::UpdateInactive()
{
    const auto* settings = g_pControllerManager->GetControlSettingsController(false);
    const bool allowed =
        (settings && settings->GetModel().IsRaiseHandAllowed()) || g_pControllerManager->IsLocalUserOwnerOrPresenter();
    SetInactive(!allowed);
}

void CRaiseHandButton::OnLButtonUp(UINT keys, CPoint point)
{
    if (!ReleaseClick(keys, point))
        return;
    if (auto* hands = g_pControllerManager->GetRaiseHandController(false))
        hands->ToggleLocalHand();
}

} // namespace CorvaneClient
