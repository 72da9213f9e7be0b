#include "sharing/capture/HatchingView.h"

#include "controllers/ControllerManager.h"
#include "controllers/sharing/HatchingController.h"
#include "foundation/WindowHelpers.h"
#include "settings/Registry.h"

#include <shellapi.h>

#include <algorithm>
#include <cwctype>

namespace CorvaneClient
{

namespace
{

constexpr const wchar_t* kTaskbarClass = L"Shell_TrayWnd";
constexpr const wchar_t* kBoardVersionKey = L"SOFTWARE\\Quelm Technologies Inc.\\Quelm Inkwold\\Install Information";
constexpr const wchar_t* kBoardVersionValue = L"Inkwold Version";
constexpr int kQualifyingMajorVersion = 9;
constexpr int kLastRefusedMinorVersion = 4;
constexpr int kToolbarButtonGroup = 4;
constexpr int kBandTenths = 10;
constexpr int kBandEndTenths = 4;
constexpr int kBandEndInset = 5;
constexpr std::wstring_view kWhiteboardViewPrefix = L"WBVIEW_CLASS_ID";

// What the taskbar's auto-hide state reports while it hides itself.
constexpr UINT kAutoHide = ABS_AUTOHIDE;
constexpr UINT kAutoHideOnTop = ABS_AUTOHIDE | ABS_ALWAYSONTOP;

bool IsUsableWindow(HWND window)
{
    if (!::IsWindowVisible(window) || ::IsIconic(window))
        return false;
    const std::wstring className = GetWindowClassName(window);
    return className != L"ProgMan" && className != L"QUELM_DUVIZE_5";
}

std::wstring ToUpper(std::wstring text)
{
    std::ranges::transform(text, text.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towupper(c)); });
    return text;
}

std::wstring GetWindowText(HWND window)
{
    wchar_t text[MAX_PATH] = {};
    ::GetWindowTextW(window, text, MAX_PATH);
    return text;
}

// The number before the first dot, and the one between it and the next.
std::pair<int, int> ParseVersion(std::wstring_view version)
{
    const auto number = [](std::wstring_view part) {
        int value = 0;
        for (const wchar_t c : part)
        {
            if (c < L'0' || c > L'9')
                return -1;
            value = value * 10 + (c - L'0');
        }
        return part.empty() ? -1 : value;
    };
    const size_t firstDot = version.find(L'.');
    if (firstDot == std::wstring_view::npos)
        return {number(version), -1};
    const std::wstring_view rest = version.substr(firstDot + 1);
    return {number(version.substr(0, firstDot)), number(rest.substr(0, rest.find(L'.')))};
}

template <class Visit>
BOOL CALLBACK VisitWindow(HWND window, LPARAM context)
{
    (*reinterpret_cast<Visit*>(context))(window);
    return TRUE;
}

// The top-level windows, or the children of `parent`, in z-order.
template <class Visit>
void ForEachWindow(HWND parent, Visit visit)
{
    if (parent)
        ::EnumChildWindows(parent, &VisitWindow<Visit>, reinterpret_cast<LPARAM>(&visit));
    else
        ::EnumWindows(&VisitWindow<Visit>, reinterpret_cast<LPARAM>(&visit));
}

} // namespace

class CHatchingView::CTaskbarWatcherWnd : public CWnd
{
public:
    explicit CTaskbarWatcherWnd(CHatchingView& view) : m_view(view)
    {
        On<WM_SETTINGCHANGE>([this] { m_view.RefreshTaskbar(); });
    }

private:
    CHatchingView& m_view;
};

bool QualifiesForToolbarButtons(std::wstring_view version)
{
    const auto [major, minor] = ParseVersion(version);
    return major == kQualifyingMajorVersion && minor > kLastRefusedMinorVersion;
}

CRegion GetMiddleBand(const CRegion& window, const CRect& rect)
{
    const int tenth = rect.Width() / kBandTenths;
    CRegion band = window;
    band.SubtractRect(rect.left, rect.top, rect.left + tenth, rect.bottom);
    band.SubtractRect(rect.left + kBandEndTenths * tenth - kBandEndInset, rect.top, rect.right, rect.bottom);
    return band;
}

CHatchingView::CHatchingView(CControllerManager& manager)
    : m_manager(manager), m_threadId(::GetCurrentThreadId()), m_processId(::GetCurrentProcessId())
{
    m_hatching.Subscribe(manager.GetHatchingController());
    RefreshTaskbar();
    m_taskbarWatcher = std::make_unique<CTaskbarWatcherWnd>(*this);
    m_taskbarWatcher->CreateEx(0, nullptr, {}, WS_POPUP, {}, nullptr);
}

CHatchingView::~CHatchingView()
{
    m_taskbarWatcher.reset();
    m_hatching.Unsubscribe();
}

void CHatchingView::RefreshTaskbar()
{
    m_taskbarWindow = ::FindWindowW(kTaskbarClass, nullptr);
    m_taskbarRegion.SetEmpty();
    if (!m_taskbarWindow)
        return;
    APPBARDATA docked{};
    docked.cbSize = sizeof(docked);
    docked.hWnd = m_taskbarWindow;
    const bool found = ::SHAppBarMessage(ABM_GETTASKBARPOS, &docked) != 0;
    APPBARDATA query{};
    query.cbSize = sizeof(query);
    const UINT state = static_cast<UINT>(::SHAppBarMessage(ABM_GETSTATE, &query));
    RECT window{};
    ::GetWindowRect(m_taskbarWindow, &window);
    const bool hides = state == kAutoHide || state == kAutoHideOnTop;
    const bool showing = window.left == docked.rc.left && window.top == docked.rc.top;
    if (found && (!hides || showing))
        m_taskbarRegion = CRegion(docked.rc);
}

void CHatchingView::UpdateHatching(HatchingHint hint, const HatchingRequest& request)
{
    if (hint != HatchingHint::RegionsRequested)
        return;
    m_manager.GetHatchingController()->SetHatchedRegion(ComputeHatchedAreas(request.includeTaskbar));
}

std::vector<HatchedRegionEntry> CHatchingView::ComputeHatchedAreas(bool includeTaskbar)
{
    m_windows.clear();
    std::vector<HatchedRegionEntry> areas;
    BOOL screenSaver = FALSE;
    if (::SystemParametersInfoW(SPI_GETSCREENSAVERRUNNING, 0, &screenSaver, 0) && screenSaver)
        return areas;

    for (const HatchedWindow& registered : m_manager.GetHatchingController()->GetModel().GetHatchedWindows())
        m_windows.push_back({registered.window, registered.context, registered.margin, HatchRule::Whole});
    m_topBars.clear();
    FindToolWindows();
    FindMenusAndLists();

    for (const HatchWindowEntry& entry : m_windows)
        AddHatchedArea(entry, areas);
    if (includeTaskbar && !m_taskbarRegion.IsEmpty())
    {
        CRegion taskbar = m_taskbarRegion;
        SubtractWindowsAbove(m_taskbarWindow, taskbar);
        areas.push_back({taskbar, HatchedRegionKind::Taskbar, kAllDisplays});
    }
    return areas;
}

void CHatchingView::FindToolWindows()
{
    ForEachWindow(nullptr, [this](HWND window) {
        if (IsUsableWindow(window) && GetWindowClassName(window) != kTaskbarClass)
            AddToolWindow(window);
    });
}

void CHatchingView::AddToolWindow(HWND window)
{
    const std::wstring className = GetWindowClassName(window);
    if (ToUpper(className).find(L"VERARIVU.EXE") != std::wstring::npos &&
        ::GetWindowLongPtrW(window, GWLP_USERDATA) == 1)
        return m_windows.push_back({window, HatchedRegionKind::Unlabelled, 0, HatchRule::Whole});
    if (className == L"InkwoldUniqueClass")
        return AddToolbarButtons(window);
    if (className == L"QUELM_FTOOL_6" || className == L"QUELM_FTOOL_6_TH" || className == L"QUELM_FTOOL_6_CTB")
        return m_windows.push_back({window, HatchedRegionKind::PresenterWindow, 0, HatchRule::FloatingTool});
    if (className == L"WHITEBOARD_TOOLBAR" || className.starts_with(kWhiteboardViewPrefix))
        return AddWhiteboardWindow(window, className);
    if ((className == L"QuelmTopBarDialog" && GetWindowText(window) == L"CollaborationBar") ||
        className == L"QuelmTopBarWindow")
    {
        const HatchWindowEntry entry{window, HatchedRegionKind::Unlabelled, 0, HatchRule::Whole};
        m_windows.push_back(entry);
        m_topBars.push_back(entry);
    }
}

void CHatchingView::AddToolbarButtons(HWND window)
{
    std::wstring version;
    if (RegReadString(HKEY_LOCAL_MACHINE, kBoardVersionKey, kBoardVersionValue, version) != ERROR_SUCCESS ||
        !QualifiesForToolbarButtons(version))
        return;
    const HWND toolbar = ::FindWindowExW(window, nullptr, L"ToolbarWindow32", nullptr);
    HWND button = toolbar ? ::FindWindowExW(toolbar, nullptr, L"Button", nullptr) : nullptr;
    // The group begins with the first button that is narrower than the one after it.
    for (; button; button = ::GetWindow(button, GW_HWNDNEXT))
    {
        const HWND next = ::GetWindow(button, GW_HWNDNEXT);
        RECT own{};
        RECT following{};
        if (next && ::GetWindowRect(button, &own) && ::GetWindowRect(next, &following) &&
            own.right - own.left < following.right - following.left)
            break;
    }
    for (int count = 0; button && count < kToolbarButtonGroup && IsUsableWindow(button); ++count)
    {
        m_windows.push_back({button, HatchedRegionKind::Unlabelled, 0, HatchRule::AboveAncestor});
        button = ::GetWindow(button, GW_HWNDNEXT);
    }
}

void CHatchingView::AddWhiteboardWindow(HWND window, std::wstring_view className)
{
    if (className.starts_with(kWhiteboardViewPrefix))
    {
        ForEachWindow(window, [this](HWND child) {
            if (IsUsableWindow(child) && GetWindowClassName(child) != kTaskbarClass)
            {
                const std::wstring childClass = GetWindowClassName(child);
                if (childClass == L"WHITEBOARD_TOOLBAR" || childClass.starts_with(kWhiteboardViewPrefix))
                    AddWhiteboardWindow(child, childClass);
            }
        });
        return m_windows.push_back({window, HatchedRegionKind::Unlabelled, 0, HatchRule::MiddleBand});
    }
    // A toolbar counts only where it is docked along the bottom of its monitor's work area.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    RECT rect{};
    if (!::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor) ||
        !::GetWindowRect(window, &rect))
        return;
    const CRect work = monitor.rcWork;
    if (rect.bottom == work.bottom && work.PtInRect(CRect(rect).CenterPoint()))
        m_windows.push_back({window, HatchedRegionKind::Unlabelled, 0, HatchRule::MiddleBand});
}

void CHatchingView::FindMenusAndLists()
{
    ForEachWindow(nullptr, [this](HWND window) {
        if (!::IsWindowVisible(window) || ::IsIconic(window))
            return;
        DWORD processId = 0;
        if (::GetWindowThreadProcessId(window, &processId) != m_threadId || processId != m_processId)
            return;
        const std::wstring className = GetWindowClassName(window);
        if (className == L"#32768" || className == L"ComboLBox")
            m_windows.push_back({window, HatchedRegionKind::PresenterWindow, 0, HatchRule::Whole});
    });
}

void CHatchingView::AddHatchedArea(const HatchWindowEntry& entry, std::vector<HatchedRegionEntry>& areas) const
{
    if (!::IsWindow(entry.window) || !IsUsableWindow(entry.window))
        return;
    CRegion area = GetWindowScreenRegion(entry.window, false);
    RECT rect{};
    ::GetWindowRect(entry.window, &rect);
    if (entry.inflate != 0)
    {
        CRect grown = rect;
        grown.InflateRect(entry.inflate, entry.inflate);
        area = CRegion(grown);
    }
    if (entry.rule == HatchRule::MiddleBand)
        area = GetMiddleBand(GetWindowScreenRegion(entry.window, false), rect);
    SubtractWindowsAbove(
        entry.rule == HatchRule::AboveAncestor ? GetPopupOrTopLevelAncestor(entry.window) : entry.window, area);
    if (!area.GetBoundingBox().IsRectEmpty())
        areas.push_back({area, entry.value, kAllDisplays});
}

void CHatchingView::SubtractWindowsAbove(HWND window, CRegion& area) const
{
    for (HWND above = ::GetWindow(window, GW_HWNDPREV); above; above = ::GetWindow(above, GW_HWNDPREV))
        if (IsUsableWindow(above))
            area.Subtract(GetWindowScreenRegion(above, false));
}

} // namespace CorvaneClient
