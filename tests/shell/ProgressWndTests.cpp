#include "client/shell/ProgressWnd.h"
#include "support/LayoutCheck.h"
#include "support/WindowDriver.h"

namespace CorvaneClient
{
namespace
{
using testing::IsEmpty;

constexpr wchar_t kCaption[] = L"Upgrading Client";
constexpr wchar_t kOneLine[] = L"Downloading the client: 250 KB.";

CRect BarRect(const CProgressWnd& window)
{
    return window.GetDlgItem(CProgressWnd::kProgressBarId).GetRectInParent();
}

TEST(ProgressWnd, ALongerMessageGrowsTheWindowAndMovesTheBarAndButtonDown)
{
    const CProgressWnd oneLine({}, kCaption, kOneLine, 0, 10, LoadIconW(nullptr, IDI_INFORMATION), 0, true);
    EXPECT_THAT(FindLayoutFaults(oneLine), IsEmpty());
    SaveScreenshot(oneLine, L"upgrade-progress");

    const std::wstring threeLines = std::wstring(kOneLine) + L" " + kOneLine + L" " + kOneLine;
    const CProgressWnd taller({}, kCaption, threeLines, 0, 10, nullptr, 0, true);
    const int grown = taller.GetWindowRect().Height() - oneLine.GetWindowRect().Height();
    EXPECT_GT(grown, 0);
    EXPECT_EQ(BarRect(taller).top - BarRect(oneLine).top, grown);
    EXPECT_EQ(taller.GetDlgItem(CProgressWnd::kCancelButtonId).GetRectInParent().top -
                  oneLine.GetDlgItem(CProgressWnd::kCancelButtonId).GetRectInParent().top,
              grown);

    const CProgressWnd withoutCancel({}, kCaption, kOneLine, 0, 10, nullptr, 0, false);
    EXPECT_FALSE(withoutCancel.GetDlgItem(CProgressWnd::kCancelButtonId));
    EXPECT_LT(withoutCancel.GetWindowRect().Height(), oneLine.GetWindowRect().Height());
}

TEST(ProgressWnd, WithoutAParentIsCentredOnTheScreenAndMovedByTheOffset)
{
    constexpr int kOffset = 40;
    const CProgressWnd window({}, kCaption, kOneLine, 0, 10, nullptr, kOffset, true);
    const CRect rect = window.GetWindowRect();
    EXPECT_NEAR(rect.left + rect.Width() / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
    EXPECT_GT(rect.top + rect.Height() / 2, GetSystemMetrics(SM_CYSCREEN) / 2 + kOffset / 2);
}

TEST(ProgressWnd, EnterOnCancelOrItsClickCancelsAndEnterElsewhereDoesNot)
{
    CProgressWnd clicked({}, kCaption, kOneLine, 0, 10, nullptr, 0, true);
    ClickControl(clicked, CProgressWnd::kCancelButtonId);
    EXPECT_TRUE(clicked.IsCancelled());

    CProgressWnd pressed({}, kCaption, kOneLine, 0, 10, nullptr, 0, true);
    PressKey(pressed.GetDlgItem(CProgressWnd::kProgressBarId), VK_RETURN);
    EXPECT_FALSE(pressed.IsCancelled());
    PressKey(pressed.GetDlgItem(CProgressWnd::kCancelButtonId), VK_RETURN);
    EXPECT_TRUE(pressed.IsCancelled());
}

TEST(ProgressWnd, AShortenedMessageKeepsItsEndAfterTheLastColon)
{
    struct Case
    {
        const wchar_t* message;
        const wchar_t* shortened;
        const wchar_t* shown;
    };
    const Case cases[] = {
        // The tail runs from the first '.' at most five before the last ':' or after it, here that of ".exe".
        {L"Copying the update to: C:\\Temp\\Corvane.exe", L"Copying the update to: C:\\T...",
         L"Copying the update ~.exe"},
        // Without a '.' there the tail starts at the ':'; a start that would not fit is dropped.
        {L"Saving to: the end", L"Saving t...", L"~: the end"},
        // Without a ':' only the start is kept, up to three before the ellipsis.
        {L"Connecting to the server now", L"Connecting to th...", L"Connecting to"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(CProgressWnd::KeepEndVisible(test.message, test.shortened), test.shown) << test.message;
}

} // namespace
} // namespace CorvaneClient
