// Makes the cell of each kind of notification: a raised hand, a knock, and the answer to a knock; and the cell that
// stands for many of a kind.
#pragma once

#include "controls/BubbleCell.h"

namespace CorvaneClient
{

class CNotificationCellFactory : public IBubbleCellFactory
{
public:
    std::unique_ptr<CBubbleCell> CreateNotificationCell(const CNotificationItem& notification,
                                                        const CDisplayInfo* owner, CWindow parent) override;
    std::unique_ptr<CBubbleCell> CreateSummaryCell(const CNotificationItem& first, int others,
                                                   const CDisplayInfo* owner, CWindow parent) override;

    // One for all balloons: it holds no state.
    static CNotificationCellFactory& Get();
};

} // namespace CorvaneClient
