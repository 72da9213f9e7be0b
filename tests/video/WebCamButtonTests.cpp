/*
 * Tests a toolbar button that shows and hides the video window, picks its first place and displays
 * whether the local webcam is shared. The button is given a display and a parent bar but not the
 * window: a click changes the stored positions, and the window follows when the loop turns. Remote
 * webcams and requests from the tabs reach the same stored state by other ways, and the tests
 * check how these mix with clicks.
 */
#include "resources/video/VideoIds.h"
#include "client/video/WebCamButton.h"
#include "controllers/windows/CorvaneTabController.h"
#include "registrations/LayoutMetrics.h"
#include "video/VideoWindowFixture.h"

#include <algorithm>

namespace CorvaneClient
{
namespace
{

constexpr UINT kButtonId = 2204;

// The button sits in a bar of its own, separate from the fixture's main window. Its display has
// the key 0, which the last test uses to tell its own requests from those of another display.
struct WebCamButton : VideoWindowFixture
{
    WebCamButton()
    {
        bar.CreateEx(0, nullptr, L"Toolbar", WS_POPUP | WS_VISIBLE, {300, 400, 600, 440}, nullptr);
        display.SetWindowKey(0);
        button = std::make_unique<CWebCamButton>(display);
        button->Create({}, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW | BS_ICON, {10, 5, 34, 29}, bar, kButtonId);
        PumpMessages();
    }
    // The button goes before its parent bar, whose destruction would take the child window along.
    // Both go before the base class takes down the video window and the client.
    ~WebCamButton() override
    {
        button.reset();
        bar.DestroyWindow();
    }

    void Press() { button->Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5)); }
    void Release(CPoint point = {5, 5}) { button->Send(WM_LBUTTONUP, 0, point.ToLParam()); }
    // Press() and Release() alone do not let the loop turn, so a test can put something between
    // them; a whole click does.
    void Click()
    {
        Press();
        Release();
        Follow();
    }
    bool IsVideoWindowShown() { return positions().GetModel().IsStoredWindowVisible(WindowKind::VideoPopup); }

    CWnd bar;
    CDisplayInfo display;
    std::unique_ptr<CWebCamButton> button;
};

TEST_F(WebCamButton, TheFirstClickPlacesTheWindowBelowTheButtonAndItLooksPressedWhileShown)
{
    Click();
    ASSERT_TRUE(IsVideoWindowShown());
    EXPECT_TRUE(button->IsPressed());
    EXPECT_TRUE(window->IsVisible());
    const CRect below = button->GetWindowRect();
    // The window's top left corner touches the button's bottom left one.
    EXPECT_EQ(window->GetWindowRect().TopLeft(), CPoint(below.left, below.bottom));
    EXPECT_TRUE(model().IsVideoWindowPlaced());
    EXPECT_FALSE(model().IsVideoPopupOpen());

    Click();
    EXPECT_FALSE(IsVideoWindowShown());
    EXPECT_FALSE(button->IsPressed());
    EXPECT_FALSE(window->IsVisible());
}

TEST_F(WebCamButton, TheFirstPlaceIsAtLeastTheSmallestSize)
{
    const CRect button = this->button->GetWindowRect();
    const int width = LayoutMetrics::kVideoWindowMinWidth;
    const int height = LayoutMetrics::kVideoWindowMinHeight;
    // A size of 10 by 10 is raised to the minimum in both directions.
    EXPECT_EQ(this->button->ComputeDefaultVideoWindowRect({10, 10}),
              CRect(button.left, button.bottom, button.left + width, button.bottom + height));
    // At least the minimum each way, whatever that is, so this size must come back unchanged.
    const CSize larger(std::max(400, width), std::max(300, height));
    EXPECT_EQ(this->button->ComputeDefaultVideoWindowRect(larger).Size(), larger);
}

// The participant window, open below its own button, lies where the video window would first stand; the video window
// opens beside it, on the side where the screen has room, and covers neither its title nor its list.
TEST_F(WebCamButton, TheFirstPlaceIsBesideAnOpenParticipantWindow)
{
    // An empty size gives the smallest window, at the place it would take with nothing in the way.
    const CRect below = button->ComputeDefaultVideoWindowRect({});
    // The first participant window leaves room on its left for the video window, which is larger on a larger screen.
    const int roomLeft = std::max<int>(below.left, below.Width()) + 10;
    // In the first case the video window fits on the left and ends where the participants begin:
    // with the button at 310 and a width of 200, roomLeft is 320 and the video starts at 120. In
    // the second the participants start at 0, so it goes to their right edge.
    const struct
    {
        CRect participants;
        int videoLeft;
    } cases[] = {
        {{roomLeft, below.top, below.left + 600, below.top + 300}, roomLeft - below.Width()},
        {{0, below.top - 10, below.left + 100, below.top + 300}, below.left + 100},
    };
    for (const auto& c : cases)
    {
        // The place is chosen anew just while the window counts as not yet placed, so each round
        // has to clear that mark.
        layout().SetVideoWindowPlaced(false);
        positions().HandleSetWindowPos(WindowKind::ParticipantPopup, c.participants, false);
        positions().HandleSetWindowVisible(WindowKind::ParticipantPopup, true);
        Click();
        ASSERT_TRUE(IsVideoWindowShown());
        const CRect video = positions().GetModel().GetStoredWindowRect(WindowKind::VideoPopup);
        EXPECT_EQ(video.TopLeft(), CPoint(c.videoLeft, below.top)) << c.participants.left;
        EXPECT_FALSE(video.Intersects(c.participants));
        Click();
    }

    // The participant window's rectangle is still stored, but a hidden window must not push the
    // video aside.
    positions().HandleSetWindowVisible(WindowKind::ParticipantPopup, false);
    layout().SetVideoWindowPlaced(false);
    Click();
    EXPECT_EQ(positions().GetModel().GetStoredWindowRect(WindowKind::VideoPopup).TopLeft(), below.TopLeft());
}

TEST_F(WebCamButton, ShowsWhetherTheLocalWebcamIsShared)
{
    EXPECT_EQ(button->GetImageResource(), static_cast<UINT>(IDB_WEBCAM));
    ShareLocalWebcam();
    EXPECT_EQ(button->GetImageResource(), static_cast<UINT>(IDB_WEBCAM_SHARING));
    compressor().StopVideoSharing();
    // Asked without a turn of the loop: the button has to answer for the new state at once.
    EXPECT_EQ(button->GetImageResource(), static_cast<UINT>(IDB_WEBCAM));
}

TEST_F(WebCamButton, TheFirstRemoteWebcamOpensTheWindowUntilTheUserTakesOver)
{
    StartRemoteWebcam(kBob);
    EXPECT_TRUE(IsVideoWindowShown());
    StartRemoteWebcam(kCy);
    // Bob's webcam is still on, so the window stays; it closes with the last one.
    StopRemoteWebcam(kCy);
    EXPECT_TRUE(IsVideoWindowShown());
    StopRemoteWebcam(kBob);
    EXPECT_FALSE(IsVideoWindowShown());

    // Opens and closes the window by hand. From then on a remote webcam no longer opens it.
    Click();
    Click();
    StartRemoteWebcam(kBob);
    EXPECT_FALSE(IsVideoWindowShown());
}

// The window that a remote webcam opened while the button was held stays open at the release.
TEST_F(WebCamButton, AClickDoesWhatTheButtonOfferedWhenItWasPressed)
{
    Press();
    StartRemoteWebcam(kBob);
    ASSERT_TRUE(IsVideoWindowShown());
    // The window was hidden at the press, so the click meant to show it. Judging by the state at
    // the release would close it again.
    Release();
    EXPECT_TRUE(IsVideoWindowShown());

    Click();
    EXPECT_FALSE(IsVideoWindowShown());
}

TEST_F(WebCamButton, OnlyAReleaseOnTheButtonAfterAPressOnItIsAClick)
{
    Release(); // the press was elsewhere
    EXPECT_FALSE(IsVideoWindowShown());
    Press();
    Release({-5, 5}); // let go beside the button
    EXPECT_FALSE(IsVideoWindowShown());
    EXPECT_FALSE(button->HasCapture());
    // The release beside the button has ended the press, so a second one over the button does
    // nothing.
    Release();
    EXPECT_FALSE(IsVideoWindowShown());
    Click();
    EXPECT_TRUE(IsVideoWindowShown());
}

TEST_F(WebCamButton, TheTabsRequestTogglesTheWindowOfItsOwnDisplayOnly)
{
    auto& tabs = *client.manager.GetCorvaneTabController();
    // A request for another display marks the popup as open in the model, but leaves this window
    // hidden. The request for display 0 below clears that mark.
    tabs.ActivateVideoButton(5);
    EXPECT_FALSE(IsVideoWindowShown());
    EXPECT_TRUE(model().IsVideoPopupOpen());
    tabs.ActivateVideoButton(0);
    EXPECT_TRUE(IsVideoWindowShown());
    EXPECT_FALSE(model().IsVideoPopupOpen());
}

} // namespace
} // namespace CorvaneClient
