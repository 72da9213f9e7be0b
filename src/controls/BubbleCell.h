// A row of a balloon: a child window that the balloon stacks below its text, sizes itself to and deletes.
#pragma once

#include "framework/Wnd.h"
#include "models/display/DisplayInfo.h"
#include "models/participants/NotificationData.h"

#include <memory>

namespace CorvaneClient
{

class CBubbleCell : public CWnd
{
public:
    // What the cell would like to have, in pixels; the balloon is made wide and high enough for all its cells.
    virtual CSize GetDesiredSize() const = 0;

    // The balloon places the cell's window at a point of its client area when it paints.
    virtual void MoveTo(CPoint topLeft) { SetPosition(topLeft); }

    // Lays out the cell's own controls again, after the balloon's set of cells has changed.
    virtual void Relayout() {}

    // Sets the cell's texts again in the current language.
    virtual void Retranslate() {}
};

// Makes the cells of the notification balloons; the participant windows supply it.
class IBubbleCellFactory
{
public:
    virtual ~IBubbleCellFactory() = default;

    // Null for a notification that has no cell. `parent` is the balloon, whose window exists.
    virtual std::unique_ptr<CBubbleCell> CreateNotificationCell(const CNotificationItem& notification,
                                                                const CDisplayInfo* owner, CWindow parent) = 0;
    // One cell for many notifications of a kind: the first of them by name, and how many others there are.
    virtual std::unique_ptr<CBubbleCell> CreateSummaryCell(const CNotificationItem& first, int others,
                                                           const CDisplayInfo* owner, CWindow parent) = 0;
};

} // namespace CorvaneClient
