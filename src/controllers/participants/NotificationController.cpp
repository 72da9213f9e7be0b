#include "controllers/participants/NotificationController.h"

#include "controllers/ControllerManager.h"
#include "controllers/participants/KnockController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/participants/RaiseHandController.h"

namespace CorvaneClient
{

namespace
{

constexpr UINT kExpiryCheckMs = 300;
constexpr DWORD kRefusalShownMs = 5000;

} // namespace

CNotificationController::CNotificationController(CControllerManager& manager)
    : CController(manager.GetClock()), m_manager(manager)
{
    m_participants.Subscribe(manager.GetParticipantListController());
    m_knocks.Subscribe(manager.GetKnockController());
    m_hands.Subscribe(manager.GetRaiseHandController());
    StartTimer(kExpiryTimer, kExpiryCheckMs, true);
}

void CNotificationController::OnTimer(int)
{
    while (!m_manager.IsExiting())
    {
        const auto expired =
            std::ranges::find_if(m_refusalDeadlines, [](const auto& entry) { return entry.second.HasExpired(); });
        if (expired == m_refusalDeadlines.end())
            break;
        RemoveNotification(NotificationPriority::Knock, m_refusalDeadlines.extract(expired).key());
    }
}

// Once a participant has left, no message from the server lowers their hand.
void CNotificationController::UpdateParticipants(ParticipantListHint hint, const ParticipantChange& change)
{
    if (hint == ParticipantListHint::Removed && change.entry->handRaised)
        RemoveNotification(NotificationPriority::RaisedHand, change.participantId);
}

void CNotificationController::UpdateHands(RaiseHandHint hint, std::uint32_t participantId)
{
    if (hint == RaiseHandHint::Raised)
    {
        const bool canLower = m_manager.IsLocalUserOwnerOrPresenter() || participantId == m_manager.GetMyUserId();
        AddRaiseHandNotification(participantId, m_participants->FindParticipant(participantId).name, canLower);
    }
    else if (hint != RaiseHandHint::EnabledSet)
    {
        RemoveNotification(NotificationPriority::RaisedHand, participantId);
    }
}

void CNotificationController::UpdateKnocks(KnockDataHint hint, const CKnockRequest& request)
{
    if (hint == KnockDataHint::RequestAdded)
    {
        m_refusalDeadlines.erase(request.requestId);
        AddKnockRequestNotification(request, true, request.enableBlocking);
    }
    else if (hint == KnockDataHint::AnsweredByServer)
    {
        HandleServerAnswer(request);
    }
    else if (hint == KnockDataHint::AnsweredByUser)
    {
        MarkNotificationAnswered(request.requestId);
    }
}

void CNotificationController::HandleServerAnswer(const CKnockRequest& request)
{
    if (request.response == KnockStatus::Denied || request.response == KnockStatus::Blocked)
    {
        m_refusalDeadlines.insert_or_assign(request.requestId, CDeadline(kRefusalShownMs, m_manager.GetClock()));
        AddKnockResponseNotification(request);
    }
    else
    {
        // Whatever the answer, the request is gone, and its buttons would do nothing.
        RemoveNotification(NotificationPriority::Knock, request.requestId);
    }
}

} // namespace CorvaneClient
