#include "controls/BubbleWindow.h"
#include "frame/DisplayWindow.h"
#include "registrations/LayoutMetrics.h"
#include "support/ManualClock.h"
#include "support/WindowDriver.h"

#include <gtest/gtest.h>

#include <vector>

namespace CorvaneClient
{
namespace
{

class CFixedCell : public CBubbleCell
{
public:
    CFixedCell(CWindow parent, CSize size) : m_size(size) { CreateChild(parent, WS_VISIBLE, {0, 0, size.cx, size.cy}); }
    CSize GetDesiredSize() const override { return m_size; }
    // As a notice's cell does when its text is written again: it takes its new size at once, and its balloon follows
    // later.
    void Refit(CSize size)
    {
        m_size = size;
        SetSize(size);
    }

private:
    CSize m_size;
};

// The place of the balloon's child `id`, which shows, each of its corners within the balloon's shape.
CRect ExpectWithinTheShape(CBubbleWindow& balloon, int id)
{
    const CWindow child = balloon.GetDlgItem(id);
    EXPECT_TRUE(child.IsVisible());
    const CRect place = child.GetRectInParent();
    const CRgn shape(::CreateRectRgn(0, 0, 0, 0));
    EXPECT_NE(::GetWindowRgn(balloon, shape), ERROR);
    for (const CPoint corner : {place.TopLeft(), CPoint(place.right - 1, place.top),
                                CPoint(place.left, place.bottom - 1), CPoint(place.right - 1, place.bottom - 1)})
        EXPECT_TRUE(::PtInRegion(shape, corner.x, corner.y)) << corner.x << "," << corner.y;
    return place;
}

// A tail's width, two margins and the tail's offset wide; a title's height and two margins high, and the tail's height
// more with a tail: 56 by 26, or 46, at 96 dpi.
CSize EmptyBalloonSize(bool withTail)
{
    return {2 * ScaleToScreenDpi(20) + 2 * ScaleToScreenDpi(8),
            ScaleToScreenDpi(16) + 2 * ScaleToScreenDpi(5) + (withTail ? ScaleToScreenDpi(20) : 0)};
}

TEST(BubbleWindow, SizesAnEmptyBalloonWithAndWithoutItsTail)
{
    CBubbleWindow balloon;
    ASSERT_TRUE(balloon.Create());
    EXPECT_EQ(CSize(balloon.GetWidth(), balloon.GetHeight()), EmptyBalloonSize(false));
    balloon.SetAnchor(CBubbleWindowBase::BOTTOM_RIGHT);
    EXPECT_EQ(CSize(balloon.GetWidth(), balloon.GetHeight()), EmptyBalloonSize(true));
}

TEST(BubbleWindow, GrowsWithItsCellsAndHidesWithTheLastOne)
{
    CBubbleWindow balloon;
    ASSERT_TRUE(balloon.Create());
    balloon.Show();
    balloon.AddChild(std::make_unique<CFixedCell>(balloon, CSize(200, 30)));
    balloon.AddChild(std::make_unique<CFixedCell>(balloon, CSize(100, 40)));
    const CSize size(200 + 2 * ScaleToScreenDpi(8), 2 * ScaleToScreenDpi(5) + 70);
    EXPECT_EQ(balloon.ComputeSize(), size);
    EXPECT_EQ(balloon.GetWindowRect().Size(), size);
    EXPECT_EQ(balloon.GetMaxChildWidth(), 200);

    balloon.RemoveChildAt(0);
    EXPECT_TRUE(balloon.IsVisible());
    EXPECT_THROW(balloon.RemoveChildAt(1), std::out_of_range);
    balloon.RemoveChildAt(0);
    EXPECT_FALSE(balloon.IsVisible());
}

// However its lines are broken, a balloon's title ends above its first cell: as the system draws text, a line feed,
// a carriage return and the pair of them each begin a line.
TEST(BubbleWindow, ItsTitleEndsAboveItsCellsWhereverItsLinesBreak)
{
    for (const std::wstring text : {L"One line", L"Top\nMiddle\rBottom", L"Top\r\nBottom", L"Top\n\rBottom\r"})
    {
        CBubbleWindow balloon;
        ASSERT_TRUE(balloon.Create());
        balloon.SetText(text);
        auto cell = std::make_unique<CFixedCell>(balloon, CSize(60, 20));
        const CFixedCell& first = *cell;
        balloon.AddChild(std::move(cell));
        balloon.Show();
        PumpMessages();

        CAutoDC dc(balloon.Handle());
        CAutoSelectObject font(dc, reinterpret_cast<HFONT>(balloon.Send(WM_GETFONT)));
        constexpr int kTextInset = 5;
        const CSize drawn = dc.MeasureText(text, balloon.GetClientRect().Width() - 2 * kTextInset,
                                           DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
        EXPECT_GE(first.GetRectInParent().top, kTextInset + drawn.cy) << testing::PrintToString(text);
    }
}

TEST(BubbleWindow, ClickHidesOnlyABalloonWithoutCells)
{
    CBubbleWindow balloon;
    ASSERT_TRUE(balloon.Create());
    balloon.Show();
    balloon.AddChild(std::make_unique<CFixedCell>(balloon, CSize(100, 20)));
    balloon.Send(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_TRUE(balloon.IsVisible());
    balloon.RemoveAllChildren();
    balloon.Send(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_FALSE(balloon.IsVisible());
}

// What a balloon shows beside its cells each time that it paints, sampled at the middle of its left margin.
struct PaintWatch
{
    static inline HWND balloon = nullptr;
    static inline std::vector<COLORREF> samples;

    static LRESULT CALLBACK AfterMessage(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto& message = *reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        if (code == HC_ACTION && message.hwnd == balloon &&
            (message.message == WM_ERASEBKGND || message.message == WM_PAINT))
        {
            RECT client{};
            ::GetClientRect(balloon, &client);
            const HDC dc = ::GetDC(balloon);
            samples.push_back(::GetPixel(dc, 4, client.bottom / 2));
            ::ReleaseDC(balloon, dc);
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
};

// A balloon that shrinks as a notice goes paints its body, never the black of its border, while it takes its new shape.
TEST(BubbleWindow, ShrinkingPaintsNoBlackOverItsBody)
{
    CBubbleWindow balloon;
    ASSERT_TRUE(balloon.Create());
    balloon.MoveTo(100, 100);
    balloon.Show();
    balloon.AddChild(std::make_unique<CFixedCell>(balloon, CSize(200, 60)));
    balloon.AddChild(std::make_unique<CFixedCell>(balloon, CSize(200, 60)));
    balloon.UpdateWindow();

    PaintWatch::balloon = balloon.Handle();
    PaintWatch::samples.clear();
    const HHOOK hook =
        ::SetWindowsHookExW(WH_CALLWNDPROCRET, &PaintWatch::AfterMessage, nullptr, ::GetCurrentThreadId());
    balloon.RemoveChildAt(0);
    balloon.UpdateWindow();
    ::UnhookWindowsHookEx(hook);

    ASSERT_FALSE(PaintWatch::samples.empty());
    for (const COLORREF sample : PaintWatch::samples)
        EXPECT_EQ(sample, ::GetSysColor(COLOR_INFOBK)) << std::hex << sample;
}

// The close mark stands in the top right corner of the balloon's shape as it stands, wholly inside it: also when the
// cells have changed and the balloon paints before it takes their size, inside a placement or when a cell has
// grown or shrunk on its own, and again in the new corner once the balloon has its new size.
TEST(BubbleWindow, TheCloseMarkStandsInTheCornerOfTheShapeAsItStands)
{
    enum class Change
    {
        CellsWrittenInAPlacement,
        CellGrew,
        CellShrank
    };
    for (const Change change : {Change::CellsWrittenInAPlacement, Change::CellGrew, Change::CellShrank})
    {
        SCOPED_TRACE(static_cast<int>(change));
        CBubbleWindow balloon;
        ASSERT_TRUE(balloon.Create());
        balloon.SetAnchor(CBubbleWindowBase::TOP_RIGHT);
        balloon.MoveTo(100, 100);
        balloon.Show();
        auto owned = std::make_unique<CFixedCell>(balloon, CSize(200, 40));
        CFixedCell& cell = *owned;
        balloon.AddChild(std::move(owned));
        balloon.UpdateWindow();

        const auto expectMarkInTheCorner = [&](const char* when) {
            SCOPED_TRACE(when);
            const CRect place = ExpectWithinTheShape(balloon, CBubbleWindowBase::kCloseButtonId);
            const int width = balloon.GetWindowRect().Width();
            EXPECT_EQ(place.right, width - balloon.GetCloseButtonMargin()) << "the balloon is " << width << " wide";
        };
        expectMarkInTheCorner("before");

        const int before = balloon.GetWindowRect().Width();
        if (change == Change::CellsWrittenInAPlacement)
        {
            const CBubbleWindowBase::CPlacement placing(balloon);
            balloon.ReplaceChildAt(0, std::make_unique<CFixedCell>(balloon, CSize(320, 40)));
            balloon.RedrawWindow(RDW_INVALIDATE | RDW_UPDATENOW);
            expectMarkInTheCorner("painted in the placement");
        }
        else
        {
            cell.Refit(CSize(change == Change::CellGrew ? 320 : 120, 40));
            balloon.ForgetChildWidths();
            balloon.RedrawWindow(RDW_INVALIDATE | RDW_UPDATENOW);
            expectMarkInTheCorner("painted before the balloon's refit");
            balloon.SetText(L"Refitted");
        }
        EXPECT_NE(balloon.GetWindowRect().Width(), before) << "the balloon took the cells' new size";
        expectMarkInTheCorner("after");
    }
}

// A balloon whose cells scroll keeps its scroll bar at the right edge of its shape as it stands, wholly inside it:
// also when a cell has grown or shrunk on its own and the balloon paints before it takes the cells' new size.
TEST(BubbleWindow, TheScrollBarStandsAtTheEdgeOfTheShapeAsItStands)
{
    struct SChange
    {
        const char* name;
        CSize size; // of the widest cell, which is 260 by 40 before
    };
    for (const SChange& change :
         {SChange{"wider", {340, 40}}, SChange{"narrower", {120, 40}}, SChange{"taller", {260, 90}}})
    {
        SCOPED_TRACE(change.name);
        CBubbleWindow balloon;
        ASSERT_TRUE(balloon.Create());
        balloon.SetAnchor(CBubbleWindowBase::TOP_RIGHT);
        balloon.MoveTo(100, 100);
        // Lower than the tallest cell and its margins: the balloon is as high as that, and scrolls.
        balloon.SetHeightLimit(ScaleToScreenDpi(20) + 30);
        balloon.Show();
        std::vector<std::unique_ptr<CBubbleCell>> cells;
        for (int i = 0; i < 6; ++i)
            cells.push_back(std::make_unique<CFixedCell>(balloon, CSize(i == 0 ? 260 : 200, 40)));
        auto& widest = static_cast<CFixedCell&>(*cells.front());
        balloon.AddChildren(std::move(cells));
        balloon.UpdateWindow();
        ASSERT_TRUE(balloon.AreCellsScrolled());

        const auto expectBarAtTheEdge = [&](const char* when) {
            SCOPED_TRACE(when);
            const CRect place = ExpectWithinTheShape(balloon, CBubbleWindowBase::kScrollBarId);
            const CSize size = balloon.GetWindowRect().Size();
            EXPECT_EQ(place.right, size.cx - ScaleToScreenDpi(8)) << "the balloon is " << size.cx << " wide";
            EXPECT_EQ(place.bottom, size.cy - ScaleToScreenDpi(5)) << "the balloon is " << size.cy << " high";
        };
        expectBarAtTheEdge("before");

        const CSize before = balloon.GetWindowRect().Size();
        widest.Refit(change.size);
        balloon.ForgetChildWidths();
        balloon.RedrawWindow(RDW_INVALIDATE | RDW_UPDATENOW);
        expectBarAtTheEdge("painted before the balloon's refit");
        balloon.SetText(L"Refitted");
        EXPECT_NE(balloon.GetWindowRect().Size(), before) << "the balloon took the cells' new size";
        expectBarAtTheEdge("after");
    }
}

// Makes cells for raised hands only, and counts them.
struct CHandCells : IBubbleCellFactory
{
    std::unique_ptr<CBubbleCell> CreateNotificationCell(const CNotificationItem& item, const CDisplayInfo*,
                                                        CWindow parent) override
    {
        if (!item.As<CRaiseHandNotificationItem>())
            return nullptr;
        ++made;
        return std::make_unique<CFixedCell>(parent,
                                            CSize(100, ScaleToScreenDpi(20) + static_cast<int>(item.notificationId)));
    }
    std::unique_ptr<CBubbleCell> CreateSummaryCell(const CNotificationItem& first, int others, const CDisplayInfo*,
                                                   CWindow parent) override
    {
        ++made;
        summaries.push_back({first.notificationId, others});
        return std::make_unique<CFixedCell>(parent, CSize(100, ScaleToScreenDpi(20)));
    }

    int made = 0;
    std::vector<std::pair<std::uint32_t, int>> summaries; // the first named, and the others counted
};

// A balloon of a model that holds a knock, whose cell the factory does not make.
class NotificationBalloon : public testing::Test
{
protected:
    NotificationBalloon()
    {
        CKnockRequest knock;
        knock.requestId = 5;
        model.AddKnockRequestNotification(knock, true, false);
    }

    void Load()
    {
        ASSERT_TRUE(balloon.Create());
        balloon.SetCellFactory(&factory, nullptr);
        balloon.LoadNotifications(model);
    }

    CManualClock clock;
    CNotificationData model{clock};
    CHandCells factory;
    CBubbleWindow balloon;
};

TEST_F(NotificationBalloon, KeepsTheModelsIndexesPastANotificationWithoutACell)
{
    model.AddRaiseHandNotification(1, L"Ann", false);
    Load();
    ASSERT_EQ(balloon.GetChildCount(), 1);

    // Hands come before knocks: Bob goes between Ann and the knock, which has no cell.
    model.AddRaiseHandNotification(2, L"Bob", false);
    ASSERT_EQ(model.GetNotificationAt(1).notificationId, 2u);
    balloon.OnNotificationDataUpdate(model, NotificationHint::Inserted, 1);
    EXPECT_EQ(balloon.GetChildCount(), 2);
    balloon.OnNotificationDataUpdate(model, NotificationHint::Removing, 2); // the knock
    EXPECT_EQ(balloon.GetChildCount(), 2);
    balloon.OnNotificationDataUpdate(model, NotificationHint::Removing, 1); // Bob
    EXPECT_EQ(balloon.GetChildCount(), 1);
    EXPECT_EQ(balloon.ComputeSize().cy, 2 * ScaleToScreenDpi(5) + ScaleToScreenDpi(20) + 1); // Ann's cell is left
    balloon.OnNotificationDataUpdate(model, NotificationHint::Removing, 99);
    EXPECT_EQ(balloon.GetChildCount(), 1);
}

// Ten thousand hands raised and lowered make one cell, and cost the cells shown, not a pass over all of them.
TEST_F(NotificationBalloon, ACrowdOfAKindIsOneCellCountedOnATimerAndEachNoticeCostsOnlyTheCellsShown)
{
    Load();
    const auto raise = [&](std::uint32_t id) {
        clock.Advance(CBubbleWindowBase::kBurstMs); // no burst: a crowd by its count alone
        model.AddRaiseHandNotification(id, L"P" + std::to_wstring(id), false);
        balloon.OnNotificationDataUpdate(model, NotificationHint::Inserted, static_cast<int>(id) - 1);
    };
    const auto lower = [&](std::uint32_t id) {
        balloon.OnNotificationDataUpdate(model, NotificationHint::Removing, 0);
        model.RemoveNotification(NotificationPriority::RaisedHand, id);
    };
    constexpr int kMost = CBubbleWindowBase::kMostCellsOfAKind;
    for (std::uint32_t id = 1; id <= kMost; ++id)
        raise(id);
    EXPECT_EQ(balloon.GetChildCount(), kMost) << "a cell for each hand of a meeting of people";

    constexpr std::uint32_t kCrowd = 10'000;
    for (std::uint32_t id = kMost + 1; id <= kCrowd; ++id)
        raise(id);
    EXPECT_EQ(balloon.GetChildCount(), 1);
    EXPECT_EQ(factory.summaries, (std::vector<std::pair<std::uint32_t, int>>{{1, kMost}}));
    EXPECT_EQ(factory.made, kMost + 1);
    balloon.Send(WM_TIMER, CBubbleWindowBase::kCountTimer);
    EXPECT_EQ(factory.summaries.back(), std::make_pair(1u, static_cast<int>(kCrowd) - 1));
    EXPECT_EQ(balloon.GetChildCount(), 1);

    for (std::uint32_t id = 1; id <= kCrowd - kMost; ++id)
        lower(id);
    EXPECT_EQ(balloon.GetChildCount(), kMost) << "a cell each again for the last who wait";
    EXPECT_EQ(factory.made, 2 * kMost + 2);
    balloon.Send(WM_TIMER, CBubbleWindowBase::kCountTimer);
    EXPECT_EQ(factory.made, 2 * kMost + 2) << "no count is left to bring up to date";
}

// Hands that stay up, or come one after another, each keep a cell with its button, however many of them wait; only
// more than a person's hands in a second, or more than the list of knocks holds, are one cell for all.
TEST_F(NotificationBalloon, HandsOfPeopleHaveACellEachAndABurstOrACrowdOneCellForAll)
{
    struct Case
    {
        const char* what;
        int hands;
        DWORD apartMs;
        int cells;
    };
    constexpr int kBurst = CBubbleWindowBase::kCellsOfABurst;
    constexpr int kMost = CBubbleWindowBase::kMostCellsOfAKind;
    const Case cases[] = {
        {"a fourth hand minutes after the others", 4, 3 * 60'000, 4},
        {"a class's four hands at once", 4, 0, 4},
        {"as many hands at once as people raise", kBurst, 0, kBurst},
        {"a burst of hands", kBurst + 1, CBubbleWindowBase::kBurstMs / kBurst - 1, 1},
        {"as many hands in a second as people raise", kBurst + 1, CBubbleWindowBase::kBurstMs / kBurst, kBurst + 1},
        {"every hand the list of knocks would hold", kMost, 2'000, kMost},
        {"more hands than that", kMost + 1, 2'000, 1},
    };
    Load();
    for (const Case& test : cases)
    {
        for (int id = 1; id <= test.hands; ++id)
        {
            clock.Advance(test.apartMs);
            model.AddRaiseHandNotification(id, L"P" + std::to_wstring(id), true);
        }
        balloon.RefreshNotifications(model, false);
        EXPECT_EQ(balloon.GetChildCount(), test.cells) << test.what;
        for (int id = 1; id <= test.hands; ++id)
            model.RemoveNotification(NotificationPriority::RaisedHand, id);
        balloon.RefreshNotifications(model, false);
        clock.Advance(60'000);
    }
}

TEST(BubbleWindow, StandsBesideTheTabWithItsTailTowardsIt)
{
    struct Case
    {
        TabEdge edge;
        TabEdge closest;
        CPoint topLeft;
        CBubbleWindowBase::TailPosition tail;
    };
    // A tab at (500, 0, 600, 24); the balloon has a tail; gaps 10 and 3.
    const CRect tab(500, 0, 600, 24);
    const auto [w, h] = EmptyBalloonSize(true);
    const Case cases[] = {
        {TabEdge::Top, TabEdge::Right, {600 - w - 10, 24 + 3}, CBubbleWindowBase::TOP_RIGHT},
        {TabEdge::Bottom, TabEdge::Left, {600 - w - 10, 0 - h - 3}, CBubbleWindowBase::BOTTOM_RIGHT},
        {TabEdge::Right, TabEdge::Top, {500 - w - 10, 24 - h - 3}, CBubbleWindowBase::TOP_RIGHT},
        {TabEdge::Right, TabEdge::Bottom, {500 - w - 10, 24 - h - 3}, CBubbleWindowBase::BOTTOM_RIGHT},
        {TabEdge::Left, TabEdge::Top, {600 + 10, 24 - h - 3}, CBubbleWindowBase::TOP_LEFT},
        {TabEdge::Left, TabEdge::Bottom, {600 + 10, 24 - h - 3}, CBubbleWindowBase::BOTTOM_LEFT},
    };
    for (const Case& test : cases)
    {
        CBubbleWindow balloon;
        ASSERT_TRUE(balloon.Create());
        balloon.SetAnchor(CBubbleWindowBase::TOP_LEFT);
        CBubbleWindow::PlaceAtTab(balloon, 10, 3, tab, 150, test.edge, test.closest, true);
        EXPECT_EQ(balloon.GetWindowRect().TopLeft(), test.topLeft) << static_cast<int>(test.edge);
        EXPECT_EQ(balloon.GetAnchor(), test.tail);
        EXPECT_EQ(balloon.GetTabRect(), tab);
    }

    CBubbleWindow stays;
    ASSERT_TRUE(stays.Create());
    stays.MoveTo(40, 50);
    stays.SetAnchor(CBubbleWindowBase::TOP_LEFT);
    CBubbleWindow::PlaceAtTab(stays, 10, 3, tab, 150, TabEdge::Top, TabEdge::None, true);
    EXPECT_EQ(stays.GetWindowRect().TopLeft(), CPoint(40, 50));
    EXPECT_EQ(stays.GetAnchor(), CBubbleWindowBase::NONE);
}

TEST(BubbleWindow, ALongListAtTheTabStaysOnTheScreenAndScrollsItsCells)
{
    const CRect tab(500, 0, 600, 24);
    MONITORINFO monitor{sizeof monitor};
    GetMonitorInfoW(MonitorFromPoint(tab.CenterPoint(), MONITOR_DEFAULTTONEAREST), &monitor);
    const CRect work = monitor.rcWork;
    constexpr int kCells = 50;
    constexpr int kCellHeight = 40;
    ASSERT_GT(kCells * kCellHeight, work.Height()) << "the list must be longer than the screen";

    CBubbleWindow balloon;
    ASSERT_TRUE(balloon.Create());
    balloon.SetAnchor(CBubbleWindowBase::TOP_RIGHT);
    balloon.ShowWindow(SW_SHOWNOACTIVATE);
    std::vector<std::unique_ptr<CBubbleCell>> cells;
    std::vector<CWindow> windows;
    for (int i = 0; i < kCells; ++i)
    {
        cells.push_back(std::make_unique<CFixedCell>(balloon, CSize(200, kCellHeight)));
        windows.push_back(*cells.back());
    }
    balloon.AddChildren(std::move(cells));
    CBubbleWindow::PlaceAtTab(balloon, 10, 3, tab, 150, TabEdge::Top, TabEdge::Right, true);
    balloon.UpdateWindow();

    const CRect rect = balloon.GetWindowRect();
    EXPECT_TRUE(work.Contains(rect)) << rect.top << "-" << rect.bottom;
    EXPECT_EQ(rect.top, tab.bottom + 3) << "still hanging from the tab";
    EXPECT_TRUE(balloon.AreCellsScrolled());
    const CWindow bar = balloon.GetDlgItem(CBubbleWindowBase::kScrollBarId);
    ASSERT_TRUE(bar.IsVisible());
    EXPECT_TRUE(rect.Contains(bar.GetWindowRect()));
    const CRect close = balloon.GetDlgItem(CBubbleWindowBase::kCloseButtonId).GetWindowRect();
    EXPECT_FALSE(close.Intersects(bar.GetWindowRect())) << "the close button stays clear of the scroll bar";
    const auto shown = [&] {
        std::vector<int> indexes;
        for (int i = 0; i < kCells; ++i)
            if (windows[i].IsVisible())
            {
                indexes.push_back(i);
                EXPECT_TRUE(rect.Contains(windows[i].GetWindowRect())) << i;
                EXPECT_LE(windows[i].GetWindowRect().right, bar.GetWindowRect().left) << i;
            }
        return indexes;
    };
    const std::vector<int> first = shown();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), 0);
    EXPECT_LT(first.back(), kCells - 1);

    balloon.Send(WM_VSCROLL, SB_BOTTOM, bar.Handle());
    const std::vector<int> last = shown();
    SaveScreenshot(balloon, L"balloon-scrolled-to-its-last-cells");
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last.back(), kCells - 1);
    EXPECT_EQ(last.size(), first.size());
    balloon.Send(WM_VSCROLL, SB_LINEUP, bar.Handle());
    EXPECT_EQ(balloon.GetFirstShownCell(), last.front() - 1);

    // When few are left, the balloon is whole again and shows them all.
    while (balloon.GetChildCount() > 2)
        balloon.RemoveChildAt(0);
    balloon.UpdateWindow();
    EXPECT_FALSE(balloon.AreCellsScrolled());
    EXPECT_FALSE(bar.IsVisible());
    EXPECT_TRUE(windows[kCells - 2].IsVisible() && windows[kCells - 1].IsVisible());
}

// A room lower than a cell must not make a balloon that shows none: it keeps the height of its tallest cell and
// scrolls, showing each cell whole in turn.
TEST(BubbleWindow, AHeightLimitBelowItsTallestCellStillShowsEachCellWhole)
{
    CBubbleWindow balloon;
    ASSERT_TRUE(balloon.Create());
    balloon.ShowWindow(SW_SHOWNOACTIVATE);
    std::vector<std::unique_ptr<CBubbleCell>> cells;
    std::vector<CWindow> windows;
    for (const int height : {40, 60, 40})
    {
        cells.push_back(std::make_unique<CFixedCell>(balloon, CSize(200, height)));
        windows.push_back(*cells.back());
    }
    balloon.AddChildren(std::move(cells));
    balloon.SetHeightLimit(30);
    EXPECT_TRUE(balloon.AreCellsScrolled());
    EXPECT_EQ(balloon.GetHeight(), 60 + 2 * ScaleToScreenDpi(5));
    const CWindow bar = balloon.GetDlgItem(CBubbleWindowBase::kScrollBarId);
    for (int cell = 0; cell < 3; ++cell)
    {
        balloon.ScrollCellsTo(cell);
        const CRect rect = balloon.GetWindowRect();
        ASSERT_TRUE(windows[cell].IsVisible()) << cell;
        EXPECT_TRUE(rect.Contains(windows[cell].GetWindowRect())) << cell;
        ASSERT_TRUE(bar.IsVisible());
    }
}

TEST(BubbleWindow, ShareRegionInstructionsLetTheMouseThrough)
{
    CBubbleWindow balloon;
    balloon.SetBubbleType(BubbleType::ShareRegionInstructions);
    ASSERT_TRUE(balloon.Create());
    EXPECT_TRUE(balloon.GetExStyle() & WS_EX_LAYERED);
    EXPECT_EQ(balloon.Send(WM_NCHITTEST, 0, MAKELPARAM(1, 1)), HTTRANSPARENT);
    balloon.Show();
    balloon.Send(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_TRUE(balloon.IsVisible());
}

} // namespace
} // namespace CorvaneClient
