#include "controllers/annotation/PointerDataController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "protocol/AnnotationMessages.h"
#include "registrations/LayoutMetrics.h"
#include "sharing/viewer/PointerWnd.h"
#include "support/MessageCount.h"
#include "support/Waiting.h"
#include "support/controllers/TestClient.h"

#include <gtest/gtest.h>

#include <optional>

namespace CorvaneClient
{
namespace
{

constexpr std::uint32_t kMe = 7;
constexpr std::uint32_t kOther = 9;
// The shared area does not begin at the screen's corner, so that display and screen coordinates differ.
constexpr CRect kSharedArea{100, 50, 740, 530};

// The local user presents display 0 and looks at one pointer's window.
struct PresenterPointer
{
    explicit PresenterPointer(std::uint32_t owner, CPoint at, PointerDirection direction = PointerDirection::Right)
        : window(owner, 0)
    {
        client.MakeCurrent();
        client.JoinMeeting(kMe, kMe, AppState::Presenter);
        client.manager.GetHostInfoPresenterController()->StartSharingDisplay({kSharedArea, 24, 0});
        Place(owner, at, direction);
        window.Create();
        EXPECT_TRUE(WaitUntil([&] { return window.GetWindowRect().TopLeft() == kSharedArea.TopLeft() + at; }));
    }
    ~PresenterPointer() { window.DestroyWindow(); }

    void Place(std::uint32_t owner, CPoint at, PointerDirection direction) const
    {
        Pointers().HandlePointerMessage(
            CPointerMessage(owner, at.x, at.y, static_cast<std::uint32_t>(direction), false, 0, 0));
    }

    CPointerDataController& Pointers() const { return *client.manager.GetPointerDataController(); }
    CPointerInfo Find(std::uint32_t owner) const { return Pointers().GetModel().FindPointer(owner, 0).value(); }

    void Mouse(UINT message, CPoint client) const
    {
        window.Send(message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(client.x, client.y));
    }

    CTestClient client;
    CPointerWnd window;
};

TEST(PointerWindow, SitsOverTheSharedAreaInTheShapeOfItsArrowAndLabel)
{
    PresenterPointer pointer(kOther, {200, 120});
    const CSize shape = pointer.window.GetShapeSize();
    const int side = LayoutMetrics::kPointerSize;
    EXPECT_GT(shape.cy, side); // the label hangs below the arrow
    EXPECT_EQ(pointer.window.GetWindowRect(), CRect(CPoint(300, 170), shape + CSize(1, 1)));

    HRGN applied = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(::GetWindowRgn(pointer.window, applied), ERROR);
    const CRegion shown = [&] {
        CRegion region;
        region.Assign(applied);
        return region;
    }();
    EXPECT_TRUE(shown.IsEqual(pointer.window.GetShapeRegion(PointerDirection::Right)));
    EXPECT_TRUE(shown.ContainsPoint(side / 2, side / 2));
    EXPECT_FALSE(shown.ContainsPoint(shape.cx, 0)); // beside the arrow, above the label

    // Moved and turned by its owner: the window follows at the turn and takes the other shape.
    pointer.Place(kOther, {10, 400}, PointerDirection::Down);
    DispatchPostedMessagesButTimers();
    EXPECT_EQ(pointer.window.GetWindowRect().TopLeft(), CPoint(110, 450));
    EXPECT_FALSE(pointer.window.GetShapeRegion(PointerDirection::Down)
                     .IsEqual(pointer.window.GetShapeRegion(PointerDirection::Right)));
}

// The local user presents display 0; each case forces another order of the window and its pointer's notices.
struct PresenterWithoutPointer
{
    PresenterWithoutPointer()
    {
        client.MakeCurrent();
        client.JoinMeeting(kMe, kMe, AppState::Presenter);
        client.manager.GetHostInfoPresenterController()->StartSharingDisplay({kSharedArea, 24, 0});
    }

    void Place(CPoint at) const
    {
        Pointers().HandlePointerMessage(CPointerMessage(kOther, at.x, at.y, 1, false, 0, 0));
    }
    void Remove() const { Pointers().HandlePointerMessage(CPointerMessage(kOther, 0, 0, 0, true, kOther, 0)); }
    CPointerDataController& Pointers() const { return *client.manager.GetPointerDataController(); }

    CTestClient client;
};

TEST(PointerWindow, ShowsOnlyWhereItsPointerIsWhateverTheOrderOfItsNotices)
{
    const CPoint first(200, 120), second(30, 300);
    {
        // As the application makes it: inside the notice that adds the pointer, placed before that notice ends.
        PresenterWithoutPointer presenter;
        std::optional<CPointerWnd> window;
        std::optional<CRect> placedInNotice;
        IPointerDataObserver maker([&](PointerHint hint, const PointerKey& key) {
            if (hint != PointerHint::Added || window)
                return;
            window.emplace(key.ownerId, key.displayId);
            ASSERT_TRUE(window->Create());
            if (window->IsVisible())
                placedInNotice = window->GetWindowRect();
        });
        maker.Subscribe(presenter.Pointers().GetModel());
        presenter.Place(first);
        ASSERT_TRUE(window);
        EXPECT_EQ(placedInNotice, CRect(kSharedArea.TopLeft() + first, window->GetShapeSize() + CSize(1, 1)));
        window->DestroyWindow();
    }
    {
        // Made before its pointer is known; the pointer goes and comes back elsewhere under the same key.
        PresenterWithoutPointer presenter;
        CPointerWnd window(kOther, 0);
        ASSERT_TRUE(window.Create());
        EXPECT_FALSE(window.IsVisible());
        presenter.Place(first);
        DispatchPostedMessagesButTimers();
        EXPECT_TRUE(window.IsVisible());
        EXPECT_EQ(window.GetWindowRect().TopLeft(), kSharedArea.TopLeft() + first);
        presenter.Remove();
        DispatchPostedMessagesButTimers();
        EXPECT_FALSE(window.IsVisible());
        presenter.Place(second);
        DispatchPostedMessagesButTimers();
        EXPECT_TRUE(window.IsVisible());
        EXPECT_EQ(window.GetWindowRect().TopLeft(), kSharedArea.TopLeft() + second);
        window.DestroyWindow();
    }
}

// A pointer moved at every message of a burst: the window is placed a few times, where the last message put it.
TEST(PointerWindow, FollowsABurstOfMovesAFewTimesATurn)
{
    PresenterPointer pointer(kOther, {200, 120});
    const CMessageCount placements(pointer.window, WM_WINDOWPOSCHANGING);
    ASSERT_TRUE(placements.IsCounting());
    constexpr int kMoves = 1'000;
    for (int i = 0; i < kMoves; ++i)
        pointer.Place(kOther, {i % 400, i % 300}, i % 2 ? PointerDirection::Down : PointerDirection::Right);
    EXPECT_TRUE(WaitUntil([&] {
        return pointer.window.GetWindowRect().TopLeft() == kSharedArea.TopLeft() + CPoint(999 % 400, 999 % 300);
    }));
    EXPECT_LE(placements.Get(), 10);
}

TEST(PointerWindow, ItsOwnerDragsItOnlyAsFarAsTheDisplaysEdge)
{
    struct Case
    {
        CPoint dragTo; // in the window's client area
        CPoint expected;
    };
    const int grip = LayoutMetrics::kPointerSize / 2;
    const CPoint start(200, 120);
    const Case cases[] = {
        {{-5000, -5000}, {-grip, -grip}}, // the grip ends on the display's top-left corner
        {{5000, 5000}, {kSharedArea.Width() - grip, kSharedArea.Height() - grip}},
        {{grip + 30, grip - 20}, {start.x + 30, start.y - 20}},
    };
    for (const Case& each : cases)
    {
        PresenterPointer pointer(kMe, start);
        pointer.Mouse(WM_LBUTTONDOWN, {grip, grip});
        EXPECT_TRUE(pointer.window.HasCapture());
        pointer.Mouse(WM_MOUSEMOVE, each.dragTo);
        DispatchPostedMessagesButTimers();
        // Client points are relative to where the window is now.
        const CSize moved = pointer.window.GetWindowRect().TopLeft() - kSharedArea.TopLeft();
        pointer.Mouse(WM_LBUTTONUP, each.dragTo + (start - CPoint() - moved));
        const CPointerInfo dropped = pointer.Find(kMe);
        EXPECT_EQ(dropped.position, each.expected) << each.dragTo.x;
        EXPECT_EQ(dropped.dragMode, PointerDragMode::None);
        EXPECT_FALSE(pointer.window.HasCapture());
    }
}

// A window that takes the mouse, a dialog that opens say, takes the button's release with it: the pointer is let go
// where it is, and does not follow a mouse that only hovers.
TEST(PointerWindow, IsLetGoWhenAnotherWindowTakesTheMouse)
{
    const int grip = LayoutMetrics::kPointerSize / 2;
    PresenterPointer pointer(kMe, {200, 120});
    pointer.Mouse(WM_LBUTTONDOWN, {grip, grip});
    ASSERT_NE(pointer.Find(kMe).dragMode, PointerDragMode::None);
    CWnd other;
    other.CreateEx(0, nullptr, L"Other", WS_POPUP, {0, 0, 10, 10}, nullptr);
    ::SetCapture(other);
    EXPECT_EQ(pointer.Find(kMe).dragMode, PointerDragMode::None);
    pointer.window.Send(WM_MOUSEMOVE, 0, MAKELPARAM(grip + 50, grip + 50));
    EXPECT_EQ(pointer.Find(kMe).position, CPoint(200, 120));
    ::ReleaseCapture();
    other.DestroyWindow();
}

TEST(PointerWindow, AnotherParticipantsPointerDoesNotDragButThePresenterRemovesItWithADoubleClick)
{
    PresenterPointer pointer(kOther, {200, 120});
    pointer.Mouse(WM_LBUTTONDOWN, {24, 24});
    pointer.Mouse(WM_MOUSEMOVE, {300, 300});
    EXPECT_EQ(pointer.Find(kOther).position, CPoint(200, 120));
    EXPECT_FALSE(pointer.window.HasCapture());

    pointer.Mouse(WM_LBUTTONDBLCLK, {24, 24});
    EXPECT_FALSE(pointer.Pointers().GetModel().FindPointer(kOther, 0));
}

} // namespace
} // namespace CorvaneClient
