/*
 * Checks which server the connection manager picks, when it tries again and when it gives up,
 * without a real network or real waiting. The manager gets two factories, one for ping analysers
 * that look up their outcome in FakeNetwork and one for fake connections. Starting an analyser
 * runs the hook, notes the host and reports at once if an outcome is entered; the manager then
 * reads the result and connects or goes on. Time passes when a test's hook moves the client's
 * clock.
 */
#include "SharedViewCode/ClientConnectionManager.h"
#include "controllers/server/MasterServerUserDataController.h"
#include "support/controllers/FakeConnection.h"
#include "support/LogCapture.h"
#include "support/controllers/TestClient.h"

#include <set>

namespace CorvaneClient
{
namespace
{

using Hosts = std::vector<std::wstring>;

// Has its result the moment that it is started; a server without an entry in `errors` never answers.
struct FakeNetwork
{
    struct Analyzer : IPingAnalyzer
    {
        Analyzer(FakeNetwork& network, PingRequest request) : network(network), request(std::move(request)) {}

        // The hook runs first, even for a server that can't be started, so a test can move the
        // clock or cancel in the middle of any start. The report is made before this method
        // returns, so the manager has to cope with a result that arrives while it is still
        // starting the others.
        bool StartAnalysis() override
        {
            network.onStart();
            if (network.unstartable.contains(request.server))
                return false;
            network.started.push_back(request.server);
            if (network.errors.contains(request.server))
                request.reportDone();
            return true;
        }
        bool ConnectToServer() override { return GetResult().error == PingError::None; }
        void Terminate() override { network.terminated.push_back(request.server); }
        bool IsFinished() const override { return true; }
        // Throws for a server without an entry, since at() finds nothing. The result may therefore
        // be read only for a server that has one, and the same goes for ConnectToServer().
        PingResult GetResult() const override { return {network.errors.at(request.server), request.port, 443}; }

        FakeNetwork& network;
        PingRequest request;
    };

    // PingError::None is an entry like the others and means success; a missing entry means
    // silence.
    std::map<std::wstring, PingError> errors;
    std::set<std::wstring> unstartable; // no thread to be had
    Hosts started;
    Hosts terminated;
    // An empty lambda rather than an empty std::function, which would throw when called.
    std::function<void()> onStart = [] {};
};

class ConnectionManager : public testing::Test
{
protected:
    ConnectionManager()
    {
        client.manager.GetMasterServerUserDataController()->SetPickFastestServer(true);
        client.manager.GetMasterServerUserDataController()->SetGCNServerList({{L"a", 80}, {L"b", 81}, {L"c", 82}});
    }

    CTestClient client;
    FakeNetwork network;
    // Declared last, because its factory uses the network and its constructor the client; both
    // exist before it and are destroyed after it.
    CClientConnectionManager manager{
        client.manager,
        [this](const PingRequest& request) { return std::make_unique<FakeNetwork::Analyzer>(network, request); },
        std::make_unique<CFakeConnection>};
};

TEST_F(ConnectionManager, ConnectsToALoneServerWithoutThreadsAndSuggestsARetry)
{
    // "lone" isn't among the servers a, b and c of the list, so there is nothing to compare it
    // with: it is connected directly, and no analyser is started.
    network.errors = {{L"lone", PingError::None}};
    const auto outcome = manager.GetClientConnection(L"lone", 8080);

    EXPECT_TRUE(outcome.found && outcome.retry && outcome.connection);
    EXPECT_TRUE(network.started.empty());
    EXPECT_EQ(manager.GetSelectedServer().negotiatedPort, 8080);
    EXPECT_TRUE(manager.GetSelectedServer().isRequestedServer);
}

TEST_F(ConnectionManager, TakesTheFirstSuccessAndStopsTheOthers)
{
    network.errors = {{L"a", PingError::NoConnection}, {L"b", PingError::None}};
    const auto outcome = manager.GetClientConnection(L"a", 80);

    EXPECT_TRUE(outcome.found && !outcome.retry);
    EXPECT_EQ(manager.GetSelectedServer().host, L"b");
    EXPECT_FALSE(manager.GetSelectedServer().isRequestedServer);
    // Even "a", which had already reported its failure, is terminated along with the silent "c";
    // the winner "b" is spared.
    EXPECT_EQ(network.terminated, (Hosts{L"a", L"c"}));
}

TEST_F(ConnectionManager, TriesTheServersBehindAProxyOnceMoreAfterTheLogin)
{
    network.errors = {{L"a", PingError::NeedsProxyAuthentication},
                      {L"b", PingError::NoResponse},
                      {L"c", PingError::NeedsProxyAuthentication}};

    EXPECT_FALSE(manager.GetClientConnection(L"a", 80).found);
    // The second round takes the two that asked for a login and leaves out "b", which gave no
    // response. Both ask again, yet no third round follows.
    EXPECT_EQ(network.started, (Hosts{L"a", L"b", L"c", L"a", L"c"}));
}

TEST_F(ConnectionManager, GivesUpOnACancelAndAfterNinetySeconds)
{
    // Nobody answers, and each of the three starts costs 30,000 ms, so 3 x 30,000 uses up the
    // ninety seconds. Running out of time must not look like a cancel.
    network.onStart = [&] { client.clock.Advance(30'000); };
    EXPECT_EQ(manager.GetClientConnection(L"a", 80).connection, nullptr);
    EXPECT_FALSE(manager.IsCancelled());

    network.errors = {{L"a", PingError::None}};
    // The cancel comes from inside the start of "a", which would have succeeded; the cancel wins
    // over the success.
    network.onStart = [&] { manager.CancelConnection(); };
    EXPECT_EQ(manager.GetClientConnection(L"a", 80).connection, nullptr);
    EXPECT_TRUE(manager.IsCancelled());
}

// Each start that fails brings the deadline nearer, so that a wait for reports that never come ends all the same.
TEST_F(ConnectionManager, AnalysersWithoutAThreadFailAtOnceAndTheWaitEndsWithoutATimeOut)
{
    CLogCapture log;
    network.errors = {{L"a", PingError::NoResponse}};
    network.unstartable = {L"b", L"c"};
    network.onStart = [&] { client.clock.Advance(30'000); };
    EXPECT_FALSE(manager.GetClientConnection(L"a", 80).found);
    EXPECT_EQ(log.Count(L"Could not start the ping analysis thread"), 2);

    // Now no analyser reports at all, so the wait can't count on a report to end it.
    network.unstartable = {L"a", L"b", L"c"};
    EXPECT_FALSE(manager.GetClientConnection(L"a", 80).found);
    // The log covers both calls, so 2 means one line for each of them.
    EXPECT_EQ(log.Count(L"Oops! none of the servers returned with valid ping response"), 2);
    EXPECT_FALSE(log.Contains(L"Timeout occurred while waiting for ping analysis."));
}

} // namespace
} // namespace CorvaneClient
