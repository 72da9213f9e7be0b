#include "client/participants/NotificationCellFactory.h"

#include "client/participants/KnockNotificationCell.h"
#include "client/participants/KnockResponseNotificationCell.h"
#include "client/participants/RaiseHandNotificationCell.h"
#include "foundation/ShownText.h"

namespace CorvaneClient
{

std::unique_ptr<CBubbleCell> CNotificationCellFactory::CreateNotificationCell(const CNotificationItem& notification,
                                                                              const CDisplayInfo*, CWindow parent)
{
    if (const auto* hand = notification.As<CRaiseHandNotificationItem>())
    {
        auto cell = std::make_unique<CRaiseHandNotificationCell>(
            parent, notification.notificationId,
            BoundShownText(hand->participantName, kShownName, L"a participant's name"));
        cell->UpdateText();
        cell->SetShowLowerButton(hand->canLower);
        return cell;
    }
    if (const auto* knock = notification.As<CKnockRequestNotificationItem>())
    {
        auto cell = std::make_unique<CKnockNotificationCell>(parent);
        cell->Setup(knock->request.requestId, knock->showAnswerButtons && !knock->answered, knock->showBlockButton);
        return cell;
    }
    if (const auto* answer = notification.As<CKnockResponseNotificationItem>())
    {
        auto cell = std::make_unique<CKnockResponseNotificationCell>(parent);
        cell->SetResponse(answer->request.requestId,
                          BoundShownText(answer->request.userName, kShownName, L"a knocker's name"),
                          answer->request.response);
        return cell;
    }
    return nullptr;
}

CNotificationCellFactory& CNotificationCellFactory::Get()
{
    static CNotificationCellFactory factory;
    return factory;
}

} // namespace CorvaneClient
