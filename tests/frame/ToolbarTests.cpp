/*
 * Drives a real toolbar window through its controllers and checks that the buttons, their places
 * and their captions agree with the toolbar's model. Each test builds a ToolbarWindow, changes
 * something through the test client's controllers, and reads the outcome from the model or from
 * the button windows. Some changes reach the model within the call, others only when messages are
 * handled, so those checks stand inside WaitUntil. The expected rectangles come from the model
 * itself: what is fixed here is the order of the buttons and the agreement of window and model,
 * not pixel positions.
 */
#include "client/conference/CorvaneToolbar.h"
#include "controllers/application/LanguageController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/sharing/HostInfoClientController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "controllers/windows/CorvaneToolbarController.h"
#include "controllers/windows/WindowPositionController.h"
#include "frame/DisplayWindow.h"
#include "resources/common/CommonIds.h"
#include "support/Waiting.h"
#include "support/WindowDriver.h"
#include "support/controllers/TestClient.h"

#include <gtest/gtest.h>

namespace CorvaneClient
{
namespace
{

// The two ids differ, so that the client starts as a viewer of somebody else's meeting.
constexpr std::uint32_t kMe = 7;
constexpr std::uint32_t kPresenter = 9;

// The viewer's conference window with its toolbar along the top, and the menu, share and video buttons that their
// owners would hand it.
struct ToolbarWindow
{
    // The steps depend on each other: the client has its main window and its meeting before the
    // toolbar is made, and the toolbar exists before it is handed its buttons.
    ToolbarWindow()
    {
        client.mainWindow = parent;
        client.JoinMeeting(kMe, kPresenter);
        client.manager.GetUserInfoController()->SetInitialConnectComplete();
        display.SetWindowKey(0);
        toolbar = std::make_unique<CCorvaneToolbar>(parent, display);
        toolbar->SetButton(ToolbarElement::MenuButton, std::make_unique<CTextIconButton>());
        auto share = std::make_unique<CTextIconButton>();
        share->SetImageResource(IDB_TOOL_POINTER);
        toolbar->SetButton(ToolbarElement::ShareButton, std::move(share));
        auto video = std::make_unique<CTextIconButton>();
        video->SetImageResource(IDB_TOOL_PEN);
        toolbar->SetButton(ToolbarElement::VideoButton, std::move(video));
        controller().SetVideoControlsShown(true);
        // Only the width is real here, the height is 0. The first test still expects button
        // rectangles that are not empty, so their height does not come from this rectangle.
        controller().SetToolbarRect({0, 0, parent.GetClientRect().Width(), 0});
        // Handles what the setup has left in the message queue, so that a test's first checks see
        // a toolbar already laid out.
        PumpMessages();
    }

    CCorvaneToolbarController& controller() { return *client.manager.GetCorvaneToolbarController(); }
    const ICorvaneToolbarModel& model() { return controller().GetModel(); }
    // Dereferences without a check, so the element must have a button. The dial button is never
    // handed over by a test, so the toolbar has to bring that one itself.
    CTextIconButton& button(ToolbarElement element) { return *toolbar->GetButton(element); }

    CTestClient client;
    // Members are initialised in the order of their declaration: this one makes the client current
    // before the parent window is constructed, and the comma expression gives it a value to hold.
    // Destruction runs the other way, so the toolbar goes before the window and the client that it
    // works with.
    bool current = (client.MakeCurrent(), true);
    CDisplayWindow parent;
    CDisplayInfo display;
    std::unique_ptr<CCorvaneToolbar> toolbar;
};

TEST(CorvaneToolbar, ShowsItsButtonsWhereItsModelSays)
{
    ToolbarWindow window;
    EXPECT_TRUE(window.toolbar->IsVisible());
    EXPECT_EQ(window.toolbar->GetRectInParent(), window.model().GetToolbarRect());
    // The rows stand in the order expected from left to right, menu, video, share, which is not
    // the order in which the constructor sets the buttons.
    const struct
    {
        ToolbarElement element;
        CRect rect;
    } buttons[] = {
        {ToolbarElement::MenuButton, window.model().GetToolbarMenuRect()},
        {ToolbarElement::VideoButton, window.model().GetToolbarVideoRect()},
        {ToolbarElement::ShareButton, window.model().GetToolbarShareRect()},
    };
    // The comparison with it is strict, so each button needs a gap before it: after a button that
    // ends at 40, one that starts at 40 fails and one at 41 passes. Starting from 0, the first
    // button must keep clear of the left edge too.
    int right = 0;
    for (const auto& [element, rect] : buttons)
    {
        CTextIconButton& button = window.button(element);
        EXPECT_FALSE(rect.IsRectEmpty());
        EXPECT_EQ(button.GetRectInParent(), rect);
        EXPECT_GT(rect.left, right) << "the buttons follow each other from the left";
        right = rect.right;
    }
    // The fixture gives its buttons no text, so these captions are put there by the code under
    // test.
    EXPECT_EQ(window.button(ToolbarElement::MenuButton).GetText(), L"Menu");
    EXPECT_EQ(window.button(ToolbarElement::ShareButton).GetText(), L"Share My Desktop");
    EXPECT_EQ(window.button(ToolbarElement::VideoButton).GetText(), L"Show Video Window");
    EXPECT_FALSE(window.button(ToolbarElement::DialButton).IsVisible());
    SaveScreenshot(window.parent, L"toolbar");
}

TEST(CorvaneToolbar, ShowsTheDialButtonBesideTheAudioOfATelephoneBridge)
{
    ToolbarWindow window;
    window.controller().SetAudioType(AudioMode::VoiceBridge);
    window.controller().SetAudioControlsShown(true);
    CTextIconButton& dial = window.button(ToolbarElement::DialButton);
    EXPECT_TRUE(WaitUntil([&] { return dial.IsVisible(); })); // the toolbar follows its model at the turn
    EXPECT_EQ(dial.GetRectInParent(), window.model().GetToolbarDialRect());
    // Unlike the gaps between the other buttons, this one may be nothing: the dial button may
    // touch the audio area.
    EXPECT_GE(dial.GetRectInParent().left, window.model().GetToolbarAudioRect().right);
    SaveScreenshot(window.parent, L"toolbar-dial");

    // The audio controls stay shown here, so it is the change of type alone that hides the button.
    window.controller().SetAudioType(AudioMode::Computer);
    EXPECT_TRUE(WaitUntil([&] { return !dial.IsVisible(); }));
}

// The server may take audio away during the meeting and offer it again; the toolbar's audio controls follow it.
TEST(CorvaneToolbar, TakesItsAudioControlsAwayWhileAudioIsOff)
{
    ToolbarWindow window;
    CAudioInfoController& audio = *window.client.manager.GetAudioInfoController();
    // The change reaches the model within the call, so this test reads the model without waiting.
    audio.SetAudioEnabledOnServer(true, AudioMode::Computer);
    ASSERT_TRUE(window.model().AreAudioControlsShown());
    // The share button lies to the right of the audio area. Its left edge is the reference:
    // smaller while the audio is off, and exactly this again once it is back.
    const int shareLeft = window.model().GetToolbarShareRect().left;

    audio.SetAudioEnabledOnServer(false, AudioMode::Computer);
    EXPECT_FALSE(window.model().AreAudioControlsShown());
    EXPECT_TRUE(window.model().GetToolbarAudioRect().IsRectEmpty());
    EXPECT_LT(window.model().GetToolbarShareRect().left, shareLeft) << "the buttons close up over the audio area";
    SaveScreenshot(window.parent, L"toolbar-audio-off");

    audio.SetAudioEnabledOnServer(true, AudioMode::Computer);
    EXPECT_TRUE(window.model().AreAudioControlsShown());
    EXPECT_EQ(window.model().GetToolbarShareRect().left, shareLeft);
}

TEST(CorvaneToolbar, CaptionsTheVideoButtonByTheVideoWindowsVisibility)
{
    ToolbarWindow window;
    const int before = window.model().GetToolbarVideoRect().Width();
    window.client.manager.GetWindowPositionController()->HandleSetWindowVisible(WindowKind::VideoPopup, true);
    const CTextIconButton& video = window.button(ToolbarElement::VideoButton);
    // The caption follows at a later turn. Once it has changed, the new layout must be in place as
    // well, so the checks after it do not wait.
    EXPECT_TRUE(WaitUntil([&] { return video.GetText() == L"Hide Video Window"; }));
    // "Hide" is wider than "Show" in the default font, and the share button moves with it.
    EXPECT_NE(window.model().GetToolbarVideoRect().Width(), before);
    // Compares the button's window as well, since the model's rectangle could move without the
    // window following it.
    EXPECT_EQ(window.button(ToolbarElement::ShareButton).GetRectInParent(), window.model().GetToolbarShareRect());
    window.client.manager.GetWindowPositionController()->HandleSetWindowVisible(WindowKind::VideoPopup, false);
    EXPECT_TRUE(WaitUntil([&] { return video.GetText() == L"Show Video Window"; }));
}

TEST(CorvaneToolbar, GivesWayToTheTabOnceThePresentersPictureArrives)
{
    struct Case
    {
        ClientMode mode;
        bool tabShown;
    };
    // Both modes hide the toolbar, but only the normal one shows the tab in its place. Each case
    // has a window of its own, so the second does not inherit the first one's host.
    for (const Case test : {Case{ClientMode::Normal, true}, Case{ClientMode::MeetingRoom, false}})
    {
        ToolbarWindow window;
        window.client.manager.GetApplicationStateModel().SetClientMode(test.mode);
        CHostInfoClientController& host = *window.client.manager.GetHostInfoClientController();
        const ICorvaneTabModel& tabs = window.client.manager.GetCorvaneTabController()->GetModel();

        host.HandleHostInfo(kPresenter, {{0, 0, 1024, 768}, 32, 0});
        EXPECT_TRUE(window.model().IsToolbarShown()) << "no picture yet";
        host.SetDisplayHasData(0);
        // The toolbar follows the host's state when the loop turns.
        EXPECT_TRUE(WaitUntil([&] { return !window.model().IsToolbarShown(); }));
        // The model and the window are waited for separately, as the window may follow its model
        // at a later turn.
        EXPECT_TRUE(WaitUntil([&] { return !window.toolbar->IsVisible(); }));
        EXPECT_EQ(tabs.IsTabShown(), test.tabShown) << static_cast<int>(test.mode);

        // User 0 stands for nobody presenting: the toolbar comes back, and the tab goes in either
        // mode.
        host.HandleHostInfo(0);
        EXPECT_TRUE(WaitUntil([&] { return window.model().IsToolbarShown(); }));
        EXPECT_TRUE(WaitUntil([&] { return window.toolbar->IsVisible(); }));
        EXPECT_FALSE(tabs.IsTabShown());
    }
}

// An accepted request makes the viewer the presenter while the toolbar has yet to follow the host: the turn it follows
// at may come while the presenter's window is being made, which shows its tab by then.
TEST(CorvaneToolbar, LeavesTheTabToThePresentersWindowOnceTheClientPresents)
{
    ToolbarWindow window;
    CHostInfoClientController& host = *window.client.manager.GetHostInfoClientController();
    CCorvaneTabController& tabs = *window.client.manager.GetCorvaneTabController();
    host.HandleHostInfo(kPresenter, {{0, 0, 1024, 768}, 32, 0});
    host.SetDisplayHasData(0);
    ASSERT_TRUE(WaitUntil([&] { return !window.model().IsToolbarShown(); }));

    // No messages are handled between this call and the wait below. The toolbar's update is
    // therefore still pending when the state and the tab change, and runs with the client already
    // presenting.
    host.HandleHostInfo(0);
    window.client.manager.GetApplicationStateModel().SetState(AppState::Presenter);
    tabs.SetTabShown(true);
    EXPECT_TRUE(WaitUntil([&] { return window.model().IsToolbarShown(); })) << "the toolbar follows the host still";
    // The same update hides the tab while the client only views, as the test before this one
    // checks, so here the client's state must make the difference.
    EXPECT_TRUE(tabs.GetModel().IsTabShown()) << "the presenter's tab hidden by the viewer's toolbar";
}

TEST(CorvaneToolbar, TakesAButtonInPlaceOfAnotherDuringItsOwnClick)
{
    ToolbarWindow window;
    // The owner replaces the share button from the button's own click, as a change of role may.
    struct CReplacingButton : CTextIconButton
    {
        explicit CReplacingButton(CCorvaneToolbar& toolbar) : m_toolbar(toolbar)
        {
            // The handler runs inside a message of the button that it replaces. SetButton is its
            // last act, so nothing of this object is used afterwards.
            OnReflectedCommand(BN_CLICKED, [this] {
                m_toolbar.SetButton(ToolbarElement::ShareButton, std::make_unique<CTextIconButton>());
            });
        }
        CCorvaneToolbar& m_toolbar;
    };
    window.toolbar->SetButton(ToolbarElement::ShareButton, std::make_unique<CReplacingButton>(*window.toolbar));
    CTextIconButton* const first = window.toolbar->GetButton(ToolbarElement::ShareButton);
    // Sent, not posted, so the replacement has happened when the call returns. The old pointer is
    // not used again from here on.
    first->Send(BM_CLICK);
    PumpMessages();
    CTextIconButton* const second = window.toolbar->GetButton(ToolbarElement::ShareButton);
    ASSERT_NE(second, nullptr);
    // The new button was handed over with neither a window nor a place, and must have got both
    // from the toolbar.
    EXPECT_TRUE(second->IsWindow());
    EXPECT_EQ(second->GetRectInParent(), window.model().GetToolbarShareRect());
}

} // namespace
} // namespace CorvaneClient
