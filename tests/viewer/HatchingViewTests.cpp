/*
 * Runs the hatching view against real windows on the desktop and compares the areas it computes
 * with the expected list. The windows are created from bottom to top, because each new one goes
 * above the earlier ones and the result depends on what covers what. A test client supplies the
 * manager through which the view and the hatching controller share the list of hatched windows.
 */
#include "controllers/sharing/HatchingController.h"
#include "sharing/capture/HatchingView.h"
#include "support/Waiting.h"
#include "support/controllers/TestClient.h"

#include <gtest/gtest.h>

#include <memory>

namespace CorvaneClient
{
namespace
{

// A visible top-level window of the given class, on top of those made before it.
class CTopWindow
{
public:
    CTopWindow(const wchar_t* className, const CRect& rect)
    {
        // Two windows use the class WHITEBOARD_TOOLBAR. Registering it the second time fails,
        // which is ignored, as CreateWindowExW then uses the class already registered.
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = ::DefWindowProcW;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = className;
        ::RegisterClassW(&windowClass);
        m_window = ::CreateWindowExW(0, className, L"", WS_POPUP | WS_VISIBLE, rect.left, rect.top, rect.Width(),
                                     rect.Height(), nullptr, nullptr, windowClass.hInstance, nullptr);
        ::SetWindowPos(m_window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    ~CTopWindow() { ::DestroyWindow(m_window); }
    // A copy would destroy the same window twice.
    CTopWindow(const CTopWindow&) = delete;
    CTopWindow& operator=(const CTopWindow&) = delete;

    operator HWND() const { return m_window; }

private:
    HWND m_window = nullptr;
};

TEST(HatchingView, KeepsWhatTheWindowsAboveLeaveAndFindsTheToolsAndListsItself)
{
    CTestClient client;
    client.MakeCurrent();
    client.JoinMeeting(1, 1, AppState::Presenter);
    CHatchingView view(client.manager);
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);

    const CTopWindow own(L"HatchTestOwn", {100, 100, 300, 300});
    client.manager.GetHatchingController()->AddHatchedWindow(own, HatchedRegionKind::Unlabelled);
    // Covers the columns from 250 on, so 100 to 250 remain of the first window.
    const CTopWindow cover(L"HatchTestCover", {250, 100, 350, 300});
    // Overlaps the first window from row 250 down; if it were cut away, the expected bottom would
    // be 250 instead of 300.
    const CTopWindow mark(L"QUELM_DUVIZE_5", {100, 250, 300, 350}); // neither hatched nor cut away
    const CTopWindow tool(L"QUELM_FTOOL_6", {120, 120, 140, 140});
    const CTopWindow docked(L"WHITEBOARD_TOOLBAR", {0, work.bottom - 40, 200, work.bottom});
    const CTopWindow floating(L"WHITEBOARD_TOOLBAR", {400, 100, 600, 140});
    const CTopWindow holder(L"HatchTestHolder", {400, 300, 600, 400});
    // The opened drop-down list is a window of its own, which GetComboBoxInfo names in hwndList.
    const HWND combo = ::CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 0, 0, 150, 200,
                                         holder, nullptr, nullptr, nullptr);
    ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"One"));
    ::SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    COMBOBOXINFO comboInfo{sizeof comboInfo};
    ASSERT_TRUE(::GetComboBoxInfo(combo, &comboInfo));
    PumpMessages();

    std::vector<std::pair<CRect, HatchedRegionKind>> found;
    // Other programs' windows may yield entries too, so only those whose centre lies on a window
    // of this test are kept. The floating toolbar, the cover and the mark are let through so that
    // an unexpected entry for them fails the comparison.
    for (const HatchedRegionEntry& entry : view.ComputeHatchedAreas(false))
    {
        const HWND window = ::WindowFromPoint(entry.region.GetBoundingBox().CenterPoint());
        if (window == own || window == tool || window == docked || window == comboInfo.hwndList || window == floating ||
            window == cover || window == mark)
            found.emplace_back(entry.region.GetBoundingBox(), entry.kind);
    }
    RECT list{};
    ::GetWindowRect(comboInfo.hwndList, &list);
    // The order counts as well: the two unlabelled areas come before the presenter's windows.
    EXPECT_EQ(found, (std::vector<std::pair<CRect, HatchedRegionKind>>{
                         {{100, 100, 250, 300}, HatchedRegionKind::Unlabelled},
                         {{20, work.bottom - 40, 75, work.bottom}, HatchedRegionKind::Unlabelled},
                         {{120, 120, 140, 140}, HatchedRegionKind::PresenterWindow},
                         {list, HatchedRegionKind::PresenterWindow},
                     }));
}

} // namespace
} // namespace CorvaneClient
