/*
 * Checks how the conference-server view enters a meeting, watches its connections and leaves, with
 * scripted answers in place of a server. A handler given to Answer receives the request as it was
 * sent and turns it into the reply, so it has to be installed before the call that sends the
 * request. Messages that the server sends by itself are queued and handled in a tick. The tests
 * then look at the models of the controllers, the exit state, the messages sent, and the texts and
 * program starts that the client recorded.
 */
#include "conference_view/ViewClient.h"
#include "controllers/application/VardelIntegrationController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/server/ProtocolDefinitionController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "libSecureSockets/SocketCrypto.h"
#include "protocol/ControlMessages.h"
#include "protocol/ServerNetworkMessages.h"
#include "protocol/SessionMessages.h"
#include "protocol/SharingMessages.h"
#include "support/LogCapture.h"

#include <cstring>

namespace CorvaneClient
{
namespace
{

TEST(Entering, AnUnreachableServerIsReportedWithoutEndingTheClient)
{
    CViewClient client(kGuest);
    client.main->reachable = false;
    client.Server().ConnectToServer(L"host", 443);

    EXPECT_EQ(client.shown, Texts{L"The 'host' server is not available.\nTry again later or select another server."});
    EXPECT_EQ(client.State(), ConferenceServerState::NotConnected);
    // The exit code stays at None, so the user can choose another server in the same client.
    EXPECT_EQ(client.Exit().GetExitCode(), ExitCode::None);
}

TEST(Entering, CreatingSendsThePasswordAndKeepsTheIdAndTheSecrets)
{
    // Captures from before the client exists, so the check at the end covers everything logged
    // while connecting and creating.
    const CLogCapture log;
    CViewClient client(kOwner);
    client.manager.GetConferenceInfoController()->SetConferencePassword(L"sesame");
    client.main->Answer<CCreateConferenceMessage>([](auto& message) {
        EXPECT_EQ(message.password, L"sesame");
        // The request goes out with Error in it, so the meeting counts as created only because the
        // handler below puts Success there.
        EXPECT_EQ(message.resultCode, ConferenceResult::Error);
        EXPECT_EQ(message.udpPort, 5004u);
        EXPECT_EQ(message.connectedServer, L"host (Fastest server selection disabled)");
        message.resultCode = ConferenceResult::Success;
        // The meeting's id isn't sent in a field of its own here: "m42" has to be taken from the
        // cid in this address.
        message.conferenceUrl = L"http://host/CL?cid=m42";
        message.ownerKey = 987654;
        message.audioText = L"voicekey";
    });
    client.Server().ConnectToServer(L"host", 443);
    client.Server().CreateConference();

    const CConferenceInfo& meeting = client.manager.GetConferenceInfoController()->GetModel();
    EXPECT_EQ(client.State(), ConferenceServerState::InMeeting);
    EXPECT_EQ(meeting.GetConferenceId(), L"m42");
    EXPECT_EQ(meeting.GetOwnerKey(), 987654u);
    EXPECT_EQ(client.manager.GetAudioInfoController()->GetModel().GetAudioKeyText(), L"voicekey");
    EXPECT_TRUE(client.audio->open);
    // The owner key, the password and the audio key have all passed through the client by now, and
    // none of them may appear in the log.
    EXPECT_FALSE(log.Contains(L"987654") || log.Contains(L"sesame") || log.Contains(L"voicekey"));
}

TEST(Entering, TheAnswerAboutTheTelephoneBridgeIsKept)
{
    // Both answers are tried, so a model that merely keeps its default value can't pass.
    for (const bool bridge : {true, false})
    {
        CViewClient client(kGuest);
        client.main->Answer<CPSTNEnabledOnServerMessage>([=](auto& message) { message.enabled = bridge; });
        client.Join();
        EXPECT_EQ(client.manager.GetAudioInfoController()->GetModel().IsPSTNEnabledOnServer(), bridge);
    }
}

TEST(Entering, AWrongPasswordIsRefusedAndTheRightOneThenAdmitted)
{
    CViewClient client(kGuest);
    client.main->Answer<CParticipantMessage>([](auto& message) {
        // The request carries a hash instead of the password, so the handler compares hashes.
        const bool right = message.passwordHash == libSecureSockets::HashPassword(L"right");
        // SuccessWithoutAudio still admits the user; it differs from Success in that audio is then
        // marked as not enabled on the server.
        message.resultCode = right ? ConferenceResult::SuccessWithoutAudio : ConferenceResult::WrongPassword;
    });
    client.Server().ConnectToServer(L"host", 443);
    client.manager.GetConferenceInfoController()->SetConferencePassword(L"wrong");
    client.Server().JoinConference();
    EXPECT_EQ(client.shown, Texts{L"The password is incorrect. Please try again."});
    // The refusal leaves the connection up, and the second try below joins without connecting
    // again.
    EXPECT_EQ(client.State(), ConferenceServerState::Connected);

    client.manager.GetConferenceInfoController()->SetConferencePassword(L"right");
    // A user who holds an owner key asks for the ownership after joining, hence the one
    // CChangeOwnerMessage at the end.
    client.manager.GetConferenceInfoController()->SetOwnerKey(7);
    client.Server().JoinConference();
    EXPECT_EQ(client.State(), ConferenceServerState::InMeeting);
    EXPECT_FALSE(client.manager.GetAudioInfoController()->GetModel().IsAudioEnabledOnServer());
    EXPECT_EQ(client.main->Take<CChangeOwnerMessage>().size(), 1u);
}

// A link's first try goes without a password; the server refuses it as it refuses a wrong one.
TEST(Entering, ATryWithoutAPasswordIsNotCalledIncorrectButMarksTheMeetingAsHavingOne)
{
    CViewClient client(kGuest);
    std::vector<std::wstring> hashes;
    client.main->Answer<CParticipantMessage>([&](auto& message) {
        hashes.push_back(message.passwordHash);
        message.resultCode = ConferenceResult::WrongPassword;
    });
    client.Server().ConnectToServer(L"host", 443);
    // The meeting isn't known to have a password yet; it is the refusal that teaches the client
    // so.
    ASSERT_FALSE(client.manager.GetConferenceInfoController()->GetModel().IsPasswordProtected());
    client.Server().JoinConference();
    // Nothing at all is shown, not even an alert without a text, which would appear here as an
    // empty string.
    EXPECT_EQ(client.shown, Texts{});
    EXPECT_TRUE(client.manager.GetConferenceInfoController()->GetModel().IsPasswordProtected());
    EXPECT_EQ(client.State(), ConferenceServerState::Connected);
    EXPECT_EQ(hashes, std::vector<std::wstring>{libSecureSockets::HashPassword(L"")}) << "the try is sent as before";
}

// Each refusal that has a text of its own shows it, any other an alert without a text; the connection stays up for
// another try.
TEST(Entering, ARefusedJoinOrCreateSaysWhy)
{
    constexpr wchar_t kJoinFailed[] =
        L"Unable to join the meeting. Contact the Quelm Corvane Server administrator for assistance.";
    constexpr wchar_t kCreateFailed[] = L"There was an error connecting to the Quelm Corvane Server. Please try again.";
    constexpr wchar_t kNoAccount[] = L"That account does not exist. Please try again.";
    constexpr wchar_t kNoWebService[] = L"The Web service is temporarily unavailable.";
    // The same result can read differently for joining and creating: WebServiceUnavailable has a
    // text for a join and none for a create.
    const struct
    {
        ConferenceResult result;
        const wchar_t* joinText;
        const wchar_t* createText;
    } cases[] = {
        {ConferenceResult::Error, kJoinFailed, kCreateFailed},
        {ConferenceResult::NoSuchAccount, kNoAccount, kNoAccount},
        {ConferenceResult::WebServiceUnavailable, kNoWebService, L""},
        {ConferenceResult::MeetingNotActive, L"The meeting is no longer active.", L""},
        {ConferenceResult{4}, L"", L""},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(static_cast<int>(test.result));
        CViewClient client(kGuest);
        client.main->Answer<CParticipantMessage>([&](auto& message) { message.resultCode = test.result; });
        client.main->Answer<CCreateConferenceMessage>([&](auto& message) { message.resultCode = test.result; });
        client.Server().ConnectToServer(L"host", 443);
        client.manager.GetConferenceInfoController()->SetConferencePassword(L"typed");

        client.Server().JoinConference();
        // Goes out on the connection that the refused join has left open.
        client.Server().CreateConference();
        // Two entries, the join's first. An empty text is still an entry, so the alert must have
        // been raised even when it has nothing to say.
        EXPECT_EQ(client.shown, (Texts{test.joinText, test.createText}));
        EXPECT_EQ(client.State(), ConferenceServerState::Connected);
    }
}

// The meeting-room product asked for the join, so its user sees a box of the product, not an alert of the client.
TEST(Entering, ARefusalOfTheRoomsJoinIsAMessageBox)
{
    CViewClient client(kGuest);
    int alerts = 0;
    // `shown` holds the texts of alerts and of message boxes alike, so the alerts are counted
    // separately to tell which of the two it was.
    ISimpleMessageObserver alertCounter{[&] { ++alerts; }};
    alertCounter.Subscribe(client.manager.GetSimpleMessageController());
    // Set before the join, since it decides how the refusal is presented.
    client.manager.GetVardelIntegrationController()->SetIntegrationMode(IntegrationMode::Join);
    client.main->Answer<CParticipantMessage>(
        [](auto& message) { message.resultCode = ConferenceResult::WebServiceUnavailable; });
    client.Server().ConnectToServer(L"host", 443);
    client.Server().JoinConference();

    EXPECT_EQ(client.shown, Texts{L"The Web service is temporarily unavailable."});
    EXPECT_EQ(alerts, 0);
}

TEST(Entering, AMeetingOfAnotherServerIsJoinedWithRetriesAndReleased)
{
    CViewClient client(kGuest);
    // More refusals than the client has patience for: it gives up after 20 requests, with 80
    // refusals left, and tells the user once.
    int refusals = 100;
    client.main->Answer<CCreateGCNOptimizedConferenceMessage>([&](auto& message) {
        message.gcnResult = refusals-- > 0 ? GCNResult::TryAgainLater : GCNResult::Success;
        message.participant.resultCode = ConferenceResult::Success;
        message.participant.userId = 77;
    });
    client.Server().ConnectToServer(L"elsewhere", 443);
    client.Server().JoinConference();
    // Take also removes what it returns, so the count further down starts afresh.
    EXPECT_EQ(client.main->Take<CCreateGCNOptimizedConferenceMessage>().size(), 20u);
    EXPECT_EQ(client.shown, Texts{L"Unable to create optimized connection"});

    // One refusal, then success: the join sends two requests, and the disconnect a third that
    // releases the registration.
    refusals = 1;
    client.Server().JoinConference();
    // The id comes from the participant inside the answer and replaces the one that the client
    // started with.
    EXPECT_EQ(client.manager.GetMyUserId(), 77u);
    client.Server().Disconnect();

    const auto requests = client.main->Take<CCreateGCNOptimizedConferenceMessage>();
    ASSERT_EQ(requests.size(), 3u);
    // The first request is no retry, the second is one, and the third asks not to be registered
    // any longer.
    EXPECT_TRUE(!requests[0].retry && requests[1].retry && !requests[2].registerClient);
    EXPECT_FALSE(client.main->open || client.audio->open);
}

TEST(Watching, ARecoveryIsShownAndALossEndsTheClient)
{
    CViewClient client(kGuest);
    client.Join();
    // Long enough for a keep-alive to be due. While the connection recovers it is held back, and
    // it goes out once the connection is up again.
    client.clock.Advance(10'001);
    client.main->recovering = true;
    client.Tick();
    EXPECT_EQ(client.State(), ConferenceServerState::Recovering);
    EXPECT_TRUE(client.main->sent.empty());

    client.main->recovering = false;
    client.Tick();
    // A second tick at the same time must not send a second keep-alive.
    client.Tick();
    EXPECT_EQ(client.State(), ConferenceServerState::Connected);
    EXPECT_EQ(client.main->TakeTypes(), std::vector{MessageType::ClientKeepAlive});

    // A connection that is closed, unlike one that is recovering, ends the client with Unexpected
    // and stops the queue timer.
    client.main->open = false;
    client.Tick();
    EXPECT_EQ(client.Exit().GetExitCode(), ExitCode::Unexpected);
    EXPECT_FALSE(client.view->IsTimerRunning(CConferenceServerView::kQueueTimer));
}

TEST(Watching, TheMoveOfVoiceToTCPIsAnnouncedOnce)
{
    CViewClient client(kGuest);
    client.Join();
    client.audio->recovering = true;
    // No UDP port is left, which is what the announcement has to tell the server. The state lasts
    // over two ticks, but it is the change that is announced, not the state.
    client.audio->udpPort = 0;
    client.Tick();
    client.Tick();

    const auto announcements = client.main->Take<CSetUDPPortMessage>();
    ASSERT_EQ(announcements.size(), 1u);
    EXPECT_EQ(announcements[0].udpPort, 0);
}

TEST(Leaving, TheEndOfTheMeetingSetsTheExitStateByReasonRoleAndMode)
{
    // The owner's own client takes no exit from an end by the owner, and a reason without a
    // meaning, such as 9, is ignored in the same way. In a meeting room the exit is a plain Quit,
    // and the reason text tells the two ends apart; by_owner also starts another client.
    const struct
    {
        std::uint32_t user;
        ClientMode mode;
        EndReason reason;
        ExitCode code;
        const wchar_t* text;
        std::size_t launches;
    } cases[] = {
        {kGuest, ClientMode::Normal, EndReason::Administrator, ExitCode::EndedByServer, L"why", 0},
        {kGuest, ClientMode::Normal, EndReason::Owner, ExitCode::EndedByOwner, L"", 0},
        {kOwner, ClientMode::Normal, EndReason::Owner, ExitCode::None, L"", 0},
        {kGuest, ClientMode::Normal, EndReason::SenderLeft, ExitCode::None, L"", 0},
        {kGuest, ClientMode::MeetingRoom, EndReason::Owner, ExitCode::Quit, L"VARDEL:by_self", 0},
        {kGuest, ClientMode::MeetingRoom, EndReason::SenderLeft, ExitCode::Quit, L"VARDEL:by_owner", 1},
        {kGuest, ClientMode::MeetingRoom, EndReason{9}, ExitCode::None, L"", 0},
    };
    for (const auto& one : cases)
    {
        // Traces the index of the case by pointer difference, which works because `one` is a
        // reference into the array; a copy would break it.
        SCOPED_TRACE(&one - cases);
        CViewClient client(one.user);
        client.Join();
        client.manager.GetApplicationStateModel().SetClientMode(one.mode);
        // The text "why" is sent in every case, yet only the administrator's end keeps it as the
        // exit reason.
        client.Receive(CEndConferenceMessage(L"m", false, kOwner, L"why", one.reason));
        EXPECT_EQ(client.Exit().GetExitCode(), one.code);
        EXPECT_EQ(client.Exit().GetExitReason(), one.text);
        EXPECT_EQ(client.launches.size(), one.launches);
    }
}

// A presenter tells the server once that his sharing stopped, at the end of the meeting; the same end sent again and
// again is answered by nothing new.
TEST(Leaving, APresenterStopsSharingOnceForAnEndThatComesAgainAndAgain)
{
    CViewClient presenter(kGuest);
    presenter.Join(AppState::Presenter);
    presenter.manager.GetHostInfoPresenterController()->StartSharingDisplay({{0, 0, 800, 600}, 32, 0});
    // Forgets what joining and starting to share have sent, so the count covers the ends of the
    // meeting alone.
    presenter.main->sent.clear();
    // Repeats of one reason as well as changes of reason: the first end stops the sharing, and the
    // later ones find no presenter left.
    for (const EndReason reason :
         {EndReason::Administrator, EndReason::Administrator, EndReason::Owner, EndReason::FastestServerUnreachable})
        presenter.Receive(CEndConferenceMessage(L"m", false, kOwner, L"why", reason));
    EXPECT_EQ(presenter.main->Take<CSharingStopMessage>().size(), 1u);
    EXPECT_EQ(presenter.manager.GetHostInfoPresenterController()->GetModel().GetPresenterId(), 0u);
}

TEST(Leaving, TheEndOfTheMeetingStandsWhenItsReasonIsDamaged)
{
    CViewClient client(kGuest);
    client.Join();
    auto notice = CEndConferenceMessage(L"m", false, kOwner, L"", EndReason::Administrator).Encode();
    constexpr std::uint32_t kDamagedCount = 10'240'001;
    // The reason text is empty, so the message ends with the count of its characters, and
    // overwriting the last four bytes damages nothing else. memcpy is used because the position
    // needn't be aligned for a 32-bit number.
    std::memcpy(notice.data() + notice.size() - sizeof kDamagedCount, &kDamagedCount, sizeof kDamagedCount);
    client.main->Push(notice);
    client.Tick();
    // The end reason is read in spite of the damaged text, so the client still leaves; the text is
    // replaced by a fixed one.
    EXPECT_EQ(client.Exit().GetExitCode(), ExitCode::EndedByServer);
    EXPECT_EQ(client.Exit().GetExitReason(), L"INVALID LENGTH");
}

TEST(Leaving, OnlyTheOwnerInAMeetingEndsItForEveryone)
{
    // Three clients for the two conditions: the guest is in the meeting but doesn't own it, and
    // the outsider never joins.
    CViewClient owner(kOwner), guest(kGuest), outsider(kGuest);
    owner.Join();
    guest.Join();
    for (CViewClient* client : {&owner, &guest, &outsider})
    {
        client->manager.GetServerProtocolDefinitionController()->AddMessage(MessageType::EndConference, 1);
        // Changes nothing in the message, but gives the request an answer, so the owner's client
        // has no failure to show.
        client->main->Answer<CEndConferenceMessage>([](auto&) {});
        // Setting the exit code is all it takes; the view follows the exit state and sends the
        // message by itself.
        client->manager.GetExitController()->SetExitState(ExitCode::EndedByOwner);
        EXPECT_EQ(client->main->Take<CEndConferenceMessage>().size(), client == &owner ? 1u : 0u);
        EXPECT_TRUE(client->shown.empty());
    }
}

// The room's quit ends the meeting as its owner does: the box, the hidden windows, and a client for the room's next
// meeting. With the end for everyone, the server hears that the owner left.
TEST(Leaving, TheRoomsQuitEndsTheMeetingAsTheOwnerAndStartsTheRoomsNextClient)
{
    CViewClient owner(kOwner);
    owner.Join();
    owner.manager.GetApplicationStateModel().SetClientMode(ClientMode::MeetingRoom);
    owner.manager.GetServerProtocolDefinitionController()->AddMessage(MessageType::EndConference, 1);
    owner.main->Answer<CEndConferenceMessage>([](auto&) {});

    owner.manager.GetVardelIntegrationController()->NotifyQuitMessage(true);
    // The end is completed in a tick, not within the notification.
    owner.Tick();

    const auto sent = owner.main->Take<CEndConferenceMessage>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].endReason, EndReason::Owner);
    EXPECT_EQ(owner.hidings, 1);
    EXPECT_EQ(owner.shown, Texts{L"The owner has ended this meeting."});
    EXPECT_EQ(owner.launches, std::vector<Texts>{{L"VARDEL:roommeeting"}});
    // Quit rather than EndedByOwner, although the server was told of an end by the owner; the
    // reason text below keeps that fact.
    EXPECT_EQ(owner.Exit().GetExitCode(), ExitCode::Quit);
    EXPECT_EQ(owner.Exit().GetExitReason(), L"VARDEL:by_owner");
}

TEST(Leaving, AMoveStartsANewClientAndAnExpulsionSaysWhy)
{
    CViewClient moved(kGuest), expelled(kGuest);
    moved.Join();
    // The password holds a quote, a space and something that looks like an option. It has to reach
    // the new client as one argument and must not be split into several.
    moved.Receive(CMoveToConferenceMessage(L"other", L"a\" --copy", L"m2"));
    // One start with its list of arguments; the server, the id and the password are those of the
    // move, and the user's name goes along.
    EXPECT_EQ(moved.launches, (std::vector<Texts>{Texts{L"SERVERNAME:other", L"MEETINGID:m2", L"PASSWORD:a\" --copy",
                                                        L"USERNAME:Ann Lee", L"VARDEL:corvane_moved", L"MONITOR:0"}}));
    EXPECT_EQ(moved.Exit().GetExitCode(), ExitCode::Quit);

    expelled.Join();
    expelled.Receive(CExpelledFromConferenceMessage(kGuest, kOwner, L"Out"));
    // The text comes from the message and is shown as it is; the client then quits, as it does
    // after a move.
    EXPECT_EQ(expelled.shown, Texts{L"Out"});
    EXPECT_EQ(expelled.Exit().GetExitCode(), ExitCode::Quit);
}

} // namespace
} // namespace CorvaneClient
