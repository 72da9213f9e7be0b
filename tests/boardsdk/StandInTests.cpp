// The board bus against the stand-in of the board driver service, a process of its own.
#include "boardsdk/BusTestSupport.h"
#include "boardsdk/Exceptions.h"
#include "boardsdk/ServerSide.h"
#include "boardsdk/ServiceDiscovery.h"
#include "boardsdk/TypedMessages.h"
#include "boardsdk/VariableData.h"
#include "support/Waiting.h"
#include "support/boardservice/BoardServiceStandIn.h"

#include <gmock/gmock.h>

#include <future>

namespace
{
constexpr DWORD kAnswerTimeOutMs = 10000;
// The number of the request; its answer carries the next one, 208. In a body's header 207 reads
// 000000CF.
constexpr int32_t kAnnotationText = 207;

// Sends the annotation query with this board and answers the board that came back, or -1 without an answer.
int32_t AskBoard(CConnectedObjectBase& object, int32_t board)
{
    const CVariableData data({VariableValue::Int(board), VariableValue::WideString(L"<ink/>")});
    const CIntfRef<CVariableDataRequestMessage> request(
        new CVariableDataRequestMessage(kAnnotationText, kAnnotationText + 1, &data));
    CIntfRef<MessageBufferIntf> answer;
    object.SendBlockingMessage(request.Get(), answer, kAnswerTimeOutMs);
    // The response does not learn its count from the wire, so it is built with one slot for the
    // one integer expected.
    const CIntfRef<CVariableIntResponseMessage> response(
        new CVariableIntResponseMessage(kAnnotationText + 1, 0, std::vector<int32_t>(1)));
    // Stays -1 when the time-out passes, when the answer cannot be read, or when GetValues
    // refuses.
    int32_t value = -1;
    if (answer && response->Deserialize(answer.Get()))
        response->GetValues({&value});
    return value;
}

// Gives each test its own service and connection manager under a fresh identifier. Members are
// destroyed in reverse order, so the manager closes its connections while the service still
// exists; the service needs the identifier and therefore follows it.
class BoardBusStandIn : public testing::Test
{
protected:
    // Asks the service for its port on each call, so the same helper also connects after a restart
    // has changed the port.
    bool Connect(CConnectedObjectBase& object)
    {
        return manager->ConnectClientObject(&object, "127.0.0.1", service.Port(), identifier, true);
    }

    const ServiceIdentifier identifier = UniqueIdentifier();
    CBoardServiceStandIn service{identifier};
    // Held by pointer so that a test can destroy the manager early and look at what remains.
    std::unique_ptr<CConnectionManager> manager = std::make_unique<CConnectionManager>();
};
} // namespace

TEST_F(BoardBusStandIn, ConcurrentBlockingRequestsGetTheirOwnAnswers)
{
    const CIntfRef<CRegisteringObject> first(new CRegisteringObject);
    const CIntfRef<CRegisteringObject> second(new CRegisteringObject);
    ASSERT_TRUE(Connect(*first));
    ASSERT_TRUE(Connect(*second));

    // The service answers the second request first.
    service.Hold(kAnnotationText);
    // If an assertion below leaves the test early, the future's destructor waits for the task,
    // which kAnswerTimeOutMs bounds. The futures are declared after the objects and so end before
    // the references to them go.
    std::future<int32_t> one = std::async(std::launch::async, [&] { return AskBoard(*first, 1); });
    // Waiting until the first request is recorded fixes the order of arrival; two free-running
    // threads could arrive either way round. The ten digits are the body's header: number 207,
    // then 02 where a one-way message has 01.
    ASSERT_TRUE(service.AwaitRecorded("1 000000CF02"));
    std::future<int32_t> two = std::async(std::launch::async, [&] { return AskBoard(*second, 2); });
    ASSERT_TRUE(service.AwaitRecorded("2 000000CF02"));
    service.Release();
    EXPECT_EQ(one.get(), 1);
    EXPECT_EQ(two.get(), 2);
    // The requesting call takes its answer itself, so nothing may show up among the messages
    // delivered to the object.
    EXPECT_TRUE(first->Received().empty()) << "an answer goes to its request only";
}

TEST_F(BoardBusStandIn, LateAnswersAndPushedFramesGoWhereTheyBelong)
{
    const CIntfRef<CRegisteringObject> object(new CRegisteringObject);
    ASSERT_TRUE(Connect(*object));
    service.Hold(kAnnotationText);
    const CVariableData data({VariableValue::Int(3), VariableValue::WideString(nullptr)});
    const CIntfRef<CVariableDataRequestMessage> request(
        new CVariableDataRequestMessage(kAnnotationText, kAnnotationText + 1, &data));
    CIntfRef<MessageBufferIntf> answer;
    // The service holds its answer, so these 200 ms run out and the request is abandoned before
    // Release lets the answer go.
    object->SendBlockingMessage(request.Get(), answer, 200);
    EXPECT_FALSE(answer) << "no answer within the time-out";
    service.Release();

    // A one-way body: number 0x15, the marker 01 and the integer 3.
    const Bytes pushed = HexBytes("00 00 00 15 01 00 00 00 03");
    service.Push(pushed);
    ASSERT_TRUE(WaitUntil([&] { return !object->Received().empty(); }));
    // Comparing the whole list matters here, since a late answer handed on as an ordinary message
    // would be a second entry.
    EXPECT_THAT(object->Received(), testing::ElementsAre(pushed)) << "the late answer is dropped";
}

TEST_F(BoardBusStandIn, ARestartOfTheServiceDisconnectsAndDiscoveryFindsItAgain)
{
    EXPECT_EQ(FindServerPort("127.0.0.1", identifier, 2000), service.Port());

    const CIntfRef<CRegisteringObject> object(new CRegisteringObject);
    ASSERT_TRUE(Connect(*object));
    // Makes sure the service knows the object before it restarts; otherwise the restart could
    // overtake the registration.
    EXPECT_TRUE(service.AwaitRecorded("1 registered 2"));

    const uint16_t port = service.Restart();
    ASSERT_NE(port, 0);
    // The loss is noticed on another thread, hence the wait. One restart must be reported exactly
    // once.
    EXPECT_TRUE(WaitUntil([&] { return object->Disconnections() == 1; }));
    EXPECT_EQ(FindServerPort("127.0.0.1", identifier, 2000), port);
    // The same object connects again after its disconnection; no new one is needed.
    EXPECT_TRUE(Connect(*object));
}

TEST_F(BoardBusStandIn, NothingIsLeftRunningAfterClosing)
{
    // The fixture's manager has to go first, or threads of its own would be counted in the number
    // to return to.
    manager.reset();
    const int before = CountThreads();
    manager = std::make_unique<CConnectionManager>();
    std::vector<CIntfRef<CRegisteringObject>> objects(3);
    for (CIntfRef<CRegisteringObject>& object : objects)
    {
        object = new CRegisteringObject;
        ASSERT_TRUE(Connect(*object));
    }
    EXPECT_EQ(AskBoard(*objects[0], 5), 5);
    manager.reset();
    // Threads may take a moment to vanish from the count. Fewer than before is accepted, as
    // threads unrelated to the bus can end meanwhile.
    EXPECT_TRUE(WaitUntil([&] { return CountThreads() <= before; }))
        << CountThreads() << " threads, " << before << " before";
    // The references in objects outlast the manager, so the objects can still be asked and must
    // know that they are disconnected.
    for (const CIntfRef<CRegisteringObject>& object : objects)
        EXPECT_FALSE(object->IsConnected());
}

TEST(BoardBusDiscovery, WithoutAServiceFindServerPortAsksThreeTimesAndGivesUp)
{
    const DWORD started = GetTickCount();
    EXPECT_EQ(FindServerPort("127.0.0.1", UniqueIdentifier(), 900), 0);
    // Unsigned subtraction gives the right span even when the tick counter wraps to 0 in between.
    const DWORD took = GetTickCount() - started;
    // Lies 50 ms under the requested 900 to allow for the coarse steps of the tick counter.
    EXPECT_GE(took, 850u);
    EXPECT_LT(took, 5000u);
}

TEST(BoardBusDiscovery, IgnoresRepliesOfAnotherSizeOrIdentifier)
{
    const ServiceIdentifier identifier = UniqueIdentifier();
    Bytes reply = ServiceDiscovery::BuildReply(identifier, 4321);
    EXPECT_EQ(ServiceDiscovery::ParseReply(reply, identifier), 4321);
    EXPECT_EQ(ServiceDiscovery::ParseReply(reply, UniqueIdentifier()), 0);
    EXPECT_EQ(ServiceDiscovery::ParseReply(std::span(reply).first(21), identifier), 0);
    // Identifier and port are still in place in front of the extra byte, so this shows that the
    // size has to match exactly and is not a minimum.
    reply.push_back(0);
    EXPECT_EQ(ServiceDiscovery::ParseReply(reply, identifier), 0);
    EXPECT_EQ(ServiceDiscovery::ParseRequest(ServiceDiscovery::BuildRequest(identifier)), identifier);
}

namespace
{
// A server with a fixed identifier as its handshake, which gives every client that connects a new
// recording object.
class CTestServer : public ServerObjectIntf
{
public:
    explicit CTestServer(const ServiceIdentifier& identifier) : m_identifier(identifier) {}
    // Points into this object, so the result is valid as long as the server is.
    const ServiceIdentifier* GetHandshake() override { return &m_identifier; }
    void CreateClientObject(int32_t, CIntfRef<ConnectedObjectIntf>& object) override { object = new CRecordingObject; }

private:
    ServiceIdentifier m_identifier;
};
} // namespace

TEST(BoardBusServerSide, TakesTheNextFreePortAndAtMostFiftyServers)
{
    CConnectionManager manager;
    std::vector<CIntfRef<CTestServer>> servers;
    // Occupies a port, so that the servers below find it in use.
    CRawPeer taken;
    servers.emplace_back(new CTestServer(UniqueIdentifier()));
    manager.AddServer(servers.back().Get(), false, taken.Port(), "127.0.0.1", false, true);
    const uint16_t port = manager.GetServerPort(*servers.back()->GetHandshake());
    // With the fifth argument false, a port in use makes the server move on to a higher one; the
    // call with true further down throws instead.
    EXPECT_GT(port, taken.Port());
    // The same server, and so the same identifier, cannot be added twice, even with port 0.
    EXPECT_THROW(manager.AddServer(servers.back().Get(), false, 0, "127.0.0.1", false, true), CSocketLibException);
    EXPECT_THROW(manager.AddServer(new CTestServer(UniqueIdentifier()), false, taken.Port(), "127.0.0.1", true, true),
                 CSocketException);
    // Starts at one server. The two refused calls above must not have taken a place, or AddServer
    // would throw before the loop reaches the limit.
    while (servers.size() < CServerListeningThread::kMaxServers)
    {
        servers.emplace_back(new CTestServer(UniqueIdentifier()));
        manager.AddServer(servers.back().Get(), false, 0, "127.0.0.1", false, true);
    }
    const CIntfRef<CTestServer> oneTooMany(new CTestServer(UniqueIdentifier()));
    EXPECT_THROW(manager.AddServer(oneTooMany.Get(), false, 0, "127.0.0.1", false, true), CSocketLibException);

    // A client of one of them is served with the handshake.
    const CIntfRef<CRegisteringObject> client(new CRegisteringObject);
    EXPECT_TRUE(manager.ConnectClientObject(client.Get(), "127.0.0.1", port, *servers.front()->GetHandshake(), true));
}
