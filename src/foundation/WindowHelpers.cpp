#include "foundation/WindowHelpers.h"

#include "foundation/StringUtils.h"
#include "framework/Window.h"
#include "registrations/PartnerWindows.h"

namespace
{
constexpr std::wstring_view kNeverHiddenClasses[] = {
    L"#32768",        L"ComboLBox",           L"Shell_TrayWnd",
    L"MSOASSISTANT",  L"MSOBALLOON",          L"MsoCommandBarPopup",
    L"BaseBar",       L"DV2ControlHost",      L"tooltips_class32",
    L"SysShadow",     L"BeamoraUniqueClass",  L"Tfspform",
    kHostWindowClass, kBoardToolsWindowClass,
};

constexpr std::wstring_view kIgnoredToolClasses[] = {
    kFloatingToolsWindowClass, L"BeamoraUniqueClass", L"Shell_TrayWnd", L"QTool", L"CorvaneRegionSharingWindowClass",
};

std::vector<HWND> g_hiddenWindows;

CRect GetMonitorRect(HMONITOR monitor)
{
    MONITORINFO info{sizeof info};
    GetMonitorInfoW(monitor, &info);
    return info.rcMonitor;
}

CRect GetWorkArea(HMONITOR monitor)
{
    MONITORINFO info{sizeof info};
    GetMonitorInfoW(monitor, &info);
    return info.rcWork;
}

bool MayBeHidden(HWND window)
{
    const std::wstring name = GetWindowClassName(window);
    return IsWindowVisible(window) &&
           std::ranges::none_of(kNeverHiddenClasses, [&](std::wstring_view kept) { return EqualsNoCase(name, kept); });
}

void HideTopMostWindows()
{
    // Topmost windows come first in the Z order, but a few ordinary ones can stand among them.
    constexpr int kOrdinaryWindowsToPass = 10;
    constexpr size_t kMaxHiddenWindows = 1000;

    int ordinaryWindows = 0;
    for (HWND window = GetTopWindow(nullptr); window && ordinaryWindows < kOrdinaryWindowsToPass;
         window = GetWindow(window, GW_HWNDNEXT))
    {
        if (!IsTopMostWindow(window))
            ++ordinaryWindows;
        else if (g_hiddenWindows.size() < kMaxHiddenWindows && MayBeHidden(window))
            g_hiddenWindows.push_back(window);
    }
    for (const HWND window : std::vector(g_hiddenWindows))
        ShowWindow(window, SW_HIDE);
}

void ShowHiddenWindows()
{
    const std::vector<HWND> windows = std::exchange(g_hiddenWindows, {});
    for (auto window = windows.rbegin(); window != windows.rend(); ++window)
        ShowWindow(*window, SW_SHOW);
}

int GetLeftScrollBarWidth(HWND window)
{
    WINDOWINFO info{sizeof info};
    if (!HasWindowStyle(window, GWL_EXSTYLE, WS_EX_LEFTSCROLLBAR) || !GetWindowInfo(window, &info))
        return 0;
    return std::max(0L, info.rcClient.left - info.rcWindow.left);
}

bool CanCover(HWND above, HWND window)
{
    return IsWindowVisible(above) && !IsIconic(above) && GetParent(above) != window && !IsIgnoredToolWindowClass(above);
}
} // namespace

CRect GetMonitorRectOfWindow(HWND window)
{
    return GetMonitorRect(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
}

CRect GetMonitorRectOfPoint(int x, int y)
{
    return GetMonitorRect(MonitorFromPoint({x, y}, MONITOR_DEFAULTTONEAREST));
}

CRect GetMonitorRectOfRect(const CRect& rect)
{
    return GetMonitorRect(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST));
}

CRect GetWorkAreaOfPoint(CPoint point)
{
    return GetWorkArea(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST));
}

void CenterRectInRect(CRect& rect, const CRect& container)
{
    rect.MoveToXY(container.left + std::max(0, container.Width() - rect.Width()) / 2,
                  container.top + std::max(0, container.Height() - rect.Height()) / 2);
}

CRect KeepRectOnMonitorOfPoint(CRect rect, int x, int y)
{
    const CRect monitor = GetMonitorRectOfPoint(x, y);
    rect.MoveToXY(std::min(std::max(rect.left, monitor.left), monitor.right - rect.Width()),
                  std::min(std::max(rect.top, monitor.top), monitor.bottom - rect.Height()));
    return rect;
}

CRect KeepRectInArea(CRect rect, const CRect& area)
{
    rect.MoveToXY(std::max(std::min(rect.left, area.right - rect.Width()), area.left),
                  std::max(std::min(rect.top, area.bottom - rect.Height()), area.top));
    return rect;
}

void FitWindowIntoRect(const CRect& area, HWND window)
{
    CRect rect = CWindow(window).GetWindowRect();
    rect.MoveToXY(area.left + (area.Width() - rect.Width()) / 2, area.top + (area.Height() - rect.Height()) / 2);
    CWindow(window).MoveWindow(rect);
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void MoveWindowOntoParentMonitor(HWND window)
{
    FitWindowIntoRect(GetMonitorRectOfWindow(GetParent(window)), window);
}

void MoveWindowOntoMonitorOfRect(const CRect& rect, HWND window)
{
    FitWindowIntoRect(GetMonitorRectOfRect(rect), window);
}

CRegion GetWindowScreenRegion(HWND window, bool clientArea)
{
    const CRect frame = CWindow(window).GetWindowRect();
    if (CRegion shape; GetWindowRgn(window, shape.GetHandle()) != ERROR)
    {
        shape.Offset(frame.left, frame.top);
        return shape;
    }
    if (!clientArea)
        return CRegion(frame);
    return CRegion(CWindow(window).GetClientRect() + CPoint(frame.left + GetLeftScrollBarWidth(window), frame.top));
}

CRegion GetVisibleWindowRegion(HWND window, const CRegion& area)
{
    if (!IsWindowVisible(window))
        return {};

    CRegion visible = area.IsEmpty() ? CRegion(CWindow(window).GetWindowRect()) : area;
    for (HWND above = GetWindow(window, GW_HWNDPREV); above && !visible.IsEmpty();
         above = GetWindow(above, GW_HWNDPREV))
    {
        if (CanCover(above, window))
            visible.Subtract(GetWindowScreenRegion(above, false));
    }
    return visible;
}

bool IsWindowPartlyVisible(HWND window)
{
    return !GetVisibleWindowRegion(window).IsEmpty();
}

bool IsWindowRegionPartlyVisible(HWND window, const CRegion& area)
{
    return !GetVisibleWindowRegion(window, area).IsEmpty();
}

bool IsIgnoredToolWindowClass(HWND window)
{
    return std::ranges::count(kIgnoredToolClasses, GetWindowClassName(window)) != 0;
}

void SetTopMostWindowsHidden(bool hide)
{
    if (hide)
        HideTopMostWindows();
    else
        ShowHiddenWindows();
}

void RedrawWindowsAtRectCorners(int left, int top, int right, int bottom)
{
    const std::set<HWND> windows = {WindowFromPoint({left, top}), WindowFromPoint({left, bottom}),
                                    WindowFromPoint({right, top}), WindowFromPoint({right, bottom})};
    for (const HWND window : windows)
        CWindow(window).RedrawWindow(RDW_UPDATENOW);
}

std::wstring GetWindowClassName(HWND window)
{
    return CWindow(window).GetWindowClass();
}

namespace
{
struct ClassSearch
{
    const wchar_t* className;
    HWND found;
};

BOOL CALLBACK FindClass(HWND window, LPARAM data)
{
    auto& search = *reinterpret_cast<ClassSearch*>(data);
    if (GetWindowClassName(window) != search.className)
        return TRUE;
    search.found = window;
    return FALSE;
}
} // namespace

HWND FindThreadWindow(const wchar_t* className)
{
    ClassSearch search{className, nullptr};
    ::EnumThreadWindows(::GetCurrentThreadId(), FindClass, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND GetPopupOrTopLevelAncestor(HWND window)
{
    while (window && !HasWindowStyle(window, GWL_STYLE, WS_POPUP) && GetParent(window))
        window = GetParent(window);
    return window;
}

bool HasWindowStyle(HWND window, int index, DWORD bits)
{
    return window && (GetWindowLongW(window, index) & bits) == bits;
}

bool IsTopMostWindow(HWND window)
{
    return HasWindowStyle(window, GWL_EXSTYLE, WS_EX_TOPMOST);
}

std::wstring RemoveAltHint(const std::wstring& text)
{
    return text.substr(0, text.find(L"(Alt"));
}
