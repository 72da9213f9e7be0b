/*
 * These tests put a test client into a meeting through its controllers, build the menu or hand it
 * a command id, and then read the built items or the controllers' models. The menu is given only a
 * display, so every test makes its client current and joins the meeting before it builds a menu.
 * Most checks compare item ids, texts, ticks and enabled states. One test runs the real modal menu
 * loop and steers it with timers and posted keys.
 */
#include "client/conference/CorvaneMenu.h"
#include "client/conference/MenuButton.h"
#include "controllers/annotation/PointerDataController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/participants/RaiseHandController.h"
#include "controllers/remotecontrol/RemoteControlController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/sharing/HostInfoClientController.h"
#include "controllers/windows/ConferenceWindowUIController.h"
#include "controllers/windows/ViewerDisplayInfo.h"
#include "controllers/windows/WindowPositionController.h"
#include "protocol/RaiseHandMessages.h"
#include "protocol/RemoteControlMessages.h"
#include "resources/frame/FrameIds.h"
#include "support/Waiting.h"
#include "support/controllers/TestClient.h"

#include <gtest/gtest.h>

namespace CorvaneClient
{
namespace
{

// The local user and, in most tests, the meeting's owner. A test makes the local user the owner by
// passing kMe for both.
constexpr std::uint32_t kMe = 7;
constexpr std::uint32_t kOwner = 9;

// A joined client together with the display that a menu is built for. The constructor completes
// the initial connection, so menus can be built at once.
struct MeetingMenu
{
    // The two flags say what the server offers. They decide whether the items are in the menu at
    // all, not whether they are enabled.
    MeetingMenu(AppState state, bool remoteControl, bool raiseHand)
    {
        client.MakeCurrent();
        client.JoinMeeting(kMe, kOwner, state);
        // Until this is set, Build returns a menu without a handle and there would be no items to
        // read.
        client.manager.GetUserInfoController()->SetInitialConnectComplete();
        client.manager.GetRemoteControlController()->ProcessRemoteControlEnabledOnServerMessage(
            CRemoteControlEnabledOnServerMessage(false, remoteControl));
        client.manager.GetRaiseHandController()->HandleRaiseHandEnabledMessage(
            CRaiseHandEnabledOnServerMessage(false, raiseHand));
        display.SetWindowKey(0);
    }

    // The popup is submenu 0 of the built menu, so the ids are read from there, in the order
    // shown. Separators and submenus have no command id and come out as kSeparator and kSubMenu.
    std::vector<UINT> TopIds(const CMenu& menu) const
    {
        std::vector<UINT> ids;
        const CMenuHandle popup = menu.GetSubMenu(0);
        for (int position = 0; position < popup.GetItemCount(); ++position)
            ids.push_back(popup.GetItemId(position));
        return ids;
    }

    // Declared before the display, so it is destroyed after it.
    CTestClient client;
    CDisplayInfo display;
};

// The text without the keyboard mnemonic that the menu chooses for each language.
std::wstring Text(const CMenu& menu, UINT id)
{
    // Only the ampersands go. A tab and the shortcut behind it stay in the text, and the role test
    // looks for them.
    std::wstring text = menu.GetItemText(id);
    std::erase(text, L'&');
    return text;
}

// What Windows reports as the id of a separator and of an item that opens a submenu.
constexpr UINT kSeparator = 0;
constexpr UINT kSubMenu = static_cast<UINT>(-1);

TEST(CorvaneMenu, OpensOnlyOnceTheInitialConnectionIsComplete)
{
    CTestClient client;
    client.MakeCurrent();
    client.JoinMeeting(kMe, kOwner);
    CDisplayInfo display;
    CCorvaneMenu menu(display);
    // The same menu object gives no handle here and a valid one below, so the state is read at
    // each Build and not kept from construction.
    EXPECT_EQ(menu.Build().Handle(), nullptr);
    client.manager.GetUserInfoController()->SetInitialConnectComplete();
    EXPECT_NE(menu.Build().Handle(), nullptr);
}

TEST(CorvaneMenu, LeavesOutWhatTheServerDoesNotOffer)
{
    struct Case
    {
        bool remoteControl;
        bool raiseHand;
        // The start of the popup, up to its first submenu. What follows is not compared.
        std::vector<UINT> firstIds;
    };
    const Case cases[] = {
        {true,
         true,
         {ID_MENU_SHARE, ID_MENU_SHARE_REGION, ID_MENU_ENABLE_REMOTE_CONTROL, ID_MENU_REQUEST_REMOTE_CONTROL,
          ID_MENU_RAISE_HAND, kSeparator, kSubMenu}},
        {false, true, {ID_MENU_SHARE, ID_MENU_SHARE_REGION, ID_MENU_RAISE_HAND, kSeparator, kSubMenu}},
        {true,
         false,
         {ID_MENU_SHARE, ID_MENU_SHARE_REGION, ID_MENU_ENABLE_REMOTE_CONTROL, ID_MENU_REQUEST_REMOTE_CONTROL,
          kSeparator, kSubMenu}},
        {false, false, {ID_MENU_SHARE, ID_MENU_SHARE_REGION, kSeparator, kSubMenu}},
    };
    for (const Case& test : cases)
    {
        MeetingMenu meeting(AppState::Viewer, test.remoteControl, test.raiseHand);
        const CCorvaneMenu menu(meeting.display);
        std::vector<UINT> ids = meeting.TopIds(menu.Build());
        // Cuts the list to the expected length. A popup that is too short is padded with 0, which
        // equals kSeparator, but each expected list ends in kSubMenu, so the comparison still
        // fails.
        ids.resize(test.firstIds.size());
        EXPECT_EQ(ids, test.firstIds) << test.remoteControl << test.raiseHand;
    }
}

TEST(CorvaneMenu, FollowsTheLocalUsersRole)
{
    // Both items checked as disabled here are present, since the server offers remote control. The
    // role alone disables them.
    MeetingMenu viewer(AppState::Viewer, true, true);
    {
        const CMenu built = CCorvaneMenu(viewer.display).Build();
        EXPECT_EQ(Text(built, ID_MENU_SHARE), L"Share My Desktop");
        EXPECT_EQ(Text(built, ID_MENU_OPTIONS).find(L"\tAlt+O") != std::wstring::npos, true);
        EXPECT_FALSE(built.IsItemEnabled(ID_MENU_SHARE_REGION));
        EXPECT_FALSE(built.IsItemEnabled(ID_MENU_ENABLE_REMOTE_CONTROL));
        EXPECT_TRUE(built.IsItemChecked(ID_TOOLS_MOUSE));
        EXPECT_FALSE(built.IsItemChecked(ID_TOOLS_PEN));
    }

    // This makes a second client current while the first still exists, so the checks of the
    // viewer's menu are finished before it.
    MeetingMenu presenter(AppState::Presenter, true, true);
    const CMenu built = CCorvaneMenu(presenter.display).Build();
    EXPECT_TRUE(Text(built, ID_MENU_SHARE).starts_with(L"Stop Sharing this Desktop"));
    // A tab separates an item's text from its shortcut, so its absence means that the presenter is
    // shown none.
    EXPECT_EQ(Text(built, ID_MENU_OPTIONS).find(L'\t'), std::wstring::npos);
    EXPECT_EQ(Text(built, ID_TOOLS_MOUSE).find(L'\t'), std::wstring::npos);
    EXPECT_TRUE(built.IsItemEnabled(ID_MENU_SHARE_REGION));
    EXPECT_TRUE(built.IsItemEnabled(ID_MENU_ENABLE_REMOTE_CONTROL));
    EXPECT_FALSE(built.IsItemEnabled(ID_MENU_REQUEST_REMOTE_CONTROL));
    EXPECT_TRUE(built.IsItemEnabled(ID_MENU_RAISE_HAND));
}

TEST(CorvaneMenu, FollowsTheOwnersPermissionsAndTheServersRights)
{
    struct Case
    {
        const char* who;
        std::uint32_t owner;
        AppState state;
        bool participantsMayShare, participantsMayRaiseHands;
        std::uint32_t rights; // in portal mode
        // The expected enabled states of the share, raise hand and enable remote control items.
        bool share, raiseHand, offerRemoteControl;
    };
    constexpr std::uint32_t kAll = kAllRights;
    // All rights but one, so that a row differs from full rights in a single bit.
    constexpr std::uint32_t kNoSharing = kAllRights & ~kRightShareDesktop;
    constexpr std::uint32_t kNoRemoteControl = kAllRights & ~kRightAllowRemoteControl;
    // The owner's switches bind participants but not the owner: with both off, kMe as owner can
    // still share and raise a hand. A missing server right binds the owner too, as the row with
    // kNoSharing shows.
    const Case cases[] = {
        {"participant", kOwner, AppState::Viewer, true, true, kAll, true, true, false},
        {"participant, both switched off", kOwner, AppState::Viewer, false, false, kAll, false, false, false},
        {"owner, both switched off", kMe, AppState::Viewer, false, false, kAll, true, true, false},
        {"owner without the right to share", kMe, AppState::Viewer, true, true, kNoSharing, false, true, false},
        {"presenter", kOwner, AppState::Presenter, true, true, kAll, true, true, true},
        {"presenter without the right to offer control", kOwner, AppState::Presenter, true, true, kNoRemoteControl,
         true, true, false},
    };
    for (const Case& test : cases)
    {
        CTestClient client;
        client.MakeCurrent();
        client.JoinMeeting(kMe, test.owner, test.state);
        client.manager.GetUserInfoController()->SetInitialConnectComplete();
        // The server offers both features in every row, so the items exist and only their enabled
        // state varies.
        client.manager.GetRemoteControlController()->ProcessRemoteControlEnabledOnServerMessage(
            CRemoteControlEnabledOnServerMessage(false, true));
        client.manager.GetRaiseHandController()->HandleRaiseHandEnabledMessage(
            CRaiseHandEnabledOnServerMessage(false, true));
        CControlSettingsController& settings = *client.manager.GetControlSettingsController();
        settings.HandleShareMessage(CSetConferenceControlShareMessage(test.participantsMayShare));
        settings.HandleRaiseHandMessage(CSetConferenceControlRaiseHandMessage(test.participantsMayRaiseHands));
        CMasterServerConnectionController& master = *client.manager.GetMasterServerConnectionController();
        master.SetPortalMode(true);
        master.SetPermissions(test.rights);
        CDisplayInfo display;
        display.SetWindowKey(0);

        const CMenu built = CCorvaneMenu(display).Build();
        // For a presenter the same item stops sharing, so the share column is compared only in the
        // viewer rows.
        if (test.state == AppState::Viewer)
        {
            EXPECT_EQ(built.IsItemEnabled(ID_MENU_SHARE), test.share) << test.who;
        }
        EXPECT_EQ(built.IsItemEnabled(ID_MENU_RAISE_HAND), test.raiseHand) << test.who;
        EXPECT_EQ(built.IsItemEnabled(ID_MENU_ENABLE_REMOTE_CONTROL), test.offerRemoteControl) << test.who;
    }
}

// Remote control comes on by itself a while after sharing begins, perhaps while the menu is open.
TEST(CorvaneMenu, TheRemoteControlItemDoesWhatItSaidWhenTheMenuOpened)
{
    MeetingMenu presenter(AppState::Presenter, true, false);
    CRemoteControlController& remoteControl = *presenter.client.manager.GetRemoteControlController();
    CCorvaneMenu menu(presenter.display);
    EXPECT_EQ(Text(menu.Build(), ID_MENU_ENABLE_REMOTE_CONTROL), L"Enable Remote Control");
    // Remote control starts after the menu was built with "Enable". The click must leave it
    // running; a plain toggle of the current state would turn it off.
    ASSERT_TRUE(remoteControl.StartRemoteControlIfEnabled());
    menu.OnMenuItemClicked(ID_MENU_ENABLE_REMOTE_CONTROL, {});
    EXPECT_TRUE(remoteControl.GetModel().IsRunning());

    EXPECT_EQ(Text(menu.Build(), ID_MENU_ENABLE_REMOTE_CONTROL), L"Disable Remote Control");
    menu.OnMenuItemClicked(ID_MENU_ENABLE_REMOTE_CONTROL, {});
    EXPECT_FALSE(remoteControl.GetModel().IsRunning());
    // No Build came between, so the item still means "Disable" and a second click must not turn
    // remote control on again.
    menu.OnMenuItemClicked(ID_MENU_ENABLE_REMOTE_CONTROL, {});
    EXPECT_FALSE(remoteControl.GetModel().IsRunning());
}

TEST(CorvaneMenu, RaiseHandTogglesTheLocalHand)
{
    MeetingMenu presenter(AppState::Presenter, false, true);
    CCorvaneMenu menu(presenter.display);
    // The command works without a Build before it. The next Build then shows the opposite text.
    menu.OnMenuItemClicked(ID_MENU_RAISE_HAND, {});
    EXPECT_TRUE(presenter.client.manager.GetRaiseHandController()->GetModel().IsHandRaised());
    EXPECT_EQ(Text(menu.Build(), ID_MENU_RAISE_HAND), L"Lower Hand");
}

// A display that counts how often it is read.
class CCountedDisplay : public CDisplayInfo
{
public:
    // Counting happens in const getters, hence the mutable counter.
    int GetDisplayId() const override { return ++reads, CDisplayInfo::GetDisplayId(); }
    int GetMonitorIndex() const override { return ++reads, 0; }

    mutable int reads = 0;
};

// What runs inside the menu's modal loop, on a timer of the thread.
std::function<void()> g_insideMenu;

void CALLBACK RunInsideMenu(HWND window, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(window, id);
    // The global is emptied before the call, while the temporary keeps the function alive until it
    // returns.
    std::exchange(g_insideMenu, nullptr)();
}

// Should the keys miss the menu.
void CALLBACK CloseMenu(HWND, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(nullptr, id);
    ::EndMenu();
}

TEST(CorvaneMenu, ACommandRunsOnWhatTheMenuWasOpenedForWhenItsButtonGoesMeanwhile)
{
    MeetingMenu viewer(AppState::Viewer, false, false);
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, L"Meeting", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 400, 300}, nullptr));
    viewer.client.mainWindow = owner;
    // The display server may still owe notices of the windows that an earlier test destroyed. Handled inside the
    // menu's loop, they can close the menu before the keys reach it.
    PumpMessages();
    CCountedDisplay display;
    auto button = std::make_unique<CMenuButton>(display);
    ASSERT_TRUE(button->Create(L"Menu", WS_VISIBLE | BS_OWNERDRAW, {10, 10, 90, 40}, owner));
    // Tells after the click whether the button is gone, without touching it.
    const auto watch = button->Watch();
    int readsBeforeTheCommand = -1;
    // The captured locals stay valid because this runs inside the click sent below, before the
    // test function goes on.
    g_insideMenu = [&] {
        // Noted before the command runs. An equal count at the end proves that the command did not
        // read the display again.
        readsBeforeTheCommand = display.reads;
        button.reset();
        // The last item, Exit.
        for (const WPARAM key : {VK_UP, VK_RETURN})
            owner.Post(WM_KEYDOWN, key);
        ::SetTimer(nullptr, 0, 10000, CloseMenu);
    };
    ::SetTimer(owner, 1, 1, RunInsideMenu);

    // The click is sent, not posted, so control returns only after its handling. It goes through a
    // temporary CWindow, since the CMenuButton itself is destroyed on the way. The timer set above
    // waits until a message loop of this thread dispatches it.
    CWindow(*button).Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    CWindow(*button).Send(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(display.reads, readsBeforeTheCommand);
    // Shows that Exit was really carried out although its button had gone.
    EXPECT_TRUE(
        viewer.client.manager.GetWindowPositionController()->GetModel().IsStoredWindowVisible(WindowKind::ConfirmExit));
}

// A viewer with a window on each of two monitors, each showing the other of the presenter's two displays: the
// screen pointer of a window's menu lies on the display that the window shows, not on the display of the window's
// number.
TEST(CorvaneMenu, ScreenPointerLiesOnThePresentersDisplayThatTheWindowShows)
{
    CFakeMonitors monitors;
    // Starts at x = 1920, so the window created at x = 2000 lies on this monitor.
    monitors.Add({1920, 0, 3840, 1080});
    CTestClient client(monitors);
    client.MakeCurrent();
    client.JoinMeeting(kMe, kOwner);
    client.manager.GetUserInfoController()->SetInitialConnectComplete();
    CHostInfoClientController& hostInfo = *client.manager.GetHostInfoClientController();
    CConferenceWindowUIController& windows = *client.manager.GetConferenceWindowUIController();
    // Subscribed before the host info arrives, so that the windows' controller hears of both
    // displays.
    windows.SubscribeToHostInfo(hostInfo.GetModel());
    for (const int display : {0, 1})
        hostInfo.HandleHostInfo(kOwner, {{0, 0, 1280, 1024}, 32, display});
    windows.HandleCreateConferenceWindowAtRect({100, 100, 900, 700});
    windows.HandleCreateConferenceWindowAtRect({2000, 100, 2800, 700});
    // Crosses the two over: window 0 shows display 1 and window 1 shows display 0.
    windows.SetDisplayViewValue(0, 1);
    windows.SetDisplayViewValue(1, 0);
    // Display id and window key are both the window's number, so a menu that used either as the
    // presenter's display would put the pointer on the wrong one.
    CViewerDisplayInfo first;
    first.SetDisplayId(0);
    first.SetWindowKey(0);
    CViewerDisplayInfo second;
    second.SetDisplayId(1);
    second.SetWindowKey(1);
    CCorvaneMenu firstMenu(first);
    CCorvaneMenu secondMenu(second);
    const CPointerData& pointers = client.manager.GetPointerDataController()->GetModel();

    secondMenu.OnMenuItemClicked(ID_TOOLS_POINTER, {});
    ASSERT_EQ(pointers.GetPointers().size(), 1U);
    // The command came from window 1, which shows display 0, so the key holds 0.
    EXPECT_EQ(pointers.GetPointers()[0].key, (PointerKey{kMe, 0}));
    EXPECT_EQ(pointers.GetPointers()[0].position, CPoint(500, 300));
    EXPECT_TRUE(secondMenu.Build().IsItemChecked(ID_TOOLS_POINTER));
    EXPECT_FALSE(firstMenu.Build().IsItemChecked(ID_TOOLS_POINTER));

    // The first click adds a pointer on display 1 and the second removes the one on display 0. One
    // pointer is left, with key 1.
    firstMenu.OnMenuItemClicked(ID_TOOLS_POINTER, {});
    secondMenu.OnMenuItemClicked(ID_TOOLS_POINTER, {});
    ASSERT_EQ(pointers.GetPointers().size(), 1U);
    EXPECT_EQ(pointers.GetPointers()[0].key, (PointerKey{kMe, 1}));
    EXPECT_TRUE(firstMenu.Build().IsItemChecked(ID_TOOLS_POINTER));
}
} // namespace
} // namespace CorvaneClient
