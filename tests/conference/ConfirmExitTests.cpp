/*
 * Checks the question "Leave Meeting" against a test client: its words, its answers, and the
 * variant that is asked when Windows ends the session. A test joins a meeting, creates the dialog
 * and sets the exit code to WindowClosed; the dialog shows itself in response and replaces that
 * code with the user's answer. The exit controller of the current client is thus the state that
 * both sides share, and the tests read the outcome from its model. The modal variant needs no such
 * request: it is run directly and returns its answer as a button id.
 */
#include "client/conference/ConfirmExitDialog.h"
#include "controllers/application/AutoJoinController.h"
#include "controllers/application/ExitController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/windows/WindowPositionController.h"
#include "protocol/LifecycleMessages.h"
#include "resources/conference/ConferenceWindowIds.h"
#include "support/LayoutCheck.h"
#include "support/WindowDriver.h"
#include "support/controllers/TestClient.h"

#include <gmock/gmock.h>

using namespace CorvaneClient;
using namespace testing;

namespace
{
// Every join here names this id as the owner, so a test picks the role of the local user by
// passing kOwner or kGuest as `me`.
constexpr std::uint32_t kOwner = 1;
constexpr std::uint32_t kGuest = 2;

class ConfirmExit : public Test
{
protected:
    // Static and given its client, so that a test can also fill a meeting of a client other than
    // the fixture's. The list of those present includes the local user: {kOwner} with `me` as
    // kOwner is an owner who is alone.
    static void Join(CTestClient& client, std::uint32_t me, std::initializer_list<std::uint32_t> present,
                     AppState state = AppState::Viewer)
    {
        client.JoinMeeting(me, kOwner, state);
        for (const std::uint32_t id : present)
            client.AnnounceParticipant(id, id == kOwner ? L"Olga" : L"Gus");
    }
    void Join(std::uint32_t me, std::initializer_list<std::uint32_t> present) { Join(client, me, present); }

    // The caller owns the dialog, and resetting the pointer is how a test takes the question away
    // unanswered. The dialog may already be visible on return, if an exit was still waiting for an
    // answer.
    std::unique_ptr<CConfirmExitDialog> CreateModeless()
    {
        auto dialog = std::make_unique<CConfirmExitDialog>(CConfirmExitDialog::Use::Modeless);
        EXPECT_TRUE(dialog->Create());
        return dialog;
    }

    // WindowClosed is the code that means "asking": it stays in the model until an answer replaces
    // it.
    void AskToLeave() { Exit().SetExitState(ExitCode::WindowClosed); }
    CExitController& Exit() const { return *client.manager.GetExitController(); }
    ExitCode GetExitCode() const { return Exit().GetModel().GetExitCode(); }

    static std::wstring TextOf(CWindow dialog, int id) { return dialog.GetDlgItem(id).GetText(); }

    CTestClient client;
};

TEST_F(ConfirmExit, AsksAccordingToTheRoleOfTheLocalUser)
{
    struct Case
    {
        const char* who;
        std::uint32_t me;
        std::initializer_list<std::uint32_t> present;
        AppState state;
        const wchar_t* ok;
        const wchar_t* text;
        // Whether the box that ends the meeting for everyone is offered. It takes both the owner's
        // role and somebody else in the meeting, so the owner who is alone gets the same Yes
        // button as a guest.
        bool endForAll;
    };
    const Case cases[] = {
        {"owner alone",
         kOwner,
         {kOwner},
         AppState::Viewer,
         L"Yes",
         L"\nAre you sure you want to leave the meeting?",
         false},
        {"owner with others",
         kOwner,
         {kOwner, kGuest},
         AppState::Viewer,
         L"OK",
         L"You are about to leave the meeting.",
         true},
        {"presenting guest",
         kGuest,
         {kOwner, kGuest},
         AppState::Presenter,
         L"Yes",
         L"Are you sure you want to leave the meeting?\n\nThis will stop sharing your desktop.",
         false},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.who);
        // A client for each case, so that the participants and the application state of one case
        // don't reach the next.
        CTestClient other;
        // The dialog's constructor is given no client, so the right one has to be current before
        // the dialog is created.
        other.MakeCurrent();
        Join(other, each.me, each.present, each.state);
        const auto dialog = CreateModeless();
        // Not AskToLeave(), which would set the exit code of the fixture's client instead of this
        // one.
        other.manager.GetExitController()->SetExitState(ExitCode::WindowClosed);
        ASSERT_TRUE(dialog->IsVisible());
        EXPECT_EQ(dialog->GetText(), L"Leave Meeting");
        EXPECT_EQ(TextOf(*dialog, IDOK), each.ok);
        EXPECT_EQ(TextOf(*dialog, IDC_CONFIRM_EXIT_TEXT), each.text);
        EXPECT_EQ(dialog->GetDlgItem(IDC_CONFIRM_EXIT_END_FOR_ALL).IsVisible(), each.endForAll);
        EXPECT_THAT(FindLayoutFaults(*dialog), IsEmpty());
        SaveScreenshot(*dialog, std::wstring(L"confirm-exit-") + (each.endForAll ? L"owner" : L"guest"));
        dialog->DestroyWindow();
    }
    // The last case's client ended with the loop, so the fixture's client is made current again
    // before the test is torn down.
    client.MakeCurrent();
}

// Enter and Escape answer through the buttons, so that the exit code never stays at "asking".
TEST_F(ConfirmExit, EveryAnswerSettlesTheExitCodeAndHidesTheQuestion)
{
    struct Case
    {
        const char* how;
        std::function<void(CWindow)> answer;
        bool checkEndForAll;
        ExitCode expected;
    };
    // Both keys go to the OK button: Enter presses it, while Escape must cancel even though the
    // key arrives at OK. OK alone gives two different codes, depending on the box: Quit without
    // it, EndedByOwner with it.
    const Case cases[] = {
        {"Enter", [](CWindow dialog) { PressKey(dialog.GetDlgItem(IDOK), VK_RETURN); }, false, ExitCode::Quit},
        {"Escape", [](CWindow dialog) { PressKey(dialog.GetDlgItem(IDOK), VK_ESCAPE); }, false, ExitCode::None},
        {"the close box", [](CWindow dialog) { dialog.Send(WM_CLOSE); }, false, ExitCode::None},
        {"Cancel", [](CWindow dialog) { ClickControl(dialog, IDCANCEL); }, false, ExitCode::None},
        {"OK, leaving the others", [](CWindow dialog) { ClickControl(dialog, IDOK); }, false, ExitCode::Quit},
        {"OK, ending it for all", [](CWindow dialog) { ClickControl(dialog, IDOK); }, true, ExitCode::EndedByOwner},
    };
    Join(kOwner, {kOwner, kGuest});
    const auto dialog = CreateModeless();
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.how);
        AskToLeave();
        ASSERT_TRUE(dialog->IsVisible());
        // One dialog serves all the cases, so the box is set or cleared explicitly instead of
        // keeping what an earlier case left.
        dialog->CheckDlgButton(IDC_CONFIRM_EXIT_END_FOR_ALL, each.checkEndForAll);
        each.answer(*dialog);
        EXPECT_EQ(GetExitCode(), each.expected);
        EXPECT_FALSE(dialog->IsVisible());
        // An answer hides the window without destroying it; the next round of the loop asks with
        // the same window.
        EXPECT_TRUE(dialog->IsWindow());
        // Back to no exit, so that the next case doesn't start from the Quit or EndedByOwner of
        // this one.
        Exit().SetExitState(ExitCode::None);
    }
}

// The question goes with the windows of a state, as when the user shares the desktop before answering; the question
// made for the new state's windows asks again, in the words of that state, and the exit still waits for its answer.
TEST_F(ConfirmExit, AQuestionThatWentWithItsWindowsIsAskedAgainByTheNext)
{
    Join(kGuest, {kOwner, kGuest});
    auto dialog = CreateModeless();
    AskToLeave();
    ASSERT_TRUE(dialog->IsVisible());
    // The window goes without an answer, so the exit code stays at WindowClosed. That leftover
    // code is what makes the next dialog ask.
    dialog.reset();

    client.ChangeState(AppState::Presenter);
    // No second AskToLeave() comes before this: the new dialog must find the waiting exit by
    // itself while it is created. The state is changed first, because the text is that of a
    // presenter.
    dialog = CreateModeless();
    EXPECT_TRUE(dialog->IsVisible());
    EXPECT_EQ(TextOf(*dialog, IDC_CONFIRM_EXIT_TEXT),
              L"Are you sure you want to leave the meeting?\n\nThis will stop sharing your desktop.");
    SaveScreenshot(*dialog, L"confirm-exit-asked-again-when-presenting");
    ClickControl(*dialog, IDCANCEL);
    EXPECT_EQ(GetExitCode(), ExitCode::None);
    EXPECT_FALSE(dialog->IsVisible());

    // The question that the menu opens, which sets no exit, is asked again at the next request.
    CWindowPositionController& positions = *client.manager.GetWindowPositionController();
    // This way of opening goes through the window positions and leaves the exit code at None,
    // where Cancel put it.
    positions.HandleSetWindowVisible(WindowKind::ConfirmExit, true);
    ASSERT_TRUE(dialog->IsVisible());
    dialog.reset();
    dialog = CreateModeless();
    // With no exit waiting, a new dialog has nothing to ask and stays hidden, although the last
    // request for the window was to show it.
    EXPECT_FALSE(dialog->IsVisible());
    // The same value as in the request before. It must show the new window all the same, so a
    // request can't be dropped merely because it repeats the last one.
    positions.HandleSetWindowVisible(WindowKind::ConfirmExit, true);
    EXPECT_TRUE(dialog->IsVisible());
}

TEST_F(ConfirmExit, OffersTheShortcutWhenTheAutomaticJoinSaysSo)
{
    Join(kGuest, {kOwner, kGuest});
    // With the shortcut on offer, OK leads to OfferShortcut where it would otherwise give Quit,
    // and the client is left with a state change pending.
    client.manager.GetAutoJoinController()->SetShortcutOffered(true);
    const auto dialog = CreateModeless();
    AskToLeave();
    ClickControl(*dialog, IDOK);
    EXPECT_EQ(GetExitCode(), ExitCode::OfferShortcut);
    EXPECT_TRUE(client.stateChangePending);
}

TEST_F(ConfirmExit, StaysHiddenInTheMeetingRoomAndForOtherCodes)
{
    Join(kGuest, {kOwner, kGuest});
    const auto dialog = CreateModeless();
    // A change of the exit code isn't enough to bring up the question; it has to be the code that
    // asks.
    Exit().SetExitState(ExitCode::OfferShortcut);
    EXPECT_FALSE(dialog->IsVisible());

    // The mode changes after the dialog was created, so it has to be looked at when the request
    // comes, not just at creation.
    client.manager.GetApplicationStateModel().SetClientMode(ClientMode::MeetingRoom);
    AskToLeave();
    EXPECT_FALSE(dialog->IsVisible());
}

TEST_F(ConfirmExit, AtTheEndOfTheSessionOnlyYesLetsWindowsGoOn)
{
    Join(kOwner, {kOwner, kGuest});
    struct Case
    {
        const char* how;
        CModalScript::Step answer;
        bool endForAll;
        // What DoModal returns: IDYES lets the session end, IDNO holds it up. The exit code has to
        // agree with it, so a No leaves None.
        int result;
        ExitCode expected;
    };
    const Case cases[] = {
        {"Escape", [](CWindow dialog) { PressKey(dialog.GetDlgItem(IDCANCEL), VK_ESCAPE); }, false, IDNO,
         ExitCode::None},
        {"OK", [](CWindow dialog) { ClickControl(dialog, IDOK); }, false, IDYES, ExitCode::Quit},
        {"OK for all", [](CWindow dialog) { ClickControl(dialog, IDOK); }, true, IDYES, ExitCode::EndedByOwner},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.how);
        // The modal question starts from None: DoModal shows it without any WindowClosed being set
        // first.
        Exit().SetExitState(ExitCode::None);
        CConfirmExitDialog question(CConfirmExitDialog::Use::EndOfSession);
        CModalScript script;
        // Registered before DoModal, which doesn't return until the question is answered. The
        // script recognises the dialog by its title, so a changed title would leave the question
        // without an answer.
        script.When(L"Leave Meeting", [&](CWindow dialog) {
            dialog.Send(WM_CLOSE); // ignored: Windows must have an answer
            // This and the answer below reach a live dialog just because the WM_CLOSE above didn't
            // end it.
            dialog.CheckDlgButton(IDC_CONFIRM_EXIT_END_FOR_ALL, each.endForAll);
            each.answer(dialog);
        });
        EXPECT_EQ(question.DoModal(), each.result);
        EXPECT_EQ(GetExitCode(), each.expected);
    }
}

} // namespace
