/*
 * Drives a real video window in two ways, through the controllers and through mouse and window
 * messages sent to it and its tiles, then compares what the windows show with what the layout and
 * position models hold. The models change at once, but the windows catch up when the message loop
 * turns, so a change must be followed by Follow() before a window is looked at. The fixture's
 * webcam functions and Show() do that themselves; direct controller calls and sent messages do
 * not. Pixels are read from the screen, so the tests that check them show the window first.
 */
#include "resources/video/VideoIds.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "registrations/LayoutMetrics.h"
#include "video/VideoWindowFixture.h"

namespace CorvaneClient
{
namespace
{

using VideoWindow = VideoWindowFixture;

// Keeps the order of GetTiles(), so comparing the result checks the order of the tiles as well as
// which there are.
std::vector<std::uint32_t> TileIds(const CVideoWindowHighRes& window)
{
    std::vector<std::uint32_t> ids;
    for (const auto& tile : window.GetTiles())
        ids.push_back(tile->GetStreamId());
    return ids;
}

TEST_F(VideoWindow, WithoutWebcamsShowsTheNoticeAndNoTiles)
{
    Show();
    EXPECT_TRUE(window->IsVisible());
    // The place that the fixture stored before it created the window: showing it must not shift
    // it.
    EXPECT_EQ(window->GetWindowRect(), kStartRect);
    EXPECT_TRUE(window->GetTiles().empty());
    // False asks for the window's own menu as it stands; true would throw its changes away and
    // bring back the default one.
    const HMENU menu = ::GetSystemMenu(*window, false);
    for (const UINT command : {SC_MAXIMIZE, SC_MINIMIZE})
        EXPECT_TRUE(::GetMenuState(menu, command, MF_BYCOMMAND) & MF_GRAYED) << command;
    // The notice's frame, just inside the margin.
    EXPECT_EQ(WaitForPixel(*window, {LayoutMetrics::kVideoFrameMargin.Pixels(), 40}, RGB(192, 192, 192)),
              RGB(192, 192, 192));
    SaveScreenshot(*window, L"video-empty");
}

TEST_F(VideoWindow, KeepsAndStoresAMoveThatOthersMakeOnceShown)
{
    Show();
    // The stored rectangle is handed over as a function, so that it can be read afresh after the
    // move and not just once before it.
    ExpectKeepsAMoveThatOthersMake(
        *window, [this] { return positions().GetModel().GetStoredWindowRect(WindowKind::VideoPopup); });
}

TEST_F(VideoWindow, HasOneTileForEachStreamInTheLayoutsOrder)
{
    Show();
    StartRemoteWebcam(kBob);
    // Bob's stream is already there from his webcam. Adding the same id again must not give him a
    // second tile, which the list of exactly two ids below confirms.
    layout().AddStream(kBob, 1.222);
    StartRemoteWebcam(kCy);
    EXPECT_EQ(TileIds(*window), (std::vector{kBob, kCy}));
    // The model's rectangles are in the window's client coordinates, so they compare directly with
    // the tiles' places in their parent.
    for (const CVideoLayoutMetrics& stream : model().GetStreams())
    {
        ASSERT_NE(window->FindTile(stream.streamId), nullptr);
        EXPECT_EQ(window->FindTile(stream.streamId)->GetRectInParent(), stream.rect);
    }
    EXPECT_EQ(window->FindTile(kBob)->GetLabel(), L"Bob");

    // No stream has this id, so nothing may change. The tiles are compared after the next call,
    // which also lets the loop turn.
    layout().RemoveStream(99);
    StopRemoteWebcam(kBob);
    EXPECT_EQ(TileIds(*window), std::vector{kCy});
}

TEST_F(VideoWindow, TheLocalTileShowsThePreviewTheRightWayUp)
{
    Show();
    ShareLocalWebcam();
    const CVideoTileHighRes* const tile = window->FindTile(kAnn);
    ASSERT_NE(tile, nullptr);
    // The local user's label has a star before the name; Bob's, in the test above, is the bare
    // name.
    EXPECT_EQ(tile->GetLabel(), L"*Ann");
    const CRect client = tile->GetClientRect();
    // The shared picture is red above and blue below. A quarter of the way down must be red and
    // three quarters blue; drawn upside down, the two would change places.
    EXPECT_EQ(WaitForPixel(*tile, {client.right - 5, client.Height() / 4}, RGB(255, 0, 0)), RGB(255, 0, 0));
    EXPECT_EQ(WaitForPixel(*tile, {client.left + 5, client.Height() * 3 / 4}, RGB(0, 0, 255)), RGB(0, 0, 255));
    SaveScreenshot(*window, L"video-local");

    StartRemoteWebcam(kBob);
    const CVideoTileHighRes* const remote = window->FindTile(kBob);
    ASSERT_NE(remote, nullptr);
    // Nothing decoded yet.
    EXPECT_EQ(PixelAt(*remote, remote->GetClientRect().CenterPoint()), RGB(0, 0, 0));
}

TEST_F(VideoWindow, SizingKeepsTheAspectRatioAndStaysOnTheWorkArea)
{
    Show();
    struct Case
    {
        UINT edge;
        CRect proposed;
        CRect expected;
    };
    // What a refused step must give back: the rectangle that the window has now.
    const CRect current = window->GetWindowRect();
    const double ratio = model().GetAspectRatio();
    // Dragging the right edge keeps the proposed width of 300 and derives the height from it.
    // Dragging the bottom edge keeps the height of 200 and derives the width. At the top left
    // corner the height of 196 stands and the left edge gives way, while the right and bottom
    // edges stay at 294 and 256. Adding 0.5 before the cast rounds to the nearest pixel.
    const Case cases[] = {
        {WMSZ_RIGHT, {100, 100, 400, 256}, {100, 100, 400, 100 + static_cast<int>(300 / ratio + 0.5)}},
        {WMSZ_TOPLEFT, {50, 60, 294, 256}, {294 - static_cast<int>(196 * ratio + 0.5), 60, 294, 256}},
        {WMSZ_BOTTOM, {100, 100, 294, 300}, {100, 100, 100 + static_cast<int>(200 * ratio + 0.5), 300}},
        // Off every monitor: the step is refused.
        {WMSZ_RIGHT, {5000, 5000, 5300, 5100}, current},
    };
    for (const Case& test : cases)
    {
        // A copy, because the window answers WM_SIZING by rewriting the rectangle that the message
        // points to.
        RECT rect = test.proposed;
        window->Send(WM_SIZING, test.edge, &rect);
        EXPECT_EQ(CRect(rect), test.expected) << test.edge;
    }
}

TEST_F(VideoWindow, ADoubleClickMaximisesAndTheNextRestores)
{
    Show();
    StartRemoteWebcam(kBob);
    // Taken once Bob's tile is in, so that it is the very rectangle that the second double click
    // has to bring back.
    const CRect before = window->GetWindowRect();
    window->Send(WM_LBUTTONDBLCLK, 0, MAKELPARAM(60, 60));
    Follow();
    EXPECT_TRUE(model().IsMaximized());
    EXPECT_EQ(model().GetRestoreRect(), before);
    const CRect maximized = window->GetWindowRect();
    EXPECT_GT(maximized.Width(), before.Width());
    // The window grows, but not past the right end of the monitor's work area.
    EXPECT_LE(maximized.right, client.monitors.list[0].workRect.right);
    SaveScreenshot(*window, L"video-maximised");

    window->Send(WM_LBUTTONDBLCLK, 0, MAKELPARAM(60, 60));
    Follow();
    EXPECT_FALSE(model().IsMaximized());
    EXPECT_EQ(window->GetWindowRect(), before);
}

TEST_F(VideoWindow, TheStylesOfTheViewsFollowTheModel)
{
    Show();
    ShareLocalWebcam();
    for (const std::uint32_t id : {kBob, kCy})
        StartRemoteWebcam(id);
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME. The result is compared with the whole
    // mask, as a window with a mere border would also give something other than zero.
    EXPECT_NE(window->GetStyle() & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
    SaveScreenshot(*window, L"video-horizontal");

    layout().HandleToggleWindowOrientation();
    Follow();
    // With three streams in a column the window must be taller than it is wide.
    EXPECT_GT(window->GetWindowRect().Height(), window->GetWindowRect().Width());
    SaveScreenshot(*window, L"video-vertical");

    layout().HandleToggleExpanded();
    Follow();
    // Expanding the layout gives the window its caption, which it lacked before.
    EXPECT_EQ(window->GetStyle() & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
    for (const CVideoLayoutMetrics& stream : model().GetStreams())
        EXPECT_EQ(window->FindTile(stream.streamId)->GetRectInParent(), stream.rect);
    // The panel stays clear of the tiles.
    const CRect panel = window->GetPanel()->GetRectInParent();
    for (const auto& tile : window->GetTiles())
        EXPECT_FALSE(tile->GetRectInParent().Intersects(panel));
    SaveScreenshot(*window, L"video-expanded");
}

TEST_F(VideoWindow, DraggingATileReordersTheStreams)
{
    Show();
    for (const std::uint32_t id : {kBob, kCy})
        StartRemoteWebcam(id);
    CVideoTileHighRes& bob = *window->FindTile(kBob);
    const CRect cy = window->FindTile(kCy)->GetRectInParent();

    // A short press is no drag.
    bob.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 30));
    // The release follows at once, with no turn of the loop between, so the press has no time to
    // become a drag.
    bob.Send(WM_LBUTTONUP, 0, MAKELPARAM(30, 30));
    EXPECT_FALSE(bob.IsDragging());

    bob.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 30));
    // The mouse has not moved: holding the button down is enough to start a drag, once the loop
    // has turned for long enough.
    ASSERT_TRUE(WaitUntil([&] { return bob.IsDragging(); }));
    // One pixel past Cy's right edge and halfway down, so that the drop falls after him and not
    // before.
    const CPoint target(cy.right + 1, cy.CenterPoint().y); // behind Cy
    // Mouse messages carry coordinates relative to the tile, and the tile moves along with the
    // drag, so its origin must be read again for each message. For a target at (200, 50), a tile
    // at (10, 10) needs (190, 40), but after moving to (170, 20) it needs (30, 30).
    const auto inTile = [&](CPoint point) {
        const CPoint origin = bob.GetRectInParent().TopLeft();
        return MAKELPARAM(point.x - origin.x, point.y - origin.y);
    };
    bob.Send(WM_MOUSEMOVE, MK_LBUTTON, inTile(target));
    EXPECT_FALSE(window->GetDropIndicator().IsRectEmpty());
    SaveScreenshot(*window, L"video-drag");
    bob.Send(WM_LBUTTONUP, 0, inTile(target));
    Follow();
    EXPECT_FALSE(bob.IsDragging());
    EXPECT_TRUE(window->GetDropIndicator().IsRectEmpty());
    EXPECT_EQ(model().GetStreams().front().streamId, kCy);
    // After the drop the tile goes to the place that the model gives it, not to where the mouse
    // let go.
    EXPECT_EQ(window->FindTile(kBob)->GetRectInParent(), model().GetStreamRect(kBob));
}

// A window that takes the mouse, a dialog that opens say, takes the button's release with it: the tile goes back to
// its place, and does not follow a mouse that only hovers.
TEST_F(VideoWindow, ADragEndsInPlaceWhenAnotherWindowTakesTheMouse)
{
    Show();
    for (const std::uint32_t id : {kBob, kCy})
        StartRemoteWebcam(id);
    CVideoTileHighRes& bob = *window->FindTile(kBob);
    const CRect place = bob.GetRectInParent();
    bob.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 30));
    ASSERT_TRUE(WaitUntil([&] { return bob.IsDragging(); }));
    bob.Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, 40));
    // Makes sure that the tile really left its place; without that, finding it there later would
    // prove nothing.
    ASSERT_NE(bob.GetRectInParent(), place);

    CWnd other;
    other.CreateEx(0, nullptr, L"Other", WS_POPUP, {0, 0, 10, 10}, nullptr);
    ::SetCapture(other);
    // Windows tells the tile of the lost capture before SetCapture returns, so the drag is over
    // without a turn of the loop.
    EXPECT_FALSE(bob.IsDragging());
    EXPECT_TRUE(window->GetDropIndicator().IsRectEmpty());
    EXPECT_EQ(bob.GetRectInParent(), place);
    // No button is given as held: this is a plain hover, which must leave the tile where it is.
    bob.Send(WM_MOUSEMOVE, 0, MAKELPARAM(90, 50));
    EXPECT_EQ(bob.GetRectInParent(), place);
    EXPECT_EQ(model().GetStreams().front().streamId, kBob);
    ::ReleaseCapture();
    other.DestroyWindow();
}

TEST_F(VideoWindow, TheCornerIconMovesAStreamToTheThumbnailsAndBack)
{
    Show();
    for (const std::uint32_t id : {kBob, kCy})
        StartRemoteWebcam(id);
    layout().HandleToggleExpanded();
    Follow();
    // The reference is used across both clicks, so the window must keep the same tile object when
    // a stream changes places, and not make a new one.
    CVideoTileHighRes& bob = *window->FindTile(kBob);
    EXPECT_EQ(bob.GetCornerIconId(), static_cast<UINT>(IDB_VIDEO_TO_THUMBNAIL));
    // Reads the client area at each click, because the tile has another size as a thumbnail. The
    // press and release come without a pause, so they count as a click and not as a drag.
    const auto clickCorner = [&] {
        const CRect client = bob.GetClientRect();
        const LPARAM corner = MAKELPARAM(client.right - 10, client.bottom - 10);
        bob.Send(WM_LBUTTONDOWN, MK_LBUTTON, corner);
        bob.Send(WM_LBUTTONUP, 0, corner);
        Follow();
    };
    clickCorner();
    EXPECT_TRUE(model().IsThumbnail(kBob));
    EXPECT_EQ(bob.GetCornerIconId(), static_cast<UINT>(IDB_VIDEO_FROM_THUMBNAIL));
    // A thumbnail carries no label; the name returns with the larger tile.
    EXPECT_EQ(bob.GetLabel(), L"");
    EXPECT_EQ(bob.GetRectInParent(), model().GetStreamRect(kBob));
    SaveScreenshot(*window, L"video-thumbnail");

    clickCorner();
    EXPECT_FALSE(model().IsThumbnail(kBob));
    EXPECT_EQ(bob.GetLabel(), L"Bob");
}

TEST_F(VideoWindow, ClosingHidesItThroughTheWindowPositions)
{
    Show();
    // By default WM_CLOSE destroys a window. Here it just marks the window as hidden in the stored
    // positions, and the window follows, still existing and ready to be shown again.
    window->Send(WM_CLOSE);
    Follow();
    EXPECT_FALSE(positions().GetModel().IsStoredWindowVisible(WindowKind::VideoPopup));
    EXPECT_FALSE(window->IsVisible());
    EXPECT_TRUE(window->IsWindow());
}

// Opened after the participant window, it stands in front of it.
TEST_F(VideoWindow, OpensInFrontOfTheClientsOtherWindows)
{
    CWnd participants;
    ASSERT_TRUE(participants.CreateEx(WS_EX_TOOLWINDOW, nullptr, L"Participants", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                      {500, 100, 800, 400}, nullptr));
    Show();
    ASSERT_TRUE(window->IsVisible());
    // Climbs the Z order from the lower window, one step up at a time, until it meets the other
    // one or runs out of windows at the top.
    const auto isAbove = [](HWND upper, HWND lower) {
        for (HWND above = ::GetWindow(lower, GW_HWNDPREV); above; above = ::GetWindow(above, GW_HWNDPREV))
            if (above == upper)
                return true;
        return false;
    };
    EXPECT_TRUE(isAbove(window->Handle(), participants.Handle()));
}

// The same meeting, but with the local user as presenter, for whom the video window's tiles are
// listed among the shared windows.
struct PresentingVideoWindow : VideoWindowFixture
{
    PresentingVideoWindow() : VideoWindowFixture(AppState::Presenter) {}

    // The list can hold entries of other windows too, so they are picked by handle. This needs a
    // living window; after window.reset() a test has to go through the list with a handle it
    // saved.
    std::vector<SharedWindow> SharedWindows()
    {
        std::vector<SharedWindow> mine;
        for (const SharedWindow& entry : client.manager.GetHostInfoPresenterController()
                                             ->GetModel()
                                             .GetScreenCaptureCommandModel()
                                             .GetSharedWindows())
            if (entry.window == window->Handle())
                mine.push_back(entry);
        return mine;
    }
};

TEST_F(PresentingVideoWindow, ReportsItsTilesWhileShownAndTakesThemBackWhenHiddenOrGone)
{
    Show();
    for (const std::uint32_t id : {kBob, kCy})
        StartRemoteWebcam(id);
    // Hidden and shown again before the loop turns. There must still be one entry for each tile,
    // two in all, with none left over or doubled.
    positions().HandleSetWindowVisible(WindowKind::VideoPopup, false);
    Show();
    const std::vector<SharedWindow> entries = SharedWindows();
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[1].index, 1);
    // Shared windows are listed in screen coordinates, whereas the model counts from the window's
    // client area.
    EXPECT_EQ(entries[1].rect, window->ClientToScreen(model().GetStreamRect(kCy)));

    positions().HandleSetWindowVisible(WindowKind::VideoPopup, false);
    Follow();
    EXPECT_TRUE(SharedWindows().empty());

    positions().HandleSetWindowVisible(WindowKind::VideoPopup, true);
    Follow();
    EXPECT_FALSE(SharedWindows().empty());
    // Saved now, since the window cannot be asked once it is gone. It is destroyed while shown, so
    // its entries must go without a hide before it.
    const HWND handle = window->Handle();
    window.reset();
    for (const SharedWindow& entry :
         client.manager.GetHostInfoPresenterController()->GetModel().GetScreenCaptureCommandModel().GetSharedWindows())
        EXPECT_NE(entry.window, handle);
}

} // namespace
} // namespace CorvaneClient
