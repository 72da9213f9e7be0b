/*
 * Keeps the state of the local user's hand and announces hands that go up or down; for another
 * participant nothing is stored, so a repeated call notifies again.
 */
#include "models/participants/RaiseHand.h"

#include "foundation/Log.h"

namespace CorvaneClient
{

bool CRaiseHand::RaiseHand(std::uint32_t participantId, bool isLocal)
{
    if (isLocal && IsHandRaised())
    {
        LogError(L"Asked to raise hand, but it is already raised.");
        return false;
    }
    if (isLocal)
        m_handState = HandState::Raised;
    NotifyObservers(Hint::Raised, participantId);
    return true;
}

bool CRaiseHand::LowerHand(std::uint32_t participantId, bool isLocal, RaiseHandHint reason)
{
    // The reasons run from 2 to 4, so EnabledSet (0) and Raised (1) are refused here.
    if (reason < Hint::LoweredByUser || reason > Hint::LoweredByTimeout)
    {
        LogError(L"HandleLowerHandMessage receiving wrong RaiseHand update. INCORRECT.");
        return false;
    }
    if (isLocal && !IsHandRaised())
    {
        LogError(L"Asked to lower hand, but it is already lowered.");
        return false;
    }
    if (isLocal)
        m_handState = HandState::Lowered;
    NotifyObservers(reason, participantId);
    return true;
}

void CRaiseHand::SetRaiseHandEnabled(bool enabled)
{
    // Reset before the notification, so that an observer of EnabledSet already finds the hand
    // down.
    if (!enabled)
        m_handState = HandState::NeverRaised;
    SetAndNotify(m_enabled, enabled, Hint::EnabledSet);
}

} // namespace CorvaneClient
