/*
 * Works out where each window's tab lies and tells observers when that changes. The contents in
 * m_contents are common to all tabs, while placement, parent rectangle and drag state belong to a
 * window, and the presenter's placements to a display. A layout change is stored, laid out by
 * Reposition and then notified, so observers read finished rectangles. Drags set a placement
 * directly, while FollowDisplay takes it from the display and may scale it. A window needs
 * InitializeTab or SetParentRect first, since the other calls do not create a tab.
 */
#include "models/windows/CorvaneTabData.h"

#include "foundation/Log.h"
#include "framework/Format.h"
#include "registrations/LayoutMetrics.h"

namespace CorvaneClient
{

using namespace LayoutMetrics;

namespace
{

constexpr int kPanelContentWidthWithoutTab = 300;
constexpr CSize kToolTipOffset{2, 16}; // from the tab's top right corner
constexpr std::size_t kDumpRuleLength = 114;

TabPlacement GetDefaultPlacement()
{
    return {TabEdge::Top, TabEdge::Right, kTabDefaultDistance};
}

// The same spot of a picture that is fitted into the parent and centred there. The picture is not empty.
int ScaleDistance(const TabPlacement& placement, CSize picture, CSize parent)
{
    const bool horizontal = IsHorizontalEdge(placement.edge);
    const int pictureLength = horizontal ? picture.cx : picture.cy;
    const int parentLength = horizontal ? parent.cx : parent.cy;

    // The smaller ratio lets the whole picture fit. For a 1000 x 500 picture in a 500 x 450 parent
    // it is min(0.5, 0.9) = 0.5, so a vertical edge of 500 becomes 250.
    const auto scale = static_cast<float>(std::min(1.0 * parent.cx / picture.cx, 1.0 * parent.cy / picture.cy));
    const int scaledLength = static_cast<int>(pictureLength * scale);
    // Multiplied in 64 bits, since the product of two lengths may overflow an int. In the example
    // a distance of 100 becomes 250 * 100 / 500 = 50.
    const auto distance = static_cast<int>(std::int64_t{scaledLength} * placement.distance / pictureLength);
    // Adds the margin that centring leaves before the picture: (450 - 250) / 2 = 100, which gives
    // 150.
    return distance + std::max(parentLength - scaledLength, 0) / 2;
}

} // namespace

// Gives a shared default entry for a window without a tab, so getters need no check. Code that
// writes uses Find and must test for null.
const CCorvaneTabData::sTAB_DATA& CCorvaneTabData::Get(int windowId) const
{
    static const sTAB_DATA kNoTab;
    const auto entry = m_windows.find(windowId);
    return entry != m_windows.end() ? entry->second : kNoTab;
}

CCorvaneTabData::sTAB_DATA* CCorvaneTabData::Find(int windowId)
{
    const auto entry = m_windows.find(windowId);
    return entry != m_windows.end() ? &entry->second : nullptr;
}

// Looks up the next tab by id after each visit, because observers may have erased the current
// entry and its iterator. For the same reason a visitor must not touch `tab` after notifying. A
// tab added meanwhile is visited only if its id is higher than the current one.
template <class Visitor>
void CCorvaneTabData::ForEachTab(Visitor visit)
{
    for (auto entry = m_windows.begin(); entry != m_windows.end();)
    {
        const int windowId = entry->first;
        visit(windowId, entry->second);
        entry = m_windows.upper_bound(windowId);
    }
}

CRect CCorvaneTabData::GetTabRect(TabFrame frame, int windowId) const
{
    const CRect& rect = Get(windowId).tabRect;
    return frame == TabFrame::Parent ? rect : CRect(CPoint(), rect.Size());
}

CRect CCorvaneTabData::GetTabDataRect(int windowId, TabElement element) const
{
    // These checks only log; the query below is made in every case.
    if (!m_windows.contains(windowId))
        LogError(L"Could not find sTAB_DATA for display ID %d", windowId);
    else if (element == TabElement::Separator)
        LogError(L"No one should be asking about the rect of the tab separator element.");
    else if (element > TabElement::Grip)
        LogError(L"Unknown tab element in GetTabDataRect. %d", element);
    return Get(windowId).GetElementRect(element);
}

int CCorvaneTabData::GetPanelContentWidth(int windowId) const
{
    if (!m_windows.contains(windowId))
        return kPanelContentWidthWithoutTab;
    return Get(windowId).tabRect.Width() - kAudioControlsWidth;
}

CPoint CCorvaneTabData::GetToolTipPoint(int windowId) const
{
    if (!m_tabShown || !m_windows.contains(windowId))
        return m_globalToolTipPoint;
    const CRect& rect = Get(windowId).tabRect;
    // A tab with its right edge at 400 and its top at 0 gives (402, 16).
    return CPoint(rect.right, rect.top) + kToolTipOffset;
}

void CCorvaneTabData::DumpTabData(std::vector<std::wstring>& lines) const
{
    const auto describe = [](const CRect& rect) {
        return Format(L"(%-5i ,%-5i ,%-5i ,%5i) ", rect.left, rect.top, rect.right, rect.bottom);
    };
    lines.push_back(L"---------------------------------- Quelm Corvane Tab Data "
                    L"--------------------------------------------------------");
    lines.push_back(L" Window ID | Edge | EdgeCloest     | Dimension(H, W) | Tab Rect (l,t,r,b)          "
                    L"| Parent Rect (l,t,r,b)       ");
    lines.emplace_back(kDumpRuleLength, L'-');
    for (const auto& [windowId, tab] : m_windows)
    {
        lines.push_back(Format(L"%-12i|%-6s|%-5i to %-7s|(%-6i ,%-6i) |%s|%s", windowId,
                               GetTabEdgeName(tab.placement.edge), tab.placement.distance,
                               GetTabEdgeName(tab.placement.distanceEdge), tab.tabRect.Height(), tab.tabRect.Width(),
                               describe(tab.tabRect), describe(tab.parentRect)));
    }
    lines.emplace_back(kDumpRuleLength, L'-');
}

void CCorvaneTabData::InitializeTab(int windowId)
{
    // A new tab is announced here already, so its observers get Changed twice.
    AddWindowIfMissing(windowId);
    NotifyObservers(Hint::Changed, windowId);
}

void CCorvaneTabData::SetParentRect(const CRect& rect, bool reset, int windowId)
{
    AddWindowIfMissing(windowId);
    // Looked up only now, and tested, because adding the window notifies observers, who may remove
    // it again.
    sTAB_DATA* tab = Find(windowId);
    if (!tab || rect.IsRectEmpty())
        return;
    // An empty rectangle does not get this far: the tab exists, but keeps its earlier parent
    // rectangle and layout.
    tab->parentRect = rect;
    if (reset)
        SetTabPlacement(GetDefaultPlacement(), windowId);
    else if (IsTabMovable())
        tab->Reposition(m_contents);
    else
        FollowDisplay(windowId);
    NotifyObservers(Hint::Changed, windowId);
}

void CCorvaneTabData::SetTabShown(bool shown)
{
    if (std::exchange(m_tabShown, shown) != shown)
        ForEachTab([&](int windowId, sTAB_DATA&) { NotifyObservers(Hint::Changed, windowId); });
}

void CCorvaneTabData::SetElementShown(TabElement element, bool shown)
{
    m_contents.SetShown(element, shown);
    RepositionAll();
}

void CCorvaneTabData::SetToolButtonsShown(bool shown)
{
    // Set directly, so that both buttons take one new layout and one round of notifications, from
    // SetElementShown.
    m_contents.SetShown(TabElement::PointerButton, shown);
    SetElementShown(TabElement::ToolButton, shown);
}

void CCorvaneTabData::SetDoubleLineGrip(bool doubleLine)
{
    m_contents.doubleLineGrip = doubleLine;
    RepositionAll();
}

void CCorvaneTabData::SetTabMovable(bool movable)
{
    // Showing the grip is what makes the tabs movable, and it must be set before the layout, which
    // reads m_contents. Tabs that become movable stay at their current placement; the others go to
    // that of their display.
    m_contents.SetShown(TabElement::Grip, movable);
    ForEachTab([&](int windowId, sTAB_DATA& tab) {
        if (movable)
            tab.Reposition(m_contents);
        else
            FollowDisplay(windowId);
        NotifyObservers(Hint::Changed, windowId);
    });
}

void CCorvaneTabData::SetPanelShown(bool shown, int windowId)
{
    ForEachTab([&](int id, sTAB_DATA& tab) {
        if (id != windowId && windowId != kAllWindows)
            return;
        tab.panelShown = shown;
        tab.Reposition(m_contents);
        NotifyObservers(Hint::Changed, id);
    });
}

void CCorvaneTabData::StartDrag(CPoint point, int windowId)
{
    sTAB_DATA* tab = Find(windowId);
    // A hidden grip has an empty rectangle, which contains no point, so no drag starts on it.
    if (tab && tab->GetElementRect(TabElement::Grip).PtInRect(point))
        tab->dragging = true;
}

void CCorvaneTabData::DragTo(CPoint point, int windowId)
{
    sTAB_DATA* tab = Find(windowId);
    if (!tab)
        return;

    // Moving the tab under a pointer at rest brings another mouse message, for the same point of the parent.
    const CPoint inParent = point + tab->tabRect.TopLeft();
    // The exchange comes first so that the point is recorded without a drag too. With the tab at
    // (200, 0), pointer (10, 5) is (210, 5) in the parent; once the tab is at (220, 0), the
    // resting pointer reads (-10, 5), again (210, 5), and is dropped.
    if (std::exchange(tab->lastDragPoint, inParent) == inParent || !tab->dragging)
        return;
    if (const auto placement = tab->GetPlacementForDrag(inParent))
    {
        SetTabPlacement(*placement, windowId);
        NotifyObservers(Hint::Changed, windowId);
    }
}

void CCorvaneTabData::EndDrag(int windowId)
{
    sTAB_DATA* tab = Find(windowId);
    // Cleared before the notification, so observers already see the drag as ended; without a drag
    // nothing is sent.
    if (tab && std::exchange(tab->dragging, false))
        NotifyObservers(Hint::Changed, windowId);
}

void CCorvaneTabData::SetGlobalToolTipPoint(CPoint point, int id)
{
    m_globalToolTipPoint = point;
    LogTrace(L"CCorvaneTabData::SetToolTipPoint %d,%d windowid: %d", point.x, point.y, id);
    NotifyObservers(Hint::ToolTipPoint, id);
}

void CCorvaneTabData::NotifyTabChanged(int windowId)
{
    NotifyObservers(Hint::Changed, windowId);
    NotifyObservers(Hint::EdgeChanged, windowId);
}

void CCorvaneTabData::SetWindowDisplay(int displayId, int windowId)
{
    if (sTAB_DATA* tab = Find(windowId))
    {
        tab->displayId = displayId;
        // Goes over all windows that show this display, not just this one.
        ApplyDisplayPlacement(displayId);
    }
}

void CCorvaneTabData::SetDisplayPlacement(const TabPlacement& placement, const CRect& sharedRect, int displayId)
{
    // Stored even when it is not applied now; FollowDisplay uses it later, for instance when the
    // tabs stop being movable.
    m_displays[displayId] = {placement, sharedRect};
    if (!IsTabMovable() && !sharedRect.IsRectEmpty())
        ApplyDisplayPlacement(displayId);
}

void CCorvaneTabData::SetDisplayRect(const CRect& sharedRect, int displayId)
{
    if (const auto display = m_displays.find(displayId); display != m_displays.end())
    {
        // With an empty rectangle FollowDisplay leaves the tabs at their own placement.
        display->second.sharedRect = sharedRect;
        ApplyDisplayPlacement(displayId);
    }
}

void CCorvaneTabData::ClearTabData()
{
    m_windows.clear();
    m_displays.clear();
}

void CCorvaneTabData::AddWindowIfMissing(int windowId)
{
    if (!m_windows.try_emplace(windowId).second)
        return;
    // A new entry has no edge yet, so this also sends EdgeChanged, ahead of Changed.
    SetTabPlacement(GetDefaultPlacement(), windowId);
    NotifyObservers(Hint::Changed, windowId);
}

void CCorvaneTabData::SetLength(int& field, int length)
{
    // `field` refers into m_contents, which the new layout reads, so it is set first.
    field = length;
    RepositionAll();
}

void CCorvaneTabData::RepositionAll()
{
    ForEachTab([&](int windowId, sTAB_DATA& tab) {
        tab.Reposition(m_contents);
        NotifyObservers(Hint::Changed, windowId);
    });
}

void CCorvaneTabData::SetTabPlacement(const TabPlacement& placement, int windowId)
{
    // Throws for a window without a tab, so callers make sure that there is one.
    sTAB_DATA& tab = m_windows.at(windowId);
    const bool edgeChanged = std::exchange(tab.placement, placement).edge != placement.edge;
    tab.Reposition(m_contents);
    if (edgeChanged)
        NotifyObservers(Hint::EdgeChanged, windowId);
}

void CCorvaneTabData::FollowDisplay(int windowId)
{
    const sTAB_DATA& tab = Get(windowId);
    const auto display = m_displays.find(tab.displayId);
    TabPlacement placement = tab.placement;
    // The test for an empty rectangle also keeps ScaleDistance from dividing by zero.
    if (display != m_displays.end() && !display->second.sharedRect.IsRectEmpty())
    {
        placement = display->second.placement;
        if (m_scaleToWindow)
            placement.distance = ScaleDistance(placement, display->second.sharedRect.Size(), tab.parentRect.Size());
    }
    // Called even with an unchanged placement, since the parent rectangle or the contents may have
    // changed and need a new layout.
    SetTabPlacement(placement, windowId);
}

void CCorvaneTabData::ApplyDisplayPlacement(int displayId)
{
    ForEachTab([&](int windowId, const sTAB_DATA& tab) {
        if (tab.displayId != displayId)
            return;
        // May notify EdgeChanged, so `tab` is not used from here on.
        FollowDisplay(windowId);
        NotifyObservers(Hint::Changed, windowId);
    });
}

} // namespace CorvaneClient
