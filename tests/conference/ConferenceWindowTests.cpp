#include "client/conference/ConferenceWindow.h"
#include "client/chat/ChatWnd.h"
#include "client/conference/ConfirmExitDialog.h"
#include "client/conference/CorvaneTab.h"
#include "client/conference/CorvaneToolbar.h"
#include "client/participants/NotificationCell.h"
#include "client/participants/ParticipantButton.h"
#include "client/participants/ParticipantListWnd.h"
#include "controllers/application/EnableUIController.h"
#include "controllers/application/ExitController.h"
#include "controllers/application/SimpleMessageController.h"
#include "controllers/application/VardelIntegrationController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/chat/ConversationDataController.h"
#include "controllers/display/MonitorController.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/participants/KnockController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/participants/RaiseHandController.h"
#include "client/participants/StatusToolTipWnd.h"
#include "controllers/remotecontrol/RemoteControlController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/sharing/DesktopBitmapController.h"
#include "controllers/sharing/HostInfoClientController.h"
#include "controllers/video/VideoDecompressorController.h"
#include "controllers/windows/ConferenceWindowUIController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "controllers/windows/CorvaneToolbarController.h"
#include "controllers/windows/WindowPositionController.h"
#include "controls/Icons.h"
#include "controls/TextIconButton.h"
#include "foundation/StringUtils.h"
#include "foundation/WindowHelpers.h"
#include "framework/Format.h"
#include "framework/WinApp.h"
#include "protocol/ChatMessages.h"
#include "protocol/KnockMessages.h"
#include "protocol/LifecycleMessages.h"
#include "protocol/SharingMessages.h"
#include "registrations/LayoutMetrics.h"
#include "registrations/ProductConstants.h"
#include "resources/audio/AudioIds.h"
#include "resources/conference/ConferenceWindowIds.h"
#include "resources/participants/ParticipantsIds.h"
#include "sharing/viewer/DesktopThumbnailWnd.h"
#include "sharing/viewer/DrawDesktopBorderWnd.h"
#include "support/GraphicsEnvironment.h"
#include "support/LayoutCheck.h"
#include "support/Waiting.h"
#include "support/WindowDriver.h"
#include "support/controllers/HintRecorder.h"
#include "support/controllers/TestClient.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace CorvaneClient;
using namespace testing;

namespace
{
constexpr std::uint32_t kMe = 1;
constexpr std::uint32_t kPresenter = 2;
constexpr CRect kWindowRect{20, 20, 1240, 900};
constexpr int kBandHeightAboveThePanel = 44;

class ConferenceWindow : public Test
{
protected:
    ConferenceWindow()
    {
        client.JoinMeeting(kMe, kMe);
        client.manager.GetConferenceInfoController()->SetConferenceName(L"Quarterly Ωmega 会议");
        for (const auto& [id, name] : {std::pair{kMe, L"Mia"}, std::pair{kPresenter, L"Paul"}})
            client.AnnounceParticipant(id, name);
        Windows().HandleCreateConferenceWindowAtRect(kWindowRect);
    }

    std::unique_ptr<CConferenceWindow> Open(ClientMode mode = ClientMode::Normal)
    {
        client.manager.GetApplicationStateModel().SetClientMode(mode);
        auto window = std::make_unique<CConferenceWindow>(0);
        EXPECT_TRUE(window->Create(Windows().GetModel().GetWindowRect(0), mode));
        Windows().SetDisplayViewFlag(0, true);
        EXPECT_TRUE(window->IsVisible());
        // The windows follow the models once the messages that wait have been handled.
        PumpMessages();
        return window;
    }

    void ShowPresentersDesktop(CConferenceWindow& window) const
    {
        HostInfo().HandleHostInfo(kPresenter, {{0, 0, 800, 600}, 32, 0});
        client.manager.GetDesktopBitmapController()->CreateBitmap({800, 600}, 32, 0);
        HostInfo().SetDisplayHasData(0);
        Windows().SetDisplayViewValue(0, 0);
        client.manager.GetDesktopBitmapController()->HandleBitmapChanged(CRegion(CRect(0, 0, 800, 600)), 0);
        PumpMessages();
        ASSERT_TRUE(window.GetTabHolder().IsVisible());
    }

    CConferenceWindowUIController& Windows() const { return *client.manager.GetConferenceWindowUIController(); }
    CHostInfoClientController& HostInfo() const { return *client.manager.GetHostInfoClientController(); }
    ExitCode GetExitCode() const { return client.manager.GetExitController()->GetModel().GetExitCode(); }

    CTestClient client;
};

// The caption counts the participants: a crowd's thousand records in one turn invalidate the window once, and the
// caption shows them all when it paints.
TEST_F(ConferenceWindow, ACrowdThatComesInOneTurnInvalidatesTheWindowOnce)
{
    const auto window = Open();
    PumpMessages();
    const int before = window->GetParticipantRepaintCount();
    for (std::uint32_t id = 100; id < 1100; ++id)
        client.AnnounceParticipant(id, Format(L"Guest %u", id));
    EXPECT_EQ(window->GetParticipantRepaintCount() - before, 1);
    PumpMessages();
    client.AnnounceParticipant(kPresenter, L"Paul", false);
    EXPECT_EQ(window->GetParticipantRepaintCount() - before, 2) << "painted, it is invalidated again";
}

TEST_F(ConferenceWindow, ClosingAsksToLeaveAndCancellingKeepsTheMeeting)
{
    const auto window = Open();
    CConfirmExitDialog question(CConfirmExitDialog::Use::Modeless, *window);
    ASSERT_TRUE(question.Create(*window));

    window->Send(WM_CLOSE);
    EXPECT_EQ(GetExitCode(), ExitCode::WindowClosed);
    ASSERT_TRUE(question.IsVisible());
    const CRect monitor{0, 0, 1920, 1080};
    EXPECT_TRUE(monitor.Intersects(question.GetWindowRect()));

    ClickControl(question, IDCANCEL);
    EXPECT_EQ(GetExitCode(), ExitCode::None);
    EXPECT_TRUE(window->IsWindow() && window->IsVisible());
    EXPECT_EQ(client.manager.GetApplicationState(), AppState::Viewer);
}

// While the question waits, the user is still in the meeting, and a display that changes is followed.
TEST_F(ConferenceWindow, FollowsTheDisplaysWhileTheQuestionOfLeavingWaitsForAnAnswer)
{
    const auto window = Open();
    window->Send(WM_CLOSE);
    ASSERT_EQ(GetExitCode(), ExitCode::WindowClosed);
    const CRect second = client.monitors.Add({1920, 0, 3200, 1024}).monitorRect;
    window->Send(WM_DISPLAYCHANGE, 32, MAKELPARAM(1920, 1080));
    const CMonitorData& monitors = client.manager.GetMonitorController()->GetModel();
    ASSERT_EQ(monitors.GetMonitorCount(), 2);
    EXPECT_EQ(monitors.GetMonitorRect(1), second);
}

TEST_F(ConferenceWindow, ShowsTheMeetingPanelWithTheMeetingsNameInItsTitle)
{
    client.manager.GetUserInfoController()->SetInitialConnectComplete();
    const auto window = Open();
    EXPECT_EQ(window->GetText(), L"Quelm Corvane Software - Quarterly Ωmega 会议");
    const CWindow link = FindControl(*window, IDC_CONFERENCE_HELP_LINK);
    ASSERT_TRUE(link.IsVisible());
    EXPECT_EQ(link.GetText(), L"What's in Quelm Corvane?");
    EXPECT_TRUE(window->GetClientRect().Contains(link.GetRectInParent()));
    EXPECT_FALSE(window->GetTabHolder().IsVisible());
    // The envelope is as tall as the caption: 24 pixels at 144 dpi.
    const auto envelope = reinterpret_cast<HICON>(FindControl(*window, IDC_POPUP_INVITE).Send(BM_GETIMAGE, IMAGE_ICON));
    EXPECT_EQ(GetIconSize(envelope), CSize(ScaleToScreenDpi(16), ScaleToScreenDpi(16)));
    SaveScreenshot(*window, L"conference-window-meeting-panel");

    client.manager.GetConferenceInfoController()->SetConferenceName(L"Weekly review");
    PumpMessages();
    EXPECT_EQ(window->GetText(), L"Quelm Corvane Software - Weekly review");
    // A face of tall lines draws the heading as large as the label.
    client.manager.GetConferenceInfoController()->SetConferenceName(
        L"\u0e1b\u0e23\u0e30\u0e0a\u0e38\u0e21\u0e1b\u0e23\u0e30\u0e08\u0e33\u0e2a\u0e31\u0e1b\u0e14\u0e32"
        L"\u0e2b\u0e4c Thai meeting");
    window->UpdateWindow();
    SaveScreenshot(*window, L"conference-window-thai-heading");
}

TEST_F(ConferenceWindow, PutsTheToolbarWithTheMenuAndVideoButtonsInTheBandAboveThePanel)
{
    const int kBandHeight = ScaleToScreenDpi(44);
    client.manager.GetVideoDecompressorController()->SetVideoEnabledOnServer(true);
    const auto window = Open();
    const CWindow menu = FindControl(*window, CCorvaneToolbar::kMenuButtonId);
    const CWindow video = FindControl(*window, CCorvaneToolbar::kVideoButtonId);
    ASSERT_TRUE(menu && video);
    EXPECT_TRUE(menu.IsVisible() && video.IsVisible() && menu.IsEnabled());
    EXPECT_EQ(video.GetText(), L"Show Video Window");
    const CRect band{0, 0, window->GetClientRect().Width(), kBandHeight};
    for (const CWindow button : {menu, video})
    {
        const CRect rect = button.GetWindowRect();
        EXPECT_TRUE(band.Contains(window->ScreenToClient(rect))) << button.GetText();
        EXPECT_GT(rect.Width(), button.GetText().size() * 4) << button.GetText();
    }
    EXPECT_LT(menu.GetWindowRect().right, video.GetWindowRect().left);
    SaveScreenshot(*window, L"conference-window-toolbar");
}

TEST_F(ConferenceWindow, WaitsForThePresentersPictureAndThenShowsTheTabHolder)
{
    const auto window = Open();
    HostInfo().HandleHostInfo(kPresenter, {{0, 0, 800, 600}, 32, 0});
    EXPECT_TRUE(WaitUntil([&] { return !FindControl(*window, IDC_CONFERENCE_HELP_LINK).IsVisible(); }));
    window->UpdateWindow();
    EXPECT_FALSE(window->GetTabHolder().IsVisible());
    EXPECT_FALSE(FindControl(*window, IDC_CONFERENCE_HELP_LINK).IsVisible());
    SaveScreenshot(*window, L"conference-window-waiting");
}

// The box that a viewer waits in says whose desktop it waits for, whole: a longer name widens it, and one longer
// than the window is wrapped within it.
TEST_F(ConferenceWindow, TheWaitingBoxHoldsThePresentersNameWhole)
{
    const auto window = Open();
    const struct
    {
        std::uint32_t id;
        std::wstring name;
    } cases[] = {
        {20, L"Paul"},
        {21, L"\u05e9\u05dc\u05de\u05d4 \u05d1\u05df \u05d3\u05d5\u05d3 Cohen"},
        {22, L"Konstantin Alexander Oberhauser-Wellington"},
        {23, std::wstring(200, L'w')},
    };
    for (const auto& [id, name] : cases)
    {
        SCOPED_TRACE(id);
        client.AnnounceParticipant(id, name);
        HostInfo().HandleHostInfo(id, {{0, 0, 800, 600}, 32, 0});
        window->UpdateWindow();
        const std::wstring text = window->GetWaitingText();
        ASSERT_NE(text.find(name.substr(0, 20)), std::wstring::npos);
        CAutoDC dc(window->Handle());
        const CAutoSelectObject font(dc, window->GetWaitingFont());
        const auto [box, inside] = window->PlaceWaitingBox(dc, text);
        EXPECT_TRUE(window->GetClientRect().Contains(box)) << testing::PrintToString(box);
        EXPECT_TRUE(box.Contains(inside));
        EXPECT_GE(box.Width(), std::min<int>(ScaleToScreenDpi(480), window->GetClientRect().Width()));
        // Whole on one line where the window has room for it; else in as many lines as the text needs.
        const int oneLine = dc.GetTextExtent(text).cx;
        const CSize wrapped = dc.MeasureText(text, inside.Width(), DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
        if (oneLine < window->GetClientRect().Width() / 2)
        {
            EXPECT_LE(oneLine, inside.Width());
        }
        EXPECT_LE(wrapped.cy, inside.Height());
        EXPECT_LE(wrapped.cx, inside.Width());
        if (id == 21)
            SaveScreenshot(*window, L"conference-window-waiting-for-a-long-name");
    }
}

// Before the first picture the toolbar stands at the top, and the notice that stands in for a secure desktop begins
// below it: the rows right under the toolbar are blank, and the text follows.
TEST_F(ConferenceWindow, TheSecureDesktopNoticeBeginsBelowTheToolbar)
{
    const auto window = Open();
    HostInfo().HandleHostInfo(kPresenter, {{0, 0, 800, 600}, 32, 0});
    HostInfo().SetShowingSecureDesktop(true);
    PumpMessages();
    window->UpdateWindow();

    const CWindow toolbar = FindControl(*window, CCorvaneToolbar::kMenuButtonId).GetParent();
    ASSERT_TRUE(toolbar.IsVisible());
    const CRect strip = toolbar.GetWindowRect();
    // Only what the screen shows of it: at a high dpi the window may be wider than the screen.
    const CRect client = window->ClientToScreen(window->GetClientRect()) &
                         CRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    const HDC screen = ::GetDC(nullptr);
    const auto inkedRow = [&](int y) {
        for (int x = client.left + 1; x < client.right - 1; ++x)
            if (::GetPixel(screen, x, y) != RGB(255, 255, 255))
                return true;
        return false;
    };
    bool blankBelowToolbar = true;
    for (int y = strip.bottom; y < strip.bottom + 3; ++y)
        blankBelowToolbar = blankBelowToolbar && !inkedRow(y);
    bool textBelow = false;
    for (int y = strip.bottom + 3; y < strip.bottom + 120 && !textBelow; ++y)
        textBelow = inkedRow(y);
    ::ReleaseDC(nullptr, screen);
    EXPECT_TRUE(blankBelowToolbar);
    EXPECT_TRUE(textBelow);
    SaveScreenshot(*window, L"conference-window-secure-desktop");
}

// Two displays: thumbnails in a column, and the shown one scaled into its frame.
TEST_F(ConferenceWindow, ShowsThePresentersDesktopWithAThumbnailForEachDisplay)
{
    const auto window = Open();
    CDesktopBitmapController& bitmaps = *client.manager.GetDesktopBitmapController();
    for (const int display : {0, 1})
    {
        HostInfo().HandleHostInfo(kPresenter, {{0, 0, 1280, 800}, 32, display});
        bitmaps.CreateBitmap({1280, 800}, 32, display);
        COSBitmap& bitmap = *bitmaps.GetModel().GetBitmap(display);
        for (int y = 0; y < 800; ++y)
            for (int x = 0; x < 1280; ++x)
            {
                BYTE* pixel = bitmap.GetPixelAddress(x, y);
                pixel[0] = static_cast<BYTE>(display ? 200 : x / 5);
                pixel[1] = static_cast<BYTE>(y / 4);
                pixel[2] = static_cast<BYTE>(display ? 40 : 160);
            }
        HostInfo().SetDisplayHasData(display);
    }
    Windows().SetDisplayViewValue(0, 0);
    for (const int display : {0, 1})
        bitmaps.HandleBitmapChanged(CRegion(CRect(0, 0, 1280, 800)), display);
    PumpMessages();
    window->UpdateWindow();

    ASSERT_TRUE(window->GetTabHolder().IsVisible());
    const CWindow frame = FindControl(window->GetTabHolder(), 1234);
    ASSERT_TRUE(frame.IsVisible());
    EXPECT_TRUE(window->GetTabHolder().GetClientRect().Contains(frame.GetRectInParent()));
    int thumbnails = 0;
    for (HWND child = ::GetWindow(*window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        thumbnails += ::GetDlgCtrlID(child) == 1234 && CWindow(child).IsVisible();
    EXPECT_EQ(thumbnails, 2);
    SaveScreenshot(*window, L"conference-window-desktop");
}

// A thumbnail's display answers as the conference window of its key does; one that the model does not know, with none.
TEST_F(ConferenceWindow, AThumbnailsDisplayAnswersWhatTheWindowsModelHoldsForIt)
{
    Windows().SetDisplayViewValue(0, 1);
    CDesktopThumbnailWnd known(0, 0);
    CDesktopThumbnailWnd unknown(3, 0);
    const CDisplayInfo& info = known.GetDisplayWindow().GetDisplayInfo();
    EXPECT_EQ(info.GetViewValue(), 1);
    EXPECT_EQ(info.GetMonitorIndex(), 0);
    const CDisplayInfo& none = unknown.GetDisplayWindow().GetDisplayInfo();
    EXPECT_EQ(none.GetViewValue(), kNoDisplay);
    EXPECT_EQ(none.GetMonitorIndex(), kNoMonitor);
}

// The column of thumbnails: 24-pixel collapse button 15 below the top, then the thumbnails one gap apart; the window
// may not become shorter than the column.
TEST_F(ConferenceWindow, TheThumbnailColumnHoldsTheMinimumHeightAndHalvesItsGapsWhenCollapsed)
{
    constexpr int kDisplays = 6;
    const auto window = Open();
    for (int display = 0; display < kDisplays; ++display)
    {
        HostInfo().HandleHostInfo(kPresenter, {{0, 0, 1280, 800}, 32, display});
        HostInfo().SetDisplayHasData(display);
    }
    Windows().SetDisplayViewValue(0, 0);
    PumpMessages();

    const auto thumbnailTops = [&] {
        std::vector<int> tops;
        for (HWND child = ::GetWindow(*window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            if (::GetDlgCtrlID(child) == 1234 && CWindow(child).IsVisible())
                tops.push_back(CWindow(child).GetRectInParent().top);
        std::ranges::sort(tops);
        return tops;
    };
    const auto minimumClientHeight = [&] {
        MINMAXINFO info{};
        window->Send(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        return info.ptMinTrackSize.y - (window->GetWindowRect().Height() - window->GetClientRect().Height());
    };
    const struct
    {
        bool collapsed;
        int height;
        int gap;
    } cases[] = {{false, ScaleToScreenDpi(100), ScaleToScreenDpi(10)},
                 {true, ScaleToScreenDpi(100) / 4, ScaleToScreenDpi(10) / 2}};
    for (const auto& [collapsed, height, gap] : cases)
    {
        SCOPED_TRACE(collapsed ? "collapsed" : "normal");
        if (Windows().GetModel().GetDisplayFlag(0) != collapsed)
            Windows().ToggleDisplayFlag(0);
        const std::vector<int> tops = thumbnailTops();
        ASSERT_EQ(tops.size(), static_cast<size_t>(kDisplays));
        const int top = ScaleToScreenDpi(15) + ScaleToScreenDpi(24);
        EXPECT_EQ(tops.front(), top + gap);
        for (size_t i = 1; i < tops.size(); ++i)
            EXPECT_EQ(tops[i] - tops[i - 1], height + gap);
        if (!collapsed)
        {
            EXPECT_EQ(minimumClientHeight(), kDisplays * (height + gap) + gap + top);
        }
    }
}

TEST_F(ConferenceWindow, ALostPresenterRaisesOneAlertThatGoesWhenThePresenterIsBack)
{
    const auto window = Open();
    CSimpleMessageController& messages = *client.manager.GetSimpleMessageController();
    CHintRecorder hints(messages.GetModel());
    HostInfo().HandleHostInfo(kPresenter, {{0, 0, 800, 600}, 32, 0});

    HostInfo().SetHostRecovering(true);
    HostInfo().SetHostRecovering(true);
    EXPECT_TRUE(WaitUntil([&] { return !messages.GetModel().GetMessage().caption.empty(); }));
    EXPECT_EQ(messages.GetModel().GetMessage().caption, L"Presenter Connection Lost");
    EXPECT_THAT(hints.Take(), ElementsAre(SimpleMessageHint::Stored));
    window->UpdateWindow();
    SaveScreenshot(*window, L"conference-window-presenter-lost");

    HostInfo().SetHostRecovering(false);
    EXPECT_TRUE(WaitUntil([&] { return messages.GetModel().GetMessage().caption.empty(); }));
    EXPECT_THAT(hints.Take(), ElementsAre(SimpleMessageHint::Cleared));
}

TEST_F(ConferenceWindow, TheMeetingRoomGetsNoPresenterLostAlert)
{
    const auto window = Open(ClientMode::MeetingRoom);
    CHintRecorder hints(client.manager.GetSimpleMessageController()->GetModel());
    HostInfo().HandleHostInfo(kPresenter, {{0, 0, 800, 600}, 32, 0});
    HostInfo().SetHostRecovering(true);
    EXPECT_THAT(hints.Take(), IsEmpty());
}

TEST_F(ConferenceWindow, FollowsOnlyItsOwnPlacement)
{
    const auto window = Open();
    Windows().HandleCreateConferenceWindowAtRect({1920, 0, 2500, 600});
    Windows().SetDisplayViewFlag(1, false);
    EXPECT_TRUE(window->IsVisible());
    Windows().SetDisplayViewFlag(0, false);
    EXPECT_FALSE(window->IsVisible());
}

// A participant who joins is moved onto the monitor of the meeting list. With no place stored yet, the window opens at
// its own size in the middle of that monitor, as the meeting list does, not grown from the middle into the corner.
TEST(ConferenceWindowPlacement, AJoinersFirstWindowOpensWholeInTheMiddleOfItsMonitor)
{
    const struct
    {
        std::vector<CRect> monitors;
        int target;
    } cases[] = {
        {{{0, 0, 1280, 1024}}, 0},
        {{{0, 0, 1024, 768}}, 0},
        {{{0, 0, 960, 1080}, {960, 0, 1920, 1080}}, 1},
    };
    int centred = 0;
    for (const auto& [layout, target] : cases)
    {
        CFakeMonitors monitors;
        monitors.list.clear();
        for (const CRect& monitor : layout)
            monitors.Add(monitor);
        CTestClient client(monitors);
        client.JoinMeeting(kMe, kPresenter);
        CWindowPositionController& positions = *client.manager.GetWindowPositionController();
        positions.MoveWindowToMonitor(WindowKind::Conference, target, false);
        CConferenceWindowUIController& windows = *client.manager.GetConferenceWindowUIController();
        windows.HandleCreateConferenceWindowAtRect(positions.GetModel().GetStoredWindowRect(WindowKind::Conference));

        CConferenceWindow window(0);
        ASSERT_TRUE(window.Create(windows.GetModel().GetWindowRect(0), ClientMode::Normal));
        windows.SetDisplayViewFlag(0, true);
        const CRect placed = window.GetWindowRect();
        const CRect monitor = layout[target];
        SCOPED_TRACE(testing::PrintToString(monitor));
        window.DestroyWindow();
        // At a higher resolution the least window may be larger than a small monitor: it then begins on it.
        if (placed.Width() > monitor.Width() || placed.Height() > monitor.Height())
        {
            EXPECT_TRUE(monitor.PtInRect(placed.TopLeft()));
            continue;
        }
        ++centred;
        EXPECT_LE(std::abs(placed.CenterPoint().x - monitor.CenterPoint().x), 1);
        EXPECT_LE(std::abs(placed.CenterPoint().y - monitor.CenterPoint().y), 1);
    }
    EXPECT_GT(centred, 0);
}

// The video window is brought back with the restored window, not toggled off by it.
TEST_F(ConferenceWindow, RestoringAfterAMinimiseKeepsTheVideoWindowOpen)
{
    client.manager.GetVideoDecompressorController()->SetVideoEnabledOnServer(true);
    const auto window = Open();
    CWindowPositionController& positions = *client.manager.GetWindowPositionController();
    positions.HandleSetWindowVisible(WindowKind::VideoPopup, true);

    window->ShowWindow(SW_MINIMIZE);
    window->ShowWindow(SW_RESTORE);
    EXPECT_TRUE(positions.GetModel().IsStoredWindowVisible(WindowKind::VideoPopup));
}

// Holds Alt down as far as this thread's key state goes.
class CAltHeld
{
public:
    CAltHeld()
    {
        GetKeyboardState(m_saved);
        BYTE held[256];
        std::copy(std::begin(m_saved), std::end(m_saved), held);
        held[VK_MENU] = held[VK_LMENU] = 0x80;
        SetKeyboardState(held);
    }
    CAltHeld(const CAltHeld&) = delete;
    CAltHeld& operator=(const CAltHeld&) = delete;
    ~CAltHeld() { SetKeyboardState(m_saved); }

private:
    BYTE m_saved[256]{};
};

// While audio is off, here because the server has not offered it, neither the tabs nor the toolbar show audio controls,
// and Alt+A does not bring the audio panel back.
TEST_F(ConferenceWindow, HidesTheAudioOfEveryTabAndOfTheToolbarWhileAudioIsOff)
{
    CCorvaneTabController& tabs = *client.manager.GetCorvaneTabController();
    tabs.HandleInitializeTab(0);
    tabs.SetElementShown(TabElement::AudioButton, true);
    tabs.SetPanelShown(true, 0);
    client.manager.GetCorvaneToolbarController()->SetAudioControlsShown(true);
    const auto window = Open();
    EXPECT_FALSE(tabs.GetModel().IsElementShown(TabElement::AudioButton));
    EXPECT_FALSE(tabs.GetModel().IsPanelShown(0));
    EXPECT_FALSE(client.manager.GetCorvaneToolbarController()->GetModel().AreAudioControlsShown());

    client.manager.GetUserInfoController()->SetInitialConnectComplete();
    const CAltHeld alt;
    MSG altA{*window, WM_SYSKEYDOWN, 'A', 1 | (1 << 29)};
    EXPECT_TRUE(window->PreTranslateMessage(altA));
    EXPECT_FALSE(tabs.GetModel().IsPanelShown(0));
}

// The accelerators wait for the meeting to be joined.
TEST_F(ConferenceWindow, TranslatesKeysOnlyOnceTheMeetingHasBeenJoined)
{
    CAudioInfoController& audio = *client.manager.GetAudioInfoController();
    audio.SetAudioEnabledOnServer(true, AudioMode::Computer);
    const auto window = Open();
    const CAltHeld alt;
    const ICorvaneTabModel& tab = client.manager.GetCorvaneTabController()->GetModel();
    MSG altA{*window, WM_SYSKEYDOWN, 'A', 1 | (1 << 29)};
    const bool panel = tab.IsPanelShown(0);

    EXPECT_FALSE(window->PreTranslateMessage(altA));
    EXPECT_EQ(tab.IsPanelShown(0), panel);

    client.manager.GetUserInfoController()->SetInitialConnectComplete();
    EXPECT_TRUE(window->PreTranslateMessage(altA));
    EXPECT_NE(tab.IsPanelShown(0), panel);
}

TEST_F(ConferenceWindow, TheCollapseButtonFollowsItsOwnWindowsFlag)
{
    const auto window = Open();
    Windows().HandleCreateConferenceWindowAtRect({1920, 0, 2500, 600});
    auto& button =
        dynamic_cast<CCollapseThumbnailsButton&>(*CWnd::FromHandle(FindControl(*window, IDC_COLLAPSE_THUMBNAILS)));
    EXPECT_EQ(button.GetImageResource(), IDB_COLLAPSE_THUMBNAILS);

    Windows().ToggleDisplayFlag(1);
    EXPECT_EQ(button.GetImageResource(), IDB_COLLAPSE_THUMBNAILS);

    window->Send(WM_COMMAND, MAKEWPARAM(IDC_COLLAPSE_THUMBNAILS, BN_CLICKED), button.Handle());
    EXPECT_TRUE(Windows().GetModel().GetDisplayFlag(0));
    EXPECT_EQ(button.GetImageResource(), IDB_EXPAND_THUMBNAILS);
    Windows().ToggleDisplayFlag(0);
    EXPECT_EQ(button.GetImageResource(), IDB_COLLAPSE_THUMBNAILS);
    EXPECT_EQ(button.GetText(), L"Collapse");
}

} // namespace

TEST_F(ConferenceWindow, OptionsShowsTheMeetingAudioViewingAndLanguagePagesInThatOrder)
{
    const auto window = Open();
    std::vector<std::wstring> titles;
    CModalScript script;
    script.When(L"Options", [&](CWindow sheet) {
        const CWindow tabs(reinterpret_cast<HWND>(sheet.Send(PSM_GETTABCONTROL)));
        for (int index = 0; index < static_cast<int>(tabs.Send(TCM_GETITEMCOUNT)); ++index)
        {
            wchar_t text[64]{};
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = std::size(text);
            tabs.Send(TCM_GETITEMW, index, &item);
            titles.emplace_back(text);
        }
        ClickControl(sheet, IDCANCEL);
    });
    window->Send(WM_COMMAND, ID_CONFERENCE_OPTIONS);
    EXPECT_THAT(titles, ElementsAre(L"Meeting settings", L"Audio Settings", L"Viewing Options", L"Languages"));
}

// While sharing is being prepared, neither the tab nor the toolbar can start anything.
TEST_F(ConferenceWindow, PreparingToShareDisablesTheTabHolderAndTheToolbar)
{
    const auto window = Open();
    const CWindow toolbar = FindControl(*window, CCorvaneToolbar::kMenuButtonId).GetParent();
    ASSERT_TRUE(toolbar);
    client.manager.GetEnableUIController()->EnableUI(false);
    EXPECT_FALSE(window->GetTabHolder().IsEnabled());
    EXPECT_FALSE(toolbar.IsEnabled());
    client.manager.GetEnableUIController()->EnableUI(true);
    EXPECT_TRUE(window->GetTabHolder().IsEnabled());
    EXPECT_TRUE(toolbar.IsEnabled());
}

// When the presenter lets go again, the presenter's pointer goes to the viewer's mouse, and no button is pressed.
TEST_F(ConferenceWindow, ResumedControlMovesThePresentersPointerAndPressesNothing)
{
    const auto window = Open();
    ShowPresentersDesktop(*window);

    CRemoteControlController& remote = *client.manager.GetRemoteControlController();
    remote.ProcessRemoteControlEnabledOnServerMessage({false, true});
    remote.ProcessRemoteControlStartMessage();
    remote.ProcessRemoteControlPermissionChangeMessage(CRemoteControlPermissionChangeMessage(kMe));
    ASSERT_TRUE(remote.GetModel().IsControlActive());
    remote.ProcessRemoteControlPauseMessage(CRemoteControlPauseMessage(true));

    CHintRecorder<CRemoteControl> hints{remote.GetModel()};
    remote.ProcessRemoteControlPauseMessage(CRemoteControlPauseMessage(false));
    // The window follows remote control when the loop turns; a paint is not let in meanwhile.
    DispatchPostedMessagesButTimers();
    EXPECT_THAT(hints.Take(), Contains(RemoteControlHint::Mouse));
    EXPECT_EQ(remote.GetModel().GetLastMouseMessage().eventType, static_cast<std::uint32_t>(MOUSEEVENTF_MOVE));
    ASSERT_NE(window->GetRemoteControlBubble(), nullptr);
    EXPECT_EQ(window->GetRemoteControlBubble()->GetText(), L" Remote Control Resumed.");
}

// What the desktop shows depends on who controls it: the window paints at its turn for a user who gains control, and
// the desktop is painted again when the presenter takes control back, by a pause or for good.
TEST_F(ConferenceWindow, ControlChangingHandsRepaintsTheDesktop)
{
    const auto window = Open();
    ShowPresentersDesktop(*window);
    ASSERT_TRUE(window->GetDesktopView());
    const CWindow desktop(window->GetDesktopView());
    CRemoteControlController& remote = *client.manager.GetRemoteControlController();
    remote.ProcessRemoteControlEnabledOnServerMessage({false, true});
    remote.ProcessRemoteControlStartMessage();
    const auto isPending = [](CWindow shown) { return ::GetUpdateRect(shown, nullptr, FALSE) != FALSE; };

    window->Invalidate(false);
    remote.ProcessRemoteControlPermissionChangeMessage(CRemoteControlPermissionChangeMessage(kMe));
    // The window follows remote control when the loop turns; a paint is not let in meanwhile.
    DispatchPostedMessagesButTimers();
    ASSERT_NE(window->GetRemoteControlBubble(), nullptr);
    EXPECT_EQ(window->GetRemoteControlBubble()->GetText(), L"You have remote control of the presenter's desktop.");
    // The window follows control at its turn, and paints then.
    PumpMessages();
    EXPECT_FALSE(isPending(*window));

    const auto takeBack = [&](const char* how, const std::function<void()>& act) {
        SCOPED_TRACE(how);
        PumpMessages();
        ::ValidateRect(desktop, nullptr);
        act();
        DispatchPostedMessagesButTimers();
        EXPECT_EQ(window->GetRemoteControlBubble()->GetText(),
                  L"The presenter regained control of his or her desktop.");
        EXPECT_TRUE(isPending(desktop));
    };
    takeBack("paused", [&] { remote.ProcessRemoteControlPauseMessage(CRemoteControlPauseMessage(true)); });
    takeBack("for good",
             [&] { remote.ProcessRemoteControlPermissionChangeMessage(CRemoteControlPermissionChangeMessage(0)); });
}

// With a telephone bridge the meeting panel shows its details, and the dial button, whole; Tab reaches the button.
TEST_F(ConferenceWindow, TheMeetingPanelShowsTheTelephoneBridgeWholeWithADialButtonThatTabReaches)
{
    CAudioInfoController& audio = *client.manager.GetAudioInfoController();
    audio.SetJoinWithAudio(true);
    audio.SetAudioEnabledOnServer(true, AudioMode::VoiceBridge);
    audio.SetVoiceBridge(L"1-555-555-0100", L"246810");
    client.manager.GetUserInfoController()->SetInitialConnectComplete();
    const auto window = Open();
    window->UpdateWindow();
    CPhoneConferenceAudioWindow* const bridge = window->GetPhoneWindow();
    ASSERT_NE(bridge, nullptr);
    ASSERT_TRUE(bridge->IsVisible());
    EXPECT_EQ(bridge->GetNumberText(), L"1-555-555-0100");
    const CWindow dial = bridge->GetDialButton();
    EXPECT_TRUE(bridge->GetClientRect().Contains(bridge->ScreenToClient(dial.GetWindowRect())));
    EXPECT_THAT(FindLayoutFaults(*bridge), IsEmpty());
    SaveScreenshot(*window, L"conference-window-telephone-bridge");

    const CWindow start = FindControl(*window, IDC_CONFERENCE_HELP_LINK);
    start.SetFocus();
    std::vector<HWND> round;
    do
    {
        PressOnTheKeyboard(VK_TAB);
        round.push_back(::GetFocus());
    } while (round.back() != start.Handle() && round.size() < 30);
    EXPECT_THAT(round, Contains(dial.Handle()));
}

// The meeting panel has a share button of its own, below the meeting's name, for as long as nobody presents.
TEST_F(ConferenceWindow, TheMeetingPanelsShareButtonAsksToPresent)
{
    client.manager.GetUserInfoController()->SetInitialConnectComplete();
    const auto window = Open();
    window->UpdateWindow();
    const CWindow share = window->GetShareButton();
    ASSERT_TRUE(share);
    ASSERT_TRUE(share.IsVisible());
    EXPECT_EQ(share.GetText(), L"Share My Desktop");
    EXPECT_GT(share.GetRectInParent().Width(), static_cast<int>(share.GetText().size()) * 4);
    EXPECT_TRUE(window->GetClientRect().Contains(share.GetRectInParent()));
    EXPECT_GT(share.GetRectInParent().top, kBandHeightAboveThePanel);

    Click(share);
    EXPECT_TRUE(HostInfo().GetModel().IsSharingRequestPending());

    HostInfo().HandleHostInfo(kPresenter, {{0, 0, 800, 600}, 32, 0});
    EXPECT_TRUE(WaitUntil([&] { return !share.IsVisible(); }));
}

// Each control of the window that the mouse can work, by name, in the order in which Tab reaches them.
std::vector<std::pair<std::string, CWindow>> ListControlsInTabOrder(CConferenceWindow& window)
{
    const CWindow toolbar = FindControl(window, CCorvaneToolbar::kMenuButtonId).GetParent();
    CChatWnd& chat = *window.GetChatWindow();
    return {{"Menu", FindControl(toolbar, CCorvaneToolbar::kMenuButtonId)},
            {"Open My Mic", FindControl(toolbar, IDC_AUDIO_MIC_BUTTON)},
            {"speaker", FindControl(toolbar, IDC_AUDIO_SPEAKER_BUTTON)},
            {"speaker volume", FindControl(toolbar, IDC_AUDIO_SPEAKER_SLIDER)},
            {"microphone", FindControl(toolbar, IDC_AUDIO_MIC_DEVICE_BUTTON)},
            {"microphone volume", FindControl(toolbar, IDC_AUDIO_MIC_SLIDER)},
            {"Dial", FindControl(toolbar, CCorvaneToolbar::kDialButtonId)},
            {"Show Video Window", FindControl(toolbar, CCorvaneToolbar::kVideoButtonId)},
            {"toolbar's Share My Desktop", FindControl(toolbar, CCorvaneToolbar::kShareButtonId)},
            {"help link", FindControl(window, IDC_CONFERENCE_HELP_LINK)},
            {"panel's Share My Desktop", window.GetShareButton()},
            {"participant list", CWindow(*window.GetParticipantList())},
            {"Knocking", window.GetKnockButton()},
            {"E-mail Invitation", FindControl(window, IDC_POPUP_INVITE)},
            {"chat tabs", CWindow(chat.GetTabs())},
            {"chat page", chat.GetTabs().GetShownPage()},
            {"chat entry", CWindow(chat.GetEditBox())},
            {"Send", CWindow(chat.GetSendButton())}};
}

class ConferenceWindowKeyboard : public ConferenceWindow
{
protected:
    ConferenceWindowKeyboard()
    {
        client.manager.GetConversationDataController()->SetChatEnabledOnServer(true);
        client.manager.GetVideoDecompressorController()->SetVideoEnabledOnServer(true);
        CAudioInfoController& audio = *client.manager.GetAudioInfoController();
        audio.SetJoinWithAudio(true);
        audio.SetAudioEnabledOnServer(true, AudioMode::Computer);
        audio.SetDeviceLists({{0, L"Headset"}}, {{0, L"Speakers"}});
        audio.SelectInputDevice(0);
        audio.SelectOutputDevice(0);
        client.manager.GetUserInfoController()->SetInitialConnectComplete();
    }

    bool IsShown(WindowKind kind) const
    {
        return client.manager.GetWindowPositionController()->GetModel().IsStoredWindowVisible(kind);
    }
};

// Tab and Shift+Tab go round the window's controls, as round a dialog's: along the toolbar, the audio controls among
// its buttons, then through the meeting panel, the chat's page after its tabs. A Tab typed in the chat entry goes to
// Send rather than into the message. On a presenter's desktop the keys are the desktop's own.
TEST_F(ConferenceWindowKeyboard, TabGoesRoundTheWindowsControlsAndLeavesTheChatEntryForSend)
{
    const auto window = Open();
    // Within a small screen, for the screenshots.
    window->MoveWindow(kWindowRect & CRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)),
                       true);
    window->UpdateWindow();
    const auto controls = ListControlsInTabOrder(*window);
    const auto nameOf = [&](HWND focus) {
        const auto control = std::ranges::find(controls, focus, [](const auto& row) { return row.second.Handle(); });
        return control == controls.end() ? std::string("another window") : control->first;
    };
    // The dial button is only for a telephone bridge, Knocking waits for a knock, the microphone's volume for the
    // microphone to open, and with chat the panel's Share My Desktop gives way to the toolbar's.
    std::vector<std::string> expected = {"Menu",
                                         "Open My Mic",
                                         "speaker",
                                         "speaker volume",
                                         "microphone",
                                         "Show Video Window",
                                         "toolbar's Share My Desktop",
                                         "help link",
                                         "participant list",
                                         "E-mail Invitation",
                                         "chat tabs",
                                         "chat page",
                                         "chat entry",
                                         "Send"};

    CChatWnd& chat = *window->GetChatWindow();
    ClickWithTheMouse(chat.GetEditBox());
    TypeOnTheKeyboard(L"hi");
    PressOnTheKeyboard(VK_TAB);
    EXPECT_EQ(chat.GetEditBox().GetText(), L"hi");
    EXPECT_EQ(nameOf(::GetFocus()), "Send");

    std::vector<std::string> round;
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        PressOnTheKeyboard(VK_TAB);
        round.push_back(nameOf(::GetFocus()));
        if (round.back() == "Open My Mic" || round.back() == "speaker" || round.back() == "speaker volume" ||
            round.back() == "E-mail Invitation" || round.back() == "chat tabs" || round.back() == "chat page")
            SaveScreenshot(*window, L"conference-window-focus-" + std::to_wstring(i));
    }
    EXPECT_THAT(round, ElementsAreArray(expected));
    std::vector<std::string> back;
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        PressOnTheKeyboard(VK_TAB, VK_SHIFT);
        back.push_back(nameOf(::GetFocus()));
    }
    std::ranges::rotate(expected, expected.end() - 1);
    std::ranges::reverse(expected);
    EXPECT_THAT(back, ElementsAreArray(expected));

    ShowPresentersDesktop(*window);
    window->SetFocus();
    for (const UINT key : {VK_TAB, VK_RETURN})
    {
        PressOnTheKeyboard(key);
        EXPECT_EQ(::GetFocus(), window->Handle());
    }
}

// What runs inside the menu's modal loop, on a timer of the thread.
std::function<void()> g_insideMenu;

void CALLBACK RunInsideMenu(HWND window, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(window, id);
    if (g_insideMenu)
        std::exchange(g_insideMenu, nullptr)();
}

// Should the keys miss the menu.
void CALLBACK CloseMenu(HWND, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(nullptr, id);
    ::EndMenu();
}

// A focused button is pressed by the space bar and by Enter as a click presses it, the buttons that act on the mouse's
// release among them; the menu that the Menu button opens takes the keyboard.
// The focus rectangle, 3 pixels inside the edge of the E-mail Invitation button, goes round its caption: the dots that
// end it stand clear of the rectangle's dotted line, at any resolution.
TEST_F(ConferenceWindowKeyboard, TheInvitationButtonsFocusRectangleLeavesItsCaptionWhole)
{
    const auto window = Open();
    window->MoveWindow(kWindowRect & CRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)),
                       true);
    const CWindow invite = FindControl(*window, IDC_POPUP_INVITE);
    ASSERT_TRUE(invite.IsVisible());
    // Back from the chat entry, with the keyboard: a click would leave no focus rectangle.
    ClickWithTheMouse(window->GetChatWindow()->GetEditBox());
    for (int key = 0; key < 20 && ::GetFocus() != invite.Handle(); ++key)
        PressOnTheKeyboard(VK_TAB, VK_SHIFT);
    ASSERT_EQ(::GetFocus(), invite.Handle());
    invite.UpdateWindow();
    SaveScreenshot(*window, L"conference-window-invitation-focus");

    constexpr int kFocusInset = 3;
    CRect focus = invite.GetWindowRect();
    focus.DeflateRect(kFocusInset, kFocusInset);
    const HDC screen = ::GetDC(nullptr);
    const auto inked = [&](int x, int y) {
        const COLORREF colour = ::GetPixel(screen, x, y);
        return GetRValue(colour) + GetGValue(colour) + GetBValue(colour) < 3 * 128;
    };
    int rightmost = focus.left;
    for (int y = focus.top + 1; y < focus.bottom - 1; ++y)
        for (int x = focus.left + 1; x < focus.right - 1; ++x)
            if (inked(x, y))
                rightmost = std::max(rightmost, x);
    ::ReleaseDC(nullptr, screen);
    EXPECT_GT(rightmost, focus.CenterPoint().x) << "the caption";
    EXPECT_LT(rightmost, focus.right - 2) << "the caption's last dot on the focus rectangle's right edge";
}

TEST_F(ConferenceWindowKeyboard, TheKeyboardPressesTheFocusedButton)
{
    const auto window = Open();
    window->UpdateWindow();
    client.mainWindow = *window;
    const auto controls = ListControlsInTabOrder(*window);
    const auto control = [&](const std::string& name) {
        return std::ranges::find(controls, name, &std::pair<std::string, CWindow>::first)->second;
    };
    CChatWnd& chat = *window->GetChatWindow();
    const struct
    {
        const char* button;
        UINT key;
        std::function<bool()> pressed;
    } cases[] = {
        {"E-mail Invitation", VK_SPACE, [&] { return IsShown(WindowKind::Invite); }},
        {"E-mail Invitation", VK_RETURN, [&] { return IsShown(WindowKind::Invite); }},
        {"Show Video Window", VK_SPACE, [&] { return IsShown(WindowKind::VideoPopup); }},
        {"Show Video Window", VK_RETURN, [&] { return IsShown(WindowKind::VideoPopup); }},
        // The menu's last item is Exit, which asks whether to leave.
        {"Menu", VK_SPACE, [&] { return IsShown(WindowKind::ConfirmExit); }},
        {"Menu", VK_RETURN, [&] { return IsShown(WindowKind::ConfirmExit); }},
        {"Send", VK_SPACE, [&] { return client.server.Take<CSendChatMessageMessage>().size() == 1; }},
        {"Send", VK_RETURN, [&] { return client.server.Take<CSendChatMessageMessage>().size() == 1; }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.button) + (c.key == VK_SPACE ? " by the space bar" : " by Enter"));
        CWindowPositionController& positions = *client.manager.GetWindowPositionController();
        for (const WindowKind kind : {WindowKind::Invite, WindowKind::VideoPopup, WindowKind::ConfirmExit})
            positions.HandleSetWindowVisible(kind, false);
        chat.GetEditBox().SetText(L"hi");
        client.server.Take<CSendChatMessageMessage>();
        const CWindow button = control(c.button);
        button.SetFocus();
        if (button == control("Menu"))
        {
            g_insideMenu = [] {
                for (const WPARAM key : {VK_UP, VK_RETURN})
                    CWindow(::GetFocus()).Post(WM_KEYDOWN, key);
                ::SetTimer(nullptr, 0, 10000, CloseMenu);
            };
            ::SetTimer(nullptr, 0, 1, RunInsideMenu);
        }
        PressOnTheKeyboard(c.key);
        g_insideMenu = nullptr;
        EXPECT_TRUE(c.pressed());
    }
}

// The owner turns chat off and on again, a turn apart: the entry keeps the keyboard's focus and what the user had
// typed, takes no keys and sends nothing while chat is off, and sends what it holds once chat is on.
TEST_F(ConferenceWindowKeyboard, TheOwnerTurningChatOffLeavesTheUsersTextAndFocusInTheEntry)
{
    const auto window = Open();
    client.mainWindow = *window;
    client.manager.GetConferenceInfoController()->SetOwnerID(kPresenter);
    PumpMessages();
    CChatWnd& chat = *window->GetChatWindow();
    const CWindow entry = chat.GetEditBox();
    ClickWithTheMouse(entry);
    TypeOnTheKeyboard(L"half a senten");
    CControlSettingsController& settings = *client.manager.GetControlSettingsController();
    client.server.Take<CSendChatMessageMessage>();

    settings.HandleSetChatAllowedByOwnerMessage(CSetChatAllowedByOwnerMessage(false, false));
    PumpMessages();
    EXPECT_EQ(CWindow(::GetFocus()), entry);
    TypeOnTheKeyboard(L"x");
    PressOnTheKeyboard(VK_RETURN);
    EXPECT_EQ(entry.GetText(), L"half a senten");
    EXPECT_TRUE(client.server.Take<CSendChatMessageMessage>().empty());

    settings.HandleSetChatAllowedByOwnerMessage(CSetChatAllowedByOwnerMessage(true, true));
    PumpMessages();
    EXPECT_EQ(CWindow(::GetFocus()), entry);
    TypeOnTheKeyboard(L"ce");
    PressOnTheKeyboard(VK_RETURN);
    const auto sent = client.server.Take<CSendChatMessageMessage>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].text, L"half a sentence");
}

// Left for another program's window and activated again, as Alt+Tab does, the window gives the keyboard back to the
// chat's entry, where the user was typing.
TEST_F(ConferenceWindowKeyboard, ActivatedAgainItGivesTheKeyboardBackToTheChatEntry)
{
    const auto window = Open();
    client.mainWindow = *window;
    PumpMessages();
    const CWindow entry = window->GetChatWindow()->GetEditBox();
    ClickWithTheMouse(entry);
    TypeOnTheKeyboard(L"half a senten");
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, L"Another", WS_POPUP | WS_VISIBLE, {0, 0, 100, 100}, nullptr));
    ::SetActiveWindow(other);
    ASSERT_EQ(::GetActiveWindow(), other.Handle());
    ::SetActiveWindow(*window);
    ASSERT_EQ(::GetActiveWindow(), window->Handle());
    EXPECT_EQ(CWindow(::GetFocus()), entry);
    TypeOnTheKeyboard(L"ce");
    EXPECT_EQ(entry.GetText(), L"half a sentence");
    other.DestroyWindow();
}

// A burst of the owner's chat switch tells the meeting's page of the net change once, not of every switch.
TEST_F(ConferenceWindowKeyboard, ABurstOfTheOwnersChatSwitchWritesOneLineForTheNetChange)
{
    const auto window = Open();
    client.mainWindow = *window;
    PumpMessages();
    CChatTabCtrl& tabs = window->GetChatWindow()->GetTabs();
    CControlSettingsController& settings = *client.manager.GetControlSettingsController();
    const auto count = [&](std::wstring_view line) {
        const std::wstring text = tabs.GetShownPage().GetText();
        std::size_t found = 0;
        for (std::size_t at = text.find(line); at != std::wstring::npos; at = text.find(line, at + 1))
            ++found;
        return found;
    };

    for (int i = 0; i < 1001; ++i)
        settings.HandleSetChatAllowedByOwnerMessage(CSetChatAllowedByOwnerMessage(true, i % 2 == 1));
    ASSERT_TRUE(WaitUntil([&] { return count(L"Private chat is disabled.") > 0; }));
    PumpMessages();
    EXPECT_EQ(count(L"Private chat is disabled."), 1u);
    EXPECT_EQ(count(L"Private chat is enabled."), 0u);

    // Off and on again before the window's turn: nothing to tell, and the page is not cleared.
    settings.HandleSetChatAllowedByOwnerMessage(CSetChatAllowedByOwnerMessage(false, false));
    settings.HandleSetChatAllowedByOwnerMessage(CSetChatAllowedByOwnerMessage(true, false));
    PumpMessages();
    EXPECT_EQ(count(L"Private chat is disabled."), 1u);
    EXPECT_EQ(count(L"Chat is disabled."), 0u);

    settings.HandleSetChatAllowedByOwnerMessage(CSetChatAllowedByOwnerMessage(false, false));
    ASSERT_TRUE(WaitUntil([&] { return count(L"Chat is disabled.") > 0; }));
    PumpMessages();
    EXPECT_EQ(count(L"Chat is disabled."), 1u);
    EXPECT_EQ(count(L"Public chat is enabled."), 0u);
}

// The meeting panel goes while somebody presents, and comes back with the chat the user was typing in: the same
// window, its text, and the keyboard focus in its entry. One who is about to present, while nobody does, leaves the
// panel and what the user types as they are: he may take seconds to start, or never start.
TEST_F(ConferenceWindowKeyboard, APresenterWhoComesAndGoesLeavesTheUsersTextAndFocusInTheEntry)
{
    struct Presence
    {
        const char* name;
        std::function<void(CHostInfoClientController&)> enter;
        std::function<void(CHostInfoClientController&)> leave;
        bool panelGoes = true;
    };
    const Presence presences[] = {
        {"a presenter pending",
         [](auto& host) { host.HandleSharingPendingHostMessage(CSharingPendingHostMessage(kPresenter)); },
         [](auto& host) { host.HandleSharingPendingHostMessage(CSharingPendingHostMessage(0)); }, false},
        {"a presenter shown",
         [](auto& host) {
             host.HandleHostInfo(kPresenter, {CRect(0, 0, 320, 240), 32, 0});
         },
         [](auto& host) { host.HandleHostInfo(0); }},
        {"a presenter's connection recovering",
         [](auto& host) {
             host.HandleHostInfo(kPresenter, {CRect(0, 0, 320, 240), 32, 0});
             host.SetHostRecovering(false);
         },
         [](auto& host) { host.SetHostRecovering(true); }},
    };
    const auto window = Open();
    client.mainWindow = *window;
    PumpMessages();
    CChatWnd* const chat = window->GetChatWindow();
    ASSERT_TRUE(chat);
    const CWindow entry = chat->GetEditBox();
    CHostInfoClientController& host = *client.manager.GetHostInfoClientController();
    for (const Presence& presence : presences)
    {
        SCOPED_TRACE(presence.name);
        ClickWithTheMouse(entry);
        entry.SetText(L"");
        TypeOnTheKeyboard(L"half a senten");
        client.server.Take<CSendChatMessageMessage>();

        presence.enter(host);
        if (presence.panelGoes)
        {
            ASSERT_TRUE(WaitUntil([&] { return !entry.IsWindow() || !chat->IsVisible(); }));
            EXPECT_NE(CWindow(::GetFocus()), entry);
        }
        else
        {
            // The window follows the host and paints when the loop turns.
            PumpMessages();
            window->UpdateWindow();
            ASSERT_TRUE(chat->IsVisible()) << "the chat hidden while he is about to present";
            EXPECT_EQ(CWindow(::GetFocus()), entry);
        }
        presence.leave(host);
        ASSERT_TRUE(WaitUntil([&] { return !entry.IsWindow() || chat->IsVisible(); }));
        ASSERT_EQ(window->GetChatWindow(), chat);
        ASSERT_TRUE(entry.IsWindow());
        EXPECT_EQ(entry.GetText(), L"half a senten");
        EXPECT_EQ(CWindow(::GetFocus()), entry);
        TypeOnTheKeyboard(L"ce");
        PressOnTheKeyboard(VK_RETURN);
        const auto sent = client.server.Take<CSendChatMessageMessage>();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].text, L"half a sentence");
        host.SetHostRecovering(false);
        host.HandleHostInfo(0);
        PumpMessages();
    }
}

// A meeting-room product before its 2.0 level keeps its own window on top; the conference window starts above it.
TEST_F(ConferenceWindow, StaysOnTopOnlyOfAnOlderMeetingRoomProduct)
{
    struct Case
    {
        IntegrationMode mode;
        CVersion version;
        bool topMost;
    };
    const Case cases[] = {
        {IntegrationMode::Join, {1, 5, 0, 0}, true},  {IntegrationMode::RoomMeeting, {1, 9, 9, 9}, true},
        {IntegrationMode::Join, {2, 0, 0, 0}, false}, {IntegrationMode::Join, {}, false},
        {IntegrationMode::None, {1, 5, 0, 0}, false},
    };
    CVardelIntegrationController& integration = *client.manager.GetVardelIntegrationController();
    for (const Case& test : cases)
    {
        integration.SetIntegrationMode(test.mode);
        integration.SetMeetingRoomVersion(test.version);
        client.manager.GetApplicationStateModel().SetClientMode(ClientMode::MeetingRoom);
        CConferenceWindow window(0);
        ASSERT_TRUE(window.Create(Windows().GetModel().GetWindowRect(0), ClientMode::MeetingRoom));
        EXPECT_EQ((window.GetExStyle() & WS_EX_TOPMOST) != 0, test.topMost) << test.version.ToString();
    }
}

// The meeting panel shows its knocking button while knocks wait and the server lets people knock, except to a
// portal's user, who invites nobody.
TEST_F(ConferenceWindow, TheKnockingButtonShowsWhileKnocksWaitUnlessThePersonIsAPortalsUser)
{
    CKnockController& knocks = *client.manager.GetKnockController();
    const auto knock = [&](std::uint32_t id) {
        knocks.AddKnockRequest(CKnockToJoinRequestMessage(L"42", id, L"Kim", L"CORP\\Kim", L"Let me in", L"entry",
                                                          L"master", KnockKind::Knock, false));
    };
    client.manager.GetUserInfoController()->SetInitialConnectComplete();
    const auto window = Open();
    const CWindow button = FindControl(*window, IDC_CONFERENCE_KNOCKING);
    EXPECT_FALSE(button.IsVisible());
    knocks.SetKnockEnabled(true);
    EXPECT_FALSE(button.IsVisible());
    // The button follows the knocks once a turn.
    knock(700);
    EXPECT_TRUE(WaitUntil([&] { return button.IsVisible() && button.GetText() == L"Knocking (1)"; }));
    knocks.HandleKnockResponse(700, KnockStatus::Cancelled);
    EXPECT_TRUE(WaitUntil([&] { return !button.IsVisible(); }));

    knock(701);
    knocks.SetKnockEnabled(false);
    EXPECT_FALSE(button.IsVisible());
    client.manager.GetMasterServerConnectionController()->SetPortalUserName(L"portal.user");
    knocks.SetKnockEnabled(true);
    EXPECT_FALSE(button.IsVisible());
}

// Before anyone shares, no tab is shown and the toolbar stands in its place: the list of knocks stands below the
// toolbar's right end, on the window, pointing at nothing, and leaves the meeting's heading and Share button free,
// also in a window of the least size.
TEST_F(ConferenceWindow, TheKnockListBeforeASharePointsAtNothingAndLeavesTheMeetingsHeadingFree)
{
    client.manager.GetUserInfoController()->SetInitialConnectComplete();
    const auto window = Open();
    MINMAXINFO least{};
    window->Send(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&least));
    window->SetSize({least.ptMinTrackSize.x, least.ptMinTrackSize.y});
    CKnockController& knocks = *client.manager.GetKnockController();
    knocks.SetKnockEnabled(true);
    knocks.AddKnockRequest(CKnockToJoinRequestMessage(L"42", 700, L"Kim", L"CORP\\Kim", L"Let me in", L"entry",
                                                      L"master", KnockKind::Knock, false));
    PumpMessages();
    const CBubbleWindow* balloon = window->GetNotificationBubble();
    ASSERT_TRUE(balloon && balloon->IsVisible());
    const CRect shown = balloon->GetWindowRect();
    const CRect toolbar =
        window->ClientToScreen(client.manager.GetCorvaneToolbarController()->GetModel().GetToolbarRect());
    // The meeting's name and, below it, the panel's Share My Desktop button, right of the logo.
    const CRect share = window->GetDlgItem(IDC_CONFERENCE_SHARE_BUTTON).GetWindowRect();
    const CRect heading(CPoint(share.left, toolbar.bottom), share.BottomRight());
    EXPECT_EQ(balloon->GetAnchor(), CBubbleWindowBase::NONE);
    EXPECT_GE(shown.top, toolbar.bottom);
    EXPECT_TRUE(window->GetWindowRect().Contains(shown)) << testing::PrintToString(shown);
    EXPECT_FALSE(shown.Intersects(heading)) << testing::PrintToString(shown) << " " << testing::PrintToString(heading);
    SaveScreenshot(*window, L"conference-window-knock-list");
}

namespace
{
// Counts what a burst costs the notification balloon, how often it is shown or hidden and how many cells are made in
// it, and the knocking button, how often it is shown, hidden or given its count.
struct BurstWatch
{
    static inline HWND balloon = nullptr;
    static inline HWND button = nullptr;
    static inline int shownOrHidden = 0;
    static inline int cellsMade = 0;
    static inline int buttonChanges = 0;

    static LRESULT CALLBACK BeforeMessage(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto& message = *reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && message.message == WM_SHOWWINDOW && message.hwnd == balloon)
            ++shownOrHidden;
        if (code == HC_ACTION && message.message == WM_CREATE && ::GetParent(message.hwnd) == balloon)
            ++cellsMade;
        if (code == HC_ACTION && message.hwnd == button &&
            (message.message == WM_SHOWWINDOW || message.message == WM_SETTEXT))
            ++buttonChanges;
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
};

struct NoticeBurst
{
    const char* name;
    std::function<void(CControllerManager&, std::uint32_t)> raise;
    std::function<void(CControllerManager&, std::uint32_t)> lower;
};
} // namespace

// A hostile participant raises and lowers a hand a thousand times, or a thousand people knock and give up, each
// change in a message of its own: the list of notifications follows them a few times a turn, not at each, and ends
// as the model does.
TEST_F(ConferenceWindow, ABurstOfRaisedHandsOrKnocksCostsTheNotificationListAFewUpdates)
{
    constexpr int kChanges = 1001; // from the first lowered to the last
    constexpr int kChangeMs = 1;
    const NoticeBurst bursts[] = {
        {"hands",
         [](CControllerManager& manager, std::uint32_t) {
             manager.GetRaiseHandController()->HandleRaiseHandMessage(RaiseHandType::Raised, kPresenter);
         },
         [](CControllerManager& manager, std::uint32_t) {
             manager.GetRaiseHandController()->HandleRaiseHandMessage(RaiseHandType::Lowered, kPresenter);
         }},
        {"knocks",
         [](CControllerManager& manager, std::uint32_t id) {
             manager.GetKnockController()->AddKnockRequest(CKnockToJoinRequestMessage(
                 L"42", id, L"Kim", L"CORP\\Kim", L"Let me in", L"entry", L"master", KnockKind::Knock, false));
         },
         [](CControllerManager& manager, std::uint32_t id) {
             manager.GetKnockController()->HandleKnockResponse(id, KnockStatus::Cancelled);
         }}};
    client.manager.GetUserInfoController()->SetInitialConnectComplete();
    client.manager.GetKnockController()->SetKnockEnabled(true);
    const auto window = Open();
    const CBubbleWindow* balloon = window->GetNotificationBubble();
    ASSERT_TRUE(balloon);
    const auto cells = [&] { return ::FindWindowExW(*balloon, nullptr, L"CorvaneNotificationCell", nullptr); };
    for (const NoticeBurst& burst : bursts)
    {
        SCOPED_TRACE(burst.name);
        constexpr std::uint32_t kFirstId = 700;
        burst.raise(client.manager, kFirstId);
        ASSERT_TRUE(WaitUntil([&] { return balloon->IsVisible() && cells(); }));

        BurstWatch::balloon = balloon->Handle();
        BurstWatch::button = FindControl(*window, IDC_CONFERENCE_KNOCKING);
        BurstWatch::shownOrHidden = BurstWatch::cellsMade = BurstWatch::buttonChanges = 0;
        const HHOOK hook =
            ::SetWindowsHookExW(WH_CALLWNDPROC, &BurstWatch::BeforeMessage, nullptr, ::GetCurrentThreadId());
        // Each change takes a millisecond of the controllers' clock, whatever the machine makes of it.
        for (int change = 0; change < kChanges; ++change)
        {
            const std::uint32_t id = kFirstId + static_cast<std::uint32_t>(change / 2);
            change % 2 == 0 ? burst.lower(client.manager, id) : burst.raise(client.manager, id + 1);
            client.clock.Advance(kChangeMs);
            DispatchPostedMessagesButTimers();
        }
        const bool settled = WaitUntil([&] { return !balloon->IsVisible() && !cells(); });
        ::UnhookWindowsHookEx(hook);
        ASSERT_TRUE(settled);

        // By the turns that the burst lasted, each with its few updates, and the one at its end.
        const int updates = CUpdateTurns::kPromptUpdates * (2 + kChanges * kChangeMs / CUpdateTurns::kTurnMs);
        EXPECT_LE(BurstWatch::shownOrHidden, 2 * updates);
        EXPECT_LE(BurstWatch::cellsMade, 2 * updates);
        EXPECT_LE(BurstWatch::buttonChanges, 2 * updates);
    }
}

namespace
{
// The rows of the meeting's name as the screen shows them: below the panel's top edge, the first run of inked rows
// above the participant list, over the list's columns (the logo stands left of them).
CRect FindInkedHeading(const CConferenceWindow& window)
{
    const CRect strip = FindControl(window, CCorvaneToolbar::kMenuButtonId).GetParent().GetWindowRect();
    const CRect list = window.GetParticipantList()->GetWindowRect();
    const HDC screen = ::GetDC(nullptr);
    const auto inkedRow = [&](int y) {
        for (int x = list.left; x < list.right; ++x)
            if (::GetPixel(screen, x, y) != RGB(255, 255, 255))
                return true;
        return false;
    };
    int y = strip.bottom;
    while (y < list.top && !inkedRow(y)) // the band above the panel
        ++y;
    while (y < list.top && inkedRow(y)) // the panel's edge
        ++y;
    while (y < list.top && !inkedRow(y))
        ++y;
    const int top = y;
    while (y < list.top && inkedRow(y))
        ++y;
    ::ReleaseDC(nullptr, screen);
    return {list.left, top, window.ClientToScreen(window.GetClientRect()).right, y};
}
} // namespace

// With chat the meeting's name runs across the panel's top, and a long knock makes a balloon wider than the room
// right of the name: the balloon then stands below the name rather than over it.
TEST_F(ConferenceWindow, AWideKnockListBeforeAShareLeavesTheMeetingsNameBesideTheChatReadable)
{
    client.manager.GetConversationDataController()->SetChatEnabledOnServer(true);
    client.manager.GetUserInfoController()->SetInitialConnectComplete();
    const auto window = Open();
    MINMAXINFO least{};
    window->Send(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&least));
    window->SetSize({least.ptMinTrackSize.x, least.ptMinTrackSize.y});
    window->UpdateWindow();
    const CRect heading = FindInkedHeading(*window);
    ASSERT_GT(heading.Height(), 5);
    CKnockController& knocks = *client.manager.GetKnockController();
    knocks.SetKnockEnabled(true);
    knocks.AddKnockRequest(CKnockToJoinRequestMessage(
        L"42", 700, L"Ярослава Ωmega 李小龍", L"CORP\\yaroslava",
        L"Please let me in, I am from the accounts department and need the figures for the quarter", L"entry",
        L"master", KnockKind::Knock, false));
    PumpMessages();
    const CBubbleWindow* balloon = window->GetNotificationBubble();
    ASSERT_TRUE(balloon && balloon->IsVisible());
    const CRect shown = balloon->GetWindowRect();
    EXPECT_FALSE(shown.Intersects(heading)) << testing::PrintToString(shown) << " " << testing::PrintToString(heading);
    EXPECT_TRUE(window->GetWindowRect().Contains(shown)) << testing::PrintToString(shown);
    SaveScreenshot(*window, L"conference-window-wide-knock-list");
}

// On a small screen the window fills it, and its panel the window, so that no room is left beside the panel: a list of
// knocks before a share stands over the logo, with its rows wrapped to the room left of the meeting's name and the
// participants, or below the smaller panel without chat, and leaves the name, the participants' count, their rows and
// the chat uncovered. Several knocks that no room holds whole scroll there, each shown whole with its buttons.
class ConferenceWindowOnAFullScreen : public ConferenceWindow
{
protected:
    void ExpectKnocksToLeaveThePanelUncovered(bool chat, int count, const wchar_t* picture)
    {
        client.manager.GetConferenceInfoController()->SetConferenceName(
            L"Board of directors, annual planning and budget review");
        client.manager.GetUserInfoController()->SetInitialConnectComplete();
        client.manager.GetConversationDataController()->SetChatEnabledOnServer(chat);
        client.monitors.list.clear();
        const CRect work =
            client.monitors.Add({0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)}).workRect;
        client.manager.GetMonitorController()->RefreshMonitors();
        const auto window = Open();
        window->MoveWindow(work);
        window->UpdateWindow();
        CKnockController& knocks = *client.manager.GetKnockController();
        knocks.SetKnockEnabled(true);
        const wchar_t* const names[] = {L"山田太郎 Σωκράτης Παπαδόπουλος", L"Konstantin Oberhauser-Wellington",
                                        L"Ярослава Ωmega"};
        for (int knock = 0; knock < count; ++knock)
            knocks.AddKnockRequest(CKnockToJoinRequestMessage(
                L"42", 700 + knock, names[knock % std::size(names)], Format(L"VM\\user%d", knock),
                L"Please let me in, I have the figures for the east region", L"entry", L"master", KnockKind::Knock,
                true));
        PumpMessages();
        const CBubbleWindow* balloon = window->GetNotificationBubble();
        ASSERT_TRUE(balloon && balloon->IsVisible());
        const CRect shown = balloon->GetWindowRect();
        EXPECT_EQ(balloon->GetAnchor(), CBubbleWindowBase::NONE);
        EXPECT_TRUE(window->GetWindowRect().Contains(shown)) << testing::PrintToString(shown);
        const CRect list = window->GetParticipantList()->GetWindowRect();
        std::vector<CRect> uncovered{list, {list.left, list.top - ScaleToScreenDpi(30), list.right, list.top}};
        if (chat)
        {
            const CRect talk = window->GetChatWindow()->GetWindowRect();
            CRect heading = FindInkedHeading(*window);
            heading.right = talk.right;
            uncovered.insert(uncovered.end(), {talk, heading});
        }
        else
        {
            uncovered.push_back(window->GetDlgItem(IDC_CONFERENCE_SHARE_BUTTON).GetWindowRect());
        }
        for (const CRect& part : uncovered)
            EXPECT_FALSE(shown.Intersects(part))
                << testing::PrintToString(shown) << " " << testing::PrintToString(part);
        // Each knock can be answered: the cells shown stand whole, their texts above their buttons, and the others are
        // a scroll away. A cell writes in the bold face of the windows, 16 pixels high at 96 dpi.
        LOGFONTW face = GetLogFont(nullptr);
        face.lfHeight = ScaleToScreenDpi(16);
        face.lfWeight = FW_BOLD;
        const CFont cellFont(::CreateFontIndirectW(&face));
        int cells = 0;
        for (HWND child = ::FindWindowExW(*balloon, nullptr, L"CorvaneNotificationCell", nullptr); child;
             child = ::FindWindowExW(*balloon, child, L"CorvaneNotificationCell", nullptr))
        {
            const auto* cell = dynamic_cast<const CNotificationCell*>(CWnd::FromHandle(child));
            if (!cell || !cell->IsVisible())
                continue;
            ++cells;
            const CWindow allow = cell->GetDlgItem(IDC_KNOCK_ALLOW);
            EXPECT_TRUE(shown.Contains(cell->GetWindowRect()) && allow.IsVisible());
            CAutoDC dc(cell->Handle());
            CAutoSelectObject font(dc, cellFont.Get());
            const int kTextMargin = ScaleToScreenDpi(2);
            const int drawnWidth = cell->MeasureText().cx - 2 * kTextMargin - balloon->GetCloseButtonSize().cx -
                                   balloon->GetCloseButtonMargin();
            const CSize drawn =
                dc.MeasureText(cell->GetText(), drawnWidth, DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
            EXPECT_LE(kTextMargin + drawn.cy, allow.GetRectInParent().top) << WideToUtf8(cell->GetText());
        }
        EXPECT_GE(cells, 1);
        if (balloon->AreCellsScrolled())
        {
            const CWindow scrollBar = FindControl(*balloon, CBubbleWindowBase::kScrollBarId);
            EXPECT_TRUE(scrollBar.IsVisible() && shown.Contains(scrollBar.GetWindowRect()));
        }
        SaveScreenshot(::GetDesktopWindow(), picture);
    }
};

TEST_F(ConferenceWindowOnAFullScreen, AKnockBeforeAShareLeavesTheParticipantsAndTheChatUncovered)
{
    ExpectKnocksToLeaveThePanelUncovered(true, 1, L"conference-window-knock-list-full-screen");
}

TEST_F(ConferenceWindowOnAFullScreen, AKnockBeforeAShareWithoutChatLeavesTheParticipantsUncovered)
{
    ExpectKnocksToLeaveThePanelUncovered(false, 1, L"conference-window-knock-list-full-screen-without-chat");
}

TEST_F(ConferenceWindowOnAFullScreen, SeveralKnocksBeforeAShareLeaveTheParticipantsAndTheChatUncovered)
{
    ExpectKnocksToLeaveThePanelUncovered(true, 4, L"conference-window-knocks-full-screen");
}

TEST_F(ConferenceWindowOnAFullScreen, SeveralKnocksBeforeAShareWithoutChatLeaveTheParticipantsUncovered)
{
    ExpectKnocksToLeaveThePanelUncovered(false, 4, L"conference-window-knocks-full-screen-without-chat");
}

// The bottom row of the panel keeps room for the knocking button, whether or not a knock waits: the panel, and so the
// least width of the window, is the row of the E-mail Invitation button, the knocking button, a 10-pixel gap and the
// help link, plus 305 pixels and the logo's 105, plus four margins of 15, all at 96 dpi; the 305 are what a panel of
// 585 leaves beside a participant column of 280, each scaled on its own.
TEST_F(ConferenceWindow, ThePanelIsWideEnoughForTheKnockingButtonBesideTheInvitationButton)
{
    client.manager.GetUserInfoController()->SetInitialConnectComplete();
    CKnockController& knocks = *client.manager.GetKnockController();
    knocks.SetKnockEnabled(true);
    knocks.AddKnockRequest(CKnockToJoinRequestMessage(L"42", 700, L"Kim", L"CORP\\Kim", L"Let me in", L"entry",
                                                      L"master", KnockKind::Knock, false));
    const auto window = Open();
    window->UpdateWindow();
    const CWindow invite = FindControl(*window, IDC_POPUP_INVITE);
    const CWindow knocking = FindControl(*window, IDC_CONFERENCE_KNOCKING);
    const CWindow link = FindControl(*window, IDC_CONFERENCE_HELP_LINK);
    ASSERT_TRUE(invite.IsVisible() && knocking.IsVisible() && link.IsVisible());
    const int gap = ScaleToScreenDpi(10);
    const int row =
        invite.GetWindowRect().Width() + knocking.GetWindowRect().Width() + gap + link.GetWindowRect().Width();
    MINMAXINFO info{};
    window->Send(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    const int frame = window->GetWindowRect().Width() - window->GetClientRect().Width();
    EXPECT_EQ(info.ptMinTrackSize.x - frame,
              row + ScaleToScreenDpi(585) - ScaleToScreenDpi(280) + ScaleToScreenDpi(105) + 4 * ScaleToScreenDpi(15));
    EXPECT_EQ(knocking.GetWindowRect().right + gap, invite.GetWindowRect().left);
}

// With chat, a long meeting's name and a long participant's name, the panel at 144 dpi asks for more than a screen 1280
// pixels wide: the window's least size then fits the monitor, close button and all, and the panel inside it still
// holds its list, chat, Send button, buttons and help link apart and whole. On 1152 pixels the panel itself must
// narrow, and on 1024 its chat too. The monitors are as narrow at any dpi.
TEST_F(ConferenceWindow, OnANarrowMonitorTheLeastWindowStaysOnItWithThePanelWhole)
{
    client.manager.GetConversationDataController()->SetChatEnabledOnServer(true);
    client.manager.GetConferenceInfoController()->SetConferenceName(
        L"Quarterly review of the accounts department, with the figures of every region");
    client.AnnounceParticipant(3, L"Ярослава Ωmega 李小龍, the accounts department's representative");
    client.manager.GetUserInfoController()->SetInitialConnectComplete();
    for (const int widthAt144Dpi : {1280, 1152, 1024})
    {
        SCOPED_TRACE(widthAt144Dpi);
        client.monitors.list.clear();
        const CRect work = client.monitors.Add({0, 0, widthAt144Dpi * GetScreenDpiX() / 144, 1024}).workRect;
        client.manager.GetMonitorController()->RefreshMonitors();
        const auto window = Open();
        window->MoveWindow({work.TopLeft(), CSize(1, 1)});
        MINMAXINFO least{};
        window->Send(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&least));
        EXPECT_LE(least.ptMinTrackSize.x, work.Width());
        window->SetSize({least.ptMinTrackSize.x, least.ptMinTrackSize.y});
        window->UpdateWindow();
        EXPECT_TRUE(work.Contains(window->GetWindowRect())) << testing::PrintToString(window->GetWindowRect());

        std::vector<CRect> parts;
        for (const CWindow part :
             {CWindow(*window->GetParticipantList()), CWindow(*window->GetChatWindow()),
              FindControl(*window, IDC_POPUP_INVITE), FindControl(*window, IDC_CONFERENCE_HELP_LINK)})
        {
            ASSERT_TRUE(part.IsVisible());
            const CRect rect = window->ScreenToClient(part.GetWindowRect());
            EXPECT_TRUE(window->GetClientRect().Contains(rect)) << testing::PrintToString(rect);
            for (const CRect& other : parts)
                EXPECT_FALSE(rect.Intersects(other))
                    << testing::PrintToString(rect) << " " << testing::PrintToString(other);
            parts.push_back(rect);
        }
        const CWindow send = FindControlByText(*window->GetChatWindow(), L"Send");
        ASSERT_TRUE(send.IsVisible());
        EXPECT_TRUE(parts[1].Contains(window->ScreenToClient(send.GetWindowRect())))
            << testing::PrintToString(send.GetWindowRect());
        const CRect list = parts[0];
        const CRect invite = parts[2];
        const int knockingWidth = FindControl(*window, IDC_CONFERENCE_KNOCKING).GetWindowRect().Width();
        EXPECT_GE(invite.left - knockingWidth - ScaleToScreenDpi(10), list.left) << "no room for the knocking button";
        SaveScreenshot(*window, Format(L"conference-window-monitor-%d", widthAt144Dpi));
    }
}

// While a presenter shares, every notice stands at the tab: the short one about remote control stands clear of the
// list of knocks, whichever came first, so that neither hides the other's text.
class ConferenceWindowNoticesAtTheTab : public ConferenceWindow
{
protected:
    std::unique_ptr<CConferenceWindow> OpenSharing()
    {
        auto window = Open();
        HostInfo().HandleHostInfo(kPresenter, {{0, 0, 800, 600}, 32, 0});
        client.manager.GetDesktopBitmapController()->CreateBitmap({800, 600}, 32, 0);
        HostInfo().SetDisplayHasData(0);
        Windows().SetDisplayViewValue(0, 0);
        client.manager.GetDesktopBitmapController()->HandleBitmapChanged(CRegion(CRect(0, 0, 800, 600)), 0);
        client.manager.GetKnockController()->SetKnockEnabled(true);
        PumpMessages();
        EXPECT_TRUE(window->GetTabHolder().IsVisible());
        return window;
    }

    void Knock()
    {
        client.manager.GetKnockController()->AddKnockRequest(CKnockToJoinRequestMessage(
            L"42", 700, L"Kim", L"CORP\\Kim", L"Let me in, please", L"entry", L"master", KnockKind::Knock, false));
        PumpMessages();
    }

    void TakeControl()
    {
        CRemoteControlController& remote = *client.manager.GetRemoteControlController();
        remote.ProcessRemoteControlEnabledOnServerMessage({false, true});
        remote.ProcessRemoteControlStartMessage();
        remote.ProcessRemoteControlPermissionChangeMessage(CRemoteControlPermissionChangeMessage(kMe));
        PumpMessages();
    }

    // As the tab's participant button opens it: below the button, which stands where the tab model puts it.
    void OpenParticipantWindow(const CConferenceWindow& window)
    {
        const ICorvaneTabModel& tabs = client.manager.GetCorvaneTabController()->GetModel();
        const int id = window.GetDisplayInfo().GetWindowKey();
        const CRect at =
            tabs.GetTabDataRect(id, TabElement::ParticipantsButton) + tabs.GetTabRect(TabFrame::Parent, id).TopLeft();
        participantButton = std::make_unique<CParticipantButton>(&window.GetDisplayInfo());
        ASSERT_TRUE(participantButton->CreateEx(0, L"Button", {}, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, at,
                                                window.GetTabHolder()));
        participantButton->ToggleParticipantWindow();
        PumpMessages();
        ASSERT_TRUE(client.manager.GetWindowPositionController()->GetModel().IsStoredWindowVisible(kParticipantWindow));
    }

    void ExpectTheParticipantWindowUncovered(const CConferenceWindow& window) const
    {
        const CBubbleWindow* notice = window.GetRemoteControlBubble();
        ASSERT_TRUE(notice && notice->IsVisible());
        const CRect popup =
            client.manager.GetWindowPositionController()->GetModel().GetStoredWindowRect(kParticipantWindow);
        const CRect shown = notice->GetWindowRect();
        EXPECT_FALSE(shown.Intersects(popup)) << testing::PrintToString(shown) << " " << testing::PrintToString(popup);
        EXPECT_TRUE(GetWorkAreaOfPoint(shown.CenterPoint()).Contains(shown)) << testing::PrintToString(shown);
    }

    static constexpr WindowKind kParticipantWindow = WindowKind::ParticipantPopup;
    std::unique_ptr<CParticipantButton> participantButton;

    static void ExpectApart(const CConferenceWindow& window, const wchar_t* picture)
    {
        const CBubbleWindow* knocks = window.GetNotificationBubble();
        const CBubbleWindow* notice = window.GetRemoteControlBubble();
        ASSERT_TRUE(knocks && knocks->IsVisible() && notice && notice->IsVisible());
        const CRect one = knocks->GetWindowRect();
        const CRect other = notice->GetWindowRect();
        EXPECT_FALSE(one.Intersects(other)) << testing::PrintToString(one) << " " << testing::PrintToString(other);
        SaveScreenshot(window, picture);
    }
};

TEST_F(ConferenceWindowNoticesAtTheTab, ANoticeAfterAKnockStandsClearOfTheKnocks)
{
    const auto window = OpenSharing();
    Knock();
    TakeControl();
    ExpectApart(*window, L"conference-window-knock-then-notice");
}

TEST_F(ConferenceWindowNoticesAtTheTab, AKnockAfterANoticeLeavesTheNoticeFree)
{
    const auto window = OpenSharing();
    TakeControl();
    Knock();
    ExpectApart(*window, L"conference-window-notice-then-knock");
}

// A late joiner hears who has the presenter's desktop before the presenter's first picture comes, while the toolbar
// stands where the tab will be: the notice stands below the toolbar on the window, painted as it appears rather than
// when the window has time for it, and goes to the tab with the first picture.
TEST_F(ConferenceWindowNoticesAtTheTab, ANoticeBeforeThePresentersFirstPictureStandsBelowTheToolbarPainted)
{
    HostInfo().HandleHostInfo(kPresenter, {{0, 0, 800, 600}, 32, 0});
    const auto window = Open();
    client.manager.GetCorvaneTabController()->SetTabShown(true); // as the application has it in a meeting
    PumpMessages();
    ASSERT_FALSE(window->GetTabHolder().IsVisible());
    CRemoteControlController& remote = *client.manager.GetRemoteControlController();
    remote.ProcessRemoteControlEnabledOnServerMessage({false, true});
    remote.ProcessRemoteControlStartMessage();
    remote.ProcessRemoteControlPermissionChangeMessage(CRemoteControlPermissionChangeMessage(kMe));
    // The window follows remote control when the loop turns; a paint is not let in meanwhile.
    DispatchPostedMessagesButTimers();
    const CBubbleWindow* notice = window->GetRemoteControlBubble();
    ASSERT_TRUE(notice && notice->IsVisible());
    EXPECT_FALSE(::GetUpdateRect(*notice, nullptr, FALSE)) << "shown unpainted";
    const CRect toolbar =
        window->ClientToScreen(client.manager.GetCorvaneToolbarController()->GetModel().GetToolbarRect());
    const CRect shown = notice->GetWindowRect();
    EXPECT_GE(shown.top, toolbar.bottom);
    EXPECT_TRUE(window->GetWindowRect().Contains(shown)) << testing::PrintToString(shown);
    EXPECT_GT(shown.CenterPoint().x, window->GetWindowRect().CenterPoint().x) << "at the window's right";
    EXPECT_EQ(notice->GetAnchor(), CBubbleWindowBase::NONE);

    client.manager.GetDesktopBitmapController()->CreateBitmap({800, 600}, 32, 0);
    HostInfo().SetDisplayHasData(0);
    Windows().SetDisplayViewValue(0, 0);
    client.manager.GetDesktopBitmapController()->HandleBitmapChanged(CRegion(CRect(0, 0, 800, 600)), 0);
    PumpMessages();
    ASSERT_TRUE(window->GetTabHolder().IsVisible());
    EXPECT_NE(notice->GetAnchor(), CBubbleWindowBase::NONE) << "not at the tab";
}

// The participant window opens below the tab's participant button, near the end of the tab where the notice about
// remote control stands: the notice leaves the window's title uncovered, whichever came first or moved, and returns
// to its place once the window is closed.
TEST_F(ConferenceWindowNoticesAtTheTab, TheRemoteControlNoticeLeavesTheParticipantWindowUncovered)
{
    const auto window = OpenSharing();
    OpenParticipantWindow(*window);
    TakeControl();
    ExpectTheParticipantWindowUncovered(*window);

    participantButton->ToggleParticipantWindow();
    PumpMessages();
    const CRect alone = window->GetRemoteControlBubble()->GetWindowRect();
    participantButton->ToggleParticipantWindow();
    PumpMessages();
    ExpectTheParticipantWindowUncovered(*window);
    SaveScreenshot(*window, L"conference-window-notice-beside-the-participant-window");
    CWindowPositionController& positions = *client.manager.GetWindowPositionController();
    const CRect popup = positions.GetModel().GetStoredWindowRect(kParticipantWindow);
    positions.HandleSetWindowPos(kParticipantWindow, popup + (alone.TopLeft() - popup.TopLeft()), false);
    PumpMessages();
    ExpectTheParticipantWindowUncovered(*window);

    participantButton->ToggleParticipantWindow();
    PumpMessages();
    EXPECT_EQ(window->GetRemoteControlBubble()->GetWindowRect(), alone);
    EXPECT_EQ(window->GetRemoteControlBubble()->GetAnchor(), CBubbleWindowBase::TOP_RIGHT);
}

// Every place that a shown window takes on the screen while it lives, as a user would see it. One at a time.
class CShownPlaces
{
public:
    explicit CShownPlaces(HWND window)
    {
        s_window = window;
        s_places.clear();
        m_hook = ::SetWindowsHookExW(WH_CALLWNDPROCRET, &AfterMessage, nullptr, ::GetCurrentThreadId());
    }
    ~CShownPlaces() { ::UnhookWindowsHookEx(m_hook); }
    CShownPlaces(const CShownPlaces&) = delete;
    CShownPlaces& operator=(const CShownPlaces&) = delete;

    const std::vector<CRect>& Get() const { return s_places; }

private:
    static LRESULT CALLBACK AfterMessage(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto& message = *reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        if (code == HC_ACTION && message.hwnd == s_window && message.message == WM_WINDOWPOSCHANGED &&
            ::IsWindowVisible(s_window))
            s_places.push_back(CWindow(s_window).GetWindowRect());
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline HWND s_window = nullptr;
    static inline std::vector<CRect> s_places;
    HHOOK m_hook = nullptr;
};

// A notice that is shown already and says something new is placed clear of the participant window before it moves:
// it never stands over the window on its way, where a user would see it jump.
TEST_F(ConferenceWindowNoticesAtTheTab, AShownNoticeThatSaysSomethingNewNeverStandsOverTheParticipantWindow)
{
    const auto window = OpenSharing();
    OpenParticipantWindow(*window);
    TakeControl();
    ExpectTheParticipantWindowUncovered(*window);
    const CBubbleWindow& notice = *window->GetRemoteControlBubble();
    const CRect popup =
        client.manager.GetWindowPositionController()->GetModel().GetStoredWindowRect(kParticipantWindow);

    const CShownPlaces places(notice);
    client.manager.GetRemoteControlController()->ProcessRemoteControlPermissionChangeMessage(
        CRemoteControlPermissionChangeMessage(0));
    PumpMessages();
    ASSERT_EQ(notice.GetText(), L"The presenter regained control of his or her desktop.");
    ASSERT_TRUE(notice.IsVisible());
    ASSERT_FALSE(places.Get().empty());
    for (const CRect& place : places.Get())
        EXPECT_FALSE(place.Intersects(popup)) << testing::PrintToString(place) << " " << testing::PrintToString(popup);
    ExpectTheParticipantWindowUncovered(*window);
    SaveScreenshot(*window, L"conference-window-new-notice-beside-the-participant-window");
}

// What was said about the control of a presenter's desktop goes with the presenter.
TEST_F(ConferenceWindow, TheRemoteControlNoticeGoesWhenThePresenterLeaves)
{
    const auto window = Open();
    HostInfo().HandleHostInfo(kPresenter, {{0, 0, 800, 600}, 32, 0});
    CRemoteControlController& remote = *client.manager.GetRemoteControlController();
    remote.ProcessRemoteControlEnabledOnServerMessage({false, true});
    remote.ProcessRemoteControlStartMessage();
    remote.ProcessRemoteControlPermissionChangeMessage(CRemoteControlPermissionChangeMessage(kMe));
    // The window follows remote control when the loop turns; a paint is not let in meanwhile.
    DispatchPostedMessagesButTimers();
    ASSERT_NE(window->GetRemoteControlBubble(), nullptr);
    ASSERT_TRUE(window->GetRemoteControlBubble()->IsVisible());
    EXPECT_EQ(window->GetRemoteControlBubble()->GetText(), L"You have remote control of the presenter's desktop.");

    HostInfo().HandleHostInfo(0);
    EXPECT_TRUE(WaitUntil([&] { return !window->GetRemoteControlBubble()->IsVisible(); }));
}

// A participant who joins while remote control is on hears of it before the presenter's picture has come and the tab
// has its place; the notice then goes with the tab, to where those already in the meeting see it.
TEST_F(ConferenceWindow, AJoinersNoticeThatControlIsOfferedStandsWhereTheOthersSeeIt)
{
    const auto window = Open();
    CCorvaneTab tab(window->GetTabHolder(), window->GetDisplayInfo());
    tab.SetButton(TabElement::MenuButton, std::make_unique<CTextIconButton>());
    client.manager.GetUserInfoController()->SetInitialConnectComplete();
    HostInfo().HandleHostInfo(kPresenter, {{0, 0, 800, 600}, 32, 0});
    CRemoteControlController& remote = *client.manager.GetRemoteControlController();
    remote.ProcessRemoteControlStartMessage();
    PumpMessages();
    const CWindow notices(::FindWindowExW(nullptr, nullptr, L"CorvaneStatusNotices", nullptr));
    ASSERT_TRUE(notices.IsVisible());

    ShowPresentersDesktop(*window);
    const CRect joiners = notices.GetWindowRect();
    remote.ProcessRemoteControlStopMessage();
    remote.ProcessRemoteControlStartMessage();
    PumpMessages();
    ASSERT_TRUE(notices.IsVisible());
    EXPECT_EQ(joiners, notices.GetWindowRect());
    const ICorvaneTabModel& tabs = client.manager.GetCorvaneTabController()->GetModel();
    const CRect at = window->GetTabHolder().ClientToScreen(tabs.GetTabRect(TabFrame::Parent, 0));
    EXPECT_FALSE(joiners.Intersects(at)) << PrintToString(joiners) << " " << PrintToString(at);
    EXPECT_GT(joiners.right, at.left) << PrintToString(joiners) << " " << PrintToString(at);
    SaveScreenshot(*window, L"conference-window-joiners-remote-control-notice");
}

namespace
{
// Counts the work that windows of this thread are put to: moved, sized, shown or hidden, given a text or a tool tip,
// made or destroyed. What a burst cost them, whichever window does it.
struct WindowWork
{
    static inline int count = 0;

    static LRESULT CALLBACK BeforeMessage(int code, WPARAM wParam, LPARAM lParam)
    {
        const UINT message = reinterpret_cast<const CWPSTRUCT*>(lParam)->message;
        if (code == HC_ACTION && (message == WM_WINDOWPOSCHANGING || message == WM_SETTEXT || message == WM_CREATE ||
                                  message == WM_NCDESTROY || message == TTM_ADDTOOLW || message == TTM_DELTOOLW ||
                                  message == TTM_UPDATETIPTEXTW))
            ++count;
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
};

struct ModelBurst
{
    const char* name;
    int changes;
    std::function<void(CControllerManager&, int)> change; // the index counts from 0; the last change is odd
};

void ToggleMeetingProperty(CControllerManager& manager, int index)
{
    CControlSettingsController& settings = *manager.GetControlSettingsController();
    const bool on = index % 2 == 1;
    switch (index / 2 % 7)
    {
    case 0:
        return settings.SetAnnotateAllowed(on);
    case 1:
        return settings.SetShareAllowed(on);
    case 2:
        return settings.SetRaiseHandAllowed(on);
    case 3:
        return settings.SetKnockAllowed(on);
    case 4:
        return settings.SetEnableInk(on);
    case 5:
        return settings.SetMustRequestToTalk(!on);
    default:
        return settings.SetWebcamAllowed(on);
    }
}
} // namespace

// A server or a participant sends thousands of messages of one kind in one turn of the message loop, each a change
// that the conference window, its panel or its toolbar shows: the windows follow the models a few times, not at each
// message, and end as the models do, with what the user had typed and the keyboard focus in the chat's entry. A server
// that switches chat off, and on again later, brings the chat back as it was.
TEST_F(ConferenceWindowKeyboard, ABurstOfAnyKindCostsTheWindowsAFewUpdates)
{
    constexpr std::uint32_t kFirstAdministrator = 1000;
    // An update of the whole window, its panel and its toolbar costs some 10 to 30 of the messages counted; a burst
    // that a window followed at each message cost thousands. An update of the turn before may still be due.
    constexpr int kWorkOfAFewUpdates = 100;
    const ModelBurst bursts[] = {
        {"telephone and bridge details", 1000,
         [](CControllerManager& manager, int index) {
             const std::wstring number = Format(L"+1 555 01%05d", index);
             index % 2 == 0 ? manager.GetAudioInfoController()->SetVoiceBridge(number, L"4321#")
                            : manager.GetAudioInfoController()->SetConferencePhoneDetails(true, number, L"8765#");
         }},
        {"talk spurts", 1000,
         [](CControllerManager& manager, int index) {
             const std::uint32_t id = index / 2 % 2 == 0 ? kPresenter : kMe;
             manager.GetParticipantListController()->HandleTalkStateMessage(CChangeTalkStateMessage(id, 0, index % 2));
         }},
        {"meeting properties", 1400, &ToggleMeetingProperty},
        {"meeting renamed", 1000,
         [](CControllerManager& manager, int index) {
             manager.GetConferenceInfoController()->SetConferenceName(Format(L"Quarterly review %d", index));
         }},
        {"owner moved", 1000,
         [](CControllerManager& manager, int index) {
             manager.GetConferenceInfoController()->SetOwnerID(index % 2 == 0 ? kPresenter : kMe);
         }},
        {"administrators come and go", 1000,
         [](CControllerManager& manager, int index) {
             const std::uint32_t id = kFirstAdministrator + static_cast<std::uint32_t>(index % 500);
             index < 500 ? manager.GetConferenceInfoController()->AddAdministrator(id)
                         : manager.GetConferenceInfoController()->RemoveAdministrator(id);
         }},
        {"private conversations", 1000,
         [](CControllerManager& manager, int index) {
             // Created, joined, posted to and ended, one step a message, by a hundred others in turn.
             CConversationDataController& conversations = *manager.GetConversationDataController();
             const std::uint32_t conversation = 50 + static_cast<std::uint32_t>(index / 4);
             const std::uint32_t other = 200 + static_cast<std::uint32_t>(index / 4 % 100);
             switch (index % 4)
             {
             case 0:
                 return conversations.AddConversation(conversation);
             case 1:
                 return conversations.AddUser(conversation, other, true);
             case 2:
                 return conversations.ReceiveMessage(conversation, other, Format(L"psst %d", index));
             default:
                 return conversations.RemoveUser(conversation, kMe, true);
             }
         }},
        {"chat switched", 1000,
         [](CControllerManager& manager, int index) {
             manager.GetConversationDataController()->SetChatEnabledOnServer(index % 2 == 1);
         }},
        {"the presenter's connection recovering", 1000,
         [](CControllerManager& manager, int index) {
             manager.GetHostInfoClientController()->SetHostRecovering(index % 2 == 0);
         }},
        {"a secure desktop shown", 1000,
         [](CControllerManager& manager, int index) {
             manager.GetHostInfoClientController()->SetShowingSecureDesktop(index % 2 == 0);
         }},
        {"sharing started and stopped", 1000,
         [](CControllerManager& manager, int index) {
             const int side = 320 + index % 7;
             manager.GetHostInfoClientController()->HandleHostInfo(index % 2 == 0 ? kPresenter : 0,
                                                                   {CRect(0, 0, side, side), 32, 0});
         }},
        {"knocks switched", 1000,
         [](CControllerManager& manager, int index) { manager.GetKnockController()->SetKnockEnabled(index % 2 == 1); }},
        {"video switched", 1000,
         [](CControllerManager& manager, int index) {
             manager.GetVideoDecompressorController()->SetVideoEnabledOnServer(index % 2 == 1);
         }},
        {"hands switched", 1000,
         [](CControllerManager& manager, int index) {
             manager.GetRaiseHandController()->SetRaiseHandEnabled(index % 2 == 1);
         }},
        {"remote control switched", 1000,
         [](CControllerManager& manager, int index) {
             manager.GetRemoteControlController()->ProcessRemoteControlEnabledOnServerMessage(
                 CRemoteControlEnabledOnServerMessage(false, index % 2 == 1));
         }},
        {"audio mode switched", 1000,
         [](CControllerManager& manager, int index) {
             manager.GetAudioInfoController()->SetAudioEnabledOnServer(true, index % 2 == 1 ? AudioMode::Computer
                                                                                            : AudioMode::VoiceBridge);
         }},
        {"remote control offered again and again", 1000,
         [](CControllerManager& manager, int index) {
             CRemoteControlController& remote = *manager.GetRemoteControlController();
             index % 2 == 0 ? remote.ProcessRemoteControlStartMessage() : remote.ProcessRemoteControlStopMessage();
         }},
        {"remote control passed around", 999,
         [](CControllerManager& manager, int index) {
             const std::uint32_t controllers[] = {kPresenter, kMe, 0};
             manager.GetRemoteControlController()->ProcessRemoteControlPermissionChangeMessage(
                 CRemoteControlPermissionChangeMessage(controllers[index % 3]));
         }},
    };
    const auto window = Open();
    PumpMessages();
    CChatWnd* const chat = window->GetChatWindow();
    ASSERT_TRUE(chat);
    const CWindow entry = chat->GetEditBox();
    for (const ModelBurst& burst : bursts)
    {
        SCOPED_TRACE(burst.name);
        entry.SetText(L"half a senten");
        entry.SetFocus();
        const HHOOK hook =
            ::SetWindowsHookExW(WH_CALLWNDPROC, &WindowWork::BeforeMessage, nullptr, ::GetCurrentThreadId());
        ASSERT_TRUE(hook);

        WindowWork::count = 0;
        const CStopwatch burstTime;
        for (int index = 0; index < burst.changes; ++index)
            burst.change(client.manager, index);
        PumpMessages();
        const DWORD burstMs = burstTime.ElapsedMs();
        ::UnhookWindowsHookEx(hook);

        std::printf("%s: %d changes, %.3f ms each, %d messages of window work\n", burst.name, burst.changes,
                    static_cast<double>(burstMs) / burst.changes, WindowWork::count);
        EXPECT_LE(WindowWork::count, kWorkOfAFewUpdates);
        ASSERT_EQ(window->GetChatWindow(), chat);
        EXPECT_TRUE(chat->IsVisible());
        EXPECT_EQ(entry.GetText(), L"half a senten");
        EXPECT_EQ(CWindow(::GetFocus()), entry);
    }
    // Past the few updates of a turn, the last waits for the turn's end.
    EXPECT_TRUE(WaitUntil(
        [&] { return window->GetText() == std::wstring(kProductSoftwareName) + L" - Quarterly review 999"; }));

    // Off for a while, and on again.
    CConversationDataController& conversations = *client.manager.GetConversationDataController();
    conversations.SetChatEnabledOnServer(false);
    ASSERT_TRUE(WaitUntil([&] { return !entry.IsWindow() || !entry.IsVisible(); }));
    EXPECT_NE(CWindow(::GetFocus()), entry);
    conversations.SetChatEnabledOnServer(true);
    ASSERT_TRUE(WaitUntil([&] { return !entry.IsWindow() || entry.IsVisible(); }));
    ASSERT_TRUE(entry.IsWindow());
    EXPECT_EQ(entry.GetText(), L"half a senten");
    EXPECT_EQ(CWindow(::GetFocus()), entry);
}

// The notices of who comes and goes stand beside the tab for a few seconds, where the raised hands' notice stands too:
// the tip leaves that notice uncovered, its first name and its close mark with it, from the moment it shows.
TEST_F(ConferenceWindow, TheTipOfABurstOfJoinsLeavesTheRaisedHandsNoticeUncovered)
{
    const auto window = Open();
    CCorvaneTab tab(window->GetTabHolder(), window->GetDisplayInfo());
    tab.SetButton(TabElement::MenuButton, std::make_unique<CTextIconButton>());
    ShowPresentersDesktop(*window);
    const std::pair<std::uint32_t, const wchar_t*> hands[] = {
        {kPresenter, L"Paul"},
        {11, L"\u0639\u0628\u062f \u0627\u0644\u0631\u062d\u0645\u0646 \u0628\u0646"},
        {12, L"Ruth"},
        {13, L"Sam"}};
    for (const auto& [id, name] : hands)
    {
        client.AnnounceParticipant(id, name);
        client.manager.GetRaiseHandController()->HandleRaiseHandMessage(RaiseHandType::Raised, id);
    }
    client.manager.GetUserInfoController()->SetInitialConnectComplete();
    PumpMessages();
    const CBubbleWindow* balloon = window->GetNotificationBubble();
    ASSERT_TRUE(balloon && balloon->IsVisible());
    const CRect raised = balloon->GetWindowRect();
    const CWindow notices(::FindWindowExW(nullptr, nullptr, L"CorvaneStatusNotices", nullptr));
    client.AnnounceParticipant(100, L"Guest 100");
    ASSERT_TRUE(notices.IsVisible());
    EXPECT_FALSE(notices.GetWindowRect().Intersects(raised))
        << PrintToString(notices.GetWindowRect()) << " " << PrintToString(raised);
    // The burst's line grows as the others come.
    for (std::uint32_t id = 101; id < 112; ++id)
        client.AnnounceParticipant(id, Format(L"Guest %u", id));
    notices.Send(WM_TIMER, CStatusToolTipWnd::kBurstTimer);
    ASSERT_TRUE(notices.IsVisible());
    EXPECT_FALSE(notices.GetWindowRect().Intersects(raised))
        << PrintToString(notices.GetWindowRect()) << " " << PrintToString(raised);
    SaveScreenshot(*window, L"conference-window-joins-beside-raised-hands");
}

// Some systems put a balloon above every ordinary window whatever the order of the windows, so the notices stand aside
// while the user answers a dialog of the meeting: hidden while it is open, even when a new one comes, and back after.
TEST_F(ConferenceWindow, TheNoticesStandAsideWhileTheOptionsAreOpen)
{
    const auto window = Open();
    ShowPresentersDesktop(*window);
    client.AnnounceParticipant(11, L"Ruth");
    client.manager.GetRaiseHandController()->HandleRaiseHandMessage(RaiseHandType::Raised, 11);
    client.manager.GetUserInfoController()->SetInitialConnectComplete();
    PumpMessages();
    const CBubbleWindow* balloon = window->GetNotificationBubble();
    ASSERT_TRUE(balloon && balloon->IsVisible());

    bool hiddenAtOpen = false;
    bool hiddenAfterAHand = false;
    CModalScript script;
    script.When(L"Options", [&](CWindow sheet) {
        hiddenAtOpen = !balloon->IsVisible();
        client.AnnounceParticipant(12, L"Sam");
        client.manager.GetRaiseHandController()->HandleRaiseHandMessage(RaiseHandType::Raised, 12);
        PumpMessages();
        hiddenAfterAHand = !balloon->IsVisible();
        SaveScreenshot(sheet, L"conference-window-options-over-raised-hands");
        ClickControl(sheet, IDCANCEL);
    });
    window->Send(WM_COMMAND, ID_CONFERENCE_OPTIONS);
    EXPECT_TRUE(hiddenAtOpen);
    EXPECT_TRUE(hiddenAfterAHand);
    EXPECT_TRUE(balloon->IsVisible());
    SaveScreenshot(*window, L"conference-window-raised-hands-after-options");
}
