/*
 * Turns a notification into the balloon cell that shows it: the item's class decides the cell's
 * class, and the finished cell is handed to the caller, who owns it. Names that came with a
 * notification pass through BoundShownText before a cell is given them here. A crowd gets one
 * summary cell instead, built from its first item and the number of the others.
 */
#include "client/participants/NotificationCellFactory.h"

#include "client/participants/KnockNotificationCell.h"
#include "client/participants/KnockResponseNotificationCell.h"
#include "client/participants/NotificationSummaryCell.h"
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
        // The cell is given the request's id and no name. The second argument needs both
        // conditions: a knock that is already answered passes false, even when its answer buttons
        // are wanted.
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
    // An item of none of the three kinds gets no cell, so the caller must be ready for null.
    return nullptr;
}

std::unique_ptr<CBubbleCell> CNotificationCellFactory::CreateSummaryCell(const CNotificationItem& first, int others,
                                                                         const CDisplayInfo*, CWindow parent)
{
    // Stays empty for an item of another kind; unlike in CreateNotificationCell, a cell is still
    // made then.
    std::wstring name;
    if (const auto* hand = first.As<CRaiseHandNotificationItem>())
        name = hand->participantName;
    else if (const auto* knock = first.As<CKnockRequestNotificationItem>())
        name = knock->request.userName;
    else if (const auto* answer = first.As<CKnockResponseNotificationItem>())
        name = answer->request.userName;
    return std::make_unique<CNotificationSummaryCell>(
        parent, first.priority, BoundShownText(name, kShownName, L"a participant's name"), others);
}

CNotificationCellFactory& CNotificationCellFactory::Get()
{
    static CNotificationCellFactory factory;
    return factory;
}

} // namespace CorvaneClient
