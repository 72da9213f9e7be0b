#include "controllers/participants/RaiseHandController.h"

#include "controllers/ControllerManager.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/server/PostMessageToServerController.h"
#include "controllers/server/ServerFeatureQuery.h"
#include "foundation/Log.h"
#include "foundation/StatCollector.h"
#include "protocol/RaiseHandMessages.h"

namespace CorvaneClient
{

namespace
{

void RecordHand(const char* event)
{
    GetStatCollector()->Record(StatCategory::RaiseHand, "s", event);
}

} // namespace

CRaiseHandController::CRaiseHandController(CControllerManager& manager)
    : m_manager(manager), m_participants(*manager.GetParticipantListController()),
      m_throttledTrace(manager.GetClock(), kMostTracedLinesPerSecond)
{
}

void CRaiseHandController::QueryRaiseHandEnabledOnServer()
{
    SetRaiseHandEnabled(QueryServerFeature(m_manager, CRaiseHandEnabledOnServerMessage(true, false)));
}

void CRaiseHandController::HandleRaiseHandEnabledMessage(const CRaiseHandEnabledOnServerMessage& message)
{
    SetRaiseHandEnabled(message.enabled);
}

void CRaiseHandController::HandleRaiseHandMessage(RaiseHandType type, std::uint32_t participantId)
{
    if (type < RaiseHandType::Raised || type > RaiseHandType::LoweredByTimeout)
    {
        m_throttledTrace.Log(LogLevel::Error, L"Unhandled RAISEHAND_MSGTYPE %d in switch statement", type);
        return;
    }
    const CParticipantEntry participant = m_participants.GetModel().FindParticipant(participantId);
    if (participant.id == 0)
    {
        // The list keeps the hands, so a stranger's could never be lowered again.
        m_throttledTrace.Log(LogLevel::Error, L"Ignoring the hand of %u, who is not in the meeting", participantId);
        return;
    }
    const bool raised = type == RaiseHandType::Raised;
    if (participant.handRaised == raised)
        return;

    if (raised)
        UserRaisedHand(participantId);
    else if (type == RaiseHandType::Lowered)
        UserLoweredHand(participantId);
    else if (type == RaiseHandType::LoweredByOther)
        OwnerLoweredUsersHand(participantId);
    else
        TimeoutLoweredUsersHand(participantId);
    m_participants.SetHandRaised(participantId, raised);
}

bool CRaiseHandController::CanRaiseHand() const
{
    return m_manager.GetControlSettingsController()->GetModel().IsRaiseHandAllowed() ||
           m_manager.IsLocalUserOwnerOrPresenter();
}

void CRaiseHandController::ToggleLocalHand()
{
    if (!CanRaiseHand())
        return;
    if (IsHandRaised())
        UserLoweredHand(m_manager.GetMyUserId());
    else
        UserRaisedHand(m_manager.GetMyUserId());
}

void CRaiseHandController::UserRaisedHand(std::uint32_t participantId)
{
    const bool isLocal = participantId == m_manager.GetMyUserId();
    if (!RaiseHand(participantId, isLocal))
    {
        LogError(L"Problems raising hand.");
    }
    else if (isLocal)
    {
        m_participants.SetHandRaised(participantId, true);
        Post(participantId, RaiseHandType::Raised);
        RecordHand("UserRaisedHand");
    }
}

void CRaiseHandController::UserLoweredHand(std::uint32_t participantId)
{
    if (!Lower(participantId, Hint::LoweredByUser))
        return;
    m_participants.SetHandRaised(participantId, false);
    Post(participantId, RaiseHandType::Lowered);
    RecordHand("UserLoweredHand");
}

void CRaiseHandController::UserLoweredSomeonesHand(std::uint32_t participantId)
{
    m_participants.SetHandRaised(participantId, false);
    LowerHand(participantId, false, Hint::LoweredByOwner);
    Post(participantId, RaiseHandType::LoweredByOther);
    RecordHand("UserLoweredSomeonesHand");
}

void CRaiseHandController::OwnerLoweredUsersHand(std::uint32_t participantId)
{
    if (Lower(participantId, Hint::LoweredByOwner))
        RecordHand("OwnerLoweredUsersHand");
}

void CRaiseHandController::TimeoutLoweredUsersHand(std::uint32_t participantId)
{
    m_participants.SetHandRaised(participantId, false);
    if (Lower(participantId, Hint::LoweredByTimeout))
        RecordHand("TimeoutLoweredUsersHand");
}

bool CRaiseHandController::Lower(std::uint32_t participantId, RaiseHandHint reason)
{
    const bool isLocal = participantId == m_manager.GetMyUserId();
    if (LowerHand(participantId, isLocal, reason))
        return isLocal;
    LogError(L"Problems lowering hand.");
    return false;
}

void CRaiseHandController::Post(std::uint32_t participantId, RaiseHandType type) const
{
    m_manager.GetPostMessageToServerController()->PostMessageToServer(CRaiseHandMessage(participantId, type));
}

} // namespace CorvaneClient
