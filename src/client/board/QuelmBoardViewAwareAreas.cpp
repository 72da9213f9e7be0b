// The board-aware areas: which visible pieces of the shared displays belong to windows that take a board's ink by
// themselves, and which windows cover them, from the top of the Z-order down.
#include "client/board/QuelmBoardView.h"

#include "controllers/ControllerManager.h"
#include "controllers/board/QuelmBoardController.h"
#include "controllers/sharing/HostInfoClientController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "foundation/Log.h"
#include "foundation/WindowHelpers.h"
#include "registrations/PartnerWindows.h"

namespace CorvaneClient
{
namespace
{
// Windows of this class, like those of kHostWindowClass, count as the client's own whichever
// thread or process made them; IsClientClass tests for both.
constexpr wchar_t kConferenceWindowClass[] = L"CorvaneConferenceClass";
constexpr wchar_t kSpreadsheetClass[] = L"EXCEL7";
constexpr wchar_t kScreenKeyboardClass[] = L"QuelmScreenKeyboard";
// The spreadsheet's grid leaves out its headers and scroll bars.
constexpr int kSpreadsheetLeft = 29;
constexpr int kSpreadsheetTop = 46;
constexpr int kSpreadsheetRightAndBottom = 20;
constexpr std::uint32_t kWindowFlagBit = 1;
// Top-level handles are compared by these bits alone in WalkZOrder, where the class name has to
// agree as well.
constexpr std::uint32_t kLowHandleBits = 0xFFFF;

bool IsClientClass(const std::wstring& className)
{
    return className == kConferenceWindowClass || className == kHostWindowClass;
}

// Null host info gives an empty region. Whatever is intersected with it is empty too, so no window
// is found aware and an empty list goes to the board controller.
CRegion SharedDisplaysRegion(const IHostInfoModel* hostInfo)
{
    CRegion displays;
    if (!hostInfo)
        return displays;
    for (const SharedDisplay& display : hostInfo->GetDisplays())
        displays.AddRect(display.sharedRect);
    return displays;
}

// The rectangles of one region share one zOrder, so an L-shaped window gives several entries at
// the same level. The display is left as kNoDisplay here.
void AppendRects(const CRegion& region, int zOrder, bool aware, bool flag, std::vector<BoardAwareRect>& rects)
{
    for (const CRect& rect : region.GetRects())
        rects.push_back({rect, zOrder, aware, flag, kNoDisplay});
}

// A layered window counts only where it is really under its own corner.
bool IsLayeredWindowShown(HWND window)
{
    CRect rect;
    ::GetWindowRect(window, &rect);
    if (rect.IsRectEmpty())
        return false;
    // One pixel inside the corner, so that the point lies within the window. The hit may be a
    // child, hence the second comparison with its top-level ancestor.
    const HWND under = WindowFromPoint({rect.left + 1, rect.top + 1});
    return under == window || GetPopupOrTopLevelAncestor(under) == window;
}
} // namespace

bool CQuelmBoardView::IsOwnOrClientWindow(HWND window) const
{
    return GetWindowThreadProcessId(window, nullptr) == m_dwThreadId || IsClientClass(GetWindowClassName(window));
}

// Turns the received records into the list that the board controller keeps: FindAwareWindows clips
// the listed windows, then WalkZOrder orders them among the windows that cover them.
void CQuelmBoardView::ComputeBoardAwareRects(const std::vector<BoardWindowRecord>& records)
{
    CControllerManager& manager = *g_pControllerManager;
    const AppState state = manager.GetApplicationState();
    // Returning here leaves the controller's areas untouched, unlike the path below, which hands
    // over an empty list when no aware window remains.
    if ((state == AppState::Presenter && !manager.GetHostInfoPresenterController(false)) ||
        (state == AppState::Viewer && !manager.GetHostInfoClientController(false)))
        return;

    const CRegion displays = SharedDisplaysRegion(manager.GetHostInfo());
    std::vector<AwareWindow> aware = FindAwareWindows(records, displays);
    std::vector<BoardAwareRect> rects;
    if (!aware.empty())
        rects = WalkZOrder(std::move(aware), displays);
    if (CQuelmBoardController* board = manager.GetQuelmBoardController(false))
        board->UpdateBoardAwareRects(std::move(rects));
}

std::vector<CQuelmBoardView::AwareWindow> CQuelmBoardView::FindAwareWindows(
    const std::vector<BoardWindowRecord>& records, const CRegion& displays) const
{
    std::vector<AwareWindow> aware;
    for (const BoardWindowRecord& record : records)
    {
        // The record carries the handle as 32 bits, which are widened to the pointer size of this
        // process. The window may have closed since the list was made, so it is tested before use.
        const HWND window = static_cast<HWND>(ULongToHandle(record.window));
        if (!::IsWindow(window) || IsOwnOrClientWindow(window))
            continue;

        CRegion region = GetWindowScreenRegion(window, true);
        if (GetWindowClassName(window) == kSpreadsheetClass)
        {
            // A window from (0, 0) to (800, 600) keeps the grid from (29, 46) to (780, 580).
            CRect grid = region.GetBoundingBox();
            grid.left += kSpreadsheetLeft;
            grid.top += kSpreadsheetTop;
            grid.right -= kSpreadsheetRightAndBottom;
            grid.bottom -= kSpreadsheetRightAndBottom;
            region.Intersect(CRegion(grid));
        }
        region.Intersect(displays);
        if (region.IsEmpty())
            continue;

        // Siblings above it cover it, unless it belongs to the screen keyboard.
        const HWND parent = ::GetParent(window);
        // Without a parent there are no siblings to subtract; the top-level windows above are left
        // to WalkZOrder. GW_HWNDPREV steps upwards, so a sibling below takes nothing away.
        const HWND grandparent = parent ? ::GetParent(parent) : nullptr;
        if (parent && GetWindowClassName(grandparent) != kScreenKeyboardClass)
        {
            for (HWND sibling = GetWindow(window, GW_HWNDPREV); sibling; sibling = GetWindow(sibling, GW_HWNDPREV))
            {
                if (IsWindowPartlyVisible(sibling))
                    region.Subtract(GetWindowScreenRegion(sibling, false));
            }
            if (region.IsEmpty())
                continue;
        }

        const HWND topLevel = GetPopupOrTopLevelAncestor(window);
        const std::wstring topLevelClass = GetWindowClassName(topLevel);
        // The class is tested again on the top-level window, because a listed child can have a
        // class of its own while it sits inside a client window.
        if (IsWindowRegionPartlyVisible(topLevel, region) && !::IsIconic(topLevel) && !IsClientClass(topLevelClass))
            aware.push_back({region, topLevel, window, topLevelClass, (record.flags & kWindowFlagBit) != 0});
    }
    return aware;
}

// Gives out zOrder from 0 at the top, to aware and covering regions alike. The list is taken by
// value because matched entries are erased from it. The regions are not cut by one another; a
// reader has to compare zOrder to see what covers what.
std::vector<BoardAwareRect> CQuelmBoardView::WalkZOrder(std::vector<AwareWindow> aware, const CRegion& displays) const
{
    std::vector<BoardAwareRect> rects;
    int zOrder = 0;
    // Stops once the last listed window has been placed, since windows further down cannot cover
    // it.
    for (HWND window = GetTopWindow(nullptr); window && !aware.empty(); window = GetWindow(window, GW_HWNDNEXT))
    {
        if (IsOwnOrClientWindow(window) || !IsWindowPartlyVisible(window) || ::IsIconic(window))
            continue;

        const std::wstring className = GetWindowClassName(window);
        // Handles 0x00010A2C and 0x00070A2C agree in their low bits, 0x0A2C, so the class name
        // must match too.
        const auto sameWindow = [&](const AwareWindow& listed) {
            const auto low = [](HWND handle) { return HandleToULong(handle) & kLowHandleBits; };
            return IsWindowPartlyVisible(listed.window) && low(listed.topLevel) == low(window) &&
                   listed.topLevelClass == className;
        };
        bool matched = false;
        // Several listed windows may share one top-level window. Two of them in the topmost window
        // take 0 and 1, and the next covering window takes 2.
        for (auto listed = aware.begin(); listed != aware.end();)
        {
            if (!sameWindow(*listed))
            {
                ++listed;
                continue;
            }
            AppendRects(listed->region, zOrder++, true, listed->flag, rects);
            listed = aware.erase(listed);
            matched = true;
        }
        // A window that holds aware regions is not also entered as a covering one, which would
        // mark its whole surface as not aware.
        if (matched)
            continue;

        if ((GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYERED) && !IsLayeredWindowShown(window))
            continue;
        CRegion covering = GetWindowScreenRegion(window, false);
        covering.Intersect(displays);
        if (covering.IsEmpty())
            continue;
        AppendRects(covering, zOrder++, false, false, rects);
    }
    return rects;
}

} // namespace CorvaneClient
