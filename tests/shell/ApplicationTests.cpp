/*
 * Runs the whole client application inside the test process and plays the server's part by calling
 * the controllers directly. The fixtures build on one another: the base one starts and ends the
 * application, and the derived ones add a meeting, an audio setup or another command line. A test
 * requests a state, triggers the change and then often pumps messages with WaitUntil, because part
 * of the work happens on later ticks. Results are read back from the models, the real windows, the
 * captured log and the messages posted towards the server. The controllers are reached through one
 * global manager, which the application has to set up first.
 */
#include "resources/sharing/SharingIds.h"
#include "client/shell/ClientApp.h"
#include "client/chat/ChatWnd.h"
#include "client/participants/ParticipantPopup.h"
#include "controllers/annotation/PointerDataController.h"
#include "controllers/application/ExitController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/chat/ConversationDataController.h"
#include "controllers/display/MonitorController.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/participants/KnockController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/participants/RaiseHandController.h"
#include "controllers/server/PostMessageToServerController.h"
#include "controllers/sharing/DesktopBitmapController.h"
#include "controllers/sharing/HostInfoClientController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "controllers/video/VideoDecompressorController.h"
#include "controllers/windows/ConferenceWindowUIController.h"
#include "controllers/windows/WindowPositionController.h"
#include "foundation/Dib.h"
#include "framework/Format.h"
#include "protocol/AnnotationMessages.h"
#include "protocol/AudioMessages.h"
#include "protocol/KnockMessages.h"
#include "protocol/LifecycleMessages.h"
#include "registrations/ProductConstants.h"
#include "registrations/RegistryNames.h"
#include "settings/Preference.h"
#include "sharing/viewer/PointerWnd.h"
#include "support/LogCapture.h"
#include "support/WindowDriver.h"
#include "support/controllers/HintRecorder.h"
#include "support/controllers/TestClient.h"

namespace CorvaneClient
{
namespace
{
// The real application on two monitors, without a server.
class Application : public testing::Test
{
protected:
    // The arguments are a parameter so that a derived fixture can start the application
    // differently. InitInstance applies them only later, in SetUp.
    explicit Application(std::vector<std::wstring> arguments = {L"Corvane.exe", L"STARTSHARE:0,0,400,300",
                                                                L"MONITOR:1"})
        : app(std::move(arguments), monitors)
    {
    }

    void SetUp() override
    {
        // Stored before InitInstance, so that start-up already finds the value.
        CIntPreference(kPerUser, RegistryKey::kProduct, RegistryValue::kUELogging).Set(0);
        // Gets index 1, to the right of the monitor that the fake starts with. It must be there
        // before InitInstance, which applies MONITOR:1 from the command line.
        monitors.Add({1920, 0, 3840, 1080});
        app.InitInstance();
    }
    void TearDown() override { app.ExitInstance(); }

    CApplicationState& State() { return manager.GetApplicationStateModel(); }

    // Makes the change within the call, so that a test can look at the new state on its next line.
    // RequestState alone only records the wish.
    void Enter(AppState state)
    {
        State().RequestState(state);
        app.TriggerPossibleMajorStateChangeNow();
    }

    // Goes through the viewer's state as a user would, and chooses the monitors before presenting
    // begins, since the presenter's windows are made from that selection.
    CHostInfoPresenterController& PresentBothMonitors()
    {
        manager.GetUserInfoController()->SetParticipantId(1);
        Enter(AppState::Viewer);
        manager.GetMonitorController()->SetSharedMonitors({0, 1});
        Enter(AppState::Presenter);
        // Asked for only once presenting has begun. Callers use the reference while the client
        // still presents.
        CHostInfoPresenterController& presenter = *manager.GetHostInfoPresenterController();
        // The last number is the display's id, the same one that SetSharedMonitors and
        // IsDisplayShared take. The second display's region starts at x = 1920, so it lies on
        // monitor 1, and being 400 wide it ends at 2320.
        presenter.StartSharingDisplay({{0, 0, 400, 300}, 24, 0});
        presenter.StartSharingDisplay({{1920, 0, 2320, 300}, 24, 1});
        return presenter;
    }

    // The order of these three members matters. The application is constructed with the monitors
    // and must not outlive them, and the manager reference dereferences a global pointer that has
    // to be set by then.
    CFakeMonitors monitors;
    CClientApp app;
    CControllerManager& manager = *g_pControllerManager;
};

TEST_F(Application, StartsInTheMeetingListWithTheCommandLineApplied)
{
    // No state was requested, so InitInstance alone has led here. STARTSHARE gives x, y, width and
    // height, which at the origin are the same numbers as the rectangle's edges.
    EXPECT_EQ(State().GetState(), AppState::MeetingList);
    EXPECT_EQ(manager.GetMonitorController()->GetModel().GetSharedRect(), CRect(0, 0, 400, 300));
    EXPECT_EQ(manager.GetMonitorController()->GetModel().GetCurrentMonitor(), 1);
}

// Made once at start-up, not at the first entry into a meeting, whose join its start would hold up.
TEST_F(Application, MakesTheBoardViewAtStartUp)
{
    // Passing the last match back in continues the search behind it. Another process, such as a
    // second test run, may have a window with the same title, so a match counts only if this
    // process owns it.
    HWND view = nullptr;
    while ((view = FindWindowExW(nullptr, view, nullptr, L"Board Registering Window")))
    {
        DWORD process = 0;
        GetWindowThreadProcessId(view, &process);
        // Leaves the loop with the handle still set. If no window belongs to this process, the
        // search ends with null, which the expectation below reports.
        if (process == GetCurrentProcessId())
            break;
    }
    EXPECT_NE(view, nullptr);
}

TEST_F(Application, TwoSafeTriggersChangeTheStateOnceAndLater)
{
    // Capturing starts after SetUp, so changes of state made during start-up are not counted.
    const CLogCapture log;
    State().RequestState(AppState::Viewer);
    app.TriggerPossibleMajorStateChangeSafe();
    app.TriggerPossibleMajorStateChangeSafe();
    // No messages have been pumped yet, so the state is still the old one: this trigger only
    // schedules the change.
    EXPECT_EQ(State().GetState(), AppState::MeetingList);

    ASSERT_TRUE(WaitUntil([&] { return !app.IsStateChangePending(); }));
    EXPECT_EQ(State().GetState(), AppState::Viewer);
    // The second trigger came while the first was pending, and both together lead to a single
    // change.
    EXPECT_EQ(log.Count(L"ChangeState_Internal done"), 1);
}

TEST_F(Application, StopsSharingADisplayThatIsNoLongerChosen)
{
    CHostInfoPresenterController& presenter = PresentBothMonitors();

    // The new selection does not end the sharing at once, so the test pumps messages until display
    // 0 has stopped. Display 1 must be unaffected by that.
    manager.GetMonitorController()->SetSharedMonitors({1});
    ASSERT_TRUE(WaitUntil([&] { return !presenter.GetModel().IsDisplayShared(0); }));
    EXPECT_TRUE(presenter.GetModel().IsDisplayShared(1));

    // With nothing left to share, the client falls back to the viewer's state without any request
    // from the test.
    manager.GetMonitorController()->SetSharedMonitors({});
    EXPECT_TRUE(WaitUntil([&] { return State().GetState() == AppState::Viewer; }));
}

// The presenter's windows, made from the selection, hear it again once they are all there, and fit themselves to it.
TEST_F(Application, EnteringThePresentersStateAnnouncesTheSharedMonitorsAgain)
{
    manager.GetUserInfoController()->SetParticipantId(1);
    Enter(AppState::Viewer);
    manager.GetMonitorController()->SetSharedMonitors({0, 1});
    // Made after the selection, so that the hint of SetSharedMonitors itself is not recorded and
    // what remains comes from entering the state.
    CHintRecorder hints(manager.GetMonitorController()->GetModel());
    Enter(AppState::Presenter);
    ASSERT_EQ(State().GetState(), AppState::Presenter);
    // Exactly one hint is expected, although the selection checked below is the same as before.
    EXPECT_EQ(hints.Take(), std::vector{MonitorHint::Changed});
    EXPECT_EQ(manager.GetMonitorController()->GetModel().GetSharedMonitors(), (std::vector{0, 1}));
}

TEST_F(Application, LeavingThePresentersStateLeavesNoMonitorShared)
{
    PresentBothMonitors();
    // Shows that the selection was there while presenting, so that its being empty afterwards is
    // the work of leaving the state.
    EXPECT_EQ(manager.GetMonitorController()->GetModel().GetSharedMonitors(), (std::vector{0, 1}));
    Enter(AppState::Viewer);
    EXPECT_EQ(State().GetState(), AppState::Viewer);
    EXPECT_TRUE(manager.GetMonitorController()->GetModel().GetSharedMonitors().empty());
}

TEST_F(Application, TheDialogsOfTheStateMoveToTheNextPresenterWindowWhenTheFirstDisplayStops)
{
    CHostInfoPresenterController& presenter = PresentBothMonitors();
    // Remembered while display 0 is still shared, to be compared with the main window that takes
    // over.
    const HWND first = app.GetMainWindowHandle();

    manager.GetMonitorController()->SetSharedMonitors({1});
    ASSERT_TRUE(WaitUntil([&] { return !presenter.GetModel().IsDisplayShared(0); }));
    const HWND next = app.GetMainWindowHandle();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, first);

    // Windows destroys what a window owns with it, so the sheet would be gone had it stayed with the first.
    manager.GetWindowPositionController()->HandleSetWindowVisible(WindowKind::Preferences, true);
    // Looked up by title, as a user would find it. The owner is then checked to be the new main
    // window.
    const CWindow options = FindWindowByTitle(L"Options");
    ASSERT_TRUE(options);
    EXPECT_TRUE(IsWindowVisible(options));
    EXPECT_EQ(::GetWindow(options, GW_OWNER), next);
}

// A meeting whose microphones open by themselves, with the local user 1 and `talkers` others who talk.
class AutoOpenMicMeeting : public Application
{
protected:
    using Application::Application;

    static constexpr std::uint32_t kMe = 1;

    // Call this before entering the viewer's state. Prepare(2, 2), for example, announces
    // participants 1, 2 and 3, of whom 2 owns the meeting and 2 and 3 talk. Passing kMe as the
    // owner makes the local user the owner.
    void Prepare(std::uint32_t ownerId, int talkers)
    {
        manager.GetUserInfoController()->SetParticipantId(kMe);
        manager.GetConferenceInfoController()->SetOwnerID(ownerId);
        CParticipantListController& people = *manager.GetParticipantListController();
        // Both ends are included: the first round is the local user, the others are the talkers.
        // With no talkers the loop still runs once.
        for (std::uint32_t id = kMe; id <= kMe + talkers; ++id)
        {
            CParticipantMessage presence;
            presence.userId = id;
            presence.userName = L"P" + std::to_wstring(id);
            presence.present = true;
            people.HandleParticipantMessage(presence);
            // The local user is not reported as talking, since a microphone that is already open
            // would leave nothing to observe.
            if (id != kMe)
                people.HandleTalkStateMessage(CChangeTalkStateMessage(id, 0, 1));
        }
        CAudioInfoController& audio = *manager.GetAudioInfoController();
        audio.SetAudioEnabledOnServer(true, AudioMode::Computer);
        audio.HandleAutoOpenMicMessage(CAutoOpenMicMessage(true));
        // Subscribed last, so that nothing posted during the preparation is counted.
        m_posts.Subscribe(manager.GetPostMessageToServerController());
    }

    // The offer comes on a tick of its own, which also carries the question and its answer.
    int OwnMicrophoneOpenings()
    {
        // A timeout fails the test here, but the count is still returned. Once the prompt is
        // handled, later calls return without a long wait.
        EXPECT_TRUE(WaitUntil([&] { return manager.GetAudioInfoController()->GetModel().IsOpenMicPromptHandled(); }));
        return m_openings;
    }

    // The local user is an ordinary participant here, with user 2 as the owner, so the client has
    // to ask. The button is the answer given to its question.
    int OpeningsAfterAnswering(int button)
    {
        Prepare(2, 2);
        // Has to be ready before the state is entered and to live until the prompt is handled. A
        // modal dialog waits for its answer, so without the script the test would hang in it.
        CModalScript script;
        script.When(L"Open Microphone", [button](CWindow dialog) { ClickControl(dialog, button); });
        Enter(AppState::Viewer);
        return OwnMicrophoneOpenings();
    }

private:
    // Hears whatever the client posts to the server. The cast gives null for messages of other
    // types, and talk states of other users or closings of the microphone are passed over too.
    void Count(const PostedMessage& posted)
    {
        const auto* talk = dynamic_cast<const CChangeTalkStateMessage*>(posted.message);
        if (talk && talk->userId == kMe && talk->talking == 1)
            ++m_openings;
    }

    int m_openings = 0;
    // Bound to Count here, but it hears nothing until Prepare subscribes it.
    IPostMessageToServerObserver m_posts{this, &AutoOpenMicMeeting::Count};
};

TEST_F(AutoOpenMicMeeting, OpensTheOwnersMicrophoneOnceWithoutAsking)
{
    Prepare(kMe, 2);
    Enter(AppState::Viewer);
    EXPECT_EQ(OwnMicrophoneOpenings(), 1);
    // The server says the same thing again after the microphone has been opened, which must not
    // open it a second time.
    manager.GetAudioInfoController()->HandleAutoOpenMicMessage(CAutoOpenMicMessage(true));
    // Nothing is expected to happen, so a passing run waits out the full 300 milliseconds.
    EXPECT_FALSE(WaitUntil([&] { return OwnMicrophoneOpenings() > 1; }, std::chrono::milliseconds(300)));
}

TEST_F(AutoOpenMicMeeting, OpensAParticipantsMicrophoneOnYes)
{
    EXPECT_EQ(OpeningsAfterAnswering(IDOK), 1);
}

// The prompt counts as handled after a refusal too, so the zero comes from the answer and not from
// looking too early.
TEST_F(AutoOpenMicMeeting, LeavesAParticipantsMicrophoneClosedOnNo)
{
    EXPECT_EQ(OpeningsAfterAnswering(IDCANCEL), 0);
}

TEST_F(AutoOpenMicMeeting, NeitherAsksNorOpensWhenNineTalkAlready)
{
    // Participants 2 to 10 talk. The prompt must still end up marked as handled, or the wait in
    // the next check would time out, even though no question is shown.
    Prepare(2, 9);
    Enter(AppState::Viewer);
    EXPECT_EQ(OwnMicrophoneOpenings(), 0);
    EXPECT_FALSE(FindWindowByTitle(L"Open Microphone"));
}

// The local user 1 in a meeting with voice over the computer, whose microphone was never set up.
class MicrophoneNeverSetUp : public AutoOpenMicMeeting
{
protected:
    // Does its own preparation instead of calling Prepare, because no auto-open message may
    // arrive: an opening must come from the request that the test makes.
    void SetUp() override
    {
        AutoOpenMicMeeting::SetUp();
        manager.GetUserInfoController()->SetParticipantId(kMe);
        manager.GetConferenceInfoController()->SetOwnerID(2);
        CParticipantMessage presence;
        presence.userId = kMe;
        presence.userName = L"P1";
        presence.present = true;
        manager.GetParticipantListController()->HandleParticipantMessage(presence);
        CAudioInfoController& audio = *manager.GetAudioInfoController();
        // Only the microphone is left unconfigured. The speakers count as set up, so they give no
        // reason of their own to run the wizard.
        audio.SetAudioInputWizardRun(false);
        audio.SetAudioOutputWizardRun(true);
        audio.SetAudioEnabledOnServer(true, AudioMode::Computer);
        posts.Subscribe(manager.GetPostMessageToServerController());
        Enter(AppState::Viewer);
        // Open My Mic asks for nothing on a computer without a microphone.
        if (audio.GetModel().GetInputDeviceCount() == 0)
            audio.SetDeviceLists({{0, L"Headset"}}, {{0, L"Speakers"}});
    }

    // Writes into the same list as the script's handlers, which is what makes the order of alert,
    // wizard and opening comparable.
    void Record(const PostedMessage& posted)
    {
        const auto* talk = dynamic_cast<const CChangeTalkStateMessage*>(posted.message);
        if (talk && talk->userId == kMe && talk->talking == 1)
            said.push_back("open");
    }

    std::vector<std::string> said;
    IPostMessageToServerObserver posts{this, &MicrophoneNeverSetUp::Record};
};

// Open My Mic says first that the microphone must be configured and runs the wizard, and asks the server to open it
// only then: asked for at once, the microphone opened while the alert said that it was not set up.
TEST_F(MicrophoneNeverSetUp, OpenMyMicAlertsAndRunsTheWizardBeforeTheMicrophoneOpens)
{
    {
        // The block ends the script before the server's answer arrives. A second alert would then
        // stay on the screen, where the last check looks for it.
        CModalScript script;
        script
            .When(kProductSoftwareName,
                  [&](CWindow box) {
                      // Noted before the box is dismissed, because closing it lets the client go
                      // on to the wizard.
                      said.push_back("alert");
                      Dismiss("You must configure your microphone before using it.")(box);
                  })
            .When(L"Audio Setup Wizard", [&](CWindow sheet) {
                said.push_back("wizard");
                // Posted and not sent, so that this handler returns before the sheet begins to
                // close. Cancelling is enough for the wizard to count as run, as checked below.
                sheet.Post(WM_COMMAND, IDCANCEL, 0);
            });
        manager.GetAudioInfoController()->ShowAudioWindowIfNeeded();
        // Waits for three or more entries, so that a surplus one also ends the wait and shows up
        // in the comparison. On a timeout the message lists what was recorded.
        ASSERT_TRUE(WaitUntil([&] { return said.size() >= 3; })) << testing::PrintToString(said);
    }
    EXPECT_EQ(said, (std::vector<std::string>{"alert", "wizard", "open"}));
    EXPECT_TRUE(manager.GetAudioInfoController()->GetModel().GetAudioInputWizardRun());

    // The server's answer opens it with no second alert or wizard.
    manager.GetParticipantListController()->HandleTalkStateMessage(CChangeTalkStateMessage(kMe, 0, 1));
    EXPECT_FALSE(WaitUntil([] { return static_cast<bool>(FindWindowByTitle(kProductSoftwareName)); },
                           std::chrono::milliseconds(700)));
}

// A one-touch create: the meeting is entered as a viewer only to share the desktop at once. Its settings are new, so
// the client asks about usage statistics, and the server of the command line is not there, which it says.
class OneTouchCreateMeeting : public AutoOpenMicMeeting
{
protected:
    OneTouchCreateMeeting()
        : AutoOpenMicMeeting({L"Corvane.exe", L"ONETOUCHSHARE:create", L"SERVERNAME:127.0.0.1:1",
                              L"STARTSHARE:0,0,400,300", L"MONITOR:1"})
    {
        // Set in the constructor, which runs before SetUp starts the application, so that a box
        // raised during start-up already finds its answer. Both boxes have the same title: one
        // handler answers the question with No, the other dismisses the message that names the
        // server.
        m_script.When(L"Quelm Corvane", [](CWindow question) { Click(FindControlByText(question, L"No")); })
            .When(L"Quelm Corvane", Dismiss("127.0.0.1"));
    }

    // A member and not a local variable, so that it stays in place for the whole test, including
    // TearDown.
    CModalScript m_script;
};

TEST_F(OneTouchCreateMeeting, EntersTheMeetingForTheFirstTimeOnlyWhenPresentingBegins)
{
    // The local user owns the meeting and is alone in it, so the microphone should open without a
    // question once the meeting is really entered.
    Prepare(kMe, 0);
    const CLogCapture log;
    Enter(AppState::Viewer);
    EXPECT_TRUE(log.Contains(L"HandleTryToStartSharing"));
    EXPECT_FALSE(log.Contains(L"init audio"));
    // In the viewer's state the client has tried to start sharing, but audio and the microphone
    // prompt must wait. This too takes the full 300 milliseconds when it passes.
    EXPECT_FALSE(WaitUntil([&] { return manager.GetAudioInfoController()->GetModel().IsOpenMicPromptHandled(); },
                           std::chrono::milliseconds(300)));

    Enter(AppState::Presenter);
    // The capture covers both changes of state, so a count of one rules out a second start of
    // audio as well.
    EXPECT_EQ(log.Count(L"init audio"), 1);
    EXPECT_EQ(OwnMicrophoneOpenings(), 1);
}

// Recognises the question by one of its controls and not by its title. The parameter carries the
// address of the caller's handle, which stays null if nothing matches. Returning TRUE keeps the
// enumeration going, so the last match wins.
BOOL CALLBACK FindVisibleTakeOverQuestion(HWND window, LPARAM found)
{
    if (::IsWindowVisible(window) && ::GetDlgItem(window, IDC_ACCEPT_TAKEOVER_TEXT))
        *reinterpret_cast<HWND*>(found) = window;
    return TRUE;
}

// The question outlives the viewer's windows, which were the main ones when presenting began.
TEST_F(Application, APresenterWhoWasAViewerIsAskedWhenSomeoneWantsToTakeOver)
{
    manager.GetUserInfoController()->SetParticipantId(1);
    Enter(AppState::Viewer);
    manager.GetMonitorController()->SetSharedMonitors({0});
    Enter(AppState::Presenter);
    // User 2 asks to share. The windows are searched right after this call without pumping
    // messages, so the question has to be visible by the time it returns.
    manager.GetHostInfoPresenterController()->HandleSharingRequest(2, false, false);
    HWND question = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindVisibleTakeOverQuestion, reinterpret_cast<LPARAM>(&question));
    EXPECT_TRUE(question);
}

BOOL CALLBACK CollectPointerWindow(HWND window, LPARAM displays)
{
    // The class name is checked first because the downcast is valid only for a window of that
    // class. A display is added once for each window, so two pointers on display 0 give 0 twice.
    if (CWindow(window).GetWindowClass() == CPointerWnd::kClassName)
        reinterpret_cast<std::vector<int>*>(displays)->push_back(
            static_cast<CPointerWnd*>(CWnd::FromHandle(window))->GetKey().displayId);
    return TRUE;
}

// The floating pointer windows of this process, by display.
std::vector<int> PointerWindowDisplays()
{
    std::vector<int> displays;
    ::EnumThreadWindows(::GetCurrentThreadId(), &CollectPointerWindow, reinterpret_cast<LPARAM>(&displays));
    // Windows lists the windows in an order that can change with activation. Sorting lets the
    // tests compare with a fixed list such as 0, 0, 1.
    std::ranges::sort(displays);
    return displays;
}

TEST_F(Application, ShowsRemotePointersInWindowsOfTheirOwnOnlyWhilePresenting)
{
    // The controller belongs to the meeting's state, so it is asked for anew each time.
    const auto place = [&](std::uint32_t owner, int display) {
        // The flag after the first four values tells the two kinds of message apart: false places
        // a pointer, true takes it away.
        manager.GetPointerDataController()->HandlePointerMessage(CPointerMessage(owner, 50, 40, 2, false, 0, display));
    };
    const auto remove = [&](std::uint32_t owner, int display) {
        manager.GetPointerDataController()->HandlePointerMessage(CPointerMessage(owner, 0, 0, 0, true, owner, display));
    };
    manager.GetUserInfoController()->SetParticipantId(1);
    Enter(AppState::Viewer);
    place(5, 0);
    EXPECT_TRUE(PointerWindowDisplays().empty()); // the viewer's display window draws it

    manager.GetMonitorController()->SetSharedMonitors({0, 1});
    Enter(AppState::Presenter);
    CHostInfoPresenterController& presenter = *manager.GetHostInfoPresenterController();
    presenter.StartSharingDisplay({{0, 0, 400, 300}, 24, 0});
    presenter.StartSharingDisplay({{1920, 0, 2320, 300}, 24, 1});
    // Two owners point at display 0 and one at display 1, so the windows are counted per pointer
    // and not per display.
    place(5, 0);
    place(6, 0);
    place(7, 1);
    EXPECT_EQ(PointerWindowDisplays(), std::vector({0, 0, 1}));

    // Both go on one tick, after the notices.
    remove(5, 0);
    remove(6, 0);
    // No messages have been pumped since the removals, so all three windows must still be there.
    EXPECT_EQ(PointerWindowDisplays().size(), 3);
    EXPECT_TRUE(WaitUntil([] { return PointerWindowDisplays() == std::vector({1}); }));

    // A display that stops being shared takes its pointers' windows with it.
    manager.GetMonitorController()->SetSharedMonitors({0});
    EXPECT_TRUE(WaitUntil([] { return PointerWindowDisplays().empty(); }));
}

// Twenty webcams came and went while a participant typed a post, and his keys went to a window shown meanwhile:
// whatever the server's messages bring up, the keyboard stays in the chat entry and no key typed there is lost.
TEST_F(Application, WhatTheServersMessagesShowLeavesTheKeyboardInTheChatEntry)
{
    manager.GetUserInfoController()->SetParticipantId(1);
    Enter(AppState::Viewer);
    manager.GetUserInfoController()->SetInitialConnectComplete();
    manager.GetConversationDataController()->SetChatEnabledOnServer(true);
    manager.GetVideoDecompressorController()->SetVideoEnabledOnServer(true);
    manager.GetKnockController()->SetKnockEnabled(true);
    // Lets the windows that these settings bring up appear now, so that they do not disturb the
    // bursts later.
    PumpMessages();
    // Viewing a presenter's desktop, with the tab of its buttons.
    manager.GetHostInfoClientController()->HandleHostInfo(2, {{0, 0, 800, 600}, 32, 0});
    // Size, depth and display agree with the host info above, and the whole area is then reported
    // as changed, so that there is a desktop to show.
    manager.GetDesktopBitmapController()->CreateBitmap({800, 600}, 32, 0);
    manager.GetHostInfoClientController()->SetDisplayHasData(0);
    manager.GetConferenceWindowUIController()->SetDisplayViewValue(0, 0);
    manager.GetDesktopBitmapController()->HandleBitmapChanged(CRegion(CRect(0, 0, 800, 600)), 0);
    PumpMessages();
    // The participant window, which holds the chat while a desktop is shown.
    manager.GetWindowPositionController()->HandleSetWindowVisible(WindowKind::ParticipantPopup, true);
    const auto* popup =
        dynamic_cast<const CParticipantPopup*>(CWnd::FromHandle(::FindWindowW(L"CorvaneParticipantPopup", nullptr)));
    // The cast gives null both for a missing window and for one of another class. The test must
    // stop then, since the popup is dereferenced next.
    ASSERT_TRUE(popup);
    const CWindow entry = popup->GetChat().GetEditBox();
    ASSERT_TRUE(WaitUntil([&] { return entry.IsVisible(); }));

    const auto participant = [&](std::uint32_t id, bool present) {
        CParticipantMessage message;
        message.userId = id;
        message.userName = Format(L"Guest %u", id);
        message.present = present;
        manager.GetParticipantListController()->HandleParticipantMessage(message);
    };
    // Each burst is called with i from 0 to 199 and turns that number into one server message or a
    // few.
    const struct
    {
        const char* kind;
        std::function<void(std::uint32_t)> send;
    } bursts[] = {
        {"webcams announced and stopped",
         [&](std::uint32_t i) {
             auto& video = *manager.GetVideoDecompressorController();
             const std::uint32_t sender = 100 + i % 20;
             // Rounds of twenty alternate: 0 to 19 set the streams up, 20 to 39 remove them, and
             // so on. Round nine, from 180, would remove them again, but the second condition sets
             // them up, so the burst ends with twenty webcams present.
             if (i / 20 % 2 == 0 || i >= 180)
                 video.SetupStream(sender, CreateBitmapInfoHeader(160, 120, 24).bmiHeader, VideoCodecType::QuarterSize,
                                   {});
             else
                 video.RemoveStream(sender);
         }},
        {"participants joining and leaving", [&](std::uint32_t i) { participant(200 + i % 20, i / 20 % 2 == 0); }},
        {"knocks",
         [&](std::uint32_t i) {
             // Every request has an id of its own, 700 to 899, so none repeats an earlier knock.
             manager.GetKnockController()->AddKnockRequest(CKnockToJoinRequestMessage(
                 L"42", 700 + i, L"Kim", L"CORP\\Kim", L"Let me in", L"entry", L"master", KnockKind::Knock, false));
         }},
        {"raised hands",
         [&](std::uint32_t i) {
             // Five participants take turns. As five is odd, each one alternates: 300 raises a
             // hand at i = 0, lowers it at 5 and raises it again at 10.
             participant(300 + i % 5, true);
             manager.GetRaiseHandController()->HandleRaiseHandMessage(
                 i % 2 == 0 ? RaiseHandType::Raised : RaiseHandType::Lowered, 300 + i % 5);
         }},
        {"a telephone bridge",
         [&](std::uint32_t i) {
             auto& audio = *manager.GetAudioInfoController();
             audio.SetAudioEnabledOnServer(true, AudioMode::VoiceBridge);
             // The number ends differently each time, in 0007 for i = 7, so every call changes the
             // setting.
             audio.SetVoiceBridge(Format(L"1-555-555-%04u", i), L"246810");
         }},
    };

    ClickWithTheMouse(entry);
    // Without the focus at the start, the checks after each burst would say nothing about the
    // messages.
    ASSERT_EQ(::GetFocus(), entry.Handle());
    std::wstring typed;
    for (const auto& [kind, send] : bursts)
    {
        SCOPED_TRACE(kind);
        // In a wide format string, %S takes a narrow string. For "knocks " the first three
        // characters are typed before the burst and the other four after it, so the burst falls
        // into the middle of a word.
        const std::wstring word = Format(L"%S ", kind);
        TypeOnTheKeyboard(word.substr(0, word.size() / 2));
        for (std::uint32_t i = 0; i < 200; ++i)
            send(i);
        // Gives the windows caused by the burst the chance to appear and take the focus before the
        // typing goes on.
        PumpMessages();
        TypeOnTheKeyboard(word.substr(word.size() / 2));
        typed += word;
        EXPECT_EQ(::GetFocus(), entry.Handle());
        // The entry is never cleared, so it must hold the words of all the bursts so far. A lost
        // key shows up here even if the focus has come back.
        EXPECT_EQ(entry.GetText(), typed);
    }
}

TEST_F(Application, OnlyAFinalExitCodeRequestsTheExit)
{
    // The change of state is never triggered here. Only the request is examined, since a real exit
    // would end the test process.
    manager.GetExitController()->SetExitState(ExitCode::OfferShortcut);
    EXPECT_EQ(State().GetRequestedState(), AppState::MeetingList);
    manager.GetExitController()->SetExitState(ExitCode::Unexpected);
    EXPECT_EQ(State().GetRequestedState(), AppState::Exiting);
}

// Runs in the child process of the death test. It builds an application of its own because
// carrying out the exit ends the process.
void BeToldThatTheMeetingEnded()
{
    CIntPreference(kPerUser, RegistryKey::kProduct, RegistryValue::kUELogging).Set(0);
    const CFakeMonitors monitors;
    CClientApp app({L"Corvane.exe"}, monitors);
    app.InitInstance();
    CControllerManager& manager = *g_pControllerManager;
    manager.GetUserInfoController()->SetParticipantId(1);
    manager.GetApplicationStateModel().RequestState(AppState::Viewer);
    app.TriggerPossibleMajorStateChangeNow();

    CModalScript script;
    script.When(L"Quelm Corvane", [](CWindow box) {
        // The word on the error stream is what the parent looks for, and it is written only if the
        // box gives the right reason. The button is clicked either way, so that a wrong text fails
        // the test and does not hang it.
        if (FindControlByText(box, L"The owner has ended this meeting."))
            std::cerr << "told" << std::endl;
        ClickControl(box, IDYES);
    });
    manager.GetExitController()->SetExitState(ExitCode::EndedByOwner);
    // Must not return. If it did, the function would end normally and EXPECT_EXIT would report
    // that the process had not exited.
    app.TriggerPossibleMajorStateChangeNow();
}

// A plain test without the fixture, so that no second application is running around it. GoogleTest
// runs suites whose names end in DeathTest before the others.
TEST(ApplicationDeathTest, TellsWhyTheMeetingEndedAndEndsInsideTheTrigger)
{
    EXPECT_EXIT(BeToldThatTheMeetingEnded(), testing::ExitedWithCode(0), "told");
}
} // namespace
} // namespace CorvaneClient
