// The cell that stands for many notifications of a kind, as a crowd that raises its hands or knocks at once: the
// first by name, and the others counted. Their hands are lowered from the participant list, and their knocks answered
// from its list of knocks. User-interface thread only.
#pragma once

#include "client/participants/NotificationCell.h"
#include "models/participants/NotificationData.h"

namespace CorvaneClient
{

class CNotificationSummaryCell : public CNotificationCell
{
public:
    CNotificationSummaryCell(CWindow parent, NotificationPriority kind, const std::wstring& firstName, int others);

    void UpdateText() override;

private:
    NotificationPriority m_kind;
    std::wstring m_firstName;
    int m_others;
};

} // namespace CorvaneClient
