#include "models/participants/NotificationData.h"

#include "foundation/Log.h"

namespace CorvaneClient
{

std::vector<CNotificationItem> CNotificationData::GetKnockRequestNotifications() const
{
    std::vector<CNotificationItem> requests;
    std::ranges::copy_if(m_items, std::back_inserter(requests), &CNotificationItem::As<CKnockRequestNotificationItem>);
    return requests;
}

void CNotificationData::AddRaiseHandNotification(std::uint32_t participantId, const std::wstring& participantName,
                                                 bool canLower)
{
    InsertNotification(
        {NotificationPriority::RaisedHand, participantId, CRaiseHandNotificationItem{participantName, canLower}});
}

void CNotificationData::AddKnockRequestNotification(const CKnockRequest& request, bool showAnswerButtons,
                                                    bool showBlockButton)
{
    InsertNotification({NotificationPriority::Knock, request.requestId,
                        CKnockRequestNotificationItem{request, showAnswerButtons, showBlockButton}});
}

void CNotificationData::AddKnockResponseNotification(const CKnockRequest& answeredRequest)
{
    InsertNotification(
        {NotificationPriority::Knock, answeredRequest.requestId, CKnockResponseNotificationItem{answeredRequest}});
}

void CNotificationData::MarkNotificationAnswered(std::uint32_t requestId)
{
    const auto index = FindIndex(NotificationPriority::Knock, requestId);
    if (auto* knock = index ? std::get_if<CKnockRequestNotificationItem>(&m_items[*index].content) : nullptr)
    {
        knock->showAnswerButtons = false;
        knock->showBlockButton = false;
        knock->answered = true;
    }
}

void CNotificationData::RemoveNotification(NotificationPriority priority, std::uint32_t id)
{
    const auto index = FindIndex(priority, id);
    if (!index)
    {
        LogError(L"Asked to remove non-existent notification for notification ID %d", id);
        return;
    }
    NotifyObservers(Hint::Removing, *index);

    // The observers may have changed the list.
    if (const auto currentIndex = FindIndex(priority, id))
        m_items.erase(m_items.begin() + *currentIndex);
    if (m_items.empty())
        SetNotificationsShown(false);
}

std::optional<int> CNotificationData::FindIndex(NotificationPriority priority, std::uint32_t id) const
{
    for (int index = 0; index < GetNotificationCount(); ++index)
    {
        if (m_items[index].priority == priority && m_items[index].notificationId == id)
            return index;
    }
    return std::nullopt;
}

void CNotificationData::InsertNotification(CNotificationItem item)
{
    item.arrivedMs = m_clock->GetTickCount();
    if (const auto index = FindIndex(item.priority, item.notificationId))
    {
        item.arrivedMs = m_items[*index].arrivedMs;
        m_items[*index] = std::move(item);
        NotifyObservers(Hint::Replaced, *index);
    }
    else
    {
        const auto position = std::ranges::upper_bound(m_items, item.priority, {}, &CNotificationItem::priority);
        const Hint hint = position == m_items.end() ? Hint::Appended : Hint::Inserted;
        const auto inserted = m_items.insert(position, std::move(item));
        NotifyObservers(hint, static_cast<int>(inserted - m_items.begin()));
    }
    SetNotificationsShown(true);
}

} // namespace CorvaneClient
