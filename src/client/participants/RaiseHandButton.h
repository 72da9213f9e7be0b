// The tab's button with which the local user raises and lowers the local hand. It looks inactive while raising
// hands is not allowed.
#pragma once

#include "controls/FollowingObserver.h"
#include "controls/TextIconButton.h"
#include "models/meeting/ControlSettings.h"
#include "models/participants/RaiseHand.h"

namespace CorvaneClient
{

class CDisplayInfo;

class CRaiseHandButton : public CTextIconButton
{
public:
    explicit CRaiseHandButton(const CDisplayInfo* owner);

private:
    int OnCreate();
    void OnDestroy();
    void OnLButtonUp(UINT keys, CPoint point);
    void OnRaiseHandUpdate(RaiseHandHint hint, std::uint32_t participantId);
    void OnControlSettingsUpdate(ControlSettingsHint hint);
    void UpdateInactive();

    const CDisplayInfo* m_owner;
    IRaiseHandObserver m_raiseHand{this, &CRaiseHandButton::OnRaiseHandUpdate};
    CFollowingObserver<CControlSettings> m_controlSettings{this, &CRaiseHandButton::OnControlSettingsUpdate};
};

} // namespace CorvaneClient
