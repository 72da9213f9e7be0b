// The board SDK against the stand-in of the board driver service: finding it, connecting, telling a new connection
// what was registered, requests and their answers, and events on the window's thread.
#include "EngineTestSupport.h"

#include "boardsdk/BoardServiceLocator.h"
#include "support/Waiting.h"
#include "support/boardservice/BoardServiceStandIn.h"

#include <future>

using testing::ElementsAre;

namespace
{
constexpr auto kReconnectLimit = std::chrono::seconds(20);

std::string HexOf(MessageIntf* message)
{
    const CIntfRef<MessageIntf> hold(message);
    return CBoardServiceStandIn::Hex(BodyOf(*message));
}

// What follows the header of an answer.
Bytes PayloadOf(MessageIntf* answer)
{
    const CIntfRef<MessageIntf> hold(answer);
    const Bytes body = BodyOf(*answer);
    return {body.begin() + CBlockingMessageCommonBase::kBlockingHeaderSize, body.end()};
}

// What a client sent, in order, from the first line that holds the text on.
std::vector<std::string> SentSince(const CBoardServiceStandIn& service, const std::string& start)
{
    std::vector<std::string> lines = service.Recorded();
    const auto first =
        std::ranges::find_if(lines, [&](const std::string& line) { return line.find(start) != line.npos; });
    return {first, lines.end()};
}

std::string WindowRegistration(int client, HWND window, bool flag)
{
    const CVariableData data{VariableValue::Int(QBSDKWindowRef(window).ToWire()), VariableValue::Bool(flag)};
    return std::to_string(client) + ' ' + HexOf(new CVariableDataAsyncMessage(QBSDKMessage::RegisterWindow, &data));
}

class BoardService : public BoardEngine
{
protected:
    // Pumps this thread's messages meanwhile, as the window that drains the engine lives here.
    bool AwaitSent(const CBoardServiceStandIn& service, const std::string& text,
                   std::chrono::milliseconds limit = kReconnectLimit)
    {
        return WaitUntil(
            [&] {
                const std::vector<std::string> lines = service.Recorded();
                return std::ranges::any_of(lines,
                                           [&](const std::string& line) { return line.find(text) != line.npos; });
            },
            limit);
    }

    CEventLog log;
    CRecordingHandlers handlers{log};
    CQBSDK2* facade = nullptr;
    CBoardMessageWindow window{facade};
};
} // namespace

TEST_F(BoardService, ConnectsWhenTheServiceStartsLateAndTellsItWhatWasRegistered)
{
    // Outlives the engine, whose goodbye would otherwise wait for a service that has just gone.
    std::optional<CBoardServiceStandIn> service;
    CQBSDK2 board(true);
    facade = &board;
    EXPECT_FALSE(board.GetInternal()->IsConnected());
    EXPECT_EQ(board.RegisterWindow(QBSDKWindowRef(window), true), QBSDKResult::Success);
    board.SetEventHandler(&handlers);
    EXPECT_EQ(board.SetMode27(5), QBSDKResult::NotConnected);
    EXPECT_EQ(board.Send24(), QBSDKResult::NotConnected);
    EXPECT_EQ(CQBSDK2Diag(&board).Query235(), 0) << "a value that cannot be asked for";

    service.emplace(identifier, 2, true);
    ASSERT_TRUE(AwaitSent(*service, WindowRegistration(1, window, true)));
    EXPECT_THAT(SentSince(*service, "1 registered 2"),
                ElementsAre("1 registered 2", testing::StartsWith("1 0000001002"), "1 0000001B0100000005",
                            WindowRegistration(1, window, true)));
    EXPECT_THAT(log.Lines(), ElementsAre("main.Settings"));
    EXPECT_EQ(board.GetBoardCount(), 2);
}

TEST_F(BoardService, ReconnectsAfterTheServiceRestartsByEitherWayOfFindingIt)
{
    for (const bool multicast : {false, true})
    {
        ClearServiceValues();
        RegWriteString(HKEY_LOCAL_MACHINE, kBoardDriversKey, kServiceIdentifierValue,
                       FormatServiceIdentifier(identifier));
        RegWriteDWORD(HKEY_LOCAL_MACHINE, kBoardDriversKey, kBoardServiceMulticastValue, multicast);
        CBoardServiceStandIn service(identifier, 1, !multicast);
        CQBSDK2 board(true);
        facade = &board;
        ASSERT_TRUE(board.GetInternal()->IsConnected()) << "multicast " << multicast;
        board.RegisterWindow(QBSDKWindowRef(window), false);
        board.SetEventHandler(&handlers);
        CQBSDK2Advanced advanced(&board);
        EXPECT_EQ(advanced.SetWindowBoardValue295(QBSDKWindowRef(window), 4, 300), QBSDKResult::Success);
        EXPECT_EQ(advanced.EnableService92(), QBSDKResult::Success);

        ASSERT_NE(service.Restart(), 0);
        ASSERT_TRUE(AwaitSent(service, "2 0000005C01")) << "multicast " << multicast;
        EXPECT_THAT(SentSince(service, "2 registered 2"),
                    ElementsAre("2 registered 2", testing::StartsWith("2 0000001002"),
                                WindowRegistration(2, window, false),
                                "2 " + HexOf(new CVariableIntMessage(295, {QBSDKWindowRef(window).ToWire(), 4, 300})),
                                "2 0000005C01"));
        facade = nullptr;
    }
}

TEST_F(BoardService, ConcurrentRequestsGetTheirOwnAnswers)
{
    CBoardServiceStandIn service(identifier, 1, true);
    CQBSDK2 first(true);
    CQBSDK2 second(true);
    CQBSDK2Advanced firstAdvanced(&first);
    CQBSDK2Advanced secondAdvanced(&second);

    service.Hold(QBSDKMessage::AnnotationText);
    std::future<int32_t> one = std::async(std::launch::async, [&] { return firstAdvanced.Query207(1, L"<a/>"); });
    ASSERT_TRUE(service.AwaitRecorded("1 000000CF02"));
    std::future<int32_t> two = std::async(std::launch::async, [&] { return secondAdvanced.Query207(2, "<b/>"); });
    ASSERT_TRUE(service.AwaitRecorded("2 000000CF02"));
    service.Release();
    EXPECT_EQ(one.get(), 1);
    EXPECT_EQ(two.get(), 2);
}

TEST_F(BoardService, ReportsWhatBecameOfEachQuery)
{
    CBoardServiceStandIn service(identifier, 1, true);
    CQBSDK2 board(true);
    CQBSDK2Advanced advanced(&board);
    CQBSDK2Diag diag(&board);
    CQBSDKInternal& engine = *board.GetInternal();

    int32_t major = 0, minor = 0, build = 0, revision = 0;
    EXPECT_TRUE(board.GetVersion(&major, &minor, &build, &revision));
    EXPECT_THAT((std::array{major, minor, build, revision}), ElementsAre(11, 2, 0, 1));
    EXPECT_FALSE(board.GetVersion(&major, nullptr, &build, &revision));

    service.Answer(22, HexBytes("0000002A"));
    EXPECT_EQ(board.Query22(), 42);
    int32_t answer = 5;
    service.Answer(239, HexBytes("00"));
    EXPECT_EQ(engine.QueryInts(239, {1, 2}, {&answer}), QBSDKResult::Failed) << "an answer too short to read";
    EXPECT_EQ(diag.Query239(1, 2), 0);
    // Five integers are two pairs, and ten bytes two windows.
    service.Answer(320, HexBytes("00000005 00000011 00000001 00000012 00000002 00000013"));
    QBSDKWindowValue* pairs = nullptr;
    int32_t count = 0;
    EXPECT_EQ(advanced.Query320(&pairs, &count), QBSDKResult::Success);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(pairs[1].value, 2);
    const Bytes list = HexBytes("00000021 00000022 0000");
    const CVariableData listItem{VariableValue::Buffer(list)};
    service.Answer(209, PayloadOf(new CVariableDataResponseMessage(210, 0, &listItem)));
    HWND* windows = nullptr;
    ASSERT_EQ(advanced.Query209(&windows), 2);
    EXPECT_EQ(QBSDKWindowRef(windows[1]).ToWire(), 0x22);

    service.Hold(QBSDKMessage::GetVersion);
    const DWORD started = GetTickCount();
    EXPECT_EQ(engine.GetVersion(&major, &minor, &build, &revision), QBSDKResult::NoAnswer);
    EXPECT_GE(GetTickCount() - started, CQBSDKInternal::kQueryTimeOutMs - 100);
    EXPECT_EQ(major, 0) << "the outputs are zeroed before asking";
}

TEST_F(BoardService, SendsEachCommandAsItsOwnMessage)
{
    CBoardServiceStandIn service(identifier, 1, true);
    CQBSDK2 board(true);
    CQBSDK2BoardSettings settings(&board);
    CQBSDK2Diag diag(&board);
    CQBSDK2Advanced advanced(&board);

    EXPECT_EQ(settings.Send212(1, static_cast<const char*>(nullptr), 2, "b"), QBSDKResult::Failed);
    EXPECT_EQ(settings.Send253(1, "a", 2, "b"), QBSDKResult::Success);
    EXPECT_EQ(settings.Send175(3, 4), QBSDKResult::Success);
    EXPECT_EQ(advanced.Send297(5, 6), QBSDKResult::Success);
    EXPECT_EQ(settings.Send148(1, 2, static_cast<const wchar_t*>(nullptr)), QBSDKResult::OutOfRange);
    const uint8_t bytes[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(diag.SendByteStream(7, bytes, 9, true), QBSDKResult::Success);
    diag.Send131(8);
    const CVariableData texts{VariableValue::Int(1), VariableValue::WideString(L"a"), VariableValue::Int(2),
                              VariableValue::WideString(L"b")};
    const std::vector<std::string> expected = {
        "1 " + HexOf(new CVariableDataAsyncMessage(253, &texts)),
        "1 " + HexOf(new C2IntMessage(175, 3, 4)),
        "1 " + HexOf(new CVariableIntMessage(297, {5, 6, INT_MAX})),
        "1 " + HexOf(new CVariableIntMessage(128, {7, 1, 2, 3, 4, 6})),
        "1 " + HexOf(new CVariableIntMessage(128, {7, 5, 6, 7, 8, 6})),
        "1 " + HexOf(new CVariableIntMessage(128, {7, 9, 0, 0, 0, 3})),
        "1 " + HexOf(new CVariableIntMessage(128, {7, 0, 0, 0, 0, 1})),
        "1 " + HexOf(new CLongMessage(131, 8)),
    };
    ASSERT_TRUE(service.AwaitRecorded(expected.back()));
    EXPECT_THAT(SentSince(service, expected.front()), testing::ElementsAreArray(expected));
    EXPECT_THAT(service.Recorded(), testing::Not(testing::Contains(testing::HasSubstr("1 000000D401"))));
}

TEST_F(BoardService, EventsReachTheirHandlersOnTheWindowsThread)
{
    CBoardServiceStandIn service(identifier, 1, true);
    CQBSDK2 board(true);
    facade = &board;
    board.RegisterWindow(QBSDKWindowRef(window), true);
    board.SetEventHandler(&handlers);
    CQBSDK2Advanced advanced(&board);
    advanced.SetAdvancedEventHandler(&handlers);

    service.Push(HexBytes("0000000C 01 00000007 00000003"));
    ASSERT_TRUE(WaitUntil([&] { return log.Lines().size() == 2; }));
    EXPECT_THAT(log.Lines(), ElementsAre("main.Code3 7", "adv.Code 3 7"));
    EXPECT_THAT(log.Threads(), testing::Each(GetCurrentThreadId()));
    board.SetEventHandler(nullptr);
    advanced.SetAdvancedEventHandler(nullptr);
    facade = nullptr;
}

TEST_F(BoardService, EnginesLeaveNothingRunningAndSayGoodbye)
{
    CBoardServiceStandIn service(identifier, 1, true);
    const int before = CountThreads();
    {
        CQBSDK2 board(true);
        CQBSDK2Advanced shared(nullptr);
        CQBSDK2 alsoShared(false);
        EXPECT_EQ(shared.GetInternal(), alsoShared.GetInternal());
        EXPECT_NE(shared.GetInternal(), board.GetInternal());
        ASSERT_TRUE(WaitUntil([&] { return service.Clients() == 2; }));
    }
    EXPECT_TRUE(service.AwaitRecorded("1 0000000802"));
    EXPECT_TRUE(WaitUntil([&] { return service.Clients() == 0; }));
    EXPECT_TRUE(WaitUntil([&] { return CountThreads() <= before; })) << CountThreads() << " threads, " << before;

    // Without a service every engine keeps a finder, which goes with it.
    service.Restart();
    ClearServiceValues();
    {
        CQBSDK2 board(true);
        EXPECT_FALSE(board.GetInternal()->IsConnected());
    }
    EXPECT_TRUE(WaitUntil([&] { return CountThreads() <= before; })) << CountThreads() << " threads, " << before;
}
