/*
 * Checks the viewer's conference windows, their tabs, the stored window positions, the toolbar and
 * the debug commands by calling controllers and reading their models. Host information enters
 * through one CHostInfo shared by the window, position and tab controllers. The first two act on
 * it only when the loop turns, so tests wait for that before they look. Tab and toolbar layouts
 * are compared in exact pixels.
 */
#include "controllers/application/CommandLineInterpreterController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/display/MonitorController.h"
#include "controllers/participants/RaiseHandController.h"
#include "controllers/windows/ConferenceWindowUIController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "controllers/windows/CorvaneToolbarController.h"
#include "controllers/windows/ViewerDisplayInfo.h"
#include "controllers/windows/WindowPositionController.h"
#include "protocol/AnnotationMessages.h"
#include "protocol/RaiseHandMessages.h"
#include "support/controllers/HintRecorder.h"
#include "support/controllers/TestClient.h"
#include "support/Waiting.h"

namespace CorvaneClient
{

namespace
{

constexpr std::uint32_t kPresenterId = 1;
constexpr std::uint32_t kViewerId = 2;
constexpr CRect kOnFirstMonitor{100, 100, 900, 700};
constexpr CRect kOnSecondMonitor{2000, 100, 2800, 700};
constexpr CRect kParent{0, 0, 1000, 600};

CFakeMonitors TwoMonitors()
{
    CFakeMonitors monitors;
    monitors.Add({1920, 0, 3840, 1080});
    return monitors;
}

// A viewer with one conference window, set up as the application does it.
struct ViewerWindows : testing::Test
{
    ViewerWindows()
    {
        client.JoinMeeting(kViewerId, kPresenterId);
        Windows().SubscribeToHostInfo(hostInfo);
        Positions().SubscribeToHostInfo(hostInfo);
        Tabs().BeginViewerTabs(hostInfo);
        Open(kOnFirstMonitor);
    }

    CConferenceWindowUIController& Windows() { return *client.manager.GetConferenceWindowUIController(); }
    CWindowPositionController& Positions() { return *client.manager.GetWindowPositionController(); }
    CCorvaneTabController& Tabs() { return *client.manager.GetCorvaneTabController(); }

    void Open(const CRect& rect)
    {
        // The count before the call is the index of the window about to be added, and the tab uses
        // it as its key. This holds only if the rectangle lies on a monitor without a window;
        // otherwise none is added and the key points past the last one.
        const int key = Windows().GetModel().GetWindowCount();
        Windows().HandleShowConferenceWindowAtRect(rect, kNoDisplay);
        Tabs().HandleInitializeTab(key);
        Tabs().SetParentRect(kParent, false, key);
    }

    void Share(int displayId, std::uint32_t presenterId = kPresenterId)
    {
        hostInfo.SetHostInfo(presenterId, {{0, 0, 1600, 1200}, 32, displayId}, true);
        FollowTheHost();
    }
    void StopSharing()
    {
        hostInfo.SetHostInfo(0, {}, true);
        FollowTheHost();
    }

    // The windows follow the host information when the loop turns.
    void FollowTheHost()
    {
        // Both controllers put their work off, so both must have caught up. If the wait runs out,
        // the test is marked as failed here but goes on.
        EXPECT_TRUE(WaitUntil([&] { return !Windows().IsHostInfoDue() && !Positions().IsHostInfoDue(); }));
    }

    std::vector<int> ShownDisplays()
    {
        std::vector<int> displays;
        for (const SConferenceWindowEntry& window : Windows().GetModel().GetWindows())
            displays.push_back(window.displayId);
        return displays;
    }

    // Declared before the client and so destroyed after it, because controllers of the client are
    // subscribed to this object.
    CHostInfo hostInfo;
    CTestClient client{TwoMonitors()};
};

// A movable tab of 222 by 24 pixels, whose grip has been taken.
struct DraggedTab : testing::Test
{
    DraggedTab()
    {
        tab.SetTabMovable(true);
        tab.SetParentRect(kParent, true, 0);
        tab.StartDrag(tab.GetTabDataRect(0, TabElement::Grip).CenterPoint(), 0);
    }

    CRect Rect() const { return tab.GetTabRect(TabFrame::Parent, 0); }
    // Turns parent coordinates into the tab's own, which the tab expects. A drag may move the tab,
    // so its corner is read anew on each call.
    void DragTo(CPoint inParent) { tab.DragTo(inParent + -Rect().TopLeft(), 0); }

    CCorvaneTabData tab;
};

} // namespace

TEST_F(ViewerWindows, EachMonitorHasAtMostOne)
{
    IConferenceWindowUIModel& model = Windows().GetModel();
    Windows().HandleShowConferenceWindowAtRect({}, kNoDisplay);
    Windows().HandleCreateConferenceWindowAtRect(kOnFirstMonitor);
    Windows().HandleCreateConferenceWindowAtRect(kOnSecondMonitor);
    // Of the three calls only the one for the second monitor, which had no window yet, adds one.
    // Creating it leaves it hidden until it is shown.
    ASSERT_EQ(model.GetWindowCount(), 2);
    EXPECT_FALSE(model.IsWindowVisible(1));

    const CRect moved = kOnSecondMonitor + CSize(50, 50);
    Windows().HandleShowConferenceWindowAtRect(moved, 3);
    EXPECT_TRUE(model.IsWindowVisible(1));
    EXPECT_EQ(model.GetWindowRect(1), moved);

    CViewerDisplayInfo info;
    EXPECT_EQ(info.GetViewValue(), kNoDisplay);
    info.SetDisplayId(1);
    EXPECT_EQ(info.GetViewValue(), 3);
    EXPECT_EQ(info.GetMonitorIndex(), 1);

    // The window has moved by 50 pixels and is still found, since the rectangle only picks the
    // monitor.
    Windows().HandleHideConferenceWindowAtRect(kOnSecondMonitor);
    EXPECT_TRUE(model.IsWindowVisible(0));
    EXPECT_FALSE(model.IsWindowVisible(1));
}

TEST_F(ViewerWindows, ShowTheDisplaysAsTheyComeAndGo)
{
    Share(0);
    Share(1);
    Open(kOnSecondMonitor);
    // The second window takes the display that the first one does not show.
    EXPECT_EQ(ShownDisplays(), (std::vector{0, 1}));
    hostInfo.RemoveDisplay(0);
    FollowTheHost();
    // With display 0 gone, window 0 falls back to the one left, even though window 1 shows it
    // already.
    EXPECT_EQ(ShownDisplays(), (std::vector{1, 1}));
    StopSharing();
    EXPECT_EQ(ShownDisplays(), (std::vector{kNoDisplay, kNoDisplay}));
}

TEST_F(ViewerWindows, EachTogglesItsOwnFlagAndFullScreenLastsOnlyWhileSharing)
{
    IConferenceWindowUIModel& model = Windows().GetModel();
    Open(kOnSecondMonitor);
    Windows().ToggleKeepOnTop(1);
    EXPECT_TRUE(model.IsKeepOnTop(1) && !model.IsKeepOnTop(0));
    Windows().ToggleKeepOnTop(1);
    EXPECT_FALSE(model.IsKeepOnTop(1));

    Windows().ToggleFullScreen(1);
    EXPECT_FALSE(model.IsFullScreen(1));
    Share(0);
    Windows().ToggleFullScreen(1);
    // The toggle made while nothing was shared was ignored and not remembered, or this one would
    // have switched full screen off.
    EXPECT_TRUE(model.IsFullScreen(1));
    StopSharing();
    EXPECT_FALSE(model.IsFullScreen(1));
}

TEST_F(ViewerWindows, TabsFollowThePresentersWhileThePictureIsFitted)
{
    ICorvaneTabModel& tabs = Tabs().GetModel();
    Share(0);
    // The message names the edge, the end to measure from and the distance: 8 is the bottom, 2 the
    // left, and 400 is in the presenter's pixels. In the fitted picture that gives 400 / 2 + 100 =
    // 300 across and 600 - 24 = 576 down. The second window opens only afterwards and must still
    // take this place.
    Tabs().HandleTabMoveMessage({8, 2, 400, 0});
    Open(kOnSecondMonitor);
    for (const int key : {0, 1})
    {
        // The picture is halved to 800 pixels, with 100 on either side.
        EXPECT_EQ(tabs.GetTabRect(TabFrame::Parent, key).TopLeft(), CPoint(300, 576));
    }

    // Each of these leaves the tab where it is: one without an edge, one on the top edge but
    // measured from the bottom, and one with a negative distance.
    for (const CTabMoveMessage& impossible : {CTabMoveMessage(0, 0, 0, 0), {1, 8, 50, 0}, {1, 2, INT_MIN, 0}})
        Tabs().HandleTabMoveMessage(impossible);
    Windows().ToggleFitToWindow(kAllWindows);
    EXPECT_TRUE(tabs.IsTabMovable());
    // With fitting off the viewer may move the tab, so the presenter's message does not move it.
    // It is kept, though, and applied once fitting is on again: 200 / 2 + 100 = 200 on the top
    // edge.
    Tabs().HandleTabMoveMessage({1, 2, 200, 0});
    EXPECT_EQ(tabs.GetTabRect(TabFrame::Parent, 0).TopLeft(), CPoint(300, 576));

    Windows().ToggleFitToWindow(kAllWindows);
    EXPECT_EQ(tabs.GetTabRect(TabFrame::Parent, 0).TopLeft(), CPoint(200, 0));
}

TEST_F(ViewerWindows, TheTabOffersToRaiseAHandWhileTheServerAllowsIt)
{
    ICorvaneTabModel& tabs = Tabs().GetModel();
    CRaiseHandController& hands = *client.manager.GetRaiseHandController();
    const int narrow = tabs.GetTabRect(TabFrame::Tab, 0).Width();
    EXPECT_TRUE(tabs.GetTabDataRect(0, TabElement::RaiseHandButton).IsRectEmpty());

    // The second argument switches the button. The test does not touch the tab, which learns of
    // the change through the raise-hand controller.
    hands.HandleRaiseHandEnabledMessage(CRaiseHandEnabledOnServerMessage(false, true));
    EXPECT_FALSE(tabs.GetTabDataRect(0, TabElement::RaiseHandButton).IsRectEmpty());
    EXPECT_GT(tabs.GetTabRect(TabFrame::Tab, 0).Width(), narrow);

    hands.HandleRaiseHandEnabledMessage(CRaiseHandEnabledOnServerMessage(false, false));
    EXPECT_TRUE(tabs.GetTabDataRect(0, TabElement::RaiseHandButton).IsRectEmpty());
    EXPECT_EQ(tabs.GetTabRect(TabFrame::Tab, 0).Width(), narrow);
}

TEST_F(ViewerWindows, TheParticipantPopupIsAwayWhileNothingIsShared)
{
    const auto visible = [&] { return Positions().GetModel().IsStoredWindowVisible(WindowKind::ParticipantPopup); };
    Share(0);
    Positions().ToggleWindowVisible(WindowKind::ParticipantPopup);
    StopSharing();
    EXPECT_FALSE(visible());
    // Nothing is toggled again here: the choice to show the pop-up outlives its hiding, so a new
    // share brings it back, as does the end of a recovery below.
    Share(0);
    EXPECT_TRUE(visible());
    hostInfo.SetHostRecovering(true);
    FollowTheHost();
    EXPECT_FALSE(visible());
    hostInfo.SetHostRecovering(false);
    FollowTheHost();
    EXPECT_TRUE(visible());
}

// Presenters who come and go by the thousand within a turn move the windows and the pop-up a few times, to the last
// state: each change moved them at once, and the windows that follow those models with it (some 7 and 13 ms a change
// under Wine). One who stopped meanwhile still ends full screen.
TEST_F(ViewerWindows, ABurstOfPresentersMovesTheWindowsAFewTimesToTheLastState)
{
    Open(kOnSecondMonitor);
    Share(0);
    Positions().HandleSetWindowVisible(WindowKind::ParticipantPopup, true);
    Windows().ToggleFullScreen(kAllWindows);
    // Without this check the last expectation would also pass if full screen had never been on.
    ASSERT_TRUE(Windows().GetModel().IsFullScreen(0));

    CHintRecorder windows(Windows().GetModel());
    CHintRecorder positions(Positions().GetModel());
    constexpr std::uint32_t kOther = kViewerId + 1;
    for (int i = 0; i < 1000; ++i)
    {
        // Goes through the presenter, another one and nobody, with a new width each time so that
        // no two infos are alike, and without letting the loop turn.
        const std::uint32_t presenters[] = {kPresenterId, kOther, 0};
        hostInfo.SetHostInfo(presenters[i % 3], {{0, 0, 800 + i, 600}, 32, i % 2}, true);
    }
    hostInfo.SetHostInfo(kOther, {{0, 0, 1600, 1200}, 32, 0}, true);
    EXPECT_TRUE(windows.Take().empty());
    EXPECT_TRUE(positions.Take().empty());

    FollowTheHost();
    EXPECT_LE(windows.Take().size(), 8u);
    EXPECT_LE(positions.Take().size(), 2u);
    EXPECT_EQ(ShownDisplays(), (std::vector{0, 0}));
    // The burst ends with a share in progress, so the last state alone would not end full screen;
    // the stop in between must.
    EXPECT_FALSE(Windows().GetModel().IsFullScreen(0));
}

// The viewer's conference window and each presenter's window make the same of the tabs when they are created: while
// audio is off, on the server or by the user's choice, no tab shows the audio button nor any audio panel; integrated
// with the meeting-room product no tab shows, and its audio elements are left as they are.
TEST_F(ViewerWindows, AMeetingWindowHidesEveryTabsAudioWhileAudioIsOff)
{
    Open(kOnSecondMonitor);
    CAudioInfoController& audio = *client.manager.GetAudioInfoController();
    const ICorvaneTabModel& tabs = Tabs().GetModel();
    // In Normal mode audio is shown only if both the server and the user have it on. In
    // MeetingRoom mode both are off and audio still counts as shown, because its elements stay as
    // the loop below set them.
    const struct
    {
        ClientMode mode;
        bool onServer, joinedWithAudio;
        bool audioShown, tabShown;
    } cases[] = {
        {ClientMode::Normal, true, true, true, true},
        {ClientMode::Normal, false, true, false, true},
        {ClientMode::Normal, true, false, false, true},
        {ClientMode::MeetingRoom, false, false, true, false},
    };
    for (const auto& test : cases)
    {
        client.manager.GetApplicationStateModel().SetClientMode(test.mode);
        audio.SetJoinWithAudio(test.joinedWithAudio);
        audio.SetAudioEnabledOnServer(test.onServer, AudioMode::Computer);
        // The tab starts from the opposite of what is expected and the elements start shown, so
        // whatever differs afterwards was changed by SetUpForMeetingWindow.
        Tabs().SetTabShown(!test.tabShown);
        Tabs().SetElementShown(TabElement::ExtraButton, true);
        Tabs().SetElementShown(TabElement::AudioButton, true);
        Tabs().SetPanelShown(true, kAllWindows);
        const std::string name = std::to_string(static_cast<int>(test.mode)) + (test.onServer ? " on server" : "") +
                                 (test.joinedWithAudio ? " joined with audio" : "");

        EXPECT_EQ(Tabs().SetUpForMeetingWindow(), test.audioShown) << name;
        EXPECT_EQ(tabs.IsTabShown(), test.tabShown) << name;
        EXPECT_FALSE(tabs.IsElementShown(TabElement::ExtraButton)) << name;
        EXPECT_EQ(tabs.IsElementShown(TabElement::AudioButton), test.audioShown) << name;
        for (const int key : {0, 1})
            EXPECT_EQ(tabs.IsPanelShown(key), test.audioShown) << name << ", window " << key;
    }
}

TEST(WindowPosition, MovesGoToTheWindowsAndSavesToTheStorage)
{
    CTestClient client(TwoMonitors());
    CWindowPositionController& positions = *client.manager.GetWindowPositionController();
    CHintRecorder windows(positions.GetModel());
    CHintRecorder storage(positions.GetSavedModel());
    constexpr WindowKind kKind = WindowKind::About;
    positions.SetWindowRect(kKind, {0, 0, 400, 200}, false);
    positions.SetWindowRect(kKind, {0, 0, 400, 200}, false);
    positions.BringWindowToFront(kKind);
    EXPECT_EQ(storage.Take(), std::vector{kKind});
    EXPECT_TRUE(windows.Take().empty());

    positions.MoveWindowToMonitorAtPoint(kKind, {2000, 10}, false);
    // The hint carries the rectangle that the window had before the move.
    EXPECT_EQ(windows.GetLastData(), CRect(0, 0, 400, 200));
    // The point picks the second monitor, whose centre is (2880, 540), and the window keeps its
    // 400 by 200 around it. Monitor 9 does not exist, so the next move ends on the first monitor,
    // around (960, 540).
    EXPECT_EQ(positions.GetModel().GetStoredWindowRect(kKind), CRect(2680, 440, 3080, 640));
    positions.MoveWindowToMonitor(kKind, 9, false);
    EXPECT_EQ(positions.GetModel().GetStoredWindowRect(kKind), CRect(760, 440, 1160, 640));
    EXPECT_TRUE(storage.Take().empty());

    // Of a window about which nothing is stored, only the monitor's centre is known.
    positions.MoveWindowToMonitorAtPoint(WindowKind::ConferenceList, {2000, 10}, false);
    EXPECT_EQ(positions.GetModel().GetStoredWindowRect(WindowKind::ConferenceList), CRect(2880, 540, 2880, 540));
}

TEST(Tab, ANewOneKeepsItsPlaceUntilItsParentHasASize)
{
    CCorvaneTabData tab;
    CHintRecorder hints(tab);
    // If the tab were squeezed into the empty parent, its distance of 150 from the right end would
    // be lost. It is still there once the parent has a size: 1000 - 150 = 850.
    tab.SetParentRect({}, false, 0);
    EXPECT_EQ(hints.Take(), (std::vector{TabHint::EdgeChanged, TabHint::Changed}));
    tab.SetMenuButtonLength(0);
    tab.SetParentRect(kParent, false, 0);
    EXPECT_EQ(tab.GetTabRect(TabFrame::Parent, 0), CRect(640, 0, 850, 24));

    tab.SetPanelContentLength(100);
    tab.SetPanelShown(true, kAllWindows);
    EXPECT_EQ(tab.GetTabRect(TabFrame::Tab, 0), CRect(0, 0, 260, 69));
    EXPECT_EQ(tab.GetPopupOffset(0), CPoint(0, 50));

    tab.SetParentRect({0, 0, 300, 300}, false, 0);
    // At 150 from the right the left side would be at 300 - 150 - 260 = -110, so the tab is pushed
    // in to 5 pixels from the end.
    EXPECT_EQ(tab.GetTabRect(TabFrame::Parent, 0).left, 5);
}

TEST(Tab, ASeparatorFollowsTheLastElementShown)
{
    constexpr int kFirstSeparator = 4;
    CCorvaneTabData tab;
    tab.SetMenuButtonLength(40);
    tab.SetParentRect(kParent, true, 0);
    EXPECT_EQ(tab.GetTabDataRect(0, TabElement::VideoButton), CRect(94, 2, 114, 22));
    EXPECT_EQ(tab.GetElementRectAt(kFirstSeparator, 0), CRect(115, 2, 117, 22));
    tab.SetElementShown(TabElement::VideoButton, false);
    // The separator stood 1 pixel after the button. Without the button it moves 24 pixels to the
    // left and leaves no gap.
    EXPECT_EQ(tab.GetElementRectAt(kFirstSeparator, 0), CRect(91, 2, 93, 22));
}

TEST_F(DraggedTab, DocksAtEachEdgeOnItsWayRoundTheWindow)
{
    // Each leg has a point in a corner, a point just past it, and the edge and place expected
    // then. The legs run clockwise and each starts where the last one ended, so their order
    // matters. On the sides the tab turns to 24 by 222, and it stays 5 pixels off the corner, as
    // in 5 to 227.
    const struct
    {
        CPoint intoCorner, aroundCorner;
        TabEdge edge;
        CRect rect;
    } legs[] = {{{995, 1}, {999, 30}, TabEdge::Right, {976, 5, 1000, 227}},
                {{999, 595}, {960, 599}, TabEdge::Bottom, {773, 576, 995, 600}},
                {{20, 599}, {1, 560}, TabEdge::Left, {0, 373, 24, 595}},
                {{1, 20}, {40, 1}, TabEdge::Top, {5, 0, 227, 24}}};
    for (const auto& leg : legs)
    {
        DragTo(leg.intoCorner);
        EXPECT_NE(tab.GetTabCorner(0), TabCorner::None);
        // Made between the two drags, so that only the docking at the new edge is counted.
        CHintRecorder hints(tab);
        DragTo(leg.aroundCorner);
        EXPECT_EQ(hints.Take(), (std::vector{TabHint::EdgeChanged, TabHint::Changed}));
        EXPECT_EQ(tab.GetTabEdge(0), leg.edge);
        EXPECT_EQ(Rect(), leg.rect);

        tab.SetPanelShown(true, 0);
        const CRect body = tab.GetTabRect(TabFrame::Tab, 0);
        EXPECT_TRUE(body.Contains(tab.GetPanelRect(0)));
        // With the panel open the body must hold it and every element without overlap, whichever
        // edge the tab is docked at.
        for (int position = 0; position < std::ssize(kTabElementOrder); ++position)
        {
            EXPECT_TRUE(body.Contains(tab.GetElementRectAt(position, 0)));
            EXPECT_FALSE(tab.GetPanelRect(0).Intersects(tab.GetElementRectAt(position, 0)));
        }
        // The next leg expects the bare tab again, without a panel.
        tab.SetPanelShown(false, 0);
    }
}

TEST_F(DraggedTab, IsMeasuredFromTheNearerEndAndStaysWhenLetGo)
{
    DragTo({400, 10});
    // The tab spans 182 to 404 of 1000 pixels, so the left end is the nearer one.
    EXPECT_EQ(tab.GetTabDistanceEdge(0), TabEdge::Left);
    EXPECT_EQ(Rect().right, 404);
    tab.EndDrag(0);
    // This point is outside the grip, so no drag starts and the next DragTo changes nothing.
    tab.StartDrag({1, 1}, 0);
    DragTo({700, 10});
    EXPECT_EQ(Rect().right, 404);
}

TEST(Toolbar, LaysOutThePartsThatAreShown)
{
    CTestClient client;
    client.JoinMeeting(1, 1);
    CCorvaneToolbarController& toolbar = *client.manager.GetCorvaneToolbarController();
    ICorvaneToolbarModel& model = toolbar.GetModel();
    toolbar.SetToolbarRect({0, 0, 500, 60});
    toolbar.SetMenuButtonWidth(50);
    toolbar.SetShareTextWidth(100);
    EXPECT_EQ(model.GetToolbarRect(), CRect(0, 0, 500, 44));
    EXPECT_EQ(model.GetToolbarShareRect(), CRect(66, 6, 198, 38));
    EXPECT_EQ(model.GetToolbarWidth(), 202);

    toolbar.SetAudioContentWidth(40);
    toolbar.SetAudioControlsShown(true);
    EXPECT_EQ(model.GetToolbarAudioRect(), CRect(60, 2, 260, 42));
    toolbar.SetAudioType(AudioMode::VoiceBridge);
    toolbar.SetVideoControlsShown(true);
    // The dial button lies within the 60 to 260 that the audio part took before, so a change of
    // type lays the parts out anew. The video button follows 12 pixels on, at 134 + 12 = 146.
    EXPECT_EQ(model.GetToolbarDialRect(), CRect(102, 6, 134, 38));
    EXPECT_EQ(model.GetToolbarVideoRect(), CRect(146, 6, 178, 38));
}

TEST_F(ViewerWindows, TheDebugCommandsAnswerInAnyCase)
{
    const auto execute = [&](const wchar_t* line) {
        std::vector<std::wstring> output;
        client.manager.GetCommandLineInterpreterController()->Execute(line, output);
        return output;
    };
    EXPECT_TRUE(execute(L"  ").empty());
    // Extra spaces and short names are accepted. The row is that of window 0, whose tab is still
    // at its first place, 150 from the right. A shorter output makes at() throw, which fails the
    // test.
    EXPECT_TRUE(execute(L" disp  kt").at(3).starts_with(L"0           |top   |150   to right  |(24     ,"));
    EXPECT_EQ(execute(L"disp x").at(2), L"QUELMBOARD            (or alias QB)");
    EXPECT_EQ(execute(L"lm").at(11), L"1024                DLOG_VIDEO_SHARING");

    // Once the client is back at the meeting list, the tab controller has nothing to display and
    // must answer that it is not ready.
    client.ChangeState(AppState::MeetingList);
    const std::pair<const wchar_t*, const wchar_t*> firstLines[] = {
        {L"display CorvaneTab", L"Corvane Tab Controller is NOT ready."},
        {L"\\? disp", L"DISPLAY [dataname]"},
        {L"help x", L"Error: This command is not supported by HELP."},
        {L"lm \\?", L"LOGMASK [mask switch]"},
        {L"lm 1 on", L"Debugging log is DISABLED."},
        {L"lm 1 up", L"3rd parameter NOT correct."},
        {L"quit", L"Error: This command is not supported by Corvane."}};
    for (const auto& [command, answer] : firstLines)
        EXPECT_EQ(execute(command).at(0), answer);
}

} // namespace CorvaneClient
