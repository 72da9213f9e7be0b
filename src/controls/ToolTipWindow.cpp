#include "controls/ToolTipWindow.h"

#include "controllers/ControllerManager.h"
#include "controllers/windows/CorvaneTabController.h"
#include "foundation/Log.h"
#include "foundation/WindowHelpers.h"
#include "framework/Gdi.h"
#include "registrations/LayoutMetrics.h"
#include "controllers/application/VardelIntegrationController.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace CorvaneClient
{
namespace
{

constexpr const wchar_t* kTopBarClass = L"QuelmTopBarWindow";
constexpr int kTopBarAnchorInset = 270;
constexpr int kTopBarAnchorGap = 2;
constexpr CVersion kTopBarVersion(2, 0, 0, 0);

// The picture before the lines is as tall as their text, which grows with the screen's resolution.
constexpr ScaledMetric kIconSize{16};
constexpr ScaledMetric kIconWidth{20};
constexpr ScaledMetric kIconExtraHeight{4};

// The system's own picture, loaded from its art at `size` rather than shrunk from the default size.
CIconHandle LoadSystemIconAtSize(const wchar_t* id, int size)
{
    return CIconHandle(static_cast<HICON>(::LoadImageW(nullptr, id, IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
}

struct TopBarSearch
{
    CPoint point;
    HMONITOR tabMonitor;
};

BOOL CALLBACK TopBarEnumProc(HWND window, LPARAM parameter)
{
    auto& search = *reinterpret_cast<TopBarSearch*>(parameter);
    if (GetWindowClassName(window) != kTopBarClass)
        return TRUE;
    if (MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST) != search.tabMonitor)
        return TRUE;
    const CRect bar = CWindow(window).GetWindowRect();
    search.point = {bar.right - kTopBarAnchorInset, bar.bottom + kTopBarAnchorGap};
    return FALSE;
}

} // namespace

bool HasToolTipLineExpired(DWORD now, DWORD expiry)
{
    // The difference, taken as signed, is right across the wrap of the 49-day counter.
    return static_cast<std::int32_t>(now - expiry) > 0;
}

void FindTopBarAnchor(CPoint& point)
{
    const auto* integration =
        g_pControllerManager ? g_pControllerManager->GetVardelIntegrationController(false) : nullptr;
    if (!integration || integration->GetModel().GetIntegrationMode() == IntegrationMode::None)
        return;
    // Meeting-room products before 2.0 have no top bar of this kind.
    if (!(integration->GetModel().GetMeetingRoomVersion() >= kTopBarVersion))
        return;
    const auto* tab = g_pControllerManager->GetCorvaneTabController(false);
    const CPoint tabPoint = tab ? tab->GetModel().GetGlobalToolTipPoint() : CPoint();
    TopBarSearch search{point, MonitorFromPoint(tabPoint, MONITOR_DEFAULTTONEAREST)};
    EnumWindows(TopBarEnumProc, reinterpret_cast<LPARAM>(&search));
    point = search.point;
}

CToolTipWindow::CToolTipWindow(const CDisplayInfo* owner) : m_owner(owner)
{
    On<WM_CREATE>(&CToolTipWindow::OnCreate);
    On<WM_PAINT>(&CToolTipWindow::OnPaint);
    On<WM_TIMER>(&CToolTipWindow::OnTimer);
}

HICON CToolTipWindow::GetIconHandle() const
{
    switch (m_icon)
    {
    case ToolTipIcon::Information:
        return m_informationIcon.Get();
    case ToolTipIcon::Warning:
        return m_warningIcon.Get();
    case ToolTipIcon::None:
        break;
    }
    return nullptr;
}

int CToolTipWindow::OnCreate()
{
    if (CAutoHatchingWnd::OnCreate() == -1)
    {
        LogError(L"Error: CToolTipWindow::OnCreate Failed");
        return -1;
    }
    SetTimer(kExpiryTimer, kExpiryCheckMs);
    if (!m_informationIcon)
        m_informationIcon = LoadSystemIconAtSize(IDI_INFORMATION, kIconSize);
    if (!m_warningIcon)
        m_warningIcon = LoadSystemIconAtSize(IDI_WARNING, kIconSize);
    return 0;
}

void CToolTipWindow::ShowTip(CPoint anchor, ToolTipAdd add, ToolTipIcon icon, const std::wstring& text, bool alignRight,
                             int subject)
{
    if (!Handle())
        return;
    m_add = add;
    m_icon = icon;
    const CAutoDC dc(*this);
    if (!dc)
        return;
    m_anchor = anchor;

    const CAutoSelectObject font(dc, DEFAULT_GUI_FONT);
    // Measured as it is drawn, which may be in other faces than the font's.
    const CSize measured = dc.MeasureText(text.empty() ? std::wstring_view(L" ") : std::wstring_view(text),
                                          kMeasureWidth, DT_NOPREFIX | DT_SINGLELINE);
    const bool withIcon = icon != ToolTipIcon::None;
    const Line line{text, GetTickCount() + kLineLifetimeMs, measured.cx + (withIcon ? kIconWidth : 0), subject};
    m_lineHeight = measured.cy + (withIcon ? kIconExtraHeight : 0);

    if (add == ToolTipAdd::Always || m_lines.empty())
    {
        if (subject != kNoSubject)
            std::erase_if(m_lines, [subject](const Line& shown) { return shown.subject == subject; });
        m_lines.push_back(line);
        if (m_lines.size() > kMaxLines)
            m_lines.erase(m_lines.begin(), m_lines.end() - kMaxLines);
    }
    if (alignRight)
        m_anchor.x -= line.width;
    Reposition();
}

std::vector<std::wstring> CToolTipWindow::GetLineTexts() const
{
    std::vector<std::wstring> texts;
    for (const Line& line : m_lines)
        texts.push_back(line.text);
    return texts;
}

void CToolTipWindow::Clear()
{
    m_lines.clear();
    Reposition();
}

CWindow CToolTipWindow::GetCoordinateWindow() const
{
    if (m_reference.IsWindow())
        return m_reference;
    // The meeting window that the tip was made for, whose tab gives the anchor: while presenting, the presenter window
    // of the tab's own display, which is the main window only for the first shared display.
    if (const CWindow owner = GetParent())
        return owner;
    return g_pControllerManager ? CWindow(g_pControllerManager->GetMainWindowHandle()) : CWindow();
}

// The first place that leaves the rectangles to keep clear uncovered, once fitted into the area: at the anchor, or
// below one of them and ending with it, or on its left.
CRect CToolTipWindow::ChooseRect(CRect rect, const CRect& area) const
{
    const CRect fitted = KeepRectInArea(rect, area);
    std::vector<CRect> clear;
    if (!m_keepClear.IsRectEmpty())
        clear.push_back(m_clientCoordinates ? GetCoordinateWindow().ClientToScreen(m_keepClear) : m_keepClear);
    std::ranges::copy_if(m_keepWindowsClear, std::back_inserter(clear),
                         [](const CRect& each) { return !each.IsRectEmpty(); });
    const CSize size = rect.Size();
    std::vector<CRect> candidates{fitted};
    for (const CRect& each : clear)
    {
        candidates.push_back(KeepRectInArea({CPoint(each.right - size.cx, each.bottom + kMarginY), size}, area));
        candidates.push_back(KeepRectInArea({CPoint(each.left - kMarginX - size.cx, rect.top), size}, area));
    }
    for (const CRect& candidate : candidates)
    {
        if (std::ranges::none_of(clear, [&](const CRect& each) { return candidate.Intersects(each); }))
            return candidate;
    }
    return fitted;
}

void CToolTipWindow::Reposition()
{
    if (!Handle())
        return;
    if (m_lines.empty())
    {
        ShowWindow(SW_HIDE);
        return;
    }
    const int totalHeight = m_lineHeight * static_cast<int>(m_lines.size());
    const int maxWidth = std::ranges::max(m_lines, {}, &Line::width).width;

    CPoint point = m_anchor;
    if (m_clientCoordinates)
        point = GetCoordinateWindow().ClientToScreen(point);

    // The whole tip stays on the work area of the monitor that it points at, on every side: an anchor at the left edge
    // of the screen, with the tip ending there, would otherwise put the start of the text off the screen. A tip that
    // is a child window is cut by its parent, so it also stays inside the parent; a tip of a meeting window's tab
    // stays on that window.
    CRect rect(point, CSize(maxWidth + kMarginX, 2 * kMarginY + totalHeight));
    CRect area = GetWorkAreaOfPoint(point);
    const bool child = GetStyle() & WS_CHILD;
    CRect bounds;
    if (child)
    {
        const CWindow parent = GetParent();
        const CRect client = parent.GetClientRect();
        bounds = CRect(parent.ClientToScreen(client.TopLeft()), client.Size());
    }
    else if (m_clientCoordinates)
    {
        bounds = GetCoordinateWindow().GetTopLevel().GetWindowRect();
    }
    if (const CRect both = area & bounds; !both.IsRectEmpty() && (child || both.Width() >= rect.Width()))
        area = both;
    // A line longer than the area is cut, with an ellipsis, rather than standing off it.
    if (rect.Width() > area.Width() && area.Width() > 0)
        rect.right = rect.left + area.Width();
    rect = ChooseRect(rect, area);
    if (child)
        rect.MoveToXY(GetParent().ScreenToClient(rect.TopLeft()));
    MoveWindow(rect);
    Invalidate(false);
    ShowWindow(SW_SHOWNOACTIVATE);
}

void CToolTipWindow::OnPaint()
{
    const CPaintDC dc(*this);
    if (m_lines.empty())
    {
        ShowWindow(SW_HIDE);
        return;
    }
    const CAutoBrush background(dc, GetSysColor(COLOR_INFOBK));
    const CAutoSelectObject pen(dc, BLACK_PEN);
    const CAutoSelectObject font(dc, DEFAULT_GUI_FONT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SetBkMode(dc, TRANSPARENT);

    CRect text = GetClientRect();
    Rectangle(dc, text.left, text.top, text.right, text.bottom);
    text.DeflateRect(kMarginY, kMarginY);
    if (m_icon != ToolTipIcon::None)
    {
        DrawIconEx(dc, text.left, text.top, GetIconHandle(), kIconSize, kIconSize, 0, nullptr, DI_NORMAL);
        text.left += kIconWidth;
    }
    for (const Line& line : m_lines)
    {
        dc.DrawText(line.text, text, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        text.top += m_lineHeight;
    }
}

void CToolTipWindow::OnTimer(UINT id)
{
    if (id != kExpiryTimer || m_lines.empty())
        return;
    const DWORD now = GetTickCount();
    if (std::erase_if(m_lines, [now](const Line& line) { return HasToolTipLineExpired(now, line.expiry); }) > 0)
        Reposition();
}

} // namespace CorvaneClient
