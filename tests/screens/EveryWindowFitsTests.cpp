// Every top-level window of the client stays on the work area of the monitor, down to a screen of 1024 by 768 and up
// to 144 dpi: CI runs this suite on such a desktop at 96 and at 144 dpi. The client's monitor list is the machine's,
// so that what the client places by its own list and what Windows places agree. The audio set-up wizard is checked in
// its own suite, which has the sound devices that it needs; popup menus are left out, as Windows itself keeps them on
// the screen.
#include "client/audio/AudioButton.h"
#include "client/audio/ChangeGenericAudioDetailsDlg.h"
#include "client/audio/OpenMicDlg.h"
#include "client/audio/PSTNTestDlg.h"
#include "client/audio/PromptToDialOutDlg.h"
#include "client/audio/StopOtherPersonTalkingDlg.h"
#include "client/chat/ChatConversationListDlg.h"
#include "client/conference/ConferenceWindow.h"
#include "client/conference/ConfigureToolDlg.h"
#include "client/conference/ConfirmExitDialog.h"
#include "client/conference/CorvaneTab.h"
#include "client/conference/MenuButton.h"
#include "client/conference/ToolButton.h"
#include "client/connection/HostConnectionLostDlg.h"
#include "client/connection/ProxyWarningDlg.h"
#include "client/connection/ServerSelectionDlg.h"
#include "client/connection/TroubleShootDlg.h"
#include "client/join/ChangeConferenceNamePasswordDlg.h"
#include "client/join/ConferenceSelectionDlg.h"
#include "client/join/InviteDlg.h"
#include "client/join/JoinDlg.h"
#include "client/join/KnockToJoinDlg.h"
#include "client/join/OneTouchShareSupportDlg.h"
#include "client/join/PasswordDlg.h"
#include "client/participants/ParticipantButton.h"
#include "client/participants/ParticipantPopup.h"
#include "client/participants/RaiseHandButton.h"
#include "client/shell/AboutDlg.h"
#include "client/shell/DownloadingFileDlg.h"
#include "client/shell/StartupDialogs.h"
#include "client/video/VideoWindowHighRes.h"
#include "controllers/application/ExitController.h"
#include "controllers/chat/ConversationDataController.h"
#include "controllers/display/MonitorController.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/meeting/ConferenceListController.h"
#include "controllers/meeting/KnockToJoinController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/video/VideoDecompressorController.h"
#include "controllers/windows/ConferenceWindowUIController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "controllers/windows/WindowPositionController.h"
#include "controls/CorvaneAutoHatchedAlert.h"
#include "foundation/Dib.h"
#include "framework/Format.h"
#include "models/display/MonitorList.h"
#include "resources/join/JoinIds.h"
#include "resources/sharing/SharingIds.h"
#include "sharing/dialogs/MultiMonitorDlg.h"
#include "sharing/dialogs/RegionSelectionWindow.h"
#include "sharing/dialogs/RequestSharingDlg.h"
#include "sharing/dialogs/ShareButtons.h"
#include "support/GraphicsEnvironment.h"
#include "support/WindowDriver.h"
#include "support/controllers/TestClient.h"
#include "support/presenter/PresentingDisplay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

using namespace CorvaneClient;
using namespace testing;

namespace
{
// Two different ids, so that both can be announced in one meeting. Tests in which somebody else is
// involved pass kOwner as the second argument of JoinMeeting; the others pass kMe twice.
constexpr std::uint32_t kMe = 1;
constexpr std::uint32_t kOwner = 2;
// Ends in a run of 42 characters without a space (17, a hyphen and 24), which a label that wraps
// only at spaces cannot break. The meeting's name below is long as well but has spaces, so the two
// strain a layout in different ways.
const std::wstring kLongName = L"Maximilian Alexander Featherstonehaugh-Wolfeschlegelsteinhausen";
const std::wstring kLongMeeting = L"Quarterly review of the accounts department, with the figures of every region";

// Fills the fake with one reading of the system's monitors and returns it by value. The list is a
// snapshot, so a client built on it does not follow a change of the display during the test.
CFakeMonitors TheMachinesMonitors()
{
    CFakeMonitors monitors;
    monitors.list = CSystemMonitorList().EnumerateMonitors();
    return monitors;
}

// Asks the client's own monitor model, not Windows, for the area. It takes the client as an
// argument because the presenter test at the end has no EveryWindow fixture and brings a client of
// its own.
CRect PrimaryWorkArea(CTestClient& client)
{
    const IMonitorModel& monitors = client.manager.GetMonitorController()->GetModel();
    return monitors.GetMonitorWorkRect(monitors.GetPrimaryMonitor());
}

// Checks that the window is visible and lies inside `area`, then saves its picture. The ASSERT
// leaves only this helper, so after a hidden window the calling test goes on with its next step.
void ExpectWithin(const CRect& area, CWindow window, const std::wstring& name)
{
    ASSERT_TRUE(window.IsVisible()) << testing::PrintToString(name);
    const CRect rect = window.GetWindowRect();
    // EXPECT and not ASSERT, so that a window that sticks out is still photographed below; the
    // picture is most useful in that case.
    EXPECT_TRUE(area.Contains(rect)) << testing::PrintToString(name) << " at " << rect.left << "," << rect.top << " to "
                                     << rect.right << "," << rect.bottom << " on an area of " << area.Width() << " by "
                                     << area.Height();
    SaveScreenshot(window, L"fits-" + name);
}

// Callback for EnumThreadWindows. `balloons` has to be the address of a std::vector<HWND> that
// outlives the enumeration, as it is cast back without a check. Balloons are told by their C++
// class, and hidden ones are passed over.
BOOL CALLBACK AddShownBalloon(HWND candidate, LPARAM balloons)
{
    if (dynamic_cast<CBubbleWindowBase*>(CWnd::FromHandle(candidate)) && ::IsWindowVisible(candidate))
        reinterpret_cast<std::vector<HWND>*>(balloons)->push_back(candidate);
    // TRUE keeps the enumeration going after a match, so that several balloons can be collected.
    return TRUE;
}

// The least that the meeting list needs from its host: it reports GDI+ as loaded without loading
// it, names no removed meeting and drops the server name that it is told.
class CHost : public IConferenceSelectionHost
{
public:
    bool LoadGdiplus() override { return true; }
    std::wstring GetRemovedConferenceId() const override { return {}; }
    void SetCurrentServerName(const std::wstring&) override {}
};

// Holds one client for a test. GoogleTest builds a new fixture for each TEST_F, so meetings, names
// and window states set in one test do not reach the next. Modal windows go through
// ExpectModalOnTheWorkArea, since DoModal blocks; modeless ones are created, pumped and measured
// directly.
class EveryWindow : public Test
{
protected:
    // The body runs after the members below are initialised, so the client exists and is current
    // by now. The long names are in place before a test creates its first window.
    EveryWindow()
    {
        client.manager.GetUserInfoController()->SetUserName(kLongName);
        client.manager.GetConferenceInfoController()->SetConferenceName(kLongMeeting);
    }

    CRect WorkArea() { return PrimaryWorkArea(client); }

    void ExpectOnTheWorkArea(CWindow window, const std::wstring& name) { ExpectWithin(WorkArea(), window, name); }

    // Runs a modal window, checks it once it shows with `title`, and closes it.
    void ExpectModalOnTheWorkArea(const std::wstring& title, const std::function<void()>& run)
    {
        // Has to exist before run(), which does not come back until the modal window is closed:
        // the check can only happen from inside, while the modal loop is running.
        CModalScript script;
        script.When(title, [&](CWindow window) {
            ExpectOnTheWorkArea(window, title);
            // Posted and not sent, so that this callback returns before the window starts to
            // close.
            PostMessageW(window, WM_CLOSE, 0, 0);
        });
        run();
    }

    // Creates a modeless window, shows it as its owner would, checks it and destroys it.
    template <class Window, class... Arguments>
    void ExpectModelessOnTheWorkArea(const std::wstring& name, Arguments&&... arguments)
    {
        // The arguments go to the window's constructor, while Create() is called without any. A
        // window that needs arguments for Create therefore cannot use this helper and is written
        // out in its test.
        Window window(std::forward<Arguments>(arguments)...);
        ASSERT_TRUE(window.Create()) << testing::PrintToString(name);
        // Some windows may show themselves in Create; Show is called only for those that have not.
        if (!window.IsVisible())
            window.Show();
        // Lets the messages queued by creating and showing the window run first, so that the
        // rectangle is read after any layout that they cause.
        PumpMessages();
        ExpectOnTheWorkArea(window, name);
        window.DestroyWindow();
    }

    // Must stay above `current`: members are initialised in the order of their declaration, and
    // MakeCurrent needs a finished client.
    CTestClient client{TheMachinesMonitors()};
    // Exists only for its initialiser. The comma operator calls MakeCurrent and then yields true,
    // which makes the client current before the constructor's body runs.
    bool current = (client.MakeCurrent(), true);
};

TEST_F(EveryWindow, TheMeetingListAndItsDropDown)
{
    // Declared before the dialog, which is built on it, so that it is destroyed after the dialog.
    CHost host;
    client.manager.GetMasterServerConnectionController()->SetMasterServer(L"localhost", 8080);
    CConferenceSelectionDlg dialog(host);
    ASSERT_TRUE(dialog.Create());
    // The login and the list of meetings arrive after Create, so the dialog has to take them in
    // while it is open. The server name is "localhost" in all three places: the master server, the
    // entry and the list.
    client.manager.GetMasterServerConnectionController()->HandleSetConnectionState(MasterServerState::LoggedIn);
    CConferenceListEntry meeting;
    meeting.conferenceId = L"m1";
    meeting.conferenceName = kLongMeeting;
    meeting.ownerName = kLongName;
    meeting.serverName = L"localhost";
    client.manager.GetConferenceListController()->SetConferencesForServer({meeting}, L"localhost");
    PumpMessages();
    ExpectOnTheWorkArea(dialog, L"meeting-list");

    const CWindow box = dialog.GetDlgItem(IDC_JOIN_MEETINGS);
    // The list of a combo box is a window of its own that can reach beyond the dialog, so the
    // check of the dialog says nothing about it. It has to be open for this, as ExpectWithin
    // asserts that the window is visible.
    box.Send(CB_SHOWDROPDOWN, TRUE);
    PumpMessages();
    COMBOBOXINFO info{};
    // GetComboBoxInfo fails unless the structure's size is filled in beforehand.
    info.cbSize = sizeof info;
    ASSERT_TRUE(::GetComboBoxInfo(box.Handle(), &info));
    ExpectOnTheWorkArea(info.hwndList, L"meeting-list-drop-down");
    box.Send(CB_SHOWDROPDOWN, FALSE);
}

// At its least size, with chat, which is the widest face of the meeting panel; and the windows opened from it.
TEST_F(EveryWindow, TheConferenceWindowAndWhatOpensFromIt)
{
    client.JoinMeeting(kMe, kOwner);
    client.manager.GetConversationDataController()->SetChatEnabledOnServer(true);
    client.AnnounceParticipant(kMe, kLongName);
    client.AnnounceParticipant(kOwner, L"李小龍 王菲 張學友 周杰倫");
    client.manager.GetUserInfoController()->SetInitialConnectComplete();
    CConferenceWindowUIController& windows = *client.manager.GetConferenceWindowUIController();
    // One pixel by one at the corner of the work area is only a starting point; the size that is
    // tested is set further down from the window's own answer.
    windows.HandleCreateConferenceWindowAtRect({WorkArea().TopLeft(), CSize(1, 1)});
    CConferenceWindow window(0);
    ASSERT_TRUE(window.Create(windows.GetModel().GetWindowRect(0), ClientMode::Normal));
    windows.SetDisplayViewFlag(0, true);
    // Asks the window for its smallest tracking size instead of repeating the numbers here, so the
    // test follows when the layout changes. The structure starts at zero, so a window that left it
    // alone would be sized 0 by 0.
    MINMAXINFO least{};
    window.Send(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&least));
    window.SetSize({least.ptMinTrackSize.x, least.ptMinTrackSize.y});
    window.CenterWindow();
    PumpMessages();
    ExpectOnTheWorkArea(window, L"conference-window");

    // Send returns only once the window has handled the command, so the whole life of the Options
    // window falls inside this call, as the script needs.
    ExpectModalOnTheWorkArea(L"Options", [&] { window.Send(WM_COMMAND, 32834); });

    CConfirmExitDialog leave(CConfirmExitDialog::Use::Modeless, window);
    ASSERT_TRUE(leave.Create(window));
    // The test does not call Show on this dialog. Between creating it and checking that it is
    // visible, only the exit state changes, so the dialog has to appear in answer to that.
    client.manager.GetExitController()->SetExitState(ExitCode::WindowClosed);
    PumpMessages();
    ExpectOnTheWorkArea(leave, L"leave-meeting");
    leave.DestroyWindow();

    // The presenter's list of participants, opened from the tab.
    CParticipantPopup participants(&window.GetDisplayInfo());
    ASSERT_TRUE(participants.Create(window, ClientMode::Normal));
    // Shown through the controller and not by a direct Show, so the window must react to the
    // change of state. The About and invitation windows below are opened in the same way.
    client.manager.GetWindowPositionController()->HandleSetWindowVisible(WindowKind::ParticipantPopup, true);
    PumpMessages();
    ExpectOnTheWorkArea(participants, L"participant-window");
    participants.DestroyWindow();

    CAboutDlg about;
    ASSERT_TRUE(about.Create(nullptr));
    client.manager.GetWindowPositionController()->HandleSetWindowVisible(WindowKind::About, true);
    PumpMessages();
    ExpectOnTheWorkArea(about, L"about");
    about.DestroyWindow();

    CInviteDlg invite;
    ASSERT_TRUE(invite.Create(nullptr));
    client.manager.GetWindowPositionController()->HandleSetWindowVisible(WindowKind::Invite, true);
    PumpMessages();
    ExpectOnTheWorkArea(invite, L"invitation");
    invite.DestroyWindow();
}

TEST_F(EveryWindow, TheDialogs)
{
    // The entry's id "m1" is also set as the current meeting's id below, so that the two describe
    // one meeting. Password and knocking are switched on both in the entry and in the controllers.
    CConferenceListEntry meeting;
    meeting.conferenceId = L"m1";
    meeting.conferenceName = kLongMeeting;
    meeting.hasPassword = true;
    meeting.knockEnabled = true;
    client.manager.GetConferenceListController()->SetConferencesForServer({meeting}, L"localhost");
    client.manager.GetKnockToJoinController()->SetKnockEnabled(true);
    client.manager.GetConferenceInfoController()->SetConferenceId(L"m1");
    client.manager.GetConferenceInfoController()->SetPasswordProtected(true);
    ExpectModalOnTheWorkArea(L"Password Required",
                             [] { CPasswordDlg(CPasswordDlg::Form::CreationPassword, nullptr).DoModal(); });
    ExpectModalOnTheWorkArea(L"Join Meeting", [] { CJoinDlg().DoModal(); });
    ExpectModalOnTheWorkArea(L"Knock", [] { CKnockToJoinDlg(kLongName).DoModal(); });
    ExpectModalOnTheWorkArea(L"Starting Quelm Corvane Support Session", [] { COneTouchShareSupportDlg().DoModal(); });

    // The four dialogs above run before any meeting is joined, those below after it. Here kMe is
    // passed twice, unlike in the tests that join with kOwner.
    client.JoinMeeting(kMe, kMe);
    ExpectModalOnTheWorkArea(L"Change Meeting Name and Password",
                             [] { CChangeConferenceNamePasswordDlg(nullptr).DoModal(); });
    ExpectModalOnTheWorkArea(L"Configure Tool Settings",
                             [] { CConfigureToolDlg(3, false, RGB(255, 0, 0), nullptr, 0).DoModal(); });
    ExpectModalOnTheWorkArea(L"Incompatible Quelm Board Software Version", [] { CBoardVersionDlg(nullptr).DoModal(); });
    // A message box as wide as a long unbroken server name makes it.
    ExpectModalOnTheWorkArea(L"Quelm Corvane", [] {
        // The name is 90 letters without a space, a run of 92 characters with its quotes, which
        // wrapping at spaces cannot split. The temporary string behind c_str() lives until the
        // whole call has ended, so the pointer stays valid while the text is formatted.
        DoAutoHatchedAlert(nullptr, L"Quelm Corvane",
                           Format(L"The '%s' server is not available.", std::wstring(90, L'w').c_str()),
                           AlertIcon::Error, {L"OK"});
    });
}

// The telephone bridge's dialogs and the questions about microphones.
TEST_F(EveryWindow, TheAudioDialogs)
{
    client.JoinMeeting(kMe, kOwner);
    // The last dialog of this test is given only kOwner's id, so the name has to be known to the
    // client beforehand.
    client.AnnounceParticipant(kOwner, kLongName);
    ExpectModalOnTheWorkArea(L"Join Audio Conference",
                             [] { CPromptToDialOutDlg({}, DialOutMode::ExternalParticipant).DoModal(); });
    ExpectModalOnTheWorkArea(L"PSTN Test", [] { CPSTNTestDlg().DoModal(); });
    ExpectModalOnTheWorkArea(L"Set Voice Bridge Details", [] { CChangeGenericAudioDetailsDlg().DoModal(); });
    ExpectModalOnTheWorkArea(L"Open Microphone", [] { COpenMicDlg({}).DoModal(); });
    ExpectModalOnTheWorkArea(L"Close a microphone", [] { CStopOtherPersonTalkingDlg(kOwner).DoModal(); });
}

TEST_F(EveryWindow, TheConnectionAndSharingDialogs)
{
    client.JoinMeeting(kMe, kOwner);
    client.AnnounceParticipant(kOwner, kLongName);
    // Each of these calls destroys its window before the next one begins, so no two of them are
    // open together.
    ExpectModelessOnTheWorkArea<CServerSelectionDlg>(L"server-selection");
    ExpectModelessOnTheWorkArea<CTroubleShootDlg>(L"troubleshoot");
    ExpectModelessOnTheWorkArea<CHostConnectionLostDlg>(L"host-connection-lost");
    ExpectModelessOnTheWorkArea<CProxyWarningDlg>(L"proxy-warning", std::optional<std::wstring>(kLongName));
    ExpectModelessOnTheWorkArea<CDownloadingFileDlg>(L"upgrade-download");
    ExpectModelessOnTheWorkArea<CMultiMonitorDlg>(L"select-sharing-monitor", CWindow{});
    ExpectModelessOnTheWorkArea<CRequestSharingDlg>(L"request-sharing");
    ExpectModelessOnTheWorkArea<COwnerTakeOverSharingDlg>(L"owner-take-over");
    ExpectModalOnTheWorkArea(L"Already Presenting", [] { CCorvaneAlreadyRunningDlg(true, nullptr).DoModal(); });
    ExpectModalOnTheWorkArea(L"Color Depth Warning", [] { CColorDepthWarningDlg(8, nullptr).DoModal(); });
}

// The webcam window with a picture from each participant, and the chat's list of conversations.
TEST_F(EveryWindow, TheWebcamAndChatWindows)
{
    CWnd owner;
    // Created without WS_VISIBLE: it is there to own the windows below and to serve as the
    // client's main window, and is not itself checked.
    owner.CreateEx(0, nullptr, L"Meeting", WS_OVERLAPPEDWINDOW, {0, 0, 400, 300}, nullptr);
    client.mainWindow = owner;
    client.JoinMeeting(kMe, kOwner);
    client.AnnounceParticipant(kMe, kLongName);
    client.AnnounceParticipant(kOwner, kLongName);
    CVideoWindowHighRes video;
    ASSERT_TRUE(video.Create(owner, false));
    client.manager.GetWindowPositionController()->HandleSetWindowVisible(WindowKind::VideoPopup, true);
    // One stream for each announced participant, 160 by 120 at 24 bits, set up after the window
    // was made visible, so that it has to make room for both while it is open.
    for (const std::uint32_t id : {kMe, kOwner})
        client.manager.GetVideoDecompressorController()->SetupStream(id, CreateBitmapInfoHeader(160, 120, 24).bmiHeader,
                                                                     VideoCodecType::QuarterSize, {});
    PumpMessages();
    ExpectOnTheWorkArea(video, L"webcam-window");
    video.DestroyWindow();

    CChatConversationListDlg conversations(owner);
    ASSERT_TRUE(conversations.Create(owner));
    conversations.Show();
    PumpMessages();
    ExpectOnTheWorkArea(conversations, L"chat-conversation-list");
    conversations.DestroyWindow();

    // Last on purpose: Windows destroys owned windows together with their owner, so the windows
    // above have to be gone by now.
    owner.DestroyWindow();
}

// The presenter's question shows once another participant asks to take over, with that participant's name.
TEST_F(EveryWindow, TheQuestionWhetherToHandOverSharing)
{
    client.JoinMeeting(kMe, kMe, AppState::Presenter);
    client.AnnounceParticipant(kOwner, kLongName);
    CHostAcceptTakeoverSharingRequestDlg question;
    ASSERT_TRUE(question.Create());
    // Passes only the id. The name in the question has to come from the announcement above, which
    // is why that comes first.
    client.manager.GetHostInfoPresenterController()->HandleSharingRequest(kOwner, false, false);
    PumpMessages();
    // Compares the control's text and not what is painted, so it proves that the full name was put
    // in, while the check below covers the place of the dialog.
    EXPECT_THAT(question.GetDlgItem(IDC_ACCEPT_TAKEOVER_TEXT).GetText(), StartsWith(kLongName + L" is requesting"));
    ExpectOnTheWorkArea(question, L"accept-take-over");
    question.DestroyWindow();
}

// The balloon of instructions over the dark layer on which the presenter drags out a region.
TEST_F(EveryWindow, TheRegionSelectionLayer)
{
    client.JoinMeeting(kMe, kMe, AppState::Presenter);
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, L"Presenter", WS_POPUP | WS_VISIBLE, {0, 0, 200, 100}, nullptr));
    CRegionSelectionWindow layer(0, owner);
    ASSERT_TRUE(layer.Create());
    const IMonitorModel& monitors = client.manager.GetMonitorController()->GetModel();
    layer.ShowOnMonitor(monitors.GetMonitorRect(monitors.GetPrimaryMonitor()));
    PumpMessages();
    // The layer covers the whole display, under a task bar too; what it shows has to stay on the work area.
    ExpectWithin(monitors.GetMonitorRect(monitors.GetPrimaryMonitor()), layer, L"region-selection");
    HWND balloon = nullptr;
    // The test has no handle to the balloon, so it walks the top-level windows from the top of the
    // z-order down and takes a visible one that the layer owns. The loop does not stop at a match:
    // with several, the lowest would be kept.
    for (HWND candidate = ::GetTopWindow(nullptr); candidate; candidate = ::GetWindow(candidate, GW_HWNDNEXT))
        if (::GetWindow(candidate, GW_OWNER) == layer.Handle() && ::IsWindowVisible(candidate))
            balloon = candidate;
    // Without this a missing balloon would go on as a null handle into the check below.
    ASSERT_NE(balloon, nullptr);
    ExpectOnTheWorkArea(balloon, L"region-selection-instructions");
    layer.DestroyWindow();
    owner.DestroyWindow();
}

// The presenter's frame round the shared display, with the tab and all its buttons on it, as the application puts it.
TEST(EveryPresenterWindow, TheFrameAndItsTab)
{
    // Brings its own client, which is why this is a plain TEST. It is declared first and so
    // destroyed last, after the tab and the buttons that refer to its display information.
    PresentingDisplay display({}, TheMachinesMonitors());
    const CRect area = PrimaryWorkArea(display.client);
    CCorvaneTabController& tabs = *display.client.manager.GetCorvaneTabController();
    display.client.manager.GetUserInfoController()->SetUserName(kLongName);
    display.client.manager.GetUserInfoController()->SetInitialConnectComplete();
    tabs.SetTabShown(true);
    const CDisplayInfo& info = display.window->GetDisplayInfo();
    CCorvaneTab tab(display.window->GetTabHolder(), info);
    // Each button is handed over as a unique_ptr, so the tab owns it from here on. All eight are
    // set before the tab is shown, which makes it as wide as this test can get it.
    tab.SetButton(TabElement::MenuButton, std::make_unique<CMenuButton>(info));
    tab.SetButton(TabElement::RaiseHandButton, std::make_unique<CRaiseHandButton>(&info));
    tab.SetButton(TabElement::ParticipantsButton, std::make_unique<CParticipantButton>(&info));
    tab.SetButton(TabElement::PointerButton, std::make_unique<CToolButton>(info, CToolButton::Kind::Pointer));
    tab.SetButton(TabElement::ToolButton, std::make_unique<CToolButton>(info, CToolButton::Kind::Pen));
    tab.SetButton(TabElement::AudioButton, std::make_unique<CAudioButton>(info));
    tab.SetButton(TabElement::ShareDesktopButton, std::make_unique<CShareDesktopButton>(info));
    tab.SetButton(TabElement::ShareRegionButton, std::make_unique<CShareDesktopRegionButton>(info));
    display.window->ShowTab(true);
    display.Press(display.window->GetFrameRect().CenterPoint()); // ends the preparation
    // The press and the showing of the tab may leave messages behind; they are handled before any
    // rectangle is read or balloon looked for.
    PumpMessages();
    ExpectWithin(area, *display.window, L"presenter-frame");
    ExpectWithin(area, tab, L"presenter-tab");

    // The notice that points at the tab's tools.
    std::vector<HWND> balloons;
    ::EnumThreadWindows(::GetCurrentThreadId(), &AddShownBalloon, reinterpret_cast<LPARAM>(&balloons));
    // An empty list would let the loop below pass without having checked anything.
    ASSERT_FALSE(balloons.empty());
    for (const HWND balloon : balloons)
        ExpectWithin(area, balloon, L"presenter-tab-notice");
}

} // namespace
