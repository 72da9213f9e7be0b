// Turns raised hands and knocks into notifications. A hand's lasts while it is up, and a knock's until the server's
// answer; a refusal then stays on view for five seconds.
#pragma once

#include "controllers/Controller.h"
#include "foundation/Clock.h"
#include "foundation/Timerable.h"
#include "models/participants/KnockData.h"
#include "models/participants/NotificationData.h"
#include "models/participants/ParticipantList.h"
#include "models/participants/RaiseHand.h"

#include <map>

namespace CorvaneClient
{

class CNotificationController : public CController<CNotificationData>, public CTimerable
{
public:
    static constexpr int kExpiryTimer = 0;

    explicit CNotificationController(CControllerManager& manager);

    using CNotificationData::SetNotificationsShown;

    void OnTimer(int timerId) override;

private:
    void UpdateParticipants(ParticipantListHint hint, const ParticipantChange& change);
    void UpdateHands(RaiseHandHint hint, std::uint32_t participantId);
    void UpdateKnocks(KnockDataHint hint, const CKnockRequest& request);
    void HandleServerAnswer(const CKnockRequest& request);

    CControllerManager& m_manager;
    std::map<std::uint32_t, CDeadline> m_refusalDeadlines; // by request id
    IParticipantListObserver m_participants{this, &CNotificationController::UpdateParticipants};
    IRaiseHandObserver m_hands{this, &CNotificationController::UpdateHands};
    IKnockDataObserver m_knocks{this, &CNotificationController::UpdateKnocks};
};

} // namespace CorvaneClient
