/*
 * Runs the master server view against a scripted server on the loopback address. A test scripts
 * the server's answers, gives a command through a controller, and the view holds the conversation;
 * the outcome is read from the controllers' models, the log, the messages the server received and
 * the boxes that were shown. Prompts and version checks are fed from queues, and the view's pauses
 * move a test clock instead of taking time. The later tests push bursts of messages to check that
 * handling and logging stay bounded, and the last one covers the pause that keeps dispatching
 * window messages.
 */
#include "foundation/ShownText.h"
#include "SharedViewCode/MasterServerView.h"
#include "client/shell/AutoUpgradeHelpers.h"
#include "controllers/application/AutoJoinController.h"
#include "controllers/application/ExitController.h"
#include "controllers/application/OneTouchShareController.h"
#include "controllers/application/SimpleMessageController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/meeting/ConferenceListController.h"
#include "controllers/meeting/KnockToJoinController.h"
#include "controllers/server/ConferenceServerConnectionController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/server/MasterServerUserDataController.h"
#include "controllers/server/PostMessageToServerController.h"
#include "controllers/server/ProtocolDefinitionController.h"
#include "controllers/server/SendMessageToServerController.h"
#include "controllers/server/ServiceInfoController.h"
#include "framework/Format.h"
#include "libSecureSockets/SocketCrypto.h"
#include "support/server/ScriptedMaster.h"
#include "protocol/ConferenceListMessages.h"
#include "protocol/KnockMessages.h"
#include "protocol/ServerNetworkMessages.h"
#include "registrations/ProductConstants.h"
#include "support/LogCapture.h"
#include "support/Waiting.h"
#include "support/WindowDriver.h"
#include "support/controllers/TestClient.h"

#include <gmock/gmock.h>

#include <cstring>

using namespace CorvaneClient;
using libSecureSockets::HashPassword;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

namespace
{

constexpr wchar_t kHost[] = L"127.0.0.1";
// 86,400,000 ms, which fits the 32 bits of a DWORD.
constexpr DWORD kDayMs = 24 * 60 * 60 * 1000;

GCNServerStatusRecord NetworkServer(const std::wstring& host, int port, GCNServerStatus status = {})
{
    GCNServerStatusRecord server;
    server.address = host;
    server.port = port;
    server.status = status;
    return server;
}

// The order of the members matters. The port is read from the server declared before it, and the
// references are bound to the client's manager. The view comes last, so it is destroyed first,
// while the queues, clock and controllers that its callbacks reach through this are still there.
class MasterServerView : public testing::Test
{
protected:
    MasterServerView()
    {
        // Subscribed before the view is made, so a message sent from the view's first moment on is
        // recorded.
        m_messageObserver.Subscribe(m_manager.GetSimpleMessageController());
        // An empty queue makes a prompt return nothing, which the view takes as a cancel. A test
        // that queues no answer therefore also shows that nobody was asked, if the connection
        // succeeds where a password is needed.
        m_view.emplace(MasterServerViewServices{
            .prompts = {[this] { return Next(m_passwords); }, [this](const std::wstring&) { return Next(m_accounts); }},
            // As the product's check does, unless the test says what it finds.
            .checkServerVersion =
                [this](CClientConnection& connection, bool onStartingServer) {
                    if (const auto scripted = Next(m_versions))
                        return *scripted;
                    return CheckServerVersionAndUpgrade(connection, onStartingServer);
                },
            .sleep =
                [this](DWORD milliseconds) {
                    // Adds up the pauses for tests that check their length, and moves the clock on
                    // so that code measuring time sees them pass.
                    m_slept += milliseconds;
                    m_client.clock.Advance(milliseconds);
                }});
    }

    // Hands out a scripted answer once and removes it. An empty result means a cancel to the
    // prompts, and to the version check that the real check should run.
    template <class T>
    static std::optional<T> Next(std::deque<T>& queue)
    {
        if (queue.empty())
            return std::nullopt;
        T next = queue.front();
        queue.pop_front();
        return next;
    }

    // The attempt runs to its end inside the call to Connect: afterwards no command is left and
    // the state is either LoggedIn or NotConnected. The result tells which, so a caller needs no
    // wait.
    bool Connect()
    {
        m_master.SetMasterServer(kHost, m_port);
        m_master.Connect();
        EXPECT_EQ(m_master.GetCommandModel().GetCommand(), MasterServerCommand::None);
        if (State() != MasterServerState::LoggedIn)
        {
            EXPECT_EQ(State(), MasterServerState::NotConnected);
        }
        return State() == MasterServerState::LoggedIn;
    }

    void AutoJoin()
    {
        m_manager.GetAutoJoinController()->SetAutoJoin(Format(L"%s:%d", kHost, m_port), L"m1", L"Bob");
        m_master.StartAutoJoin();
    }

    void UsePasswords(const std::wstring& access, const std::wstring& creation)
    {
        m_server.RequirePasswords(true, true);
        // The passwords are captured by copy because the handler answers long after this function
        // has returned. The two rights are granted separately: one typed password gains both when
        // the two are equal, and otherwise just the one it matches.
        m_server.Answer<CServerPasswordMessage>([=](auto& message) {
            message.accessGranted = message.accessPassword == HashPassword(access);
            message.creationGranted = message.creationPassword == HashPassword(creation);
        });
    }

    MasterServerState State() const { return m_master.GetStateModel().GetConnectionState(); }
    // Searches by the typed address, so a server stored under the name it reports for itself would
    // not be found.
    CServerListEntry Stored() const { return m_userData.GetModel().FindRecentServer(kHost, m_port); }

    CLogCapture m_log;
    CScriptedMaster m_server;
    const int m_port = m_server.transport.GetPort();
    CTestClient m_client;
    CControllerManager& m_manager = m_client.manager;
    CMasterServerConnectionController& m_master = *m_manager.GetMasterServerConnectionController();
    CMasterServerUserDataController& m_userData = *m_manager.GetMasterServerUserDataController();
    std::deque<TypedPassword> m_passwords;
    std::deque<std::wstring> m_accounts;
    std::deque<ServerVersionCheck> m_versions;
    std::vector<std::string> m_messages;
    DWORD m_slept = 0;
    // The callback names the member it is initialising; it runs no earlier than the subscription
    // in the constructor, when the member is complete.
    ISimpleMessageObserver m_messageObserver{
        [this] { m_messages.push_back(WideToUtf8(m_messageObserver->GetMessage().text)); }};
    CModalScript m_script;
    std::optional<CMasterServerView> m_view;
};

TEST_F(MasterServerView, NegotiatesTheProtocolOnceAConnection)
{
    ASSERT_TRUE(Connect());
    EXPECT_THAT(m_server.Received<CProtocolNegotiationMessage>(), SizeIs(1));
}

TEST_F(MasterServerView, LogsInAndListsTheServerUnderTheNameThatWasTyped)
{
    m_server.Answer<CGetMasterServerNameMessage>([](auto& message) { message.serverName = L"master.example"; });
    m_server.Answer<CExtraFieldNamesMessage>([](auto& message) { message.extraFieldNames = {L"Room"}; });
    ASSERT_TRUE(Connect());

    IMasterServerConnectionDataModel& data = m_master.GetDataModel();
    // The server's own name becomes the connected name, while the recent list further down keeps
    // the address that was typed.
    EXPECT_EQ(data.GetConnectedServerName(), L"master.example");
    EXPECT_EQ(data.GetConnectedServerPort(), m_port);
    EXPECT_THAT(data.GetExtraFieldNames(), ElementsAre(L"Room"));
    EXPECT_GT(data.GetCipherStrength(), 0);
    EXPECT_EQ(Stored().host, kHost);
    EXPECT_THAT(m_server.Received<CServerPasswordMessage>(), IsEmpty());
    // The request for the meeting list may reach the server after Connect has returned, hence the
    // wait.
    EXPECT_TRUE(WaitUntil([&] { return !m_server.Received<CXMLListOfConferencesMessage>().empty(); }));
}

// The name's count says more units than any text may have.
TEST_F(MasterServerView, KeepsTheTypedNameWhenTheServerDamagesItsOwn)
{
    m_server.Answer(MessageType::GetMasterServerName, [](CScriptedMaster::Bytes reply) {
        constexpr std::uint32_t kDamagedCount = 10'240'001;
        // The count is the first field behind the header, so these four bytes are overwritten and
        // the rest of the reply stays as it was.
        std::memcpy(reply.data() + CConferenceMessage::GetHeaderSize(kProtocolVersion), &kDamagedCount, 4);
        return reply;
    });
    ASSERT_TRUE(Connect());
    EXPECT_EQ(m_master.GetDataModel().GetConnectedServerName(), kHost);
}

TEST_F(MasterServerView, AsksUntilThePasswordIsRightAndRemembersOnlyItsHash)
{
    UsePasswords(L"look", L"create");
    // The first answer is refused with a box and the second gains access. The word look does not
    // match the creation password, so no hash is stored for that, and it stays marked as required.
    m_passwords = {{L"wrong", true}, {L"look", true}};
    m_script.When(kProductName, Dismiss("The password is incorrect"));
    ASSERT_TRUE(Connect());
    EXPECT_EQ(Stored().accessPassword, HashPassword(L"look"));
    EXPECT_EQ(Stored().creationPassword, L"");
    EXPECT_TRUE(m_master.GetDataModel().IsCreationPasswordRequired());

    // The queue is used up, so another prompt would count as a cancel and fail the attempt.
    // Success means that the stored hash was sent.
    EXPECT_TRUE(Connect()) << "without a prompt";
    // An automatic join must leave the remembered hash in place as well.
    AutoJoin();
    EXPECT_EQ(Stored().accessPassword, HashPassword(L"look"));
}

TEST_F(MasterServerView, ForgetsAPasswordUnlessAskedAndTakesACancelQuietly)
{
    UsePasswords(L"both", L"both");
    // One answer gains both rights, but it is not to be remembered. The second attempt therefore
    // asks again, finds the queue empty and ends as cancelled, with no box scripted.
    m_passwords = {{L"both", false}};
    ASSERT_TRUE(Connect());
    EXPECT_FALSE(m_master.GetDataModel().IsCreationPasswordRequired());
    EXPECT_FALSE(Connect());
}

TEST_F(MasterServerView, SupportSessionLogsInWithItsPassPhrases)
{
    UsePasswords(L"BRAVEJOLTWIND:kestrel4", L"BRAVEJOLTWIND:kestrel9");
    // Set before connecting, and no prompt answer is queued, so the pass phrases have to come from
    // the support session itself.
    m_manager.GetOneTouchShareController()->SetOneTouchShare(OneTouchShareMode::Support, L"support");
    EXPECT_TRUE(Connect());
    EXPECT_FALSE(m_master.GetDataModel().IsCreationPasswordRequired());
}

TEST_F(MasterServerView, AsksAgainForAnUnknownAccountButOnlyWhereItMayAsk)
{
    m_server.Answer<CGetServerOPModeMessage>([](auto& message) { message.opMode = message.kServiceMode; });
    m_server.Answer<CServerPasswordMessage>([](auto& message) {
        // In this mode the account name travels in the access password field, as plain text and
        // not as a hash. Access is granted for acme alone and creation is refused.
        message = {message.accessPassword == L"acme", false, AccountStatus::Accepted, 0};
    });
    m_accounts = {L"nobody", L"acme"};
    ASSERT_TRUE(Connect());
    EXPECT_THAT(m_messages, ElementsAre(HasSubstr("That account does not exist")));
    EXPECT_EQ(m_manager.GetServiceInfoController()->GetModel().GetAccountName(), L"acme");

    // A one-touch start does not ask for another account. The refused name leads to the two boxes
    // in this order, and then the client quits.
    m_manager.GetServiceInfoController()->SetAccountName(L"nobody");
    m_manager.GetOneTouchShareController()->SetOneTouchShare(OneTouchShareMode::Create, L"create");
    m_script.When(kProductName, Dismiss("That account")).When(kProductName, Dismiss("is not available"));
    m_master.StartOneTouchShareConnect();
    EXPECT_EQ(m_manager.GetExitController()->GetModel().GetExitCode(), ExitCode::Quit);
}

// A portal may yet hand its user a token, so its refusal comes after a wait of about six seconds.
TEST_F(MasterServerView, SaysWhyAServerRefuses)
{
    constexpr wchar_t kLookedForToken[] = L"Server requires a user token, but none found";
    // Three attempts are refused below, and each ends with the same box.
    for (int box = 0; box < 3; ++box)
        m_script.When(kProductName, Dismiss("is not available"));
    m_server.Answer<CClientConnectToMasterServerMessage>([](auto& message) { message.portalMode = true; });
    EXPECT_FALSE(Connect());
    EXPECT_EQ(m_log.Count(kLookedForToken), 6);
    // Six searches for a token and 6000 ms of pauses make one second a search, spent on the test
    // clock.
    EXPECT_EQ(m_slept, 6000u);

    // Replaces the portal answer with a reply left as it is, which still gives no permission. The
    // count of six from the first attempt must not grow, as this server is no portal.
    m_server.Answer<CClientConnectToMasterServerMessage>([](auto&) {});
    EXPECT_FALSE(Connect());
    EXPECT_EQ(m_log.Count(kLookedForToken), 6) << "no portal, no wait";

    m_server.Answer<COEMTypeMessage>([](auto& message) { message.oemType = 1; });
    EXPECT_FALSE(Connect());
    EXPECT_THAT(m_messages, ElementsAre(HasSubstr("from the portal"), HasSubstr("You do not have permission"),
                                        HasSubstr("is not a Quelm Corvane server")));
}

TEST_F(MasterServerView, IsNotConnectedWhenTheLastQuestionFails)
{
    // A damaged answer to this question ends the attempt, whereas a damaged server name or audio
    // answer is passed over in the tests around it.
    m_server.Garble(MessageType::GetMessageOfTheDay);
    m_script.When(kProductName, Dismiss("connection problem")).When(kProductName, Dismiss("is not available"));
    EXPECT_FALSE(Connect());
}

// Neither question is worth the connection: audio is taken as offered, and knocking as not.
TEST_F(MasterServerView, TakesAudioAsOnAndKnockingAsOffWhenTheServerCannotSay)
{
    CAudioInfoController& audio = *m_manager.GetAudioInfoController();
    CKnockToJoinController& knock = *m_manager.GetKnockToJoinController();
    // Both settings start as the opposite of what is expected, so the checks fail unless
    // connecting has written them.
    audio.SetAudioEnabledOnServer(false, AudioMode::VoiceBridge);
    knock.SetKnockEnabled(true);
    m_server.Garble(MessageType::AudioEnabledOnServer);
    // The reply is reset to an empty one, so the server names nothing that it speaks. Its
    // willingness to allow knocking, scripted next, is then never asked for.
    m_server.Answer<CProtocolNegotiationMessage>([](auto& message) { message = CProtocolNegotiationMessage(); });
    m_server.Answer<CKnockEnabledOnServerMessage>([](auto& message) { message.enabled = true; });
    ASSERT_TRUE(Connect());

    EXPECT_TRUE(audio.GetModel().IsAudioEnabledOnServer());
    EXPECT_EQ(audio.GetModel().GetAudioMode(), AudioMode::Computer);
    EXPECT_FALSE(knock.GetModel().IsKnockEnabled());
    EXPECT_THAT(m_server.Received<CKnockEnabledOnServerMessage>(), IsEmpty())
        << "a server that does not tell what it speaks";
}

TEST_F(MasterServerView, CancelsQuietlyAndRefusesASecondAttemptMeanwhile)
{
    // Runs inside the state change, in the middle of the first attempt. The second start must be
    // ignored, which the single starting line in the log shows, and the cancel must end the first
    // without a box.
    IMasterServerConnectionStateObserver canceller([&] {
        if (State() != MasterServerState::Connecting)
            return;
        EXPECT_FALSE(m_view->AreConnectionTestsDone());
        m_master.StartOneTouchShareConnect();
        m_master.CancelConnect();
    });
    canceller.Subscribe(m_master.GetStateModel());
    EXPECT_FALSE(Connect());
    EXPECT_EQ(m_log.Count(L"--> Starting Server"), 1);

    // Without the canceller the next attempt has to succeed, so a cancel leaves nothing behind
    // that blocks it.
    canceller.Unsubscribe();
    EXPECT_TRUE(Connect());
}

TEST_F(MasterServerView, GivesUpOnAVersionCheckThatNeverSettles)
{
    // One restart is accepted: the next check finds the queue empty and the real check settles the
    // matter.
    m_versions = {ServerVersionCheck::UseStartingServer};
    EXPECT_TRUE(Connect());
    // If the view went through the hundred answers, the real check would follow and the connection
    // would succeed. The failure shows that it stops earlier.
    m_versions.assign(100, ServerVersionCheck::UseStartingServer);
    m_script.When(kProductName, Dismiss("is not available"));
    EXPECT_FALSE(Connect());
}

TEST_F(MasterServerView, RacesTheNetworkOnceItKnowsItAndAsksForThePasswordOnce)
{
    m_userData.SetPickFastestServer(true);
    UsePasswords(L"both", L"both");
    // A single answer is queued, so asking again for the second connection would count as a
    // cancel.
    m_passwords = {{L"both", false}};
    m_server.Answer<CGetMasterServerNameMessage>([](auto& message) { message.serverName = kHost; });
    m_server.Answer<CListOfGCNServersMessage>([this](auto& message) {
        // Localhost with the same port leads to the same scripted server, which therefore sees
        // both connections: the one that learns the network and the one that follows the race.
        message.servers = {NetworkServer(L"localhost", m_port),
                           NetworkServer(L"newer", m_port, GCNServerStatus::IncompatibleVersion)};
    });
    m_script.When(kProductName, Dismiss("have been upgraded"));
    ASSERT_TRUE(Connect());

    EXPECT_THAT(m_server.Received<CClientConnectToMasterServerMessage>(), SizeIs(2));
    EXPECT_GE(m_log.Count(L"Sending ping request"), 3);
    // The two are the starting server and localhost; the incompatible server is not counted.
    EXPECT_EQ(m_userData.GetModel().GetGCNServerCount(kHost, m_port), 2);
    EXPECT_TRUE(m_master.IsConnectedToGCN());
    EXPECT_EQ(Stored().accessPassword, L"");
}

// 2,000 listed servers left the user without a meeting list, and a log line each.
TEST_F(MasterServerView, KeepsAndLogsOnlyTheFirstServersOfALongNetwork)
{
    m_server.Answer<CListOfGCNServersMessage>([](auto& message) {
        for (int i = 0; i < 2'000; ++i)
            message.servers.push_back(NetworkServer(Format(L"h%d", i), 80));
        // The incompatible servers are listed too: one is named in the log and the other 1999 are
        // summed up in a single line.
        for (int i = 0; i < 2'000; ++i)
            message.servers.push_back(NetworkServer(L"newer", 80, GCNServerStatus::IncompatibleVersion));
    });
    m_script.When(kProductName, Dismiss("have been upgraded"));
    ASSERT_TRUE(Connect());

    EXPECT_EQ(m_userData.GetModel().GetGCNServerCount(kHost, m_port), int(CMasterServerUserData::kMostGCNServers));
    EXPECT_LE(m_log.Count(L"Adding received GCN server"), int(CMasterServerUserData::kMostGCNServers));
    EXPECT_LE(m_log.Count(L"StartingServer="), int(CMasterServerUserData::kMostGCNServers));
    EXPECT_EQ(m_log.Count(L"RUNNING INCOMPATIBLE VERSION"), 1);
    EXPECT_TRUE(m_log.Contains(L"1999 more servers of the list run an incompatible version"));
}

TEST_F(MasterServerView, ShowsTheMessageOfTheDayOnceADay)
{
    m_server.Answer<CGetMessageOfTheDayMessage>([](auto& message) {
        // The text carries a backslash and an n, which the box has to show as a line break.
        message = {MessageOfTheDayMode::OncePerDay, L"Good\\nmorning"};
    });
    m_script.When(L"Message of the Day", Dismiss("Good\nmorning"));
    EXPECT_TRUE(Connect());
    // No second box is scripted, because the same message on the same day must stay hidden; a day
    // later it is due again.
    EXPECT_TRUE(Connect());
    m_client.clock.Advance(kDayMs);
    m_script.When(L"Message of the Day", Dismiss("Good"));
    EXPECT_TRUE(Connect());
}

// A message of megabytes would be stored whole in the registry at every connection.
TEST_F(MasterServerView, KeepsAndComparesWhatItShowsOfALongMessageOfTheDay)
{
    m_server.Answer<CGetMessageOfTheDayMessage>([](auto& message) {
        message = {MessageOfTheDayMode::OncePerDay, std::wstring(200'000, L'm')};
    });
    m_script.When(L"Message of the Day", Dismiss("mmmm"));
    EXPECT_TRUE(Connect());
    // The stored text is the shown one: one character less than the limit, then the mark of the
    // cut. The server sends the long text again at the next connection, so the comparison has to
    // be made with the cut form.
    const std::wstring shown = std::wstring(kShownMessage.characters - 1, L'm') + kCutMark;
    EXPECT_EQ(m_userData.GetModel().FindServerAddress(kHost).message, shown);
    EXPECT_TRUE(Connect()); // the same message on the same day is not shown again
}

TEST_F(MasterServerView, PreparesAnAutomaticJoinOrSaysWhyNot)
{
    // No prompt answer is queued, yet the state ends as LoggedIn: an automatic join does not ask
    // for these passwords.
    UsePasswords(L"never", L"asked");
    AutoJoin();
    // The meeting is still not found, but the server now calls it scheduled, which changes the
    // message from no longer active to scheduled.
    m_server.Answer<CIsScheduledConferenceMessage>([](auto& message) { message.scheduled = true; });
    AutoJoin();
    EXPECT_THAT(m_messages, ElementsAre(HasSubstr("no longer active"), HasSubstr("scheduled meeting")));
    EXPECT_EQ(State(), MasterServerState::LoggedIn);

    m_server.Answer<CFindConferenceServerMessage>([](auto& message) {
        // Now the server finds the meeting: the address host becomes the conference server, and
        // the final true marks the meeting as password protected.
        message = {L"m1", L"host", L"Plans", {}, true};
    });
    AutoJoin();
    EXPECT_TRUE(m_manager.GetAutoJoinController()->GetModel().IsAutoJoinPending());
    EXPECT_TRUE(m_manager.GetConferenceInfoController()->GetModel().IsPasswordProtected());
    EXPECT_EQ(m_manager.GetConferenceServerConnectionController()->GetDataModel().GetServerName(), L"host");
}

TEST_F(MasterServerView, HandsOverToAConferenceServerOrEndsTheClient)
{
    ASSERT_TRUE(Connect());
    CConferenceServerConnectionController& conference = *m_manager.GetConferenceServerConnectionController();
    m_server.Answer<CSelectConferenceServerMessage>([](auto& message) { message.serverAddress = L"host"; });
    // Without a host and with port 0 the master server is asked to choose. Its reply names an
    // address and no port, so the port of the master connection is used.
    conference.ConnectToServer({}, 0);
    EXPECT_EQ(conference.GetDataModel().GetServerName(), L"host");
    EXPECT_EQ(conference.GetDataModel().GetServerPort(), m_port);

    // The reply is left without an address, so there is no server to go to and the client ends
    // with a reason.
    m_server.Answer<CSelectConferenceServerMessage>([](auto&) {});
    conference.ConnectToServer({}, 0);
    IExitModel& exit = m_manager.GetExitController()->GetModel();
    EXPECT_EQ(exit.GetExitCode(), ExitCode::Unexpected);
    EXPECT_THAT(WideToUtf8(exit.GetExitReason()), HasSubstr("No available conference servers"));
}

// The meeting-room product shows no exit text, so the view says why itself; in the other modes the application does.
TEST_F(MasterServerView, TellsTheMeetingRoomUserWhyNoConferenceServerIsGiven)
{
    ASSERT_TRUE(Connect());
    m_manager.GetApplicationStateModel().SetClientMode(ClientMode::MeetingRoom);
    m_server.Answer<CSelectConferenceServerMessage>(
        [](auto& message) { message.result = SelectServerResult::AccessDenied; });
    m_script.When(kProductName, Dismiss("doesn't have the access rights"));
    m_manager.GetConferenceServerConnectionController()->ConnectToServer({}, 0);
    IExitModel& exit = m_manager.GetExitController()->GetModel();
    EXPECT_EQ(exit.GetExitCode(), ExitCode::Unexpected);
    EXPECT_THAT(WideToUtf8(exit.GetExitReason()), HasSubstr("doesn't have the access rights"));
}

TEST_F(MasterServerView, ListsAPushedMeetingAndKnocksOnIt)
{
    m_manager.GetServerProtocolDefinitionController()->FillClientDefinition();
    m_server.Answer<CKnockEnabledOnServerMessage>([](auto& message) { message.enabled = true; });
    ASSERT_TRUE(Connect());
    CXMLListOfConferencesMessage list;
    CConferenceListEntry& meeting = list.conferences.emplace_back();
    // The name is set along with the id; the id is what the steps below use to find the meeting
    // and answer the knock.
    meeting.conferenceId = meeting.conferenceName = L"m1";
    meeting.knockEnabled = true;
    m_server.Push(list);
    ASSERT_TRUE(WaitUntil([&] { return m_manager.GetConferenceListController()->GetModel().HasConference(L"m1"); }));

    // StartKnock takes no meeting, so the one meant has to be chosen first.
    m_manager.GetConferenceInfoController()->SetConferenceId(L"m1");
    m_manager.GetKnockToJoinController()->StartKnock(L"Bob", L"corp\\bob", L"Hello");
    ASSERT_TRUE(WaitUntil([&] { return !m_server.Received<CKnockToJoinRequestMessage>().empty(); }));
    const auto knock = m_server.Received<CKnockToJoinRequestMessage>().front();
    EXPECT_EQ(knock.knockKind, KnockKind::Knock);
    EXPECT_NE(knock.clientId, 0u);

    // Carries the client id of the knock that was received, so the answer belongs to that request.
    m_server.Push(CKnockToJoinResponseMessage(L"m1", knock.clientId, {}, {}, KnockStatus::Denied));
    ASSERT_TRUE(WaitUntil([&] { return !m_messages.empty(); }));
    EXPECT_THAT(m_messages.front(), HasSubstr("denied access"));
}

// A burst of pushes is handled a part at each dispatch, so that the message loop turns in between: a message posted
// at the first push after a turn comes back only once the loop turns, and counts the pushes handled meanwhile.
static std::size_t g_sinceTurn = 0;

static LRESULT CALLBACK CountTurns(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A posted message arrives here once the loop dispatches it, so the count starts again at each
    // turn.
    if (message == WM_APP)
        g_sinceTurn = 0;
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(MasterServerView, HandlesABurstOfPushesAPartAtEachTurn)
{
    ASSERT_TRUE(Connect());
    const WNDCLASSW turnClass{.lpfnWndProc = CountTurns, .lpszClassName = L"CountTurns"};
    RegisterClassW(&turnClass);
    // A message-only window is enough: it is not displayed, but posted messages reach it through
    // this thread's loop.
    const HWND turns = CreateWindowW(L"CountTurns", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(turns);
    g_sinceTurn = 0;
    std::size_t mostInATurn = 0;
    IConferenceListObserver pushes{[&] {
        // Posts for the first push after a turn and not for the later ones, so one message is
        // under way at a time. Three pushes before the loop turns would raise the count to three.
        if (g_sinceTurn++ == 0)
            PostMessageW(turns, WM_APP, 0, 0);
        mostInATurn = std::max(mostInATurn, g_sinceTurn);
    }};
    pushes.Subscribe(m_manager.GetConferenceListController());

    constexpr int kPushes = 5'000;
    for (int i = 0; i < kPushes; ++i)
    {
        CXMLListOfConferencesMessage list;
        CConferenceListEntry& meeting = list.conferences.emplace_back();
        meeting.conferenceId = meeting.conferenceName = Format(L"m%d", i);
        m_server.Push(list);
    }
    ASSERT_TRUE(WaitUntil([&] {
        return m_manager.GetConferenceListController()->GetModel().HasConference(Format(L"m%d", kPushes - 1));
    }));
    DestroyWindow(turns);
    // Without this check the limit below would also hold if no push had been seen at all.
    EXPECT_GT(mostInATurn, 0u);
    EXPECT_LE(mostInATurn, CMasterServerView::kMostPushesATurn);
    // A few lines a second, not one a push.
    EXPECT_LT(m_log.Count(L"Received XML conference list"), kPushes / 10);
}

// A server that pushes its network's servers again and again: the network follows the last list, and the log holds a
// few of the lists with their servers, not every server of every list.
TEST_F(MasterServerView, FollowsABurstOfPushedServerListsWithAFewOfThemLogged)
{
    ASSERT_TRUE(Connect());
    constexpr int kPushes = 1'000;
    constexpr int kServers = 8;
    for (int i = 0; i < kPushes; ++i)
    {
        CListOfGCNServersMessage list;
        for (int server = 0; server < kServers; ++server)
            list.servers.push_back(NetworkServer(Format(L"s%d-%d", i, server), 80));
        m_server.Push(list);
    }
    const std::wstring last = Format(L"s%d-%d", kPushes - 1, kServers - 1);
    // The last server of the last list is s999-7; once it is in the network, the earlier lists
    // have been handled.
    ASSERT_TRUE(WaitUntil([&] {
        const std::vector<CServerListEntry> network = m_userData.GetModel().GetGCNServerListOfServer(kHost, m_port);
        return std::ranges::find(network, last, &CServerListEntry::host) != network.end();
    }));
    // The eight servers of the last list and the starting server itself make nine, so a new list
    // replaces the one before and does not add to it.
    EXPECT_EQ(m_userData.GetModel().GetGCNServerCount(kHost, m_port), kServers + 1);
    EXPECT_LT(m_log.Count(L"Adding received GCN server"), kPushes / 10);
    EXPECT_LT(m_log.Count(L"Received GCN server list"), kPushes / 10);
}

// Answers to knocks that the user never made, pushed again and again: a few of them are logged, and only the last,
// for the one meeting of the list, is kept as a block.
TEST_F(MasterServerView, LogsAFewOfABurstOfKnockAnswers)
{
    ASSERT_TRUE(Connect());
    constexpr int kPushes = 1'000;
    const std::wstring last = Format(L"m%d", kPushes - 1);
    // The list has to be known before the answers come, because a block is kept for a listed
    // meeting. It holds m999 alone, so 999 of the 1000 answers leave no block.
    CXMLListOfConferencesMessage list;
    CConferenceListEntry& meeting = list.conferences.emplace_back();
    meeting.conferenceId = meeting.conferenceName = last;
    m_server.Push(list);
    ASSERT_TRUE(WaitUntil([&] { return m_manager.GetConferenceListController()->GetModel().HasConference(last); }));
    for (int i = 0; i < kPushes; ++i)
        m_server.Push(CKnockToJoinResponseMessage(Format(L"m%d", i), 1, L"", kHost, KnockStatus::Blocked));
    ASSERT_TRUE(WaitUntil([&] { return m_manager.GetKnockToJoinController()->GetModel().IsBlocked(last); }));
    EXPECT_EQ(m_manager.GetKnockToJoinController()->GetModel().GetBlockedMeetings().size(), 1u);
    EXPECT_LT(m_log.Count(L"Received knock to join response"), kPushes / 10);
}

TEST_F(MasterServerView, TakesRequestsOnlyUntilAMeetingBegins)
{
    ASSERT_TRUE(Connect());
    m_client.server.Detach();
    CGetPrimaryPortMessage ping;
    std::wstring error;
    // The same request goes through now and has to be refused once the client has joined a
    // meeting.
    EXPECT_TRUE(m_manager.GetSendMessageToServerController()->SendMessageToServer(ping, ping, error));
    m_client.JoinMeeting(1, 1);
    EXPECT_FALSE(m_manager.GetSendMessageToServerController()->SendMessageToServer(ping, ping, error));
}

TEST_F(MasterServerView, PacesKeepAlivesAndNoticesADeadConnection)
{
    ASSERT_TRUE(Connect());
    // The clock stands at 10000, 10001 and 20001 ms after connecting. If a gap of exactly 10000 ms
    // were enough, the first and the third message would both be sent; just one may arrive.
    for (const DWORD elapsed : {10000, 1, 10000})
    {
        m_client.clock.Advance(elapsed);
        m_manager.GetPostMessageToServerController()->PostMessageToServer(CClientKeepAliveMessage());
    }
    ASSERT_TRUE(WaitUntil([&] { return !m_server.Received<CClientKeepAliveMessage>().empty(); }));
    EXPECT_THAT(m_server.Received<CClientKeepAliveMessage>(), SizeIs(1));

    // Scripted before the connection is dropped, since the box appears while the test waits for
    // the state to change.
    m_script.When(kProductName, Dismiss("connection problem"));
    m_server.DropClient();
    EXPECT_TRUE(WaitUntil([&] { return State() == MasterServerState::NotConnected; }));
}

int g_ticks = 0;

// Called when the thread dispatches the timer's message, so the count stands still while no
// messages are dispatched.
void CALLBACK CountTick(HWND, UINT, UINT_PTR, DWORD)
{
    ++g_ticks;
}

// The pause of a connect sequence keeps the thread's windows and timers going, and a quit that comes meanwhile is left
// for the message loop without cutting the pause short.
TEST(SleepDispatchingMessages, RunsTheThreadsTimersAndLeavesTheQuitForTheLoop)
{
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, CountTick);
    SleepDispatchingMessages(200);
    KillTimer(nullptr, timer);
    // A 10 ms timer could fire about twenty times in 200 ms, but timer messages are coarse and
    // merged, so one tick is enough.
    EXPECT_GT(g_ticks, 0);

    // The quit is already waiting when the pause begins, so a pause that ended at it would be far
    // too short.
    PostQuitMessage(7);
    const CStopwatch slept;
    SleepDispatchingMessages(200);
    // 150 ms instead of 200 leaves room for the coarse steps of the system clock.
    EXPECT_GE(slept.ElapsedMs(), 150u);
    MSG message{};
    // The quit has to be still in the queue with its exit code 7, or the thread's message loop
    // would not learn that it should end.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 7u);
}

} // namespace
