#include "client/participants/KnockNotificationCell.h"
#include "client/participants/RaiseHandNotificationCell.h"
#include "client/presenter/PresenterWindow.h"
#include "client/presenter/PreparingToShareWindow.h"
#include "controls/UpdateTurns.h"
#include "controllers/application/ExitController.h"
#include "controllers/application/VardelIntegrationController.h"
#include "controllers/chat/ConversationDataController.h"
#include "controllers/display/MonitorController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/participants/KnockController.h"
#include "controllers/participants/NotificationController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/participants/RaiseHandController.h"
#include "controllers/remotecontrol/RemoteControlController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "foundation/WindowHelpers.h"
#include "framework/Handles.h"
#include "framework/WinApp.h"
#include "protocol/AudioMessages.h"
#include "protocol/KnockMessages.h"
#include "protocol/LifecycleMessages.h"
#include "registrations/LayoutMetrics.h"
#include "resources/participants/ParticipantsIds.h"
#include "support/Waiting.h"
#include "support/WindowDriver.h"
#include "support/controllers/TestClient.h"
#include "support/presenter/PresentingDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>

namespace CorvaneClient
{
namespace
{

constexpr int kBorder = 3;

TEST(PresenterWindow, StartsSharingTheWholeDisplayInsideItsFrameAndEndsThePreparationAtAClick)
{
    PresentingDisplay display;
    const CRect monitor = display.client.monitors.list.front().monitorRect;
    // A hidden taskbar may keep one pixel of an edge.
    const CRect bounds = display.window->GetMaxBoundingRect();
    EXPECT_EQ(bounds & monitor, bounds);
    EXPECT_GE(bounds.Width() + bounds.Height(), monitor.Width() + monitor.Height() - 1);
    EXPECT_EQ(display.window->GetFrameRect(), bounds);
    CRect inside = bounds;
    inside.DeflateRect(kBorder, kBorder);
    EXPECT_EQ(display.Shared(), inside);
    EXPECT_EQ(display.Host().GetModel().GetDisplayWindowState(0), DisplayWindowState::Preparing);
    EXPECT_TRUE(display.window->IsVisible());

    display.Press(monitor.CenterPoint());
    EXPECT_EQ(display.Host().GetModel().GetDisplayWindowState(0), DisplayWindowState::Ready);
}

// The preparation ends by its timer while the presenter types in another window of the client, the chat's entry say:
// the click that hands the foreground on from the preparing window is not sent, so the keys stay where he types. A
// key pressed after the end comes behind anything that the end injected, and is the condition waited for.
TEST(PresenterWindow, ThePreparationEndsWithoutTakingTheKeysFromWhereTheUserTypes)
{
    PresentingDisplay display;
    const CRect monitor = display.client.monitors.list.front().monitorRect;
    const HWND entry =
        ::CreateWindowExW(WS_EX_TOPMOST, L"EDIT", L"", WS_POPUP | WS_VISIBLE | WS_BORDER, monitor.left + 40,
                          monitor.top + 40, 200, 24, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(entry, nullptr);
    const CScopeExit destroy([&] { ::DestroyWindow(entry); });
    PumpMessages();
    ::SetForegroundWindow(entry);
    ::SetFocus(entry);
    ASSERT_TRUE(WaitUntil([&] { return ::GetFocus() == entry; }, std::chrono::seconds(3)))
        << ::GetFocus() << " " << ::GetForegroundWindow() << " " << entry;
    for (const wchar_t character : std::wstring(L"Mia"))
        CWindow(entry).Send(WM_CHAR, character, 1);

    ASSERT_TRUE(
        WaitUntil([&] { return display.Host().GetModel().GetDisplayWindowState(0) == DisplayWindowState::Ready; }));
    INPUT key[2]{};
    for (INPUT& input : key)
    {
        input.type = INPUT_KEYBOARD;
        input.ki.wScan = L'x';
        input.ki.dwFlags = KEYEVENTF_UNICODE;
    }
    key[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    ASSERT_EQ(::SendInput(2, key, sizeof(INPUT)), 2u);
    const auto text = [&] {
        wchar_t buffer[32] = {};
        ::GetWindowTextW(entry, buffer, 32);
        return std::wstring(buffer);
    };
    EXPECT_TRUE(WaitUntil([&] { return text() == L"Miax" || ::GetFocus() != entry; }));
    EXPECT_EQ(::GetFocus(), entry);
    EXPECT_EQ(text(), L"Miax");
}

// A display that changes its size takes the window along, unless a meeting-room product drives the client.
TEST(PresenterWindow, FollowsItsDisplaysNewSizeOutsideTheMeetingRoomsIntegration)
{
    for (const IntegrationMode mode : {IntegrationMode::None, IntegrationMode::Join, IntegrationMode::RoomMeeting})
    {
        SCOPED_TRACE(static_cast<int>(mode));
        PresentingDisplay display;
        display.client.manager.GetVardelIntegrationController()->SetIntegrationMode(mode);
        const CRect before = display.window->GetFrameRect();
        MonitorInfo& monitor = display.client.monitors.list.front();
        monitor.monitorRect.right -= 200;
        monitor.workRect.right -= 200;
        display.client.manager.GetMonitorController()->RefreshMonitors();
        const CRect after = display.window->GetFrameRect();
        if (mode == IntegrationMode::None)
            EXPECT_EQ(after.right, before.right - 200);
        else
            EXPECT_EQ(after, before);
    }
}

// The recorded area is the inside of the frame; the frame goes round it and does not shrink it.
TEST(PresenterWindow, KeepsTheRecordedSharedAreaInsideItsFrame)
{
    const CRect recorded(100, 120, 900, 700);
    PresentingDisplay display(recorded);
    EXPECT_EQ(display.window->GetFrameRect(), CRect(97, 117, 903, 703));
    EXPECT_EQ(display.Shared(), recorded);
}

TEST(PresenterWindow, DragsAnEdgeNoSmallerThanTheLeastFrameAndSnapsOntoTheDisplay)
{
    PresentingDisplay display(CRect(400, 200, 1500, 900));
    display.Press(display.window->GetFrameRect().CenterPoint()); // ends the preparation
    const int minimum = LayoutMetrics::kPresenterMinFrameSize;
    const int middle = 550;

    // The left edge pulled far past the right one stops at the least width.
    display.Drag({398, middle}, {1800, middle});
    EXPECT_EQ(display.window->GetFrameRect().Width(), minimum);
    EXPECT_EQ(display.window->GetFrameRect().right, 1503);
    EXPECT_EQ(display.Shared().Width(), minimum - 2 * kBorder);

    // Out again to within the snap distance of the display's left edge: the frame takes the whole width up to it. The
    // system may still report the pointer where it was before the frame put it onto the edge.
    const int left = display.window->GetFrameRect().left;
    const CPoint nearEdge(LayoutMetrics::kPresenterSnapDistance - 5, middle);
    display.Press({left + 2, middle});
    display.MoveTo(nearEdge);
    display.MoveTo(nearEdge);
    display.Release(nearEdge);
    EXPECT_EQ(display.window->GetFrameRect().left, 0);
    EXPECT_EQ(display.Shared().left, kBorder);
}

// The release of the button may go to another window; the next move without the button ends the drag as it would.
TEST(PresenterWindow, ADragWhoseReleaseWentElsewhereEndsAtTheNextMove)
{
    PresentingDisplay display(CRect(400, 200, 1500, 900));
    display.Press({900, 500}); // ends the preparation
    display.Press({398, 550});
    display.MoveTo({500, 550});
    EXPECT_TRUE(display.Host().GetModel().IsDisplayPaused(0));
    display.window->Send(WM_MOUSEMOVE, 0, display.ToClient({600, 550}));
    EXPECT_FALSE(display.Host().GetModel().IsDisplayPaused(0));
    EXPECT_EQ(display.Shared(), CRect(502, 200, 1500, 900));
}

// However the window loses the mouse in a drag, the release will not come to it: the drag ends there, and the sharing
// that it paused goes on with the frame where the drag left it.
TEST(PresenterWindow, ADragEndsWhereItWasWhenTheWindowLosesTheMouse)
{
    const CScopedHandle<HWND, DestroyWindow> other(
        CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
    const struct
    {
        const char* how;
        std::function<void(CPresenterWindow&)> loseTheMouse;
    } ways[] = {
        {"another window takes it", [&](CPresenterWindow&) { ::SetCapture(other.Get()); }},
        {"the system takes it back", [](CPresenterWindow&) { ::ReleaseCapture(); }},
        {"the system cancels the drag", [](CPresenterWindow& window) { window.Send(WM_CANCELMODE, 0, 0); }},
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.how);
        PresentingDisplay display(CRect(400, 200, 1500, 900));
        display.Press({900, 500}); // ends the preparation
        display.Press({398, 550});
        display.MoveTo({500, 550});
        ASSERT_TRUE(display.Host().GetModel().IsDisplayPaused(0));
        way.loseTheMouse(*display.window);
        EXPECT_FALSE(display.Host().GetModel().IsDisplayPaused(0));
        EXPECT_EQ(display.Shared(), CRect(502, 200, 1500, 900));
        // A move that comes here later belongs to no drag.
        display.MoveTo({600, 550});
        EXPECT_EQ(display.window->GetFrameRect().left, 499);
        ::ReleaseCapture();
    }
}

// The user closed the window and has yet to answer whether to leave: she is still presenting, and a drag of the frame
// still ends and lets the mouse go, for the tab and its menu, and for the question's No.
TEST(PresenterWindow, ADragEndsWhileTheQuestionOfLeavingWaitsForAnAnswer)
{
    PresentingDisplay display(CRect(400, 200, 1500, 900));
    display.Press({900, 500}); // ends the preparation
    display.Press({398, 550});
    display.MoveTo({500, 550});
    ASSERT_TRUE(display.window->HasCapture());
    display.client.manager.GetExitController()->SetExitState(ExitCode::WindowClosed);
    display.Release({500, 550});
    EXPECT_FALSE(display.window->HasCapture());
    EXPECT_FALSE(display.Host().GetModel().IsDisplayPaused(0));
    EXPECT_EQ(display.Shared(), CRect(502, 200, 1500, 900));
    display.MoveTo({600, 550}); // belongs to no drag
    EXPECT_EQ(display.window->GetFrameRect().left, 499);
}

// So is a display that changes size meanwhile.
TEST(PresenterWindow, FollowsItsDisplayWhileTheQuestionOfLeavingWaitsForAnAnswer)
{
    PresentingDisplay display;
    display.client.manager.GetExitController()->SetExitState(ExitCode::WindowClosed);
    const CRect before = display.window->GetFrameRect();
    MonitorInfo& monitor = display.client.monitors.list.front();
    monitor.monitorRect.right -= 200;
    monitor.workRect.right -= 200;
    display.window->Send(WM_DISPLAYCHANGE, 32, MAKELPARAM(monitor.monitorRect.right, monitor.monitorRect.bottom));
    EXPECT_EQ(display.window->GetFrameRect().right, before.right - 200);
}

// Once the user has decided to leave, a drag that ends still lets the mouse go.
TEST(PresenterWindow, ADragThatEndsAsTheClientLeavesLetsTheMouseGo)
{
    PresentingDisplay display(CRect(400, 200, 1500, 900));
    display.Press({900, 500}); // ends the preparation
    display.Press({398, 550});
    display.MoveTo({500, 550});
    display.client.manager.GetExitController()->SetExitState(ExitCode::Quit);
    display.Release({500, 550});
    EXPECT_FALSE(display.window->HasCapture());
}

// Dispatches this thread's messages until the condition holds, but for the mouse's, which go to other windows.
bool WaitWithoutTheMouse(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        {
            if (message.message < WM_MOUSEFIRST || message.message > WM_MOUSELAST)
                DispatchQueuedMessage(message);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    return true;
}

// The release may go to another window while this one still holds the mouse, and the moves after it too: the drag
// finds the button up by itself.
TEST(PresenterWindow, ADragWhoseReleaseWentElsewhereEndsWithoutAnyFurtherMessage)
{
    PresentingDisplay display(CRect(400, 200, 1500, 900));
    display.Press({900, 500}); // ends the preparation
    display.Press({398, 550});
    display.MoveTo({500, 550});
    ASSERT_TRUE(display.Host().GetModel().IsDisplayPaused(0));
    EXPECT_TRUE(WaitWithoutTheMouse([&] { return !display.Host().GetModel().IsDisplayPaused(0); }));
    EXPECT_EQ(display.Shared(), CRect(502, 200, 1500, 900));
    EXPECT_FALSE(display.window->HasCapture());
}

// An area chosen across two monitors belongs to the first that it touches, whose window then shares just that area.
TEST(PresenterWindow, AnAreaAcrossTwoMonitorsIsSharedOnTheFirstThatItTouches)
{
    CTestClient client;
    client.MakeCurrent();
    client.monitors.Add({1920, 0, 3840, 1080});
    client.JoinMeeting(1, 2, AppState::Presenter);
    CMonitorController& monitors = *client.manager.GetMonitorController();
    monitors.RefreshMonitors();
    monitors.SetSharedMonitor(0);
    const CRect selected(1800, 100, 2100, 400);
    monitors.SetSharedRect(selected);

    CPresenterWindow window(0, CPresenterWindow::Services{});
    ASSERT_TRUE(window.Create());
    client.mainWindow = window;
    // A hidden taskbar may keep one pixel of an edge.
    const CRect bounds = window.GetMaxBoundingRect();
    EXPECT_EQ(bounds & selected, bounds);
    EXPECT_GE(bounds.Width() + bounds.Height(), selected.Width() + selected.Height() - 1);
    EXPECT_TRUE(monitors.GetModel().IsSharedRectEmpty());
}

TEST(PresenterWindow, ADoubleClickOnTheFrameSharesTheWholeDisplay)
{
    PresentingDisplay display(CRect(400, 200, 1500, 900));
    display.Press({900, 500});
    display.window->Send(WM_LBUTTONDBLCLK, MK_LBUTTON, display.ToClient({398, 500}));
    EXPECT_EQ(display.window->GetFrameRect(), display.window->GetMaxBoundingRect());
    CRect inside = display.window->GetMaxBoundingRect();
    inside.DeflateRect(kBorder, kBorder);
    EXPECT_EQ(display.Shared(), inside);
}

TEST(PresenterWindow, APressAwayFromTheFrameChangesNothing)
{
    PresentingDisplay display(CRect(400, 200, 1500, 900));
    display.Press({900, 500});
    display.Drag({900, 500}, {1000, 600});
    EXPECT_EQ(display.Shared(), CRect(400, 200, 1500, 900));
}

TEST(PresenterWindow, ShowsItsFrameOnTheDisplay)
{
    PresentingDisplay display(CRect(200, 150, 900, 650));
    display.Press({500, 400});
    PumpMessages();
    SaveScreenshot(::GetDesktopWindow(), L"presenter-frame");
    // The frame's outer band is blue, and the middle of the shared area belongs to the windows below.
    const HDC screen = ::GetDC(nullptr);
    const COLORREF outer = ::GetPixel(screen, 197, 400);
    EXPECT_TRUE(outer == RGB(90, 110, 255) || outer == RGB(145, 145, 255)) << std::hex << outer; // or highlighted
    ::ReleaseDC(nullptr, screen);
    EXPECT_NE(::WindowFromPoint({500, 400}), display.window->Handle());
    EXPECT_EQ(::WindowFromPoint({198, 400}), display.window->Handle());
}

// While audio is off, here because the server has not offered it, the presenter's tabs show neither the audio button
// nor any audio panel, as the viewer's do.
TEST(PresenterWindow, HidesTheAudioOfEveryTabWhileAudioIsOff)
{
    CTestClient client;
    client.MakeCurrent();
    client.JoinMeeting(1, 2, AppState::Presenter);
    client.manager.GetMonitorController()->SetSharedMonitor(0);
    CCorvaneTabController& tabs = *client.manager.GetCorvaneTabController();
    tabs.HandleInitializeTab(0);
    tabs.SetElementShown(TabElement::AudioButton, true);
    tabs.SetPanelShown(true, 0);
    CPresenterWindow window(0, CPresenterWindow::Services{});
    ASSERT_TRUE(window.Create());
    client.mainWindow = window;
    EXPECT_TRUE(tabs.GetModel().IsTabShown());
    EXPECT_FALSE(tabs.GetModel().IsElementShown(TabElement::AudioButton));
    EXPECT_FALSE(tabs.GetModel().IsPanelShown(0));
}

BOOL CALLBACK AddShownBalloon(HWND candidate, LPARAM found)
{
    if (const auto* balloon = dynamic_cast<CBubbleWindowBase*>(CWnd::FromHandle(candidate));
        balloon && ::IsWindowVisible(candidate))
        reinterpret_cast<std::vector<const CBubbleWindowBase*>*>(found)->push_back(balloon);
    return TRUE;
}

// The balloons of this thread that are shown.
std::vector<const CBubbleWindowBase*> ShownBalloons()
{
    std::vector<const CBubbleWindowBase*> balloons;
    ::EnumThreadWindows(::GetCurrentThreadId(), &AddShownBalloon, reinterpret_cast<LPARAM>(&balloons));
    return balloons;
}

const CBubbleWindowBase* FindShownBalloon(const std::wstring& text)
{
    for (const CBubbleWindowBase* balloon : ShownBalloons())
        if (balloon->GetText() == text)
            return balloon;
    return nullptr;
}

// Where the screen leaves little room below the tab, as at 144 dpi on a small screen, the notice that shows where the
// tools are stood over the words that ask the presenter to wait: the words stand below it.
TEST(PresenterWindow, TheWordsOfThePreparationStandBelowTheNoticeOfTheTools)
{
    PresentingDisplay display;
    const CBubbleWindowBase* tools = FindShownBalloon(L"Your tools are here");
    ASSERT_NE(tools, nullptr);
    const auto* preparing =
        dynamic_cast<CPreparingToShareWindow*>(CWnd::FromHandle(::FindWindowW(nullptr, L"Preparing To Share")));
    ASSERT_NE(preparing, nullptr);
    const CRect words = preparing->ClientToScreen(preparing->GetTextRect());
    EXPECT_FALSE(words.Intersects(tools->GetWindowRect()))
        << testing::PrintToString(words) << " " << testing::PrintToString(tools->GetWindowRect());
    EXPECT_TRUE(preparing->GetWindowRect().Contains(words)) << testing::PrintToString(words);
    PumpMessages();
    SaveScreenshot(::GetDesktopWindow(), L"presenter-preparing-to-share");
}

// The notice of the tools points at the tab, so a tall list of raised hands that comes after it stands below it and
// leaves it where it was; the words of the preparation stand clear of both.
TEST(PresenterWindow, TheNoticeOfTheToolsKeepsToTheTabAndTheListOfHandsMakesRoom)
{
    PresentingDisplay display;
    const CBubbleWindowBase* tools = FindShownBalloon(L"Your tools are here");
    ASSERT_NE(tools, nullptr);
    const CRect atTheTab = tools->GetWindowRect();
    display.client.manager.GetUserInfoController()->SetInitialConnectComplete();
    for (std::uint32_t id = 10; id < 16; ++id)
    {
        display.client.AnnounceParticipant(id, L"Guest " + std::to_wstring(id));
        display.client.manager.GetRaiseHandController()->HandleRaiseHandMessage(RaiseHandType::Raised, id);
    }
    PumpMessages();
    const CBubbleWindow* list = display.window->GetNotificationList();
    ASSERT_TRUE(list && list->IsVisible());
    ASSERT_TRUE(tools->IsVisible());
    EXPECT_EQ(tools->GetWindowRect(), atTheTab);
    EXPECT_FALSE(list->GetWindowRect().Intersects(atTheTab))
        << testing::PrintToString(list->GetWindowRect()) << " " << testing::PrintToString(atTheTab);
    const auto* preparing =
        dynamic_cast<CPreparingToShareWindow*>(CWnd::FromHandle(::FindWindowW(nullptr, L"Preparing To Share")));
    ASSERT_NE(preparing, nullptr);
    const CRect words = preparing->ClientToScreen(preparing->GetTextRect());
    EXPECT_FALSE(words.Intersects(atTheTab) || words.Intersects(list->GetWindowRect()))
        << testing::PrintToString(words);
    SaveScreenshot(::GetDesktopWindow(), L"presenter-tools-above-raised-hands");
}

// A presenter who lets Ada take the desktop.
struct RemoteControlledDisplay : PresentingDisplay
{
    static constexpr std::uint32_t kAda = 7;

    RemoteControlledDisplay() : PresentingDisplay(CRect(100, 100, 900, 700))
    {
        Press({500, 400}); // ends the preparation
        CParticipantMessage ada;
        ada.userId = kAda;
        ada.userName = L"Ada";
        ada.present = true;
        client.manager.GetParticipantListController()->HandleParticipantMessage(ada);
        Control().SubscribeToHostInfoPresenter();
        Control().ProcessRemoteControlEnabledOnServerMessage(CRemoteControlEnabledOnServerMessage(false, true));
    }

    CRemoteControlController& Control() { return *client.manager.GetRemoteControlController(); }
    CTelePointer* TelePointer() { return static_cast<CTelePointer*>(CWnd::FromHandle(window->GetTelePointer())); }
    // The texts of the balloons that are shown.
    std::vector<std::wstring> ShownNotices() const
    {
        std::vector<std::wstring> texts;
        for (const CBubbleWindowBase* balloon : ShownBalloons())
            texts.push_back(balloon->GetText());
        return texts;
    }
    bool ShowsNotice(const std::wstring& text) const { return std::ranges::count(ShownNotices(), text) == 1; }
};

TEST(PresenterWindow, MarksTheTurnOfRemoteControlUntilTheNextClick)
{
    RemoteControlledDisplay display;
    display.Control().HandleToggleRemoteControl();
    EXPECT_EQ(display.Control().GetModel().GetStatusIndication(), RemoteControlIndication::TurnedOn);
    display.Press({500, 400});
    EXPECT_EQ(display.Control().GetModel().GetStatusIndication(), RemoteControlIndication::None);

    display.Control().HandleToggleRemoteControl();
    EXPECT_EQ(display.Control().GetModel().GetStatusIndication(), RemoteControlIndication::TurnedOff);
    EXPECT_TRUE(
        WaitUntil([&] { return display.Control().GetModel().GetStatusIndication() == RemoteControlIndication::None; }));
}

// The tag and the notice of remote control are made, hidden, when remote control first has news; the window in which
// the presenter works keeps the keyboard.
TEST(PresenterWindow, MakesItsRemoteControlWindowsWithoutTakingTheActivation)
{
    PresentingDisplay display(CRect(100, 100, 900, 700));
    display.Press({500, 400}); // ends the preparation
    CWnd work;
    ASSERT_TRUE(work.CreateEx(0, nullptr, L"Work", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {200, 200, 600, 500}, {}));
    ::SetForegroundWindow(work);
    ASSERT_EQ(::GetActiveWindow(), work.Handle());

    CRemoteControlController& control = *display.client.manager.GetRemoteControlController();
    control.SubscribeToHostInfoPresenter();
    control.ProcessRemoteControlEnabledOnServerMessage(CRemoteControlEnabledOnServerMessage(false, true));
    control.HandleToggleRemoteControl();
    ASSERT_NE(display.window->GetTelePointer(), nullptr);
    EXPECT_EQ(::GetActiveWindow(), work.Handle());
    EXPECT_EQ(::GetForegroundWindow(), work.Handle());
}

TEST(PresenterWindow, TagsTheControllersPointerAndSaysWhoHasTheDesktop)
{
    RemoteControlledDisplay display;
    CWnd work;
    ASSERT_TRUE(work.CreateEx(0, nullptr, L"Work", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {200, 200, 600, 500}, {}));
    display.Control().HandleToggleRemoteControl();
    display.Control().ProcessRemoteControlRequestMessage({RemoteControlledDisplay::kAda, false});
    ::SetForegroundWindow(work);
    display.Control().HandleRevokeRemoteControl(); // to the one who asks
    ASSERT_NE(display.TelePointer(), nullptr);
    // The program on the desktop keeps the keys, for Ada to type into.
    EXPECT_EQ(::GetActiveWindow(), work.Handle());

    // The tag sits 15 pixels below and right of where Ada's pointer is on the screen: her point is in the picture of
    // the shared area, which starts at (100, 100).
    display.Control().ProcessRemoteControlMouseMessage(
        {RemoteControlledDisplay::kAda, MOUSEEVENTF_MOVE, 400, 300, 0, 0});
    ASSERT_TRUE(WaitUntil([&] { return !display.window->GetTelePointerRect().IsRectEmpty(); }));
    const CPoint tag = display.window->GetTelePointerRect().TopLeft();
    EXPECT_NEAR(tag.x, 515, 1);
    EXPECT_NEAR(tag.y, 415, 1);
    // Who has control shows once the waiting messages are handled.
    EXPECT_TRUE(display.ShowsNotice(L"Ada has remote control of your desktop."));
    EXPECT_EQ(display.TelePointer()->GetText(), L"Ada");
    PumpMessages();
    SaveScreenshot(::GetDesktopWindow(), L"presenter-tele-pointer");

    ::SetForegroundWindow(work);
    display.Control().HandleRevokeRemoteControl();
    EXPECT_TRUE(WaitUntil([&] { return display.ShowsNotice(L"You regained control of your desktop."); }));
    EXPECT_EQ(::GetActiveWindow(), work.Handle());
    EXPECT_TRUE(WaitUntil([&] { return display.ShownNotices().empty(); }));
    // The last tick after the hand-back does not bring the tag back.
    EXPECT_TRUE(display.window->GetTelePointerRect().IsRectEmpty());
}

// A server that passes control around at every message: the tag and the notice follow a few times a turn, not once
// for each message, and end showing the last controller; the mark of the state's turn is still taken at once, from
// the state it came from.
struct NoticeWork
{
    static inline int count = 0;
    static LRESULT CALLBACK BeforeMessage(int code, WPARAM wParam, LPARAM lParam)
    {
        const UINT message = reinterpret_cast<const CWPSTRUCT*>(lParam)->message;
        if (code == HC_ACTION && (message == WM_WINDOWPOSCHANGING || message == WM_SETTEXT))
            ++count;
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
};

TEST(PresenterWindow, FollowsControlPassedAroundAFewTimesATurn)
{
    RemoteControlledDisplay display;
    display.Control().HandleToggleRemoteControl();
    EXPECT_EQ(display.Control().GetModel().GetStatusIndication(), RemoteControlIndication::TurnedOn);
    PumpMessages();

    const HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROC, &NoticeWork::BeforeMessage, nullptr, ::GetCurrentThreadId());
    ASSERT_TRUE(hook);
    NoticeWork::count = 0;
    constexpr int kChanges = 1000; // the last gives control back
    for (int index = 0; index < kChanges; ++index)
        display.Control().ProcessRemoteControlPermissionChangeMessage(
            CRemoteControlPermissionChangeMessage(index % 2 == 0 ? RemoteControlledDisplay::kAda : 0));
    PumpMessages();
    ::UnhookWindowsHookEx(hook);
    std::printf("%d permission changes, %d messages of window work\n", kChanges, NoticeWork::count);
    EXPECT_LE(NoticeWork::count, 100);
    EXPECT_TRUE(WaitUntil([&] { return display.ShowsNotice(L"You regained control of your desktop."); }));

    display.Control().HandleToggleRemoteControl();
    EXPECT_EQ(display.Control().GetModel().GetStatusIndication(), RemoteControlIndication::TurnedOff);
}

// A raised hand waits in the list at the tab. The notices of who has the desktop stand below the list, not over its
// text and its close button, whether the hand was raised before the notice came or after.
TEST(PresenterWindow, TheNoticesOfRemoteControlStandBelowTheListOfRaisedHands)
{
    for (const bool handFirst : {true, false})
    {
        SCOPED_TRACE(handFirst ? "the hand first" : "the notice first");
        RemoteControlledDisplay display;
        display.client.AnnounceParticipant(1, L"Pia");
        display.client.manager.GetUserInfoController()->SetInitialConnectComplete();
        const auto raiseHand = [&] {
            display.client.manager.GetRaiseHandController()->HandleRaiseHandMessage(RaiseHandType::Raised,
                                                                                    RemoteControlledDisplay::kAda);
            PumpMessages();
        };
        if (handFirst)
            raiseHand();
        display.Control().HandleToggleRemoteControl();
        display.Control().ProcessRemoteControlRequestMessage({RemoteControlledDisplay::kAda, false});
        display.Control().HandleRevokeRemoteControl(); // to the one who asks
        if (!handFirst)
            raiseHand();
        const CBubbleWindow* list = display.window->GetNotificationList();
        ASSERT_TRUE(list && list->IsVisible());
        const auto expectApart = [&](const std::wstring& text) {
            SCOPED_TRACE(testing::PrintToString(text));
            ASSERT_TRUE(WaitUntil([&] { return FindShownBalloon(text) != nullptr; }));
            const CBubbleWindowBase* notice = FindShownBalloon(text);
            const CRect shown = notice->GetWindowRect();
            EXPECT_FALSE(shown.Intersects(list->GetWindowRect()))
                << testing::PrintToString(shown) << " " << testing::PrintToString(list->GetWindowRect());
            EXPECT_TRUE(GetWorkAreaOfPoint(shown.CenterPoint()).Contains(shown)) << testing::PrintToString(shown);
            PumpMessages();
            SaveScreenshot(::GetDesktopWindow(), L"presenter-notices-apart");
        };
        expectApart(L"Ada has remote control of your desktop.");
        display.Control().HandleRevokeRemoteControl(); // back to the presenter
        expectApart(L"You regained control of your desktop.");
    }
}

TEST(PresenterWindow, StacksMeetingRoomBalloonsForChatAndMicrophoneRequestsAndLetsEachGo)
{
    PresentingDisplay display(CRect(100, 100, 900, 700));
    display.client.manager.GetApplicationStateModel().SetClientMode(ClientMode::MeetingRoom);
    display.Press({500, 400});
    CParticipantMessage ada;
    ada.userId = 7;
    ada.userName = L"Ada";
    ada.present = true;
    CParticipantListController& people = *display.client.manager.GetParticipantListController();
    people.HandleParticipantMessage(ada);
    CConversationDataController& chat = *display.client.manager.GetConversationDataController();

    chat.ReceiveMessage(0, 7, L"hello");
    people.HandleTalkStateMessage(CChangeTalkStateMessage(7, 1, 0));
    chat.ReceiveMessage(0, 7, L"again"); // replaces the first chat balloon
    chat.ReceiveMessage(0, 1, L"mine");  // raises none
    const auto& balloons = display.window->GetNotificationBubbles();
    ASSERT_EQ(balloons.size(), 2u);
    EXPECT_EQ(balloons[0]->GetText(), L"Ada requested a microphone.");
    EXPECT_EQ(balloons[1]->GetText(), L"You've received a chat message");
    EXPECT_GT(balloons[1]->GetWindowRect().top, balloons[0]->GetWindowRect().top);
    EXPECT_TRUE(WaitUntil([&] { return balloons.empty(); }, std::chrono::seconds(10)));
}

TEST(PresenterWindow, TakesItsBalloonsAlongWhenItsWindowGoes)
{
    PresentingDisplay display(CRect(100, 100, 900, 700));
    display.client.manager.GetApplicationStateModel().SetClientMode(ClientMode::MeetingRoom);
    display.Press({500, 400});
    CParticipantMessage ada;
    ada.userId = 7;
    ada.userName = L"Ada";
    ada.present = true;
    display.client.manager.GetParticipantListController()->HandleParticipantMessage(ada);
    display.client.manager.GetConversationDataController()->ReceiveMessage(0, 7, L"hello");
    const auto& balloons = display.window->GetNotificationBubbles();
    ASSERT_EQ(balloons.size(), 1u);
    const HWND balloon = balloons.front()->Handle();

    display.window->DestroyWindow();
    EXPECT_TRUE(balloons.empty());
    EXPECT_FALSE(::IsWindow(balloon));
}

// The cells of a balloon, top first.
std::vector<CNotificationCell*> FindCells(CWindow balloon)
{
    std::vector<CNotificationCell*> cells;
    for (HWND child = ::FindWindowExW(balloon, nullptr, L"CorvaneNotificationCell", nullptr); child;
         child = ::FindWindowExW(balloon, child, L"CorvaneNotificationCell", nullptr))
        if (auto* cell = dynamic_cast<CNotificationCell*>(CWnd::FromHandle(child)))
            cells.push_back(cell);
    std::ranges::sort(cells, {}, [](const CNotificationCell* cell) { return cell->GetWindowRect().top; });
    return cells;
}

// While the local user presents, a knock and a raised hand are listed in the balloon at the tab: a row each, with its
// name and its buttons, on white with a square outline, and a close button that puts the notifications away.
TEST(PresenterWindow, ListsKnocksAndRaisedHandsInRowsWithTheirButtonsAndTheCloseButtonPutsThemAway)
{
    constexpr std::uint32_t kMe = 1, kBea = 7, kKim = 700;
    PresentingDisplay display(CRect(100, 100, 900, 700));
    CTestClient& client = display.client;
    display.Press({500, 400}); // ends the preparation
    client.AnnounceParticipant(kMe, L"Pia");
    client.AnnounceParticipant(kBea, L"Bea");
    client.manager.GetUserInfoController()->SetInitialConnectComplete();
    CKnockController& knocks = *client.manager.GetKnockController();
    knocks.SetKnockEnabled(true);

    knocks.AddKnockRequest(CKnockToJoinRequestMessage(L"42", kKim, L"Kim", L"CORP\\Kim", L"Let me in", L"entry",
                                                      L"master", KnockKind::Knock, false));
    client.manager.GetRaiseHandController()->HandleRaiseHandMessage(RaiseHandType::Raised, kBea);
    PumpMessages();

    CBubbleWindow* const list = display.window->GetNotificationList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->IsVisible());
    EXPECT_EQ(list->GetFillColor(), RGB(255, 255, 255));
    const auto cells = FindCells(*list);
    ASSERT_EQ(cells.size(), 2u);
    CKnockNotificationCell* knock = nullptr;
    CRaiseHandNotificationCell* hand = nullptr;
    for (CNotificationCell* cell : cells)
    {
        knock = knock ? knock : dynamic_cast<CKnockNotificationCell*>(cell);
        hand = hand ? hand : dynamic_cast<CRaiseHandNotificationCell*>(cell);
    }
    ASSERT_TRUE(knock && hand);
    EXPECT_EQ(knock->GetText(), L"Kim (CORP\\Kim) is knocking and wants to join.\n   Let me in");
    EXPECT_EQ(hand->GetText(), L"Bea's hand is raised.");
    const CRect body = list->GetClientRect();
    for (const auto& [cell, id] :
         {std::pair<CWnd*, int>{knock, IDC_KNOCK_ALLOW}, std::pair<CWnd*, int>{knock, IDC_KNOCK_DENY},
          std::pair<CWnd*, int>{hand, IDC_LOWER_HAND}})
    {
        const CWindow button = cell->GetDlgItem(id);
        ASSERT_TRUE(button.IsWindow() && button.IsVisible()) << id;
        EXPECT_TRUE(body.Contains(list->ScreenToClient(button.GetWindowRect()))) << id;
    }
    const CWindow close = list->GetDlgItem(CBubbleWindowBase::kCloseButtonId);
    ASSERT_TRUE(close.IsWindow() && close.IsVisible());
    EXPECT_TRUE(body.Contains(list->ScreenToClient(close.GetWindowRect())));
    SaveScreenshot(*list, L"presenter-notification-list");

    // The presenter lowers Bea's hand from her row, and closes the list: the notifications are put away for every
    // window.
    hand->Send(WM_COMMAND, MAKEWPARAM(IDC_LOWER_HAND, BN_CLICKED), hand->GetDlgItem(IDC_LOWER_HAND).Handle());
    PumpMessages();
    EXPECT_FALSE(client.manager.GetParticipantListController()->GetModel().FindParticipant(kBea).handRaised);
    ASSERT_EQ(FindCells(*list).size(), 1u);
    list->Send(WM_COMMAND, MAKEWPARAM(CBubbleWindowBase::kCloseButtonId, BN_CLICKED), close.Handle());
    EXPECT_FALSE(client.manager.GetNotificationController()->GetModel().AreNotificationsShown());
    EXPECT_TRUE(WaitUntil([&] { return !list->IsVisible(); }));
}

// Counts how often a burst shows or hides the list of notifications, and how many cells it makes in it.
struct ListWatch
{
    static inline HWND list = nullptr;
    static inline int shownOrHidden = 0;
    static inline int cellsMade = 0;

    static LRESULT CALLBACK BeforeMessage(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto& message = *reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && message.message == WM_SHOWWINDOW && message.hwnd == list)
            ++shownOrHidden;
        if (code == HC_ACTION && message.message == WM_CREATE && ::GetParent(message.hwnd) == list)
            ++cellsMade;
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
};

// A hostile participant raises and lowers a hand a thousand times while the local user presents, each change in a
// message of its own: the list at the tab follows a few times a turn, not at each change, and ends as the model does.
TEST(PresenterWindow, ABurstOfRaisedHandsCostsTheNotificationListAFewUpdates)
{
    constexpr int kChanges = 1001; // from the first lowered to the last
    constexpr std::uint32_t kBea = 7;
    PresentingDisplay display(CRect(100, 100, 900, 700));
    CTestClient& client = display.client;
    display.Press({500, 400}); // ends the preparation
    client.AnnounceParticipant(kBea, L"Bea");
    client.manager.GetUserInfoController()->SetInitialConnectComplete();
    CRaiseHandController& hands = *client.manager.GetRaiseHandController();
    hands.HandleRaiseHandMessage(RaiseHandType::Raised, kBea);
    CBubbleWindow* const list = display.window->GetNotificationList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return list->IsVisible() && FindCells(*list).size() == 1; }));

    ListWatch::list = list->Handle();
    ListWatch::shownOrHidden = ListWatch::cellsMade = 0;
    const HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROC, &ListWatch::BeforeMessage, nullptr, ::GetCurrentThreadId());
    // Each change takes a millisecond of the controllers' clock, whatever the machine makes of it.
    constexpr int kChangeMs = 1;
    for (int change = 0; change < kChanges; ++change)
    {
        hands.HandleRaiseHandMessage(change % 2 == 0 ? RaiseHandType::Lowered : RaiseHandType::Raised, kBea);
        client.clock.Advance(kChangeMs);
        DispatchPostedMessagesButTimers();
    }
    const bool settled = WaitUntil([&] { return !list->IsVisible() && FindCells(*list).empty(); });
    ::UnhookWindowsHookEx(hook);
    ASSERT_TRUE(settled);

    // By the turns that the burst lasted, each with its few updates, and the one at its end.
    const int updates = CUpdateTurns::kPromptUpdates * (2 + kChanges * kChangeMs / CUpdateTurns::kTurnMs);
    EXPECT_LE(ListWatch::shownOrHidden, 2 * updates);
    EXPECT_LE(ListWatch::cellsMade, 2 * updates);
}

} // namespace
} // namespace CorvaneClient
