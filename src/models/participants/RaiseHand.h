// The local user's hand, and word of every hand that goes up or down. Whose hands are up is in the participant list.
#pragma once

#include "models/Observer.h"

#include <cstdint>

namespace CorvaneClient
{

enum class HandState
{
    NeverRaised = 0,
    Lowered = 1,
    Raised = 2
};

// The data of all but EnabledSet is the id of the participant whose hand it is.
enum class RaiseHandHint
{
    EnabledSet = 0,
    Raised = 1,
    LoweredByUser = 2,
    LoweredByOwner = 3, // or by the presenter
    LoweredByTimeout = 4
};

class CRaiseHand : public CObservable<RaiseHandHint, std::uint32_t>
{
public:
    bool IsHandRaised() const { return m_handState == HandState::Raised; }

    // By the server.
    bool IsRaiseHandEnabled() const { return m_enabled; }

    // Both refuse, and return false, when the local user's hand is already so. The reason is one of the Lowered hints.
    bool RaiseHand(std::uint32_t participantId, bool isLocal);
    bool LowerHand(std::uint32_t participantId, bool isLocal, RaiseHandHint reason);

    // Disabling also forgets the local user's hand.
    void SetRaiseHandEnabled(bool enabled);

    // Whether a hint and its data may change what the two questions above answer: word of another participant's hand
    // does not, and a view of the local user's hand has nothing to do for it, in a burst of ten thousand.
    static bool ConcernsLocalUser(Hint hint, std::uint32_t participantId, std::uint32_t localUserId)
    {
        return hint == Hint::EnabledSet || participantId == localUserId;
    }

private:
    HandState m_handState = HandState::NeverRaised;
    bool m_enabled = false;
};

using IRaiseHandModel = const CRaiseHand;
using IRaiseHandObserver = CObserver<CRaiseHand>;

} // namespace CorvaneClient
