#include "controls/BubbleWindow.h"

#include "controllers/ControllerManager.h"
#include "controllers/windows/CorvaneTabController.h"
#include "foundation/Log.h"
#include "foundation/WindowHelpers.h"

#include <algorithm>

namespace CorvaneClient
{

namespace
{

constexpr BYTE kOpaque = 255;

struct Placement
{
    std::optional<CPoint> topLeft;
    CBubbleWindowBase::TailPosition tail = CBubbleWindowBase::NONE;
};

Placement ChoosePlacement(CSize size, int dx, int dy, const CRect& tab, int distance, TabEdge edge, TabEdge closest)
{
    const int xr = tab.right - size.cx - dx + (distance < 0 ? distance : 0);
    const bool acrossEnd = closest == TabEdge::Left || closest == TabEdge::Right;
    const bool alongEnd = closest == TabEdge::Top || closest == TabEdge::Bottom;
    const int besideRight = tab.left - size.cx - dx;
    const int above = tab.bottom - size.cy - dy;
    switch (edge)
    {
    case TabEdge::Top:
        if (acrossEnd)
            return {CPoint(xr, tab.bottom + dy), CBubbleWindowBase::TOP_RIGHT};
        break;
    case TabEdge::Bottom:
        if (acrossEnd)
            return {CPoint(xr, tab.top - size.cy - dy), CBubbleWindowBase::BOTTOM_RIGHT};
        break;
    case TabEdge::Right:
        if (alongEnd)
            return {CPoint(besideRight, above),
                    closest == TabEdge::Top ? CBubbleWindowBase::TOP_RIGHT : CBubbleWindowBase::BOTTOM_RIGHT};
        break;
    case TabEdge::Left:
        if (alongEnd)
            return {CPoint(tab.right + dx, above),
                    closest == TabEdge::Top ? CBubbleWindowBase::TOP_LEFT : CBubbleWindowBase::BOTTOM_LEFT};
        break;
    default:
        break;
    }
    return {};
}

// How high a balloon placed at the tab may be, tail included, so that it stays on the work area: it hangs down from a
// tab at the top, and stands up from the tab's bottom at the other edges.
int GetRoomAtTab(int dy, const CRect& tab, TabEdge edge, const CRect& workArea)
{
    switch (edge)
    {
    case TabEdge::Top:
        return workArea.bottom - tab.bottom - dy;
    case TabEdge::Bottom:
        return tab.top - dy - workArea.top;
    case TabEdge::Left:
    case TabEdge::Right:
        return tab.bottom - dy - workArea.top;
    default:
        return workArea.Height();
    }
}

} // namespace

CBubbleWindow::CBubbleWindow(const CDisplayInfo* ownerDisplay) : m_ownerDisplay(ownerDisplay)
{
    On<WM_NCHITTEST>(&CBubbleWindow::OnNcHitTest);
    On<WM_LBUTTONUP>(&CBubbleWindow::OnLButtonUp);
}

void CBubbleWindow::SetBubbleType(BubbleType type)
{
    m_type = type;
    if (IsWindow())
        MakeSeeThrough();
}

bool CBubbleWindow::Create(CWindow parent)
{
    if (!CBubbleWindowBase::Create(parent))
        return false;
    MakeSeeThrough();
    return true;
}

void CBubbleWindow::MakeSeeThrough()
{
    if (m_type != BubbleType::ShareRegionInstructions)
        return;
    ModifyStyleEx(0, WS_EX_LAYERED);
    ::SetLayeredWindowAttributes(Handle(), kTransparentColour, kOpaque, LWA_ALPHA | LWA_COLORKEY);
}

LRESULT CBubbleWindow::OnNcHitTest(CPoint)
{
    if (m_type == BubbleType::ShareRegionInstructions)
        return HTTRANSPARENT;
    return Default();
}

void CBubbleWindow::OnLButtonUp(UINT keys, CPoint point)
{
    if (m_type == BubbleType::ShareRegionInstructions)
    {
        LogError(L"Hit BubbleWindow's OnLButtonUp mouse handler, even though this ShareRegion bubble should never pass "
                 L"a hit test.");
        return;
    }
    CBubbleWindowBase::OnLButtonUp(keys, point);
    if (m_type != BubbleType::TabNotice || !m_ownerDisplay || !g_pControllerManager)
        return;
    if (CCorvaneTabController* const tabs = g_pControllerManager->GetCorvaneTabController())
        tabs->ActivateParticipantsButton(m_ownerDisplay->GetWindowKey());
}

void CBubbleWindow::PlaceAtTab(CBubbleWindow& balloon, int dx, int dy, const CRect& tab, int distance, TabEdge edge,
                               TabEdge closestEdge, bool setTail)
{
    balloon.SetTabRect(tab);
    const CRect workArea = GetWorkAreaOfPoint(tab.CenterPoint());
    balloon.SetHeightLimit(std::max(1, GetRoomAtTab(dy, tab, edge, workArea)));
    const CSize size(balloon.GetWidth(), balloon.GetHeight());
    const Placement placement = ChoosePlacement(size, dx, dy, tab, distance, edge, closestEdge);
    // A balloon wider than the room beside the tab would run off the side of the screen: it stays on it, and its tail
    // then points a little beside the tab. Its height is kept to the room above or below the tab by the limit.
    if (placement.topLeft)
    {
        const CRect kept = KeepRectInArea({*placement.topLeft, size}, {workArea.left, placement.topLeft->y,
                                                                       workArea.right, placement.topLeft->y + size.cy});
        balloon.MoveTo(kept.left, kept.top);
    }
    if (setTail)
        balloon.SetAnchor(placement.tail);
}

void CBubbleWindow::StandClear(CBubbleWindowBase& balloon, std::span<const CRect> shown, int gap)
{
    const auto placed = [&] { return balloon.GetDesiredRect(); };
    const auto covered = [&](const CRect& rect) {
        return std::ranges::find_if(shown, [&](const CRect& other) { return rect.Intersects(other); });
    };
    if (covered(placed()) == shown.end())
        return;
    balloon.SetAnchor(NONE);
    CRect rect = placed();
    const CRect work = GetWorkAreaOfPoint(rect.CenterPoint());
    // Each step goes below one more of them and never back up, so it ends.
    for (auto hit = covered(rect); hit != shown.end(); hit = covered(rect))
        rect.MoveToY(hit->bottom + gap);
    balloon.MoveTo(rect.left, std::max<int>(work.top, std::min<int>(rect.top, work.bottom - rect.Height())));
}

} // namespace CorvaneClient
