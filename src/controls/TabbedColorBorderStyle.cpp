/*
 * Draws a window frame of three one-pixel bands that bends around a docked tab, and builds the
 * region that this frame leaves free. Both GetRegion and Draw ask the tab controller for the tab's
 * edge and rectangle at each call and shift the rectangle to the frame's origin. Draw lets the
 * base class paint the plain frame, lays three nested outlines around the tab over it and, where
 * the tab sits in a corner, adds short strokes that join the bands there.
 */
#include "controls/TabbedColorBorderStyle.h"

#include "controllers/ControllerManager.h"
#include "controllers/windows/CorvaneTabController.h"
#include "foundation/Log.h"

namespace CorvaneClient
{

namespace
{
// Each band is one pixel wide, and the small numbers in the shapes below are pixels.
constexpr int kWidth = 3;

// Clockwise around what the frame leaves free, with the tab's two free corners bevelled.
std::vector<POINT> TraceInside(CRect frame, const DockedTab& docked)
{
    // A frame of 0,0 to 100,80 shrinks to 3,3 to 97,77, and a top tab of 20,0 to 60,15 grows to
    // 17,-3 to 63,18. The path then leaves the top at (17,3), goes down to (17,15), across the
    // bevel to (20,18), along to (60,18) and back up by (63,15) to (63,3).
    frame.DeflateRect(kWidth, kWidth);
    CRect tab = docked.rect;
    tab.InflateRect(kWidth, kWidth);

    const POINT topLeft = frame.TopLeft();
    const POINT topRight{frame.right, frame.top};
    const POINT bottomRight = frame.BottomRight();
    const POINT bottomLeft{frame.left, frame.bottom};
    // clang-format off
    switch (docked.edge)
    {
    case TabEdge::Top:
        return {topLeft,
                {tab.left, frame.top}, {tab.left, tab.bottom - 3}, {tab.left + 3, tab.bottom},
                {tab.right - 3, tab.bottom}, {tab.right, tab.bottom - 3}, {tab.right, frame.top},
                topRight, bottomRight, bottomLeft};
    case TabEdge::Right:
        return {topLeft, topRight,
                {frame.right, tab.top}, {tab.left + 1, tab.top}, {tab.left, tab.top + 2},
                {tab.left, tab.bottom - 3}, {tab.left + 2, tab.bottom}, {frame.right, tab.bottom},
                bottomRight, bottomLeft};
    case TabEdge::Bottom:
        return {topLeft, topRight, bottomRight,
                {tab.right, frame.bottom}, {tab.right, tab.top + 1}, {tab.right - 2, tab.top},
                {tab.left + 2, tab.top}, {tab.left, tab.top + 1}, {tab.left, frame.bottom},
                bottomLeft};
    case TabEdge::Left:
        return {topLeft, topRight, bottomRight, bottomLeft,
                {frame.left, tab.bottom}, {tab.right - 3, tab.bottom}, {tab.right, tab.bottom - 3},
                {tab.right, tab.top + 2}, {tab.right - 2, tab.top}, {frame.left, tab.top}};
    default:
        return {};
    }
    // clang-format on
}

// Whether the tab touches the start (left or top) or the end of its edge.
enum class Corner
{
    None,
    Start,
    End
};

Corner FindCorner(const CRect& frame, const DockedTab& tab)
{
    // A gap of 2 pixels counts as touching, a gap of 3 does not, since the three bands then fit
    // beside the tab. The end is tested first, so a tab that fills its whole edge counts as End.
    const bool horizontal = IsHorizontalEdge(tab.edge);
    if ((horizontal ? frame.right - tab.rect.right : frame.bottom - tab.rect.bottom) < kWidth)
        return Corner::End;
    return (horizontal ? tab.rect.left - frame.left : tab.rect.top - frame.top) < kWidth ? Corner::Start : Corner::None;
}

// The rectangle whose outline carries a band around the tab. The outer band's depth is 1, the inner band's 3.
CRect GetJoint(const DockedTab& tab, Corner corner, int depth)
{
    // On the side that touches the corner the growth is 0, -1 and -2 for depths 3, 2 and 1, so the
    // outlines do not grow past the tab there.
    const int before = corner == Corner::Start ? depth - kWidth : depth;
    const int after = corner == Corner::End ? depth - kWidth : depth;
    // For a top tab ending at y = 15 the outlines' last rows are 15, 16 and 17, just beyond the
    // tab. For a bottom tab starting at y = 60 their first rows are 60, 59 and 58, so the outer
    // band lies on the tab's own first row.
    const int inwards = tab.edge == TabEdge::Top || tab.edge == TabEdge::Left ? depth : 1 - depth;

    CRect joint = tab.rect;
    if (IsHorizontalEdge(tab.edge))
    {
        joint.InflateRect(before, 0, after, 0);
        return joint + CSize(0, inwards);
    }
    joint.InflateRect(0, before, 0, after);
    return joint + CSize(inwards, 0);
}

struct Joints
{
    CRect inner;
    CRect middle;
    CRect outer;
};

// One stroke for each band: inner, middle, outer.
using Patches = std::array<CRect, kWidth>;

// FrameRect fills a rectangle one pixel thick completely, so strokes can be drawn by the same code
// as the outlines.
CRect Row(int x, int y, int length)
{
    return {x, y, x + length, y + 1};
}

CRect Column(int x, int y, int length)
{
    return {x, y, x + 1, y + length};
}

// For a tab in a corner: leads the bands from the tab's long side into the neighbouring edge.
Patches GetLeadPatches(const CRect& frame, TabEdge edge, Corner corner, const Joints& joints)
{
    const auto& [a, b, c] = joints;
    const bool start = corner == Corner::Start;
    if (IsHorizontalEdge(edge))
    {
        // For a top tab these are the last rows of the three outlines, so each stroke carries on
        // its own band.
        const auto [inner, middle, outer] = edge == TabEdge::Top ? std::array{b.bottom, c.bottom, c.bottom - 1}
                                                                 : std::array{a.top - 1, b.top - 1, c.top - 1};
        // With the frame and the tab both starting at x = 0, c.left is 2, b.left 1 and a.left 0.
        // The strokes then begin at -1, -2 and -3 and end after pixels 4, 3 and 2; the clip in
        // Draw cuts off the part outside the frame.
        if (start)
            return {Row(c.left - 3, inner, 6), Row(b.left - 3, middle, 6), Row(a.left - 3, outer, 6)};
        return {Row(c.right - 1, inner, 2), Row(c.right - 1, middle, 3), Row(c.right - 1, outer, 4)};
    }
    if (edge == TabEdge::Left)
    {
        // At the start each band begins one row higher and is one pixel longer than the one
        // before, so all three end on the same row.
        const auto [inner, middle, outer] =
            start ? std::array{a.top, a.top - 1, a.top - 2} : std::array{a.bottom - 2, a.bottom - 2, a.bottom - 2};
        return {Column(a.right - 1, inner, 3), Column(b.right - 1, middle, 4), Column(c.right - 1, outer, 5)};
    }
    if (start)
        return {Column(a.left - 1, frame.top + 2, 3), Column(b.left - 1, frame.top + 1, 4),
                Column(c.left - 1, frame.top, 5)};
    return {Column(a.left - 1, a.bottom - 2, 2), Column(b.left - 1, a.bottom - 3, 4),
            Column(c.left - 1, a.bottom - 4, 6)};
}

// For a tab in a corner: mends the frame's own corner.
Patches GetCornerPatches(const CRect& frame, TabEdge edge, Corner corner, const Joints& joints)
{
    const bool start = corner == Corner::Start;
    Patches patches;
    for (int band = 0; band < kWidth; ++band)
    {
        // Band 0 is the inner one: at a right side of 100 the columns are x = 97, 98 and 99 for
        // bands 0, 1 and 2.
        const int fromOutside = kWidth - 1 - band;
        const int x = start ? frame.left + fromOutside : frame.right - 1 - fromOutside;
        const int y = start ? frame.top + fromOutside : frame.bottom - 1 - fromOutside;
        const int tabLeft = joints.outer.left + (start ? 1 : 2);
        if (IsHorizontalEdge(edge))
            patches[band] = Column(x, edge == TabEdge::Top ? frame.top : frame.bottom - kWidth, kWidth);
        else if (edge == TabEdge::Left)
            patches[band] = Row(frame.left, y, kWidth);
        else
            patches[band] = Row(tabLeft, start ? joints.inner.top - 1 - band : y, frame.right - tabLeft);
    }
    return patches;
}
} // namespace

void CTabbedColorBorderStyle::SetTab(bool tabbed, int windowId)
{
    // Only recorded here; the next GetRegion or Draw looks the tab up.
    m_tabbed = tabbed;
    m_windowId = windowId;
}

bool CTabbedColorBorderStyle::SetBorderState(BorderState)
{
    LogError(L"CTabbedColorBorderStyle::SetBorderState attempting to change the border width when not allowed");
    return false;
}

DockedTab CTabbedColorBorderStyle::FindTab() const
{
    // The manager must exist; only the controller may be missing, which gives the same empty
    // DockedTab that Draw uses for an untabbed border.
    const auto* controller = g_pControllerManager->GetCorvaneTabController();
    if (!controller)
        return {};
    const CCorvaneTabData& tabs = controller->GetModel();
    return {tabs.GetTabEdge(m_windowId), tabs.GetTabRect(TabFrame::Parent, m_windowId)};
}

CRegion CTabbedColorBorderStyle::GetRegion(const CRect& rect)
{
    if (!m_tabbed)
        return CColorBorderStyle::GetRegion(rect);
    DockedTab tab = FindTab();
    tab.rect.OffsetRect(rect.TopLeft());
    // A border marked as tabbed whose tab is on no edge gets ClearRegion, not the plain frame's
    // region, although Draw still paints the plain frame.
    return tab.edge == TabEdge::None ? ClearRegion() : BuildRegion(TraceInside(rect, tab), rect);
}

void CTabbedColorBorderStyle::Draw(HDC target, const CRect& rect, BorderScheme scheme, const CRegion* clip) const
{
    CColorBorderStyle::Draw(target, rect, scheme, clip);
    DockedTab tab = m_tabbed ? FindTab() : DockedTab();
    const std::optional<BandColours> colours = GetColours(scheme);
    if (tab.edge == TabEdge::None || !colours)
        return;

    const CDC dc(target);
    const CAutoSaveDC saved(dc);
    if (clip)
        SelectClipRgn(dc, clip->GetHandle());
    // Must come after SelectClipRgn, which replaces the clip instead of narrowing it. Corner
    // strokes can start outside the rectangle.
    IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);

    tab.rect.OffsetRect(rect.TopLeft());
    const Corner corner = FindCorner(rect, tab);
    const Joints joints{GetJoint(tab, corner, kWidth), GetJoint(tab, corner, kWidth - 1), GetJoint(tab, corner, 1)};
    const auto outlineBands = [&](const Patches& shapes) {
        for (int index = 0; index < kBandCount; ++index)
        {
            // Index 0 takes the inner colour and higher indices step outwards, so each set of
            // shapes must be in the order inner, middle, outer. Where shapes overlap, the later,
            // outer band wins.
            const CBrush brush(CreateSolidBrush((*colours)[kInner - index]));
            FrameRect(dc, &shapes[index], brush);
        }
    };
    outlineBands({joints.inner, joints.middle, joints.outer});
    // Away from the corners the outlines alone join the tab to its edge.
    if (corner == Corner::None)
        return;
    outlineBands(GetLeadPatches(rect, tab.edge, corner, joints));
    outlineBands(GetCornerPatches(rect, tab.edge, corner, joints));
}

} // namespace CorvaneClient
