#include "controls/BubbleWindow.h"
#include "client/conference/CorvaneMenu.h"
#include "client/conference/CorvaneTab.h"
#include "client/participants/ParticipantButton.h"
#include "client/participants/RaiseHandButton.h"
#include "controllers/application/ExitController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/participants/RaiseHandController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "controllers/windows/WindowPositionController.h"
#include "frame/DisplayWindow.h"
#include "models/display/DisplayInfo.h"
#include "models/sharing/HostInfo.h"
#include "protocol/AudioMessages.h"
#include "registrations/LayoutMetrics.h"
#include "resources/common/CommonIds.h"
#include "support/MessageCount.h"
#include "support/Waiting.h"
#include "support/WindowDriver.h"
#include "support/controllers/TestClient.h"

#include <gtest/gtest.h>

#include <optional>

namespace CorvaneClient
{
namespace
{

// A window that shows a display, with a tab on it.
struct TabbedWindow
{
    // Without a holder the tab stands on the window itself; with one, on a child at that offset, as the holder of a
    // viewer's window stands beside the thumbnails and below the toolbar.
    explicit TabbedWindow(std::optional<CPoint> holderOffset = {})
    {
        client.mainWindow = parent;
        if (holderOffset)
        {
            const CRect client = parent.GetClientRect();
            holder.CreateEx(0, nullptr, L"TabHolder", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                            {*holderOffset, client.BottomRight()}, parent);
        }
        client.JoinMeeting(7, 7);
        client.manager.GetUserInfoController()->SetInitialConnectComplete();
        tabs().SetTabShown(true);
        tabs().SetTabMovable(true);
        display.SetWindowKey(0);
        tab = std::make_unique<CCorvaneTab>(TabParent(), display);
        // The buttons that have their art here; the elements of the others are hidden, as their owners do
        // without them.
        tab->SetButton(TabElement::MenuButton, std::make_unique<CTextIconButton>());
        for (const auto& [element, image] :
             {std::pair(TabElement::PointerButton, IDB_TOOL_POINTER), std::pair(TabElement::ToolButton, IDB_TOOL_PEN)})
        {
            auto button = std::make_unique<CTextIconButton>();
            button->SetImageResource(image);
            tab->SetButton(element, std::move(button));
        }
        for (const TabElement element :
             {TabElement::AudioButton, TabElement::ShareDesktopButton, TabElement::ShareRegionButton,
              TabElement::VideoButton, TabElement::ExtraButton, TabElement::RaiseHandButton,
              TabElement::ParticipantsButton})
            tabs().SetElementShown(element, false);
        tabs().SetParentRect(TabParent().GetClientRect(), false, 0);
        PumpMessages();
    }
    ~TabbedWindow()
    {
        tab.reset();
        holder.DestroyWindow();
    }

    CWindow TabParent() const { return holder.IsWindow() ? CWindow(holder) : CWindow(parent); }

    CCorvaneTabController& tabs() { return *client.manager.GetCorvaneTabController(); }

    // Takes the grip along a path of the parent's client area in small steps, as the user's mouse would.
    void DragGripAlong(std::initializer_list<CPoint> path)
    {
        const CPoint grip = tabs().GetModel().GetTabDataRect(0, TabElement::Grip).CenterPoint();
        tab->Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(grip.x, grip.y));
        CPoint at = tabs().GetModel().GetTabRect(TabFrame::Parent, 0).TopLeft() + CSize(grip.x, grip.y);
        for (const CPoint& next : path)
            for (int step = 1; step <= kSteps; ++step)
            {
                const CPoint point(at.x + (next.x - at.x) * step / kSteps, at.y + (next.y - at.y) * step / kSteps);
                tab->Send(WM_MOUSEMOVE, MK_LBUTTON, ToTab(point));
                if (step == kSteps)
                    at = next;
            }
        tab->Send(WM_LBUTTONUP, 0, ToTab(at));
        PumpMessages();
    }

    LPARAM ToTab(CPoint inParent)
    {
        const CPoint origin = tabs().GetModel().GetTabRect(TabFrame::Parent, 0).TopLeft();
        return MAKELPARAM(inParent.x - origin.x, inParent.y - origin.y);
    }

    static constexpr int kSteps = 40;

    CTestClient client;
    bool current = (client.MakeCurrent(), true);
    CDisplayWindow parent;
    CWnd holder;
    CDisplayInfo display;
    std::unique_ptr<CCorvaneTab> tab;
};

TEST(CorvaneTab, StartsOnTheTopEdgeAndFollowsItsModel)
{
    TabbedWindow window;
    const ICorvaneTabModel& model = window.tabs().GetModel();
    EXPECT_EQ(model.GetTabEdge(0), TabEdge::Top);
    EXPECT_TRUE(window.tab->IsVisible());
    EXPECT_EQ(window.tab->GetRectInParent(), model.GetTabRect(TabFrame::Parent, 0));
    const CTextIconButton* const menu = window.tab->GetButton(TabElement::MenuButton);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetRectInParent(), model.GetTabDataRect(0, TabElement::MenuButton));
    SaveScreenshot(window.parent, L"tab-top");
}

// A window that takes the mouse, a dialog that opens say, takes the button's release with it; the drag ends there, and
// the tab does not follow a pointer that only hovers.
TEST(CorvaneTab, EndsADragWhenAnotherWindowTakesTheMouse)
{
    TabbedWindow window;
    const ICorvaneTabModel& model = window.tabs().GetModel();
    const CPoint grip = model.GetTabDataRect(0, TabElement::Grip).CenterPoint();
    window.tab->Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(grip.x, grip.y));
    ASSERT_TRUE(model.IsDragging(0));
    CWnd other;
    other.CreateEx(0, nullptr, L"Other", WS_POPUP, {0, 0, 10, 10}, nullptr);
    ::SetCapture(other);
    EXPECT_FALSE(model.IsDragging(0));
    const CRect before = model.GetTabRect(TabFrame::Parent, 0);
    window.tab->Send(WM_MOUSEMOVE, 0, MAKELPARAM(grip.x - 100, grip.y));
    EXPECT_EQ(model.GetTabRect(TabFrame::Parent, 0), before);
    ::ReleaseCapture();
    other.DestroyWindow();
}

TEST(CorvaneTab, DragsToAllFourEdges)
{
    TabbedWindow window;
    const CRect client = window.parent.GetClientRect();
    const CPoint topLeft(1, 1), bottomLeft(1, client.bottom - 2), bottomRight(client.right - 2, client.bottom - 2),
        topRight(client.right - 2, 1);
    struct Case
    {
        CPoint corner;
        CPoint target;
        TabEdge edge;
        const wchar_t* name;
    };
    // Round the window, turning at each corner.
    const Case cases[] = {
        {topLeft, {1, client.bottom / 2}, TabEdge::Left, L"tab-left"},
        {bottomLeft, {client.right / 2, client.bottom - 2}, TabEdge::Bottom, L"tab-bottom"},
        {bottomRight, {client.right - 2, client.bottom / 2}, TabEdge::Right, L"tab-right"},
        {topRight, {client.right / 2, 1}, TabEdge::Top, L"tab-top-again"},
    };
    for (const Case& test : cases)
    {
        window.DragGripAlong({test.corner, test.target});
        const ICorvaneTabModel& model = window.tabs().GetModel();
        EXPECT_EQ(model.GetTabEdge(0), test.edge) << test.name;
        EXPECT_FALSE(model.IsDragging(0));
        EXPECT_EQ(window.tab->GetRectInParent(), model.GetTabRect(TabFrame::Parent, 0)) << test.name;
        SaveScreenshot(window.parent, test.name);
    }
}

TEST(CorvaneTab, DoubleLineGripIsLongerAndStillDrags)
{
    TabbedWindow window;
    const int simple = window.tabs().GetModel().GetTabDataRect(0, TabElement::Grip).Width();
    window.tabs().SetDoubleLineGrip(true);
    PumpMessages();
    EXPECT_EQ(window.tabs().GetModel().GetTabDataRect(0, TabElement::Grip).Width(), 2 * simple);
    SaveScreenshot(window.parent, L"tab-double-grip");
    const CRect client = window.parent.GetClientRect();
    window.DragGripAlong({{1, 1}, {1, client.bottom / 2}});
    EXPECT_EQ(window.tabs().GetModel().GetTabEdge(0), TabEdge::Left);
    SaveScreenshot(window.parent, L"tab-double-grip-left");
}

TEST(CorvaneTab, IgnoresNotificationsForOtherWindows)
{
    TabbedWindow window;
    const CRect before = window.tab->GetRectInParent();
    window.tabs().SetParentRect({0, 0, 300, 200}, true, 5);
    EXPECT_EQ(window.tab->GetRectInParent(), before);
}

// Counts the tools that are added to any tool-tip control of the thread.
struct ToolTipWatch
{
    static inline int added = 0;

    static LRESULT CALLBACK BeforeMessage(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HC_ACTION && reinterpret_cast<const CWPSTRUCT*>(lParam)->message == TTM_ADDTOOLW)
            ++added;
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
};

// Others' hands go up and down in their rows of the participant list: a burst of them leaves the tab's tool tips and
// its raise-hand button alone, which the local user's own hand still changes.
TEST(CorvaneTab, OthersHandsLeaveItsRaiseHandButtonAlone)
{
    constexpr std::uint32_t kBea = 8;
    TabbedWindow window;
    window.tab->SetButton(TabElement::RaiseHandButton, std::make_unique<CRaiseHandButton>(&window.display));
    window.tabs().SetElementShown(TabElement::RaiseHandButton, true);
    window.client.AnnounceParticipant(kBea, L"Bea");
    PumpMessages();
    CWindow button = *window.tab->GetButton(TabElement::RaiseHandButton);
    ASSERT_TRUE(button.IsWindow());
    CRaiseHandController& hands = *window.client.manager.GetRaiseHandController();

    ToolTipWatch::added = 0;
    const HHOOK hook =
        ::SetWindowsHookExW(WH_CALLWNDPROC, &ToolTipWatch::BeforeMessage, nullptr, ::GetCurrentThreadId());
    ::ValidateRect(button, nullptr);
    for (int change = 0; change < 100; ++change)
        hands.HandleRaiseHandMessage(change % 2 == 0 ? RaiseHandType::Raised : RaiseHandType::Lowered, kBea);
    const int addedForOthers = ToolTipWatch::added;
    const bool redrawnForOthers = ::GetUpdateRect(button, nullptr, FALSE);
    hands.ToggleLocalHand();
    ::UnhookWindowsHookEx(hook);

    EXPECT_EQ(addedForOthers, 0);
    EXPECT_FALSE(redrawnForOthers);
    EXPECT_TRUE(hands.GetModel().IsHandRaised());
    EXPECT_GT(ToolTipWatch::added, 0);
    EXPECT_TRUE(::GetUpdateRect(button, nullptr, FALSE));
}

// A meeting tells everyone's talk spurts, each in a turn of its own: the tab draws its audio and participant buttons
// again a few times a turn, not at each.
TEST(CorvaneTab, ABurstOfTalkSpurtsPaintsItAFewTimesATurn)
{
    constexpr std::uint32_t kBea = 8;
    TabbedWindow window;
    window.tabs().SetElementShown(TabElement::ParticipantsButton, true);
    window.client.AnnounceParticipant(kBea, L"Bea");
    PumpMessages();
    ASSERT_FALSE(window.tabs().GetModel().GetTabDataRect(0, TabElement::ParticipantsButton).IsRectEmpty());
    CParticipantListController& participants = *window.client.manager.GetParticipantListController();

    const CMessageCount paints(*window.tab, WM_PAINT, CMessageCount::Road::Queued);
    ASSERT_TRUE(paints.IsCounting());
    constexpr int kSpurts = 1000;
    for (int index = 0; index < kSpurts; ++index)
    {
        participants.HandleTalkStateMessage(CChangeTalkStateMessage(kBea, 0, index % 2));
        PumpMessages();
    }
    ASSERT_TRUE(WaitUntil([&] { return !::GetUpdateRect(*window.tab, nullptr, FALSE); }));
    std::printf("%d talk spurts, %d paints of the tab\n", kSpurts, paints.Get());
    // A few a turn of a quarter of a second: past this bound only if the burst took longer than 20 s.
    EXPECT_LE(paints.Get(), kSpurts / 4);
    EXPECT_GE(paints.Get(), 1);
}

TEST(CorvaneTab, ClosingItAsksToLeaveTheMeeting)
{
    TabbedWindow window;
    window.tab->Send(WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(window.client.manager.GetExitController()->GetModel().GetExitCode(), ExitCode::WindowClosed);
    // The user may yet decide to stay, and then needs the tab.
    EXPECT_TRUE(::IsWindow(*window.tab));
}

// A presenter who shares two monitors: the main window is the first one's, and the server gives the displays'
// rectangles only after the windows are up. The second monitor's tab starts from its own window, whole on it.
TEST(CorvaneTab, ASecondMonitorsTabStartsFromItsOwnWindowBeforeTheServerGivesTheDisplaysRectangle)
{
    CTestClient client;
    client.MakeCurrent();
    client.JoinMeeting(7, 7);
    // As large as the tab, whose size follows the screen's resolution.
    const auto scaled = [](int width, int height) {
        return CRect(0, 0, ScaleToScreenDpi(width), ScaleToScreenDpi(height));
    };
    CDisplayWindow first(scaled(1000, 700));
    CDisplayWindow second(scaled(640, 480));
    client.mainWindow = first;
    CCorvaneTabController& tabs = *client.manager.GetCorvaneTabController();
    tabs.SetTabShown(true);
    CPresenterDisplayInfo display;
    display.SetWindowKey(1);
    client.manager.GetHostInfoPresenterController();
    const CHostInfo* const hostInfo = client.manager.GetHostInfo();
    ASSERT_TRUE(hostInfo && !hostInfo->IsDisplayShared(1));

    const auto tab = std::make_unique<CCorvaneTab>(second, display);
    const CRect inParent = tabs.GetModel().GetTabRect(TabFrame::Parent, 1);
    const CRect own = second.GetClientRect();
    EXPECT_EQ(inParent.right, own.right - LayoutMetrics::kTabDefaultDistance.Pixels());
    EXPECT_EQ(inParent & own, inParent);
}

// The server may offer voice after the tab is up; a telephone bridge and a meeting joined without audio give no button.
TEST(CorvaneTab, ShowsTheAudioButtonWhileVoiceGoesOverTheComputer)
{
    TabbedWindow window;
    CAudioInfoController& audio = *window.client.manager.GetAudioInfoController();
    struct Case
    {
        bool joinWithAudio;
        AudioMode mode;
        bool shown;
    };
    const Case cases[] = {
        {true, AudioMode::Computer, true},   {true, AudioMode::VoiceBridge, false},
        {true, AudioMode::Computer, true},   {true, AudioMode::GenericPhone, false},
        {false, AudioMode::Computer, false},
    };
    for (const Case& test : cases)
    {
        audio.SetJoinWithAudio(test.joinWithAudio);
        audio.SetAudioEnabledOnServer(true, test.mode);
        EXPECT_EQ(window.tabs().GetModel().IsElementShown(TabElement::AudioButton), test.shown)
            << test.joinWithAudio << " " << static_cast<int>(test.mode);
    }
}

// When the server takes audio away during the meeting, the audio panels close along with the button, on every tab.
TEST(CorvaneTab, AudioThatGoesOffClosesEveryAudioPanel)
{
    TabbedWindow window;
    CAudioInfoController& audio = *window.client.manager.GetAudioInfoController();
    audio.SetAudioEnabledOnServer(true, AudioMode::Computer);
    window.tabs().HandleInitializeTab(1);
    for (const int key : {0, 1})
        window.tabs().TogglePanel(key);
    ASSERT_TRUE(window.tabs().GetModel().IsPanelShown(0) && window.tabs().GetModel().IsPanelShown(1));

    audio.SetAudioEnabledOnServer(false, AudioMode::Computer);
    EXPECT_FALSE(window.tabs().GetModel().IsElementShown(TabElement::AudioButton));
    for (const int key : {0, 1})
        EXPECT_FALSE(window.tabs().GetModel().IsPanelShown(key)) << "window " << key;
}

TEST(CorvaneTab, BalloonStandsBelowATopTab)
{
    TabbedWindow window;
    CBubbleWindow balloon(&window.display);
    balloon.SetBubbleType(BubbleType::TabNotice);
    ASSERT_TRUE(balloon.Create(window.parent));
    balloon.SetText(L"You've received a chat message");
    const ICorvaneTabModel& model = window.tabs().GetModel();
    const CRect tab = window.parent.ClientToScreen(model.GetTabRect(TabFrame::Parent, 0));
    balloon.ShowWindow(SW_SHOWNOACTIVATE);
    CBubbleWindow::PlaceAtTab(balloon, 10, 3, tab, model.GetTabDistance(0), model.GetTabEdge(0),
                              model.GetTabDistanceEdge(0), true);
    PumpMessages();
    EXPECT_EQ(balloon.GetAnchor(), CBubbleWindowBase::TOP_RIGHT);
    EXPECT_EQ(balloon.GetWindowRect().top, tab.bottom + 3);
    SaveScreenshot(window.parent, L"tab-balloon");
    SaveScreenshot(balloon, L"balloon");
}

// The status notices of a tab on a holder stand beside the tab, where its model says, and stay on the meeting window;
// a notice too long for the room beside the tab goes below it. None covers the tab's buttons.
TEST(CorvaneTab, NoticesStandBesideTheTabOnItsWindowAndLeaveTheTabUncovered)
{
    TabbedWindow window(CPoint(120, 44));
    const HWND notices = ::FindWindowExW(nullptr, nullptr, L"CorvaneStatusNotices", nullptr);
    ASSERT_TRUE(notices);
    const CRect tab = window.holder.ClientToScreen(window.tabs().GetModel().GetTabRect(TabFrame::Parent, 0));
    const CRect meeting = window.parent.GetWindowRect();
    const auto shown = [&](const std::wstring& name) {
        window.client.clock.Advance(2000); // past the burst of the join before
        window.client.AnnounceParticipant(8, name);
        window.client.AnnounceParticipant(8, name, false);
        PumpMessages();
        return CWindow(notices).GetWindowRect();
    };

    const CRect beside = shown(L"Ruth");
    ASSERT_TRUE(CWindow(notices).IsVisible());
    EXPECT_EQ(beside.TopLeft(), CPoint(tab.right, tab.top) + CSize(2, 16));
    EXPECT_TRUE(meeting.Contains(beside));

    const CRect below = shown(std::wstring(40, L'M'));
    ASSERT_GT(below.Width(), meeting.right - tab.right) << "the notice would fit beside the tab";
    EXPECT_FALSE(below.Intersects(tab)) << testing::PrintToString(below) << " over " << testing::PrintToString(tab);
    EXPECT_GE(below.top, tab.bottom);
    EXPECT_TRUE(meeting.Contains(below));
    SaveScreenshot(window.parent, L"tab-notices");
}

// The participant window opens below the participant button of a top tab, clear of the tab. When the tab then opens
// its audio strip, the strip would lie under the window: the window goes down to where it would open beside the tab
// with its strip, and back up when the strip closes.
// Once the user has moved the window, it stays where the user put it.
TEST(CorvaneTab, TheParticipantWindowKeepsClearOfTheTabsAudioStripUntilTheUserMovesIt)
{
    TabbedWindow window(CPoint(120, 44));
    window.client.manager.GetAudioInfoController()->SetAudioEnabledOnServer(true, AudioMode::Computer);
    window.tabs().SetElementShown(TabElement::ParticipantsButton, true);
    window.tab->SetButton(TabElement::ParticipantsButton, std::make_unique<CParticipantButton>(&window.display));
    PumpMessages();
    auto& button = static_cast<CParticipantButton&>(*window.tab->GetButton(TabElement::ParticipantsButton));
    CWindowPositionController& positions = *window.client.manager.GetWindowPositionController();
    const auto popup = [&] { return positions.GetModel().GetStoredWindowRect(WindowKind::ParticipantPopup); };
    const auto tab = [&] {
        return window.holder.ClientToScreen(window.tabs().GetModel().GetTabRect(TabFrame::Parent, 0));
    };

    button.ToggleParticipantWindow();
    ASSERT_TRUE(positions.GetModel().IsStoredWindowVisible(WindowKind::ParticipantPopup));
    const CRect opened = popup();
    EXPECT_GE(opened.top, tab().bottom);

    window.tabs().TogglePanel(0);
    PumpMessages();
    ASSERT_TRUE(window.tabs().GetModel().IsPanelShown(0));
    const CRect strip = window.tabs().GetModel().GetPanelRect(0) + tab().TopLeft();
    EXPECT_FALSE(popup().Intersects(strip)) << testing::PrintToString(popup()) << " " << testing::PrintToString(strip);
    EXPECT_GE(popup().top, strip.bottom);
    const CRect followed = popup();
    button.ToggleParticipantWindow();
    button.ToggleParticipantWindow();
    EXPECT_EQ(popup(), followed) << "where it opens beside the tab with its strip";
    EXPECT_EQ(popup().Size(), opened.Size());

    window.tabs().TogglePanel(0);
    PumpMessages();
    EXPECT_EQ(popup(), opened);

    const CRect moved = opened + CSize(40, 30);
    positions.HandleSetWindowPos(WindowKind::ParticipantPopup, moved, false);
    window.tabs().TogglePanel(0);
    PumpMessages();
    EXPECT_EQ(popup(), moved);
}

// A notice too long for the room beside the tab would stand below the tab, where the participant window opens: it
// leaves that window's title uncovered too, and the tab.
TEST(CorvaneTab, ALongNoticeLeavesTheOpenParticipantWindowUncovered)
{
    TabbedWindow window(CPoint(120, 44));
    window.tabs().SetElementShown(TabElement::ParticipantsButton, true);
    window.tab->SetButton(TabElement::ParticipantsButton, std::make_unique<CParticipantButton>(&window.display));
    PumpMessages();
    static_cast<CParticipantButton&>(*window.tab->GetButton(TabElement::ParticipantsButton)).ToggleParticipantWindow();
    const CRect popup = window.client.manager.GetWindowPositionController()->GetModel().GetStoredWindowRect(
        WindowKind::ParticipantPopup);
    const CRect tab = window.holder.ClientToScreen(window.tabs().GetModel().GetTabRect(TabFrame::Parent, 0));
    const HWND notices = ::FindWindowExW(nullptr, nullptr, L"CorvaneStatusNotices", nullptr);
    ASSERT_TRUE(notices);

    const std::wstring name(40, L'M');
    window.client.AnnounceParticipant(8, name);
    PumpMessages();
    ASSERT_TRUE(CWindow(notices).IsVisible());
    const CRect shown = CWindow(notices).GetWindowRect();
    EXPECT_FALSE(shown.Intersects(popup)) << testing::PrintToString(shown) << " over " << testing::PrintToString(popup);
    EXPECT_FALSE(shown.Intersects(tab)) << testing::PrintToString(shown) << " over " << testing::PrintToString(tab);
    EXPECT_TRUE(window.parent.GetWindowRect().Contains(shown));
}

} // namespace
} // namespace CorvaneClient
