// The balloon from which the client's windows make theirs: a balloon of a type, for the tab of a display.
#pragma once

#include "controls/BubbleWindowBase.h"
#include "models/display/DisplayInfo.h"
#include "models/windows/TabGeometry.h"

#include <span>

namespace CorvaneClient
{

enum class BubbleType
{
    PresenterToolsHint = 0,
    TabNotice = 1, // a click also opens the owner's participant list
    RemoteControlNotice = 2,
    SelectionDialogNotice = 3,
    ShareRegionInstructions = 4, // see-through for magenta and for the mouse
    NotificationList = 5
};

class CBubbleWindow : public CBubbleWindowBase
{
public:
    static constexpr COLORREF kTransparentColour = RGB(255, 0, 255);

    // The display information stays the owner's; it names the owner's tab.
    explicit CBubbleWindow(const CDisplayInfo* ownerDisplay = nullptr);

    void SetBubbleType(BubbleType type);
    bool Create(CWindow parent = {}) override;

    void SetTabRect(const CRect& rect) { m_tabRect = rect; }
    const CRect& GetTabRect() const { return m_tabRect; }

    // Puts the balloon beside a tab, in screen coordinates, with its tail towards it; dx and dy are the gaps. A
    // negative distance from the closest edge moves the balloon by that much. A tab without a known edge leaves the
    // balloon where it is and takes its tail away.
    static void PlaceAtTab(CBubbleWindow& balloon, int dx, int dy, const CRect& tab, int distance, TabEdge edge,
                           TabEdge closestEdge, bool setTail);

    // A notice that would cover one of the notices already shown, their window rectangles `shown` in screen
    // coordinates, stands below them instead, as far down as the work area lets it, and points at nothing: the tab is
    // then out of its reach. The notices at a tab so stack, the first one shown on top.
    static void StandClear(CBubbleWindowBase& balloon, std::span<const CRect> shown, int gap);

private:
    void MakeSeeThrough();
    LRESULT OnNcHitTest(CPoint screen);
    void OnLButtonUp(UINT keys, CPoint point);

    BubbleType m_type = BubbleType::PresenterToolsHint;
    CRect m_tabRect;
    const CDisplayInfo* m_ownerDisplay;
};

} // namespace CorvaneClient
