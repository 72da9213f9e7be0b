// Raises and lowers hands, for the local user and for the server, in its own model and in the participant list.
// The local user's actions take effect at once, so the server's echo of them finds nothing left to do.
#pragma once

#include "controllers/Controller.h"
#include "models/participants/RaiseHand.h"
#include "protocol/ProtocolCodes.h"
#include "foundation/LogThrottle.h"

namespace CorvaneClient
{

class CParticipantListController;
class CRaiseHandEnabledOnServerMessage;

class CRaiseHandController : public CController<CRaiseHand>
{
public:
    explicit CRaiseHandController(CControllerManager& manager);

    using CRaiseHand::IsRaiseHandEnabled;
    using CRaiseHand::SetRaiseHandEnabled;

    // Waits for the server's answer.
    void QueryRaiseHandEnabledOnServer();
    void HandleRaiseHandEnabledMessage(const CRaiseHandEnabledOnServerMessage& message);
    void HandleRaiseHandMessage(RaiseHandType type, std::uint32_t participantId);

    // The owner and the presenter always may.
    bool CanRaiseHand() const;
    void ToggleLocalHand();

    // The participant's own doing. For the local user, the server is told.
    void UserRaisedHand(std::uint32_t participantId);
    void UserLoweredHand(std::uint32_t participantId);

    // The local user, who must own the meeting or present, lowers another's hand.
    void UserLoweredSomeonesHand(std::uint32_t participantId);

private:
    void OwnerLoweredUsersHand(std::uint32_t participantId);
    void TimeoutLoweredUsersHand(std::uint32_t participantId);

    // True when it is the local user's hand that went down.
    bool Lower(std::uint32_t participantId, RaiseHandHint reason);
    void Post(std::uint32_t participantId, RaiseHandType type) const;

    CControllerManager& m_manager;
    CParticipantListController& m_participants;
    CLogThrottles m_throttledTrace; // a server may name a hand that is not there at every message
};

} // namespace CorvaneClient
