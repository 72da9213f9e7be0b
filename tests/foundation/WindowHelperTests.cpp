#include "foundation/MessageBoxes.h"
#include "foundation/WindowHelpers.h"
#include "framework/WinApp.h"
#include "framework/Window.h"
#include "registrations/LayoutMetrics.h"

namespace
{
using CTestWindow = CScopedHandle<HWND, ::DestroyWindow>;

CTestWindow ShowPopup(const CRect& rect, const wchar_t* className = L"Plain", DWORD exStyle = 0)
{
    const WNDCLASSW windowClass{.lpfnWndProc = DefWindowProcW, .lpszClassName = className};
    RegisterClassW(&windowClass);
    return CTestWindow(CreateWindowExW(exStyle, className, nullptr, WS_POPUP | WS_VISIBLE, rect.left, rect.top,
                                       rect.Width(), rect.Height(), nullptr, nullptr, nullptr, nullptr));
}

std::map<UINT_PTR, std::pair<const wchar_t*, std::function<void(CWindow)>>> g_pendingBoxActions;

void CALLBACK PollForBox(HWND, UINT, UINT_PTR timer, DWORD)
{
    const CWindow box = FindWindowW(nullptr, g_pendingBoxActions[timer].first);
    if (!box.IsVisible())
        return;
    KillTimer(nullptr, timer);
    g_pendingBoxActions.extract(timer).mapped().second(box);
}

// Runs the action from inside the modal loop of the box with that caption, as soon as it shows.
void WhenBoxShows(const wchar_t* caption, std::function<void(CWindow)> action)
{
    g_pendingBoxActions[SetTimer(nullptr, 0, USER_TIMER_MINIMUM, PollForBox)] = {caption, std::move(action)};
}
} // namespace

TEST(WindowHelpers, OnlyOrdinaryWindowsAboveCoverAWindow)
{
    const CRect area(100, 100, 300, 200);
    const CTestWindow window = ShowPopup(area);
    const CTestWindow tools = ShowPopup(area, L"QUELM_FTOOL_6");
    EXPECT_TRUE(GetVisibleWindowRegion(window).IsEqual(CRegion(area)));

    const CTestWindow cover = ShowPopup(area);
    EXPECT_FALSE(IsWindowPartlyVisible(window));

    SetWindowRgn(cover, CreateRectRgn(0, 0, 50, 100), FALSE);
    EXPECT_TRUE(GetVisibleWindowRegion(window).IsEqual(CRegion(150, 100, 300, 200)));
    EXPECT_FALSE(IsWindowRegionPartlyVisible(window, CRegion(100, 100, 150, 150)));
}

TEST(WindowHelpers, TopmostWindowsComeBackEvenAfterTwoHides)
{
    const CTestWindow topmost = ShowPopup({0, 0, 50, 50}, L"Plain", WS_EX_TOPMOST);
    const CTestWindow spared = ShowPopup({0, 0, 50, 50}, L"BASEBAR", WS_EX_TOPMOST);
    SetTopMostWindowsHidden(true);
    SetTopMostWindowsHidden(true);
    EXPECT_FALSE(IsWindowVisible(topmost));
    EXPECT_TRUE(IsWindowVisible(spared));
    SetTopMostWindowsHidden(false);
    EXPECT_TRUE(IsWindowVisible(topmost));
}

TEST(WindowHelpers, RectanglesAreCentredAndKeptOnTheMonitor)
{
    CRect wide(0, 0, 200, 10);
    CenterRectInRect(wide, {100, 100, 200, 150});
    EXPECT_EQ(wide, CRect(100, 120, 300, 130));

    const int right = GetSystemMetrics(SM_CXSCREEN);
    EXPECT_EQ(KeepRectOnMonitorOfPoint({right - 5, -5, right + 15, 5}, 0, 0), CRect(right - 20, 0, right, 10));
}

TEST(WindowHelpers, ARectangleIsShiftedIntoTheAreaAndOneTooLargeKeepsItsStart)
{
    const CRect area(100, 50, 400, 250);
    const struct
    {
        CRect rect, kept;
    } cases[] = {
        {{150, 60, 200, 80}, {150, 60, 200, 80}},     // inside: stays
        {{60, 30, 110, 50}, {100, 50, 150, 70}},      // off the left and the top
        {{380, 240, 430, 260}, {350, 230, 400, 250}}, // off the right and the bottom
        {{90, 40, 500, 300}, {100, 50, 510, 310}},    // larger than the area: its top-left corner shows
    };
    for (const auto& [rect, kept] : cases)
        EXPECT_EQ(KeepRectInArea(rect, area), kept) << rect.left << "," << rect.top;
}

TEST(MessageBoxes, ButtonsFitTheirCaptionsInACentredRow)
{
    WhenBoxShows(L"Question", [](CWindow box) {
        const CRect yes = box.GetDlgItem(IDYES).GetRectInParent();
        const CRect no = box.GetDlgItem(IDNO).GetRectInParent();
        const int margin = ScaleToScreenDpi(24) / 2;
        EXPECT_EQ(yes.Size(), CSize(ScaleToScreenDpi(60), ScaleToScreenDpi(24)));
        EXPECT_GT(no.Width(), ScaleToScreenDpi(100));
        EXPECT_EQ(no.left - yes.right, margin);
        EXPECT_EQ(box.GetClientRect().bottom - no.bottom, margin);
        EXPECT_NEAR(yes.left, box.GetClientRect().right - no.right, 1);
        EXPECT_TRUE(IsTopMostWindow(box));
        box.GetDlgItem(IDNO).Send(BM_CLICK);
    });
    EXPECT_EQ(ShowQuestionMessageBox(nullptr, L"Question", L"Upgrade now?", L"Yes", L"Remind me the next time I start"),
              IDNO);
}

// The system's icon and font grow on a finer screen: the box's layout must grow with them.
TEST(MessageBoxes, TheTextStandsClearOfTheIconAndOfTheButtons)
{
    WhenBoxShows(L"Invitation", [](CWindow box) {
        const CWindow icon = FindWindowExW(box, nullptr, L"static", nullptr);
        const CWindow text = FindWindowExW(box, icon, L"static", nullptr);
        const CRect client = box.GetClientRect();
        const CRect iconRect = icon.GetRectInParent();
        const CRect textRect = text.GetRectInParent();
        EXPECT_EQ(iconRect.Width(), GetSystemMetrics(SM_CXICON));
        EXPECT_GE(textRect.left - iconRect.right, iconRect.left);
        EXPECT_LE(textRect.right, client.right);
        EXPECT_LE(textRect.bottom, box.GetDlgItem(IDYES).GetRectInParent().top);
        box.GetDlgItem(IDYES).Send(BM_CLICK);
    });
    const std::wstring text = L"We invite you to join a program that collects anonymous figures about the features "
                              L"that you use most.\n\nIt collects nothing that identifies you.";
    EXPECT_EQ(ShowQuestionMessageBox(nullptr, L"Invitation", text, L"OK", L"No"), IDYES);
}

TEST(MessageBoxes, ANestedBoxLeavesTheOuterOneWorking)
{
    WhenBoxShows(L"Outer", [](CWindow outer) {
        WhenBoxShows(L"Inner", [](CWindow inner) { inner.Post(WM_CLOSE); });
        EXPECT_EQ(ShowTemplateMessageBox(outer, L"Inner", L"Two", IDI_HAND, L"OK"), IDCANCEL);
        EXPECT_EQ(outer.GetDlgItemText(IDYES), L"First");
        outer.GetDlgItem(IDYES).Post(WM_KEYDOWN, VK_RETURN);
    });
    EXPECT_EQ(ShowTemplateMessageBox(nullptr, L"Outer", L"One", IDI_HAND, L"First", L"Second"), IDYES);
}

TEST(MessageBoxes, CarryTheProgramsIcon)
{
    const HICON icon = LoadIconW(nullptr, IDI_WINLOGO);
    SetProgramIcons(icon, icon);
    const CScopeExit forget([] { SetProgramIcons(nullptr, nullptr); });
    WhenBoxShows(L"Notice", [&](CWindow box) {
        EXPECT_EQ(reinterpret_cast<HICON>(box.Send(WM_GETICON, ICON_SMALL)), icon);
        box.Post(WM_CLOSE);
    });
    ShowInformationMessageBox(nullptr, L"Notice", L"Saved.", L"OK");
}

TEST(MessageBoxes, FailureCodesAreDescribedInOneLine)
{
    EXPECT_EQ(FormatErrorDescription(S_FALSE), L"");
    EXPECT_EQ(FormatErrorDescription(0x80040200 + ERROR_ACCESS_DENIED), L"Access denied.");
    EXPECT_EQ(FormatErrorDescription(0x8004FFFF), L"IDispatch error #65023");
    EXPECT_EQ(FormatErrorDescription(0xA0FF0001), L"Unknown error 0xA0FF0001");
}
