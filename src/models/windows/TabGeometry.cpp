/*
 * Turns a tab's contents and its wanted placement into pixel rectangles, and turns a drag of the
 * grip back into a placement. Reposition sizes the tab, corrects the placement, then places the
 * tab, the panel and the elements, in that order, since later steps read earlier results. The
 * lookups and the drag code work on what the last Reposition left, so it must run after a change
 * of contents or inputs. Most of the arithmetic is written for a horizontal tab and is turned for
 * the left and right edges.
 */
#include "models/windows/TabGeometry.h"

#include "foundation/Log.h"
#include "registrations/LayoutMetrics.h"

#include <algorithm>

namespace CorvaneClient
{

using namespace LayoutMetrics;

namespace
{

// These are the same at every resolution.
constexpr int kCornerDistance = 10;
constexpr int kPopupGap = 12;
constexpr int kPanelToButtonsGap = 5;

TabEdge GetOppositeEdge(TabEdge edge)
{
    if (IsHorizontalEdge(edge))
        return edge == TabEdge::Top ? TabEdge::Bottom : TabEdge::Top;
    return edge == TabEdge::Left ? TabEdge::Right : TabEdge::Left;
}

// Both arguments share one coordinate system. The result is negative once the point is beyond that
// edge.
int GetDistanceToEdge(CPoint point, TabEdge edge, const CRect& rect)
{
    if (IsHorizontalEdge(edge))
        return edge == TabEdge::Top ? point.y - rect.top : rect.bottom - point.y;
    return edge == TabEdge::Left ? point.x - rect.left : rect.right - point.x;
}

int GetLengthAlong(TabEdge edge, CSize size)
{
    return IsHorizontalEdge(edge) ? size.cx : size.cy;
}

// A vertical tab is a horizontal one with x and y exchanged.
CRect Orient(TabEdge edge, const CRect& rect)
{
    // The exchange undoes itself, so the same call turns a rectangle to horizontal and back. A tab
    // 300 long and 40 thick becomes 40 wide and 300 high on the left edge.
    return IsHorizontalEdge(edge) ? rect : CRect(rect.top, rect.left, rect.bottom, rect.right);
}

int GetGripLength(const TabContents& contents)
{
    return contents.doubleLineGrip ? 2 * kTabGripLength : kTabGripLength.Pixels();
}

int GetElementLength(TabElement element, const TabContents& contents)
{
    switch (element)
    {
    case TabElement::Icon:
        return kTabIconSize;
    case TabElement::MenuButton:
        return contents.menuButtonLength;
    case TabElement::ShareDesktopButton:
        return contents.shareDesktopButtonLength;
    case TabElement::ShareRegionButton:
        return contents.shareRegionButtonLength;
    case TabElement::Grip:
        return GetGripLength(contents);
    default:
        return kTabButtonSize;
    }
}

// The element's length with the gaps on both sides of it.
int GetRoomNeeded(TabElement element, const TabContents& contents)
{
    if (!contents.IsShown(element))
        return 0;
    // A separator is no wider than one gap and has no gaps of its own around it.
    if (element == TabElement::Separator)
        return kTabGap;
    return GetElementLength(element, contents) + 2 * kTabGap;
}

int GetPanelLength(TabEdge edge, const TabContents& contents)
{
    // A compact panel is as long as its content on any edge. Otherwise the controls' width is the
    // base, and the content adds to it only on a horizontal edge.
    if (contents.compactPanel)
        return contents.panelContentLength;
    return kAudioControlsWidth + (IsHorizontalEdge(edge) ? contents.panelContentLength : 0);
}

CSize CalculateTabSize(const TabGeometry& tab, const TabContents& contents)
{
    // The same two gaps with which LayOutElements starts its first position.
    int length = 2 * kTabGap;
    for (const TabElement element : kTabElementOrder)
        length += GetRoomNeeded(element, contents);

    int thickness = kTabThickness;
    if (tab.panelShown)
    {
        // The panel may be longer than the row of elements; the tab then grows, and the grip moves
        // out to the new end.
        length = std::max(length, GetPanelLength(tab.placement.edge, contents));
        thickness += kAudioBandHeight + kAudioMargin;
    }
    return Orient(tab.placement.edge, {0, 0, length, thickness}).Size();
}

// `room` is what the tab leaves free of its edge.
void UseNearerEdge(TabPlacement& placement, int room)
{
    // The distance from the other end of the edge. With a room of 500 and a distance of 400 it is
    // 100, so the tab is measured from the opposite edge instead. With a distance of 600 it is
    // -100, which means that the tab would overhang, and the minimum is used.
    const int other = room - placement.distance;
    if (other >= placement.distance)
        return;
    placement.distanceEdge = GetOppositeEdge(placement.distanceEdge);
    placement.distance = other < 0 ? kTabMinEdgeDistance.Pixels() : other;
}

void KeepInsideParent(TabPlacement& placement, CSize size, CSize parent)
{
    const int room = GetLengthAlong(placement.edge, parent - size);
    UseNearerEdge(placement, room);
    // Needs a room of at least twice the minimum; in a smaller one no distance passes, and the
    // minimum is set.
    if (placement.distance >= kTabMinEdgeDistance && placement.distance <= room - kTabMinEdgeDistance)
        return;
    // Logged before the assignment, while the placement still has the rejected distance.
    LogTrace(L"Invalid Corvane Tab Distance! Change the distance [from %d to %d] to %s of Tab [width %d, height %d] on "
             L"edge %s. Parent width:%d, height:%d",
             placement.distance, kTabMinEdgeDistance.Pixels(), GetTabEdgeName(placement.distanceEdge), size.cx, size.cy,
             GetTabEdgeName(placement.edge), parent.cx, parent.cy);
    placement.distance = kTabMinEdgeDistance;
}

CPoint GetTabOffset(const TabPlacement& placement, CSize size, CSize parent)
{
    CPoint offset;
    // Each call sets one axis, so the two edges must cross. In a parent 800 wide, a tab 300 wide
    // at a distance of 100 from the right edge gets x = 800 - 300 - 100 = 400.
    const auto keepFrom = [&](TabEdge edge, int distance) {
        if (IsVerticalEdge(edge))
            offset.x = edge == TabEdge::Left ? distance : parent.cx - size.cx - distance;
        else
            offset.y = edge == TabEdge::Top ? distance : parent.cy - size.cy - distance;
    };
    keepFrom(placement.edge, 0);
    keepFrom(placement.distanceEdge, placement.distance);
    return offset;
}

// `start` and `length` run along the tab.
CRect PlaceElement(const TabGeometry& tab, TabElement element, int start, int length)
{
    // The buttons stay against the parent's edge, and the panel opens towards its middle.
    const TabEdge edge = tab.placement.edge;
    // At the bottom and right edges the parent's middle lies towards smaller coordinates, so the
    // panel comes first and the buttons start behind it.
    const bool panelFirst = tab.panelShown && (edge == TabEdge::Bottom || edge == TabEdge::Right);
    const int side = kTabGap + (panelFirst ? kAudioBandHeight + kPanelToButtonsGap : 0);
    if (IsHorizontalEdge(edge))
        return {start, side, start + length, side + kTabButtonHeight};
    // On a vertical tab the icon stays square and sits one gap further in than the buttons.
    if (element == TabElement::Icon)
        return {CPoint(side + kTabGap, start), CSize(length, length)};
    return {side, start, side + kTabButtonSize, start + length};
}

void LayOutElements(TabGeometry& tab, const TabContents& contents)
{
    // Counted back from the tab's end and not from the elements before it, because a long panel
    // can stretch the tab past them. This reads tabRect, which must already have the new size.
    const int gripStart = GetLengthAlong(tab.placement.edge, tab.tabRect.Size()) - GetGripLength(contents) - kTabGap;
    tab.elementRects.clear();
    int position = 2 * kTabGap;
    for (const TabElement element : kTabElementOrder)
    {
        if (!contents.IsShown(element))
            continue;
        // The separators share one enumerator and cannot each have an entry in the map. They only
        // take up room here, and GetElementRectAt derives their rectangles.
        if (element != TabElement::Separator)
        {
            const int start = element == TabElement::Grip ? gripStart : position + kTabGap;
            tab.elementRects[element] = PlaceElement(tab, element, start, GetElementLength(element, contents));
        }
        position += GetRoomNeeded(element, contents);
        // Gives back one gap, so the element that follows stands one gap away and not two.
        if (element == TabElement::RaiseHandButton || element == TabElement::ParticipantsButton)
            position -= kTabGap;
    }
}

CRect PlacePanel(TabEdge edge, CSize size)
{
    // The panel spans the tab's whole length, less a margin at both ends.
    const int end = GetLengthAlong(edge, size) - kAudioMargin;
    switch (edge)
    {
    case TabEdge::Top:
        return {kAudioMargin, kTabThickness + kTabGap, end, kTabThickness + kAudioBandHeight};
    case TabEdge::Bottom:
        return {kAudioMargin, kTabGap, end, kAudioBandHeight};
    case TabEdge::Left:
        return {size.cx - kAudioBandHeight, kAudioMargin, size.cx - kTabGap, end};
    default:
        return {kAudioMargin, kAudioMargin, kAudioBandHeight, end};
    }
}

// Of the two edges that form the tab's corner, the one that the point is nearer to.
TabEdge ChooseEdgeAtCorner(const TabGeometry& tab, CPoint point)
{
    // The two edges always cross, so after the swap one is horizontal and the other vertical. A
    // point equally far from both gets the vertical one.
    TabEdge horizontal = tab.placement.edge;
    TabEdge vertical = tab.placement.distanceEdge;
    if (!IsHorizontalEdge(horizontal))
        std::swap(horizontal, vertical);
    const bool nearerHorizontal =
        GetDistanceToEdge(point, horizontal, tab.parentRect) < GetDistanceToEdge(point, vertical, tab.parentRect);
    return nearerHorizontal ? horizontal : vertical;
}

// The grip is at the tab's right or bottom end, and stays under the pointer.
int GetDistanceForGripAt(const TabGeometry& tab, CPoint point)
{
    // Example for a horizontal tab 300 long with a grip 10 wide, in a parent 800 wide, and the
    // pointer at x = 500. From the right edge the distance is 300 - 5 = 295, from the left edge
    // 500 + 5 - 300 = 205. Both put the tab's right end at 505.
    const TabEdge from = tab.placement.distanceEdge;
    const int halfGrip = tab.GetElementRect(TabElement::Grip).Width() / 2;
    const int toGrip = GetDistanceToEdge(point, from, tab.parentRect);
    if (from == TabEdge::Right || from == TabEdge::Bottom)
        return toGrip - halfGrip;
    return toGrip + halfGrip - GetLengthAlong(tab.placement.edge, tab.tabRect.Size());
}

} // namespace

const wchar_t* GetTabEdgeName(TabEdge edge)
{
    switch (edge)
    {
    case TabEdge::None:
        return L"none";
    case TabEdge::Top:
        return L"top";
    case TabEdge::Left:
        return L"left";
    case TabEdge::Right:
        return L"right";
    case TabEdge::Bottom:
        return L"bottom";
    }
    // Reached only by a number that is none of the enumerators, such as one cast from a message.
    return L"";
}

// Changes no rectangle; that takes a Reposition with these contents.
void TabContents::SetShown(TabElement element, bool shown)
{
    if (shown)
        hidden.erase(element);
    else
        hidden.insert(element);
}

void TabGeometry::Reposition(const TabContents& contents)
{
    // The size depends on the edge, which KeepInsideParent never changes; it touches only the
    // distance and the edge that this is measured from. The size therefore stays valid below.
    const CSize size = CalculateTabSize(*this, contents);
    if (!parentRect.IsRectEmpty())
        KeepInsideParent(placement, size, parentRect.Size());
    tabRect = {GetTabOffset(placement, size, parentRect.Size()), size};
    panelRect = panelShown ? PlacePanel(placement.edge, size) : CRect();
    LayOutElements(*this, contents);
}

CRect TabGeometry::GetElementRect(TabElement element) const
{
    const auto entry = elementRects.find(element);
    return entry != elementRects.end() ? entry->second : CRect();
}

CRect TabGeometry::GetElementRectAt(int position) const
{
    if (position < 0 || position >= std::ssize(kTabElementOrder))
        return {};
    if (kTabElementOrder[position] != TabElement::Separator)
        return GetElementRect(kTabElementOrder[position]);

    // A separator follows whatever is shown before it.
    while (--position >= 0)
    {
        // Calls itself for an earlier separator too. When the pointer and tool buttons are hidden,
        // the separator at position 11 finds 10 and 9 empty and lands just after the one at 8.
        // Turning the rectangle to horizontal lets "after" mean to the right on every edge.
        const CRect before = Orient(placement.edge, GetElementRectAt(position));
        if (!before.IsRectEmpty())
            return Orient(placement.edge, {before.right + 1, before.top, before.right + 1 + kTabGap, before.bottom});
    }
    return {};
}

TabCorner TabGeometry::GetCorner() const
{
    // Either edge may be the docked one: a tab on the left edge near the top and one on the top
    // edge near the left are both at the top left. A distance of 10 still counts as a corner, 11
    // does not.
    const auto touches = [&](TabEdge edge) { return placement.edge == edge || placement.distanceEdge == edge; };
    if (placement.distance > kCornerDistance)
        return TabCorner::None;
    if (touches(TabEdge::Top))
        return touches(TabEdge::Left) ? TabCorner::TopLeft : TabCorner::TopRight;
    if (touches(TabEdge::Bottom))
        return touches(TabEdge::Left) ? TabCorner::BottomLeft : TabCorner::BottomRight;
    return TabCorner::None;
}

CPoint TabGeometry::GetPopupOffset() const
{
    // Turned to horizontal, the height is the panel's thickness; a hidden panel adds 0. A panel 30
    // thick gives 42, downwards from the top edge and negative, so upwards, from the bottom edge.
    const int offset = Orient(placement.edge, panelRect).Height() + kPopupGap;
    if (IsHorizontalEdge(placement.edge))
        return {0, placement.edge == TabEdge::Top ? offset : -offset};
    if (IsVerticalEdge(placement.edge))
        return {placement.edge == TabEdge::Left ? offset : -offset, 0};
    return {};
}

std::optional<TabPlacement> TabGeometry::GetPlacementForDrag(CPoint point) const
{
    // In a corner the tab changes to the crossing edge once the pointer is nearer to that one, and
    // the old edge becomes the one to measure from.
    if (GetCorner() != TabCorner::None && ChooseEdgeAtCorner(*this, point) != placement.edge)
        return TabPlacement{placement.distanceEdge, placement.edge, kTabMinEdgeDistance};

    // Only the lower limit is applied here. The far end, and the change to the nearer edge, are
    // left to Reposition.
    const int distance = std::max(GetDistanceForGripAt(*this, point), kTabMinEdgeDistance.Pixels());
    if (distance == placement.distance)
        return std::nullopt;
    return TabPlacement{placement.edge, placement.distanceEdge, distance};
}

} // namespace CorvaneClient
