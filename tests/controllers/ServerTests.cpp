/*
 * Checks the client's side of its servers: sending and logging through subscribed views, the
 * keep-alive timer, the connection commands, the stored server lists and the protocol definition.
 * A test calls a controller and then reads its model, or the hints that a recorder collected from
 * the moment it was made. Controllers that depend on others come from a CTestClient, which also
 * supplies the server that answers and the clock.
 */
#include "controllers/server/ConferenceServerConnectionController.h"
#include "controllers/server/KeepAliveSender.h"
#include "controllers/server/LogToServerController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/server/MasterServerUserDataController.h"
#include "controllers/server/ProtocolDefinitionController.h"
#include "controllers/server/SendMessageToServerController.h"
#include "framework/Format.h"
#include "protocol/ControlMessages.h"
#include "protocol/LifecycleMessages.h"
#include "protocol/SessionMessages.h"
#include "support/controllers/HintRecorder.h"
#include "support/controllers/TestClient.h"

namespace CorvaneClient
{

TEST(SendToServer, AsksViewsInOrderUntilOneTakesTheMessage)
{
    using enum SendResult;
    // The answers of the two views and what must follow from them. NotMine passes the message on,
    // while Sent and Failed both end the search. After Failed the error stays empty; the
    // controller writes its own text only when neither view takes the message.
    struct Case
    {
        SendResult first, second;
        bool sent;
        const char* asked;
        const wchar_t* error;
    };
    for (const Case& test : {Case{NotMine, Sent, true, "12", L""},
                             {Sent, Failed, true, "1", L""},
                             {Failed, Sent, false, "1", L""},
                             {NotMine, NotMine, false, "12", L"Failed to locate server to send message"}})
    {
        CSendMessageToServerController controller;
        std::string asked;
        // The comma expression notes that this view was asked and then returns its answer, so
        // asked shows the order of the calls.
        ISendMessageToServerObserver first([&] { return asked += '1', test.first; });
        ISendMessageToServerObserver second([&] { return asked += '2', test.second; });
        first.Subscribe(&controller);
        second.Subscribe(&controller);

        CMeetingStartedTimestampMessage message;
        std::wstring error;
        EXPECT_EQ(controller.SendMessageToServer(message, message, error), test.sent);
        EXPECT_EQ(asked, test.asked);
        EXPECT_EQ(error, test.error);
    }
}

TEST(SendToServer, BringsBackTheReply)
{
    CTestClient client;
    client.server.Answer<CMeetingStartedTimestampMessage>([](auto& message) { message.elapsedMilliseconds += 5; });
    CMeetingStartedTimestampMessage reply;
    std::wstring error;
    EXPECT_TRUE(client.manager.GetSendMessageToServerController()->SendMessageToServer(
        CMeetingStartedTimestampMessage(1), reply, error));
    EXPECT_EQ(reply.elapsedMilliseconds, 6);
}

TEST(LogToServer, OffersTheFormattedLine)
{
    CLogToServerController controller;
    CClientLogToServerMessage offered;
    ILogToServerObserver view([&](const CClientLogToServerMessage* message) { offered = *message; });
    view.Subscribe(&controller);
    controller.LogToServer(L"Client", 12, LogLevel::Trace, L"Old: %d  New: %d", AppState::MeetingList,
                           AppState::Viewer);
    // The enumerators go through %d as their numbers, 2 for MeetingList and 3 for Viewer.
    EXPECT_EQ(offered.text, L"Old: 2  New: 3");
    EXPECT_EQ(offered.line, 12);
    EXPECT_EQ(offered.level, 2);
}

TEST(KeepAliveSender, PostsAtOnceAndOnEachTickUntilTheClientExits)
{
    // Made before any client exists: constructing a sender must work without the controllers.
    const CKeepAliveSender withoutControllers;

    CTestClient client;
    CKeepAliveSender sender;
    EXPECT_TRUE(sender.IsTimerRunning(CKeepAliveSender::kKeepAliveTimer));
    sender.OnTimer(CKeepAliveSender::kKeepAliveTimer);
    // One message comes from starting the sender and one from the explicit tick. Take also removes
    // them, so the list of posted types can be expected empty below.
    EXPECT_EQ(client.server.Take<CClientKeepAliveMessage>().size(), 2u);

    client.manager.SetExiting();
    sender.OnTimer(CKeepAliveSender::kKeepAliveTimer);
    EXPECT_TRUE(client.server.GetPostedTypes().empty());
}

TEST(MasterServerConnection, RepeatsACommandOnlyAfterAResetAndTellsOnlyCommandObservers)
{
    CMasterServerConnectionController master;
    CHintRecorder commands(master.GetCommandModel());
    CHintRecorder data(master.GetDataModel());
    master.Connect();
    master.Connect();
    EXPECT_EQ(commands.Take().size(), 1u);
    master.ResetCommand();
    master.Connect();
    // The reset is announced itself and makes the same Connect count again, which gives one hint
    // for each of the two calls.
    EXPECT_EQ(commands.Take().size(), 2u);
    EXPECT_TRUE(data.Take().empty());
}

TEST(MasterServerConnection, MovesToAnotherServerSilentlyAndKeepsTheEnteredOne)
{
    CMasterServerConnectionController master;
    master.SetMasterServer(L"entered", 80);
    CHintRecorder commands(master.GetCommandModel());
    // With the last argument true the server in use changes without a hint, and the entered name
    // is kept apart from it.
    master.SetMasterServer(L"nearer", 81, true);
    EXPECT_TRUE(commands.Take().empty());
    EXPECT_EQ(master.GetCommandModel().GetServerName(), L"nearer");
    EXPECT_EQ(master.GetCommandModel().GetEnteredServerName(), L"entered");
}

TEST(ConferenceServerConnection, AsksTheMasterServerWhenNoHostIsGiven)
{
    CTestClient client;
    auto& conference = *client.manager.GetConferenceServerConnectionController();
    CHintRecorder commands(conference.GetCommandModel());
    // Without a host the conference model stays quiet, and the master server's model gets the
    // command to select a server instead.
    conference.ConnectToServer(L"", 80);
    EXPECT_TRUE(commands.Take().empty());
    EXPECT_EQ(client.manager.GetMasterServerConnectionController()->GetCommandModel().GetCommand(),
              MasterServerCommand::SelectConferenceServer);

    conference.ConnectToServer(L"host", 81);
    conference.ConnectToServer(L"host", 81);
    // Unlike the master server's controller, this one announces an equal command again, so two
    // calls give two hints.
    EXPECT_EQ(commands.Take().size(), 2u);
    EXPECT_EQ(conference.GetDataModel().GetServerPort(), 81);
}

TEST(ConferenceServerConnection, CountsAFlappingConnectionAsOneRecovery)
{
    CTestClient client;
    auto& conference = *client.manager.GetConferenceServerConnectionController();
    // Connects, moves the test clock on, drops into recovery and returns the start time that the
    // model then holds.
    const auto dropAfter = [&](DWORD milliseconds) {
        conference.SetConnectionState(ConferenceServerState::Connected);
        client.clock.Advance(milliseconds);
        conference.SetConnectionState(ConferenceServerState::Recovering);
        return conference.GetStateModel().GetRecoveryStartTime();
    };

    const COleDateTime first = dropAfter(1000);
    EXPECT_EQ(first, client.clock.Now());
    // A connection that held for 5000 ms still belongs to the earlier recovery and keeps its start
    // time; after 6000 ms the drop starts a new one.
    EXPECT_EQ(dropAfter(5000), first);
    const COleDateTime second = dropAfter(6000);
    EXPECT_EQ(second, client.clock.Now());
}

TEST(MasterServerUserData, MovesTheCurrentServerToTheFrontAndSharesItsMessageWithItsNetwork)
{
    CMasterServerUserDataController userData;
    userData.SetMRUList({{L"a", 80}, {L"b", 81}, {L"b", 80}}, {{L"a", 80, L"old"}, {L"other", 80, L"old"}}, false,
                        {{L"GCN1", {{L"A", 80}, {L"b", 80}}}});
    userData.SetCurrentServerEntry({L"B", 80}, {L"B", 80, L"new"});

    IMasterServerUserDataModel& model = userData.GetModel();
    // Host names are compared without case, so B:80 replaces b:80, while b:81 counts as another
    // server and stays.
    EXPECT_EQ(model.GetRecentServers(), (std::vector<CServerListEntry>{{L"B", 80}, {L"a", 80}, {L"b", 81}}));
    // Only B was given the new message, but a is in the same network and gets it too; other is in
    // no network.
    EXPECT_EQ(model.FindServerAddress(L"a").message, L"new");
    EXPECT_EQ(model.FindServerAddress(L"other").message, L"old");
    EXPECT_EQ(model.FindRecentServer(L"a", 81), CServerListEntry());
    // Port 0 matches a server on whatever port, while port 81 finds no a and so no network.
    EXPECT_EQ(model.GetGCNServerCount(L"a", 0), 2);
    EXPECT_EQ(model.GetGCNServerCount(L"a", 81), 0);
}

// A server's list is kept, stored and raced at once: 15,000 entries held 631 MB and 582 threads, and crashed.
TEST(MasterServerUserData, KeepsTheFirstServersOfANetworkOnceEachAndTheLatestNetworks)
{
    CMasterServerUserDataController userData;
    std::vector<CServerListEntry> servers{{L"own", 80}, {L"OWN", 80}};
    for (int i = 0; i < 15'000; ++i)
        servers.push_back({Format(L"h%d", i), 80});
    userData.SetGCNServerList(servers);

    const std::vector<CServerListEntry> kept = userData.GetModel().GetGCNServerListOfHost(L"own");
    ASSERT_EQ(kept.size(), CMasterServerUserData::kMostGCNServers);
    EXPECT_EQ(kept.front(), (CServerListEntry{L"own", 80}));
    // OWN is dropped as a duplicate of own, which has place 0. So h0 is at place 1, and the last
    // place n - 1 holds h(n - 2).
    EXPECT_EQ(kept.back(), (CServerListEntry{Format(L"h%d", int(kept.size()) - 2), 80}));

    for (int i = 0; i < 20; ++i)
        userData.SetGCNServerList({{Format(L"n%d", i), 80}});
    const std::vector<GCNServerList>& lists = userData.GetModel().GetGCNServerLists();
    ASSERT_EQ(lists.size(), CMasterServerUserData::kMostGCNLists);
    // Of the networks added, the latest eight remain, n12 to n19. Names go by position, so the
    // oldest one left becomes GCN1.
    EXPECT_EQ(lists.front(), (GCNServerList{L"GCN1", {{L"n12", 80}}}));
    EXPECT_EQ(lists.back(), (GCNServerList{L"GCN8", {{L"n19", 80}}}));
}

TEST(MasterServerUserData, ANetworkReplacesThoseItOverlapsAndNamesStayUnique)
{
    CMasterServerUserDataController userData;
    for (const wchar_t* host : {L"a", L"b", L"c", L"d"})
        userData.SetGCNServerList({{host, 80}});

    // C:81 overlaps c:80 although case and port differ, so the networks of both a and c give way.
    // The new one stands where c was, between b and d, and the names are numbered anew.
    userData.SetGCNServerList({{L"C", 81}, {L"a", 80}});
    EXPECT_EQ(userData.GetModel().GetGCNServerLists(),
              (std::vector<GCNServerList>{
                  {L"GCN1", {{L"b", 80}}}, {L"GCN2", {{L"C", 81}, {L"a", 80}}}, {L"GCN3", {{L"d", 80}}}}));

    CHintRecorder hints(userData.GetModel());
    userData.RemoveGCNServerList(L"unknown");
    userData.RemoveGCNServerList(L"A");
    // The unknown host gives no hint, so this one belongs to A. Naming one server removes its
    // whole network, C:81 included.
    EXPECT_EQ(hints.Take(), std::vector{MasterServerUserDataHint::GCNServerLists});
    userData.SetGCNServerList({{L"e", 80}});
    EXPECT_EQ(userData.GetModel().GetGCNServerLists(),
              (std::vector<GCNServerList>{{L"GCN1", {{L"b", 80}}}, {L"GCN2", {{L"d", 80}}}, {L"GCN3", {{L"e", 80}}}}));
}

TEST(ProtocolDefinition, TheClientsOwnSurvivesTheNegotiationDocument)
{
    CTestClient client;
    CProtocolDefinitionController& server = *client.manager.GetServerProtocolDefinitionController();
    IProtocolDefinitionModel& model = server.GetModel();
    server.SetFromXml(client.manager.GetProtocolDefinitionController()->GetModel().GetXml());
    EXPECT_EQ(model.GetApplicationVersion(), CVersion(4, 6, 0, 206));
    EXPECT_TRUE(model.HasFeature(ProtocolFeature::Knock));
    EXPECT_TRUE(model.SupportsMessageVersion(MessageType{161}, 1));
    EXPECT_TRUE(model.SupportsCodec(MessageType{19}, L"tscc-only"));
    EXPECT_FALSE(model.SupportsMessage(MessageType{25}));

    server.Reset();
    EXPECT_FALSE(model.SupportsMessage(MessageType{161}));
    // Reset takes away the messages that the document brought, yet the platform is still known.
    EXPECT_EQ(model.GetPlatform(), L"Windows");
}

} // namespace CorvaneClient
