// The notices beside the tab of who comes and goes, of microphones and of the permissions that the owner switches.
#include "controls/Icons.h"
#include "client/participants/StatusToolTipWnd.h"
#include "controllers/application/VardelIntegrationController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/participants/KnockController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "controllers/windows/CorvaneToolbarController.h"
#include "controls/ToolTipWindow.h"
#include "foundation/StringUtils.h"
#include "foundation/WindowHelpers.h"
#include "protocol/AudioMessages.h"
#include "protocol/KnockMessages.h"
#include "protocol/RaiseHandMessages.h"
#include "protocol/SharingMessages.h"
#include "protocol/VideoMessages.h"
#include "registrations/LayoutMetrics.h"
#include "support/Pictures.h"
#include "support/Waiting.h"
#include "support/WindowDriver.h"

#include "MeetingFixture.h"

#include <gmock/gmock.h>

namespace CorvaneClient
{
namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

template <class Message>
Message Switched(bool on)
{
    Message message;
    message.enabled = on;
    return message;
}

// The meeting as the server leaves it before the initial connection is complete.
class StatusNotices : public testing::Test
{
protected:
    StatusNotices()
    {
        client.MakeCurrent();
        client.JoinMeeting(kLocal, kOwner);
        Join(kOwner, L"Owen");
        Join(kLocal, L"Lena");
        notices.CreateEx(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, nullptr, {}, WS_POPUP, {}, nullptr);
    }
    ~StatusNotices() override { notices.DestroyWindow(); }

    void Join(std::uint32_t id, const std::wstring& name, bool present = true)
    {
        client.AnnounceParticipant(id, name, present);
    }
    void Enter() { client.manager.GetUserInfoController()->SetInitialConnectComplete(); }
    CControlSettingsController& Settings() { return *client.manager.GetControlSettingsController(); }

    void Talk(std::uint32_t id, int requesting, int talking)
    {
        client.manager.GetParticipantListController()->HandleTalkStateMessage({id, requesting, talking});
    }
    std::vector<std::wstring> Shown() const { return notices.GetLineTexts(); }

    CTestClient client;
    bool menuOpen = false;
    CStatusToolTipWnd notices{nullptr, [this] { return menuOpen; }};
};

TEST_F(StatusNotices, JoinsAndLeavesOfOthersAreAnnouncedOnlyOnceTheMeetingIsEntered)
{
    Join(7, L"Early");
    EXPECT_THAT(Shown(), IsEmpty());

    Enter();
    Join(8, L"Ruth");
    Join(8, L"Ruth", false);
    Join(kLocal, L"Lena", false); // the local user's own leave
    Join(kLocal, L"Lena");
    EXPECT_THAT(Shown(), ElementsAre(L"Ruth joined", L"Ruth left"));
    EXPECT_EQ(notices.GetIcon(), ToolTipIcon::Information);
    // As tall as the text: 24 pixels at 144 dpi, from the picture's own art.
    EXPECT_EQ(GetIconSize(notices.GetIconHandle()), CSize(ScaleToScreenDpi(16), ScaleToScreenDpi(16)));
    EXPECT_TRUE(notices.IsVisible());
}

TEST_F(StatusNotices, StackOneLineEachAndEachGoesAfterItsOwnLifetime)
{
    Enter();
    const DWORD start = GetTickCount();
    Join(8, L"Ruth");
    const int oneLine = notices.GetWindowRect().Height();
    // The second comes half a lifetime later, so that the first goes alone.
    ASSERT_TRUE(WaitUntil([&] { return GetTickCount() - start > CToolTipWindow::kLineLifetimeMs / 2; }));
    client.clock.Advance(2000); // past Ruth's burst
    Join(9, L"Sam");
    EXPECT_THAT(Shown(), ElementsAre(L"Ruth joined", L"Sam joined"));
    EXPECT_GT(notices.GetWindowRect().Height(), oneLine);

    EXPECT_TRUE(WaitUntil([&] { return Shown() == std::vector<std::wstring>{L"Sam joined"}; }));
    EXPECT_EQ(notices.GetWindowRect().Height(), oneLine);
    EXPECT_TRUE(WaitUntil([&] { return !notices.IsVisible(); }));
    EXPECT_THAT(Shown(), IsEmpty());
}

// Ten thousand who come at once make one line, which counts them as they come, and the tip stays a few lines high on
// the work area however much other news comes with them.
TEST_F(StatusNotices, ABurstOfJoinsOrLeavesIsOneLineThatCountsThemAndTheTipStaysSmall)
{
    Enter();
    constexpr std::uint32_t kFirst = 100;
    constexpr std::uint32_t kCount = 10'000;
    const auto name = [](std::uint32_t id) { return L"P" + std::to_wstring(id); };
    for (std::uint32_t id = kFirst; id < kFirst + kCount; ++id)
        Join(id, name(id));
    EXPECT_THAT(Shown(), ElementsAre(L"P100 joined"));
    notices.Send(WM_TIMER, CStatusToolTipWnd::kBurstTimer);
    EXPECT_THAT(Shown(), ElementsAre(L"P100 and 9999 others joined"));

    Join(kFirst, name(kFirst), false);
    Join(kFirst + 1, name(kFirst + 1), false);
    notices.Send(WM_TIMER, CStatusToolTipWnd::kBurstTimer);
    EXPECT_THAT(Shown(), ElementsAre(L"P100 and 9999 others joined", L"P100 and P101 left"));

    client.clock.Advance(2000);
    Join(kFirst, name(kFirst));
    EXPECT_EQ(Shown().back(), L"P100 joined") << "a later join begins a burst of its own";

    for (std::uint32_t id = kFirst; id < kFirst + kCount; ++id)
        Talk(id, 0, 1);
    EXPECT_EQ(Shown().size(), CToolTipWindow::kMaxLines);
    EXPECT_EQ(Shown().back(), L"P10099's microphone is open.");
    const CRect area = GetWorkAreaOfPoint(notices.GetWindowRect().TopLeft());
    EXPECT_EQ(notices.GetWindowRect() & area, notices.GetWindowRect());
}

// A burst that a long name begins still says how many came, and how many left, on the screen.
TEST_F(StatusNotices, ABurstThatALongNameBeginsSaysWholeHowManyCameAndLeft)
{
    Enter();
    const std::wstring name(256, L'W');
    for (std::uint32_t id = 100; id < 110; ++id)
        Join(id, name);
    notices.Send(WM_TIMER, CStatusToolTipWnd::kBurstTimer);
    for (std::uint32_t id = 100; id < 103; ++id)
        Join(id, name, false);
    notices.Send(WM_TIMER, CStatusToolTipWnd::kBurstTimer);
    const std::vector<std::wstring> shown = Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0].starts_with(L"WWWWWWWWWW") && shown[0].ends_with(L" and 9 others joined"))
        << WideToUtf8(shown[0]);
    EXPECT_TRUE(shown[1].ends_with(L" and 2 others left")) << WideToUtf8(shown[1]);
    const CRect area = GetWorkAreaOfPoint(notices.GetWindowRect().TopLeft());
    EXPECT_LT(notices.GetWindowRect().Width(), area.Width()) << "the lines are whole, not cut at the work area's edge";
    SaveScreenshot(notices, L"status-tip-long-first-names");
}

// The time of day is told in whole seconds; a stream of joins that goes on past a second's turn is still one burst.
TEST_F(StatusNotices, AStreamOfJoinsAcrossTheSecondsIsOneBurst)
{
    client.clock.TellWholeSeconds();
    Enter();
    client.clock.Advance(2000);
    for (std::uint32_t id = 100; id < 130; ++id)
    {
        Join(id, L"P" + std::to_wstring(id));
        client.clock.Advance(100);
    }
    notices.Send(WM_TIMER, CStatusToolTipWnd::kBurstTimer);
    EXPECT_THAT(Shown(), ElementsAre(L"P100 and 29 others joined"));
}

TEST_F(StatusNotices, BeepsAtMostOnceInTwoSecondsAndNotRightAfterCreation)
{
    client.manager.GetAudioInfoController()->SetMakeSoundForParticipantEvents(true);
    EXPECT_FALSE(notices.BeepForParticipantEvent());
    client.clock.Advance(2500);
    EXPECT_TRUE(notices.BeepForParticipantEvent());
    client.clock.Advance(1000);
    EXPECT_FALSE(notices.BeepForParticipantEvent());
    client.clock.Advance(1500);
    EXPECT_TRUE(notices.BeepForParticipantEvent());

    client.manager.GetAudioInfoController()->SetMakeSoundForParticipantEvents(false);
    client.clock.Advance(5000);
    EXPECT_FALSE(notices.BeepForParticipantEvent());
}

TEST_F(StatusNotices, MicrophonesOfOthersAreAnnouncedAndRequestsOnlyToTheOwner)
{
    Join(8, L"Ruth");
    Enter();
    Talk(8, 0, 1);
    Talk(8, 0, 0);
    Talk(8, 1, 0); // the local user owns nothing here
    Talk(kLocal, 0, 1);
    EXPECT_THAT(Shown(), ElementsAre(L"Ruth's microphone is open.", L"Ruth's microphone is closed."));

    client.manager.GetConferenceInfoController()->SetOwnerID(kLocal);
    Talk(8, 0, 0);
    Talk(8, 1, 0);
    EXPECT_EQ(Shown().back(), L"Ruth requested a microphone.");
}

TEST_F(StatusNotices, PermissionSwitchesReachTheOthersAndKnockingNeedsAPassword)
{
    CControlSettingsController& settings = Settings();
    settings.HandleShareMessage(Switched<CSetConferenceControlShareMessage>(false));
    settings.HandleRaiseHandMessage(Switched<CSetConferenceControlRaiseHandMessage>(false));
    settings.HandleKnockMessage(Switched<CSetConferenceControlKnockMessage>(false)); // knocking is not offered yet
    EXPECT_THAT(Shown(), ElementsAre(L"\"Desktop Sharing\" is disabled.", L"\"Raise Hand\" is disabled."));

    client.manager.GetKnockController()->SetKnockEnabled(true);
    client.manager.GetConferenceInfoController()->SetPasswordProtected(true);
    settings.HandleKnockMessage(Switched<CSetConferenceControlKnockMessage>(true));
    EXPECT_EQ(Shown().back(), L"\"Knock to Join\" is enabled.");

    notices.Clear();
    client.manager.GetConferenceInfoController()->SetOwnerID(kLocal);
    settings.HandleShareMessage(Switched<CSetConferenceControlShareMessage>(true)); // the owner did that
    settings.HandleKnockMessage(Switched<CSetConferenceControlKnockMessage>(false));
    EXPECT_THAT(Shown(), ElementsAre(L"\"Knock to Join\" is disabled."));
}

// A server that switches the same settings over and over, as a damaged one may, leaves one line for each setting, with
// its latest state, after the other news; what people did keeps a line each.
TEST_F(StatusNotices, ASettingSwitchedOverAndOverShowsOnlyItsLatestState)
{
    Enter();
    CControlSettingsController& settings = Settings();
    CAudioInfoController& audio = *client.manager.GetAudioInfoController();
    Join(8, L"Ruth");
    for (const bool on : {false, true, false, true, false, true, false})
    {
        settings.HandleShareMessage(Switched<CSetConferenceControlShareMessage>(on));
        settings.HandleRaiseHandMessage(Switched<CSetConferenceControlRaiseHandMessage>(!on));
        audio.SetAudioOptType(on ? AudioOptType::Bandwidth : AudioOptType::SoundQuality);
    }
    client.clock.Advance(2000); // past Ruth's burst
    Join(9, L"Sam");
    settings.HandleShareMessage(Switched<CSetConferenceControlShareMessage>(true));
    EXPECT_THAT(Shown(), ElementsAre(L"Ruth joined", L"\"Raise Hand\" is enabled.",
                                     L"Audio is optimized for best sound quality.", L"Sam joined",
                                     L"\"Desktop Sharing\" is enabled."));

    // Held back behind an open menu, the switches replace each other in the same way.
    notices.Clear();
    menuOpen = true;
    for (const bool on : {true, false, true})
        settings.HandleWebcamMessage(Switched<CSetConferenceControlVideoMessage>(on));
    EXPECT_THAT(notices.GetPendingNotices(), ElementsAre(L"\"Webcam Sharing\" is enabled."));
}

TEST_F(StatusNotices, NoticesWaitForAnOpenTabMenuAndComeAsLateNews)
{
    menuOpen = true;
    Settings().HandleWebcamMessage(Switched<CSetConferenceControlVideoMessage>(false));
    EXPECT_THAT(Shown(), IsEmpty());
    notices.Send(WM_TIMER, CStatusToolTipWnd::kFlushTimer);
    EXPECT_THAT(Shown(), IsEmpty());
    EXPECT_THAT(notices.GetPendingNotices(), ElementsAre(L"\"Webcam Sharing\" is disabled."));

    menuOpen = false;
    notices.Send(WM_TIMER, CStatusToolTipWnd::kFlushTimer);
    EXPECT_THAT(Shown(), ElementsAre(L"\"Webcam Sharing\" is disabled."));
    EXPECT_EQ(notices.GetIcon(), ToolTipIcon::Warning);
    EXPECT_THAT(notices.GetPendingNotices(), IsEmpty());
}

TEST_F(StatusNotices, NoticesWaitForAModalDialogRatherThanCoverIt)
{
    CDialog options(CDialogTemplate(L"Options", WS_POPUP | WS_CAPTION | WS_VISIBLE, {0, 0, 160, 80}));
    CModalScript script;
    script.When(L"Options", [&](CWindow dialog) {
        Settings().HandleWebcamMessage(Switched<CSetConferenceControlVideoMessage>(false));
        notices.Send(WM_TIMER, CStatusToolTipWnd::kFlushTimer);
        EXPECT_THAT(Shown(), IsEmpty());
        EXPECT_THAT(notices.GetPendingNotices(), ElementsAre(L"\"Webcam Sharing\" is disabled."));
        dialog.Post(WM_CLOSE);
    });
    options.DoModal();

    notices.Send(WM_TIMER, CStatusToolTipWnd::kFlushTimer);
    EXPECT_THAT(Shown(), ElementsAre(L"\"Webcam Sharing\" is disabled."));
}

// Without a presenter the viewer sees the toolbar instead of the tab; the tab's point is then the window's corner.
TEST_F(StatusNotices, StandBelowTheToolbarWhileItTakesThePlaceOfTheTab)
{
    CCorvaneToolbarController& toolbar = *client.manager.GetCorvaneToolbarController();
    toolbar.SetToolbarRect({0, 0, 800, 600});
    toolbar.SetMenuButtonWidth(60);
    toolbar.SetToolbarShown(true);
    client.manager.GetCorvaneTabController()->SetTabShown(false);
    Enter();
    Join(8, L"Ruth");
    const CRect menu = toolbar.GetModel().GetToolbarMenuRect();
    ASSERT_FALSE(menu.IsRectEmpty());
    const CRect shown = notices.GetWindowRect();
    EXPECT_GE(shown.top, toolbar.GetModel().GetToolbarRect().bottom);
    EXPECT_EQ(shown.left, menu.left);

    toolbar.SetToolbarShown(false);
    client.manager.GetCorvaneTabController()->SetTabShown(true);
    EXPECT_EQ(notices.GetAnchorPoint(), client.manager.GetCorvaneTabController()->GetModel().GetGlobalToolTipPoint());
}

// In the meeting-room product's integration a notice points below the right part of that product's top bar, on the
// tab's monitor; products before 2.0 have no such bar, and the point stays.
TEST(TopBarAnchor, MovesThePointBelowTheBarOnlyForAMeetingRoomProductFrom2)
{
    CTestClient client;
    client.MakeCurrent();
    WNDCLASSW type{};
    type.lpfnWndProc = DefWindowProcW;
    type.hInstance = GetModuleHandleW(nullptr);
    type.lpszClassName = L"QuelmTopBarWindow";
    RegisterClassW(&type);
    const HWND bar = CreateWindowExW(WS_EX_TOOLWINDOW, type.lpszClassName, L"", WS_POPUP, 300, 0, 600, 40, nullptr,
                                     nullptr, type.hInstance, nullptr);
    ASSERT_TRUE(bar);
    const CRect barRect = CWindow(bar).GetWindowRect();
    const CPoint start(10, 500);
    const CPoint belowBar(barRect.right - 270, barRect.bottom + 2);

    const struct
    {
        const char* name;
        IntegrationMode mode;
        CVersion version;
        CPoint expected;
    } cases[] = {
        {"no integration", IntegrationMode::None, CVersion(2, 0, 0, 0), start},
        {"version 1.1", IntegrationMode::Join, CVersion(1, 1, 0, 9), start},
        {"no version reported", IntegrationMode::Join, CVersion(), start},
        {"version 2.0", IntegrationMode::Join, CVersion(2, 0, 0, 0), belowBar},
        {"version 2.1 in a room meeting", IntegrationMode::RoomMeeting, CVersion(2, 1, 0, 0), belowBar},
    };
    CVardelIntegrationController& integration = *client.manager.GetVardelIntegrationController();
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        integration.SetIntegrationMode(test.mode);
        integration.SetMeetingRoomVersion(test.version);
        CPoint point = start;
        FindTopBarAnchor(point);
        EXPECT_EQ(point, test.expected);
    }
    DestroyWindow(bar);
}
// No face has Chinese with Arabic: the tip draws each word of such a name in a face that has its letters, as the word
// looks drawn alone, and is as wide as what it draws.
TEST_F(StatusNotices, ANameThatNeedsTwoFacesShowsEveryWordInATipThatHoldsIt)
{
    Enter();
    const std::wstring words[] = {L"\u674e\u5c0f\u9f8d", L"\u0639\u0628\u062f",
                                  L"\u0627\u0644\u0631\u062d\u0645\u0646"};
    Join(100, words[0] + L" " + words[1] + L" " + words[2]);
    ASSERT_EQ(Shown().size(), 1u);
    notices.UpdateWindow();
    const SPicture shown = Capture(notices, notices.GetClientRect());
    for (const std::wstring& word : words)
    {
        SCOPED_TRACE(WideToUtf8(word));
        EXPECT_TRUE(
            StandsIn(shown, DrawnAlone(word, GetDefaultGuiFont(), ::GetSysColor(COLOR_BTNTEXT), Background(shown))));
    }
    const CAutoDC dc(notices);
    const CAutoSelectObject font(dc, GetDefaultGuiFont());
    EXPECT_LE(dc.GetTextExtent(Shown()[0]).cx, notices.GetClientRect().Width());
    SaveScreenshot(notices, L"status-tip-in-two-faces");
}

} // namespace
} // namespace CorvaneClient
