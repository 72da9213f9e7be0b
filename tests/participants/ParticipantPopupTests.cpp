// The participant pop-up: its title, its layout with and without chat, the folding of the chat panel, and how it
// follows the window-position model.
#include "client/participants/ParticipantPopup.h"
#include "client/participants/SendInviteButton.h"
#include "controllers/application/VardelIntegrationController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/participants/KnockController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/windows/WindowPositionController.h"
#include "models/sharing/HostInfo.h"
#include "framework/Format.h"
#include "registrations/PartnerWindows.h"
#include "registrations/LayoutMetrics.h"
#include "support/GraphicsEnvironment.h"
#include "support/MessageCount.h"
#include "support/Waiting.h"
#include "support/WindowDriver.h"
#include "support/controllers/HintRecorder.h"

#include "MeetingFixture.h"

namespace CorvaneClient
{
namespace
{

constexpr WindowKind kPopupKind = WindowKind::ParticipantPopup;
// 460 by 400 pixels at 96 dpi, as large as the texts on another screen.
CRect Place()
{
    return {100, 80, 100 + ScaleToScreenDpi(460), 80 + ScaleToScreenDpiY(400)};
}

class ParticipantPopupTest : public Meeting
{
protected:
    ParticipantPopupTest() { Chat().SetMinimized(true); }
    ~ParticipantPopupTest() override { popup.reset(); }

    CParticipantPopup& Open()
    {
        popup = std::make_unique<CParticipantPopup>(nullptr);
        EXPECT_TRUE(popup->Create(host, ClientMode::Normal));
        Positions().HandleSetWindowPos(kPopupKind, Place(), false);
        Positions().HandleSetWindowVisible(kPopupKind, true);
        EXPECT_TRUE(WaitForTheWindowManager(*popup, Place()));
        return *popup;
    }
    CWindowPositionController& Positions() { return *client.manager.GetWindowPositionController(); }
    CRect ListRect() const { return popup->ScreenToClient(popup->GetList().GetWindowRect()); }
    void ClickSplitter() { Click(*popup, popup->GetSplitterRect().CenterPoint()); }

    std::unique_ptr<CParticipantPopup> popup;
};

TEST_F(ParticipantPopupTest, TitleCountsThePeoplePresentLessTheMeetingRoomsSeat)
{
    CParticipantPopup& window = Open();
    EXPECT_EQ(window.GetText(), L"Participants: 2");
    Join(7, L"Ruth");
    PumpMessages();
    EXPECT_EQ(window.GetText(), L"Participants: 3");
    Join(7, L"Ruth", false);
    PumpMessages();
    EXPECT_EQ(window.GetText(), L"Participants: 2");

    client.manager.GetVardelIntegrationController()->SetIntegrationMode(IntegrationMode::RoomMeeting);
    window.UpdateTitle(5);
    EXPECT_EQ(window.GetText(), L"Participants: 4");
}

// A crowd's thousand records in one turn retitle the window a few times, and the title ends as the list does.
TEST_F(ParticipantPopupTest, ACrowdThatComesAndGoesRetitlesTheWindowAFewTimes)
{
    CParticipantPopup& window = Open();
    const CMessageCount titles(window, WM_SETTEXT);
    ASSERT_TRUE(titles.IsCounting());
    constexpr std::uint32_t kCrowd = 1000;
    for (std::uint32_t id = 100; id < 100 + kCrowd; ++id)
        Join(id, Format(L"Guest %u", id));
    for (std::uint32_t id = 100; id < 100 + kCrowd / 2; ++id)
        Join(id, Format(L"Guest %u", id), false);
    EXPECT_TRUE(WaitUntil([&] { return window.GetText() == Format(L"Participants: %u", 2 + kCrowd / 2); }))
        << window.GetText();
    EXPECT_LE(titles.Get(), CUpdateTurns::kPromptUpdates + 1);
}

TEST_F(ParticipantPopupTest, FollowsTheWindowPositionModelAndClosingOnlyHidesIt)
{
    CParticipantPopup& window = Open();
    EXPECT_TRUE(window.IsVisible());
    EXPECT_EQ(window.GetWindowRect(), Place());

    window.Send(WM_CLOSE);
    EXPECT_FALSE(Positions().GetModel().IsStoredWindowVisible(kPopupKind));
    EXPECT_FALSE(window.IsVisible());
    EXPECT_TRUE(window.IsWindow());
    EXPECT_EQ(Positions().GetModel().GetStoredWindowRect(kPopupKind), Place());

    const HMENU menu = GetSystemMenu(window, FALSE);
    EXPECT_TRUE(GetMenuState(menu, SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(menu, SC_MINIMIZE, MF_BYCOMMAND) & MF_GRAYED);
}

TEST_F(ParticipantPopupTest, KeepsAndStoresAMoveThatOthersMakeOnceShown)
{
    ExpectKeepsAMoveThatOthersMake(Open(), [this] { return Positions().GetModel().GetStoredWindowRect(kPopupKind); });
}

// What the window does itself; a window manager that focuses every window it maps may then change it.
TEST_F(ParticipantPopupTest, BackAfterThePresentersRecoveryItNeitherTakesTheFocusNorCoversTheVideoWindow)
{
    CHostInfo hostInfo;
    // The pop-up follows the presenter when the loop turns: a message at a time, until it has, so that what comes
    // after its return (a window manager's focus on a mapped window) is not handled before the checks.
    const auto follow = [&] {
        MSG message;
        while (Positions().IsHostInfoDue() && ::GetMessageW(&message, nullptr, 0, 0) > 0)
        {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    };
    Positions().SubscribeToHostInfo(hostInfo);
    hostInfo.SetHostInfo(kOwner, {{0, 0, 1600, 1200}, 32, 0}, true);
    follow();
    CParticipantPopup& window = Open();
    CWnd video; // stands in for the video window, over the list
    ASSERT_TRUE(video.CreateEx(WS_EX_TOOLWINDOW, RegisterWindowClass(kVideoWindowClass), L"Video",
                               WS_POPUP | WS_VISIBLE, Place(), host));
    ASSERT_TRUE(WaitUntil([&] { return ::SetForegroundWindow(host), ::GetForegroundWindow() == host.Handle(); }));

    hostInfo.SetHostRecovering(true);
    follow();
    EXPECT_FALSE(window.IsVisible());
    hostInfo.SetHostRecovering(false);
    follow();
    EXPECT_TRUE(window.IsVisible());
    EXPECT_EQ(::GetActiveWindow(), host.Handle());
    EXPECT_EQ(::GetWindow(video, GW_HWNDNEXT), window.Handle());

    // The user's own click brings it forward.
    Positions().ToggleWindowVisible(kPopupKind);
    Positions().ToggleWindowVisible(kPopupKind);
    EXPECT_EQ(::GetActiveWindow(), window.Handle());
}

// A start that names nobody puts the pop-up away and the next brings it back: what the user was typing in its chat
// and the keyboard's focus come back with it, and meanwhile the focus waits on the owner, not nowhere.
TEST_F(ParticipantPopupTest, PutAwayAndBroughtBackItKeepsItsChatsFocusAndText)
{
    CHostInfo hostInfo;
    Positions().SubscribeToHostInfo(hostInfo);
    hostInfo.SetHostInfo(kOwner, {{0, 0, 1600, 1200}, 32, 0}, true);
    PumpMessages();
    CParticipantPopup& window = Open();
    ClickSplitter();
    CChatEditBox& entry = window.GetChat().GetEditBox();
    ASSERT_TRUE(entry.IsVisible());
    entry.SetFocus();
    for (const wchar_t character : std::wstring(L"half a post"))
        entry.Send(WM_CHAR, character, 1);

    hostInfo.SetHostInfo(0, {{0, 0, 1600, 1200}, 32, 0}, true);
    ASSERT_TRUE(WaitUntil([&] { return !window.IsVisible(); }));
    EXPECT_EQ(::GetFocus(), host.Handle());
    hostInfo.SetHostInfo(kOwner, {{0, 0, 1600, 1200}, 32, 0}, true);
    ASSERT_TRUE(WaitUntil([&] { return window.IsVisible(); }));
    EXPECT_EQ(::GetFocus(), entry.Handle());
    EXPECT_EQ(entry.GetText(), L"half a post");
}

// Left for another window and activated again, as Alt+Tab does, or as a window manager that tells of an activation
// late does, the pop-up gives the keyboard back to its chat's entry, not to itself.
TEST_F(ParticipantPopupTest, ActivatedAgainItGivesTheKeyboardBackToItsChat)
{
    CParticipantPopup& window = Open();
    ClickSplitter();
    CChatEditBox& entry = window.GetChat().GetEditBox();
    ASSERT_TRUE(entry.IsVisible());
    entry.SetFocus();
    ASSERT_EQ(::GetFocus(), entry.Handle());
    ::SetActiveWindow(host);
    ASSERT_EQ(::GetActiveWindow(), host.Handle());
    ::SetActiveWindow(window);
    ASSERT_EQ(::GetActiveWindow(), window.Handle());
    EXPECT_EQ(::GetFocus(), entry.Handle());
}

TEST_F(ParticipantPopupTest, ArrowUnfoldsAndFoldsTheChatPanelAndTheWindowFollows)
{
    const int splitter = ScaleToScreenDpiY(25);
    CParticipantPopup& window = Open();
    const CRect client = window.GetClientRect();
    EXPECT_FALSE(window.GetChat().IsVisible());
    EXPECT_EQ(ListRect().Width(), client.Width() - splitter);
    EXPECT_EQ(window.GetSplitterRect().right, client.right);

    const int listWidth = window.GetListWidth();
    const int chatWidth = window.GetChatWidth();
    ClickSplitter();
    EXPECT_FALSE(Chat().GetModel().IsMinimized());
    EXPECT_TRUE(window.GetChat().IsVisible());
    EXPECT_EQ(window.GetWindowRect().Width(), listWidth + splitter + chatWidth);
    EXPECT_EQ(ListRect().Width(), listWidth);
    SaveScreenshot(window, L"participant-popup-unfolded");

    ClickSplitter();
    EXPECT_TRUE(Chat().GetModel().IsMinimized());
    EXPECT_FALSE(window.GetChat().IsVisible());
    EXPECT_EQ(window.GetWindowRect().Width(), listWidth + ScaleToScreenDpi(8) + splitter);
}

TEST_F(ParticipantPopupTest, WithoutChatOrInPortalModeTheListTakesTheRoom)
{
    Chat().SetChatEnabledOnServer(false);
    client.manager.GetMasterServerConnectionController()->SetPortalMode(true);
    CParticipantPopup& window = Open();
    const CRect client = window.GetClientRect();
    EXPECT_EQ(ListRect(), client);
    EXPECT_TRUE(window.GetSplitterRect().IsRectEmpty());
    EXPECT_FALSE(window.GetInviteButton().IsVisible());
    EXPECT_FALSE(window.GetInviteButton().IsEnabled());

    ClickSplitter(); // there is none
    EXPECT_TRUE(Chat().GetModel().IsMinimized());
    EXPECT_FALSE(window.GetChat().IsVisible());
}

// The server can let people knock, or stop them, while the pop-up is open; the button follows.
TEST_F(ParticipantPopupTest, TheKnockButtonComesAndGoesAsTheServerLetsPeopleKnock)
{
    CKnockController& knocks = *client.manager.GetKnockController();
    const CButton& button = Open().GetKnockButton();
    EXPECT_FALSE(button.IsVisible());

    knocks.SetKnockEnabled(true);
    PumpMessages();
    EXPECT_TRUE(button.IsVisible());
    EXPECT_FALSE(button.IsEnabled());
    EXPECT_EQ(button.GetText(), L"Knocking (0)");

    knocks.SetKnockEnabled(false);
    PumpMessages();
    EXPECT_FALSE(button.IsVisible());
}

// With a telephone bridge, its details take a strip along the top, and the window is never too narrow for them.
TEST_F(ParticipantPopupTest, TheTelephoneBridgesDetailsTakeTheTopStrip)
{
    Chat().SetChatEnabledOnServer(false);
    CParticipantPopup& window = Open();
    EXPECT_FALSE(window.GetBridgeWindow().IsVisible());
    EXPECT_EQ(ListRect().top, 0);

    CAudioInfoController& audio = *client.manager.GetAudioInfoController();
    audio.SetJoinWithAudio(true);
    audio.SetAudioEnabledOnServer(true, AudioMode::VoiceBridge);
    audio.SetVoiceBridge(L"1-555-555-0100", L"246810");
    PumpMessages();
    const int inset = ScaleToScreenDpi(10);
    const int strip = std::max(3 * ScaleToScreenDpi(15), window.GetBridgeWindow().GetPreferredHeight());
    const CRect client = window.GetClientRect();
    const CPhoneConferenceAudioWindow& bridge = window.GetBridgeWindow();
    ASSERT_TRUE(bridge.IsVisible());
    EXPECT_EQ(window.ScreenToClient(bridge.GetWindowRect()), CRect(inset, inset, client.right - inset, inset + strip));
    EXPECT_EQ(ListRect().top, inset + strip + inset);
    EXPECT_EQ(bridge.GetNumberText(), L"1-555-555-0100");
    EXPECT_GT(bridge.ScreenToClient(FindControlByText(bridge, L"Voice Bridge:").GetWindowRect()).Width(), 0);
    MINMAXINFO limits{};
    window.Send(WM_GETMINMAXINFO, 0, &limits);
    EXPECT_GT(bridge.GetPreferredWidth(), 0);
    EXPECT_GE(limits.ptMinTrackSize.x, bridge.GetPreferredWidth() + ScaleToScreenDpi(30));
    SaveScreenshot(window, L"participant-popup-bridge");
}

// In the meeting room the invitation is the product's, when it says that it can send one.
TEST_F(ParticipantPopupTest, TheInvitationButtonOpensTheDialogUnlessTheMeetingRoomSendsTheInvitation)
{
    CSendInviteButton button;
    ASSERT_TRUE(button.CreateEx(0, L"Button", {}, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, {10, 10, 200, 40}, host));
    EXPECT_EQ(button.GetText(), L"E-mail Invitation...");
    CVardelIntegrationController& room = *client.manager.GetVardelIntegrationController();
    CHintRecorder roomHints(room.GetModel());
    const auto clickOpensTheDialog = [&] {
        Positions().HandleSetWindowVisible(WindowKind::Invite, false);
        Click(button);
        return Positions().GetModel().IsStoredWindowVisible(WindowKind::Invite);
    };

    EXPECT_TRUE(clickOpensTheDialog());
    client.manager.GetApplicationStateModel().SetClientMode(ClientMode::MeetingRoom);
    EXPECT_TRUE(clickOpensTheDialog());
    EXPECT_THAT(roomHints.Take(), testing::IsEmpty());
    room.SetSupportsFeature1(true);
    EXPECT_FALSE(clickOpensTheDialog());
    EXPECT_THAT(roomHints.Take(), testing::ElementsAre(VardelIntegrationHint::ShowRequested));
}

} // namespace
} // namespace CorvaneClient
