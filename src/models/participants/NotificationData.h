// What the notification balloon lists: raised hands first, then knocks and their answers, each in order of arrival.
#pragma once

#include "foundation/Clock.h"
#include "models/Observer.h"
#include "models/participants/KnockData.h"

#include <variant>

namespace CorvaneClient
{

struct CRaiseHandNotificationItem
{
    std::wstring participantName;
    bool canLower = false; // the local user may lower this hand
};

struct CKnockRequestNotificationItem
{
    CKnockRequest request;
    bool showAnswerButtons = false;
    bool showBlockButton = false;
    bool answered = false; // by the local user; the server has yet to confirm
};

struct CKnockResponseNotificationItem
{
    CKnockRequest request; // with its response
};

// Smaller comes first. It also tells the two kinds of id apart, which may well be equal.
enum class NotificationPriority
{
    RaisedHand = 1,
    Knock = 3
};

struct CNotificationItem
{
    // Null when the item is of another kind.
    template <class Kind>
    const Kind* As() const
    {
        return std::get_if<Kind>(&content);
    }

    NotificationPriority priority = NotificationPriority::RaisedHand;
    std::uint32_t notificationId = 0; // of the participant or the knock request
    std::variant<CRaiseHandNotificationItem, CKnockRequestNotificationItem, CKnockResponseNotificationItem> content;
    // The tick count when the hand or knock came; an item that takes the place of another keeps its time.
    DWORD arrivedMs = 0;
};

// The data of hints 1 to 4 is the item's index.
enum class NotificationHint
{
    Subscribed = 0,
    Appended = 1,
    Inserted = 2,
    Removing = 3, // the item is still there
    Replaced = 4,
    ShownSet = 5
};

class CNotificationData : public CObservable<NotificationHint, int>
{
public:
    // The clock stamps each notification's arrival, and must outlive the model.
    explicit CNotificationData(const ISystemFunctions& clock = SystemClock()) : m_clock(&clock) {}

    int GetNotificationCount() const { return static_cast<int>(m_items.size()); }

    // References last until the next change: keep a copy, or the index.
    const std::vector<CNotificationItem>& GetNotifications() const { return m_items; }
    std::vector<CNotificationItem> GetKnockRequestNotifications() const;

    // Throws std::out_of_range.
    const CNotificationItem& GetNotificationAt(int index) const { return m_items.at(index); }

    bool AreNotificationsShown() const { return m_shown; }

    // Each takes the place of an earlier item about the same hand or knock, and shows the notifications.
    void AddRaiseHandNotification(std::uint32_t participantId, const std::wstring& participantName, bool canLower);
    void AddKnockRequestNotification(const CKnockRequest& request, bool showAnswerButtons, bool showBlockButton);
    void AddKnockResponseNotification(const CKnockRequest& answeredRequest);

    // Does not notify.
    void MarkNotificationAnswered(std::uint32_t requestId);

    // Removing the last one hides the notifications.
    void RemoveNotification(NotificationPriority priority, std::uint32_t id);

    void SetNotificationsShown(bool shown) { SetAndNotify(m_shown, shown, Hint::ShownSet); }

private:
    std::optional<int> FindIndex(NotificationPriority priority, std::uint32_t id) const;
    void InsertNotification(CNotificationItem item);

    const ISystemFunctions* m_clock;
    std::vector<CNotificationItem> m_items;
    bool m_shown = false;
};

using INotificationDataModel = const CNotificationData;
using INotificationDataObserver = CObserver<CNotificationData>;

} // namespace CorvaneClient
