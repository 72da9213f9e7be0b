// The calls that keep state in the engine: the board settings cache, registered windows, and what a new connection is
// told.
#include "EngineTestSupport.h"

#include "support/Waiting.h"
#include "support/boardservice/BoardServiceStandIn.h"

using testing::ElementsAre;

namespace
{
// Two boards, so that a change to one can be told apart from the other in the list that is sent.
constexpr int32_t kBoards = 2;

class BoardState : public BoardEngine
{
protected:
    // The last board list that the client sent.
    std::vector<BoardSettingsRecord> LastListSent(const CBoardServiceStandIn& service)
    {
        std::vector<BoardSettingsRecord> records;
        for (const std::string& line : service.Recorded())
        {
            // Each line gets a fresh message, so a failed read leaves nothing behind for the next.
            // The prefix picks client 1 and the settings message, and the first two characters are
            // cut off because they are the client's number and not part of the body.
            const CIntfRef<CBoardSettingsMessage> message(new CBoardSettingsMessage(QBSDKMessage::BoardSettings));
            if (line.starts_with("1 0000000F01") && Reads(*message, HexBytes(line.substr(2))))
                message->GetBoardSettings(records);
        }
        return records;
    }

    CEventLog log;
    CRecordingHandlers handlers{log};
    // Stands before the window, which is initialised from it. It is null until a test points it at
    // its own engine.
    CQBSDK2* facade = nullptr;
    CBoardMessageWindow window{facade};
};

// The values only serve as numbers to recognise on the wire; no window has to exist behind them.
HWND FakeWindow(intptr_t value)
{
    return reinterpret_cast<HWND>(value);
}
} // namespace

TEST_F(BoardState, TheCacheAnswersForBoardsAndEachChangeSendsTheWholeList)
{
    CBoardServiceStandIn service(identifier, kBoards, true);
    CQBSDK2 board(true);
    CQBSDK2BoardSettings settings(&board);
    CQBSDK2Advanced advanced(&board);
    EXPECT_EQ(board.GetBoardCount(), kBoards);
    // Board 7 does not exist among the two, and each getter still answers with a fixed default
    // instead of failing.
    EXPECT_EQ(advanced.GetBoardStatus(7), 4) << "a board that the service does not know";
    EXPECT_EQ(settings.GetBoardKind(7), 133);
    EXPECT_TRUE(board.GetBoardFlag(7));

    EXPECT_EQ(settings.SetFlagA(2, true), QBSDKResult::Success);
    ASSERT_TRUE(service.AwaitRecorded("1 0000000F01"));
    // The recorded line may be there before it can be read as a full list, so the test waits until
    // both records come out.
    ASSERT_TRUE(WaitUntil([&] { return LastListSent(service).size() == kBoards; }));
    const std::vector<BoardSettingsRecord> sent = LastListSent(service);
    // Board 2 is the second record. Both records travel, but only the changed one carries a bit in
    // its mask.
    EXPECT_EQ(sent[0].changeMask, 0u);
    EXPECT_EQ(sent[1].changeMask, BoardSettingsChange::FlagA);
    EXPECT_TRUE(sent[1].flagA);
    EXPECT_EQ(settings.GetFlagA(2), 1);

    // One point more than fits: 9 by 9 needs 81 and is refused, 8 by 10 needs 80 and is taken.
    // Index 79 is then the last point stored.
    std::vector<BoardPoint> points(81, BoardPoint{1, 2, 3, 4});
    EXPECT_EQ(settings.SetBoardPoints(1, 9, 9, points.data()), QBSDKResult::OutOfRange);
    EXPECT_EQ(settings.SetBoardPoints(1, 8, 10, points.data()), QBSDKResult::Success);
    EXPECT_EQ(board.GetInternal()->GetBoardRecord(1).points[79], (BoardPoint{1, 2, 3, 4}));

    // A name of 40 characters is accepted but cut to 31, and the call still reports success.
    EXPECT_EQ(settings.SetBoardName(1, std::wstring(40, L'n').c_str()), QBSDKResult::Success);
    std::string name;
    EXPECT_EQ(settings.GetBoardName(1, name), QBSDKResult::Success);
    EXPECT_EQ(name, std::string(31, 'n'));

    EXPECT_EQ(board.GetActiveBoardCount(), 0);
    // Status 12 makes the board count as active, although the service never reported such a
    // status.
    settings.SetBoardStatus(1, 12);
    EXPECT_EQ(board.GetActiveBoardCount(), 1);
    EXPECT_TRUE(board.IsAnyBoardActive());

    int32_t top = 0, left = 0, bottom = 0, right = 0;
    settings.SetScreenRect(2, 10, 20, 30, 40);
    EXPECT_EQ(settings.GetScreenRect(2, &top, &left, &bottom, &right), QBSDKResult::Success);
    EXPECT_THAT((std::array{top, left, bottom, right}), ElementsAre(10, 20, 30, 40));
    // One missing target is enough for the whole call to be refused.
    EXPECT_EQ(settings.GetScreenRect(2, &top, nullptr, &bottom, &right), QBSDKResult::OutOfRange);
}

TEST_F(BoardState, WithoutAServiceOnlyTheLocalBlocksChange)
{
    CQBSDK2 board(true);
    CQBSDK2BoardSettings settings(&board);
    // The result tells that nothing was sent, yet the change has already made a local record,
    // which the board count at the end shows.
    EXPECT_EQ(settings.SetFlagA(1, true), QBSDKResult::NotConnected);
    EXPECT_EQ(settings.GetValueA(1), 0);
    settings.SetBlockA(1, 1, 2, 3, 4, 5);
    int32_t a = 0, b = 0, c = 0, d = 0, e = 0;
    settings.GetBlockA(1, &a, &b, &c, &d, &e);
    EXPECT_THAT((std::array{a, b, c, d, e}), ElementsAre(1, 2, 3, 4, 5));
    EXPECT_EQ(board.GetBoardCount(), 1) << "the one record that the change made";
}

// A null window is not taken, and a window registered twice is still gone after one removal. When
// the first window leaves, the second does not move up, so no window receives the notices.
TEST_F(BoardState, TheFirstRegisteredWindowReceivesTheNotices)
{
    CQBSDK2 board(true);
    CQBSDKInternal& engine = *board.GetInternal();
    board.RegisterWindow(QBSDKWindowRef(), true);
    EXPECT_EQ(engine.GetMessageWindow(), nullptr);
    board.RegisterWindow(QBSDKWindowRef(FakeWindow(0x101)), true);
    board.RegisterWindow(QBSDKWindowRef(FakeWindow(0x102)), false);
    board.RegisterWindow(QBSDKWindowRef(FakeWindow(0x101)), false);
    EXPECT_EQ(engine.GetMessageWindow(), FakeWindow(0x101));
    board.UnregisterWindow(QBSDKWindowRef(FakeWindow(0x101)));
    EXPECT_EQ(engine.GetMessageWindow(), nullptr);
    EXPECT_EQ(board.SetMode27(5), QBSDKResult::NotConnected) << "kept all the same";
}

TEST_F(BoardState, ANewConnectionIsToldTheRegisteredWindowsAndTheirValues)
{
    CBoardServiceStandIn service(identifier, 1, true);
    CQBSDK2 board(true);
    facade = &board;
    board.SetEventHandler(&handlers);
    CQBSDK2BoardSettings settings(&board);
    CQBSDK2Advanced advanced(&board);
    const HWND first = FakeWindow(0x101), second = FakeWindow(0x102), third = FakeWindow(0x103);
    board.RegisterWindowEx(QBSDKWindowRef(first), true, QBSDKWindowRef(window));
    board.RegisterWindow(QBSDKWindowRef(second), false);
    board.RegisterWindow(QBSDKWindowRef(third), true);
    settings.SetMode144(true);
    board.SetWindowBoardValue(QBSDKWindowRef(second), 7, 5);
    // The second value for the same window replaces the first. Only board 8 is expected after the
    // restart, and the value for board 7 must not appear.
    board.SetWindowBoardValue(QBSDKWindowRef(second), 8, 5);
    advanced.SetWindowBoardValue295(QBSDKWindowRef(third), 9, 300);
    // This window was never registered, so its value must not be sent to the new connection
    // either.
    board.SetWindowBoardValue(QBSDKWindowRef(FakeWindow(0x104)), 1, -1);

    const auto hex = [](MessageIntf* message) {
        const CIntfRef<MessageIntf> hold(message);
        return "2 " + CBoardServiceStandIn::Hex(BodyOf(*message));
    };
    const auto registration = [&](HWND handle, bool flag) {
        const CVariableData data{VariableValue::Int(QBSDKWindowRef(handle).ToWire()), VariableValue::Bool(flag)};
        return hex(new CVariableDataAsyncMessage(QBSDKMessage::RegisterWindow, &data));
    };
    ASSERT_NE(service.Restart(), 0);
    const std::string last = hex(new CVariableIntMessage(295, {0x103, 9, 300}));
    // The expected last line is awaited first, since all the others are then recorded too. The
    // inner call only looks and does not wait; the outer one allows 20 seconds for the engine to
    // connect again.
    ASSERT_TRUE(
        WaitUntil([&] { return service.AwaitRecorded(last, std::chrono::milliseconds(0)); }, std::chrono::seconds(20)));
    std::vector<std::string> lines = service.Recorded();
    // Drops all that the first connection sent. If the second never registered, this empties the
    // list and the comparison below fails.
    lines.erase(lines.begin(), std::ranges::find(lines, "2 registered 2"));
    // The order matters: the general mode comes before the windows, and each window's registration
    // comes before its board value, in the order in which the windows were registered.
    EXPECT_THAT(lines, ElementsAre("2 registered 2", testing::StartsWith("2 0000001002"), hex(new CIntMessage(144, 1)),
                                   registration(first, true), registration(second, false),
                                   hex(new C3IntMessage(21, 0x102, 8, 5)), registration(third, true), last));
}
