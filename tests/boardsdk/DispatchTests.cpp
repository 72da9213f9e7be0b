// The engine's queue and the events that each message raises, with frames handed to it as if the service had sent
// them. No service runs: the engine looks for one in the background all the while.
#include "EngineTestSupport.h"

#include "boardsdk/RecordMessages.h"

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

namespace
{
class BoardDispatch : public BoardEngine
{
protected:
    void SetUp() override
    {
        BoardEngine::SetUp();
        v1 = std::make_unique<CRecordingQBSDK>(log);
        engine = &v1->Engine();
        engine->SetEventHandler(&handlers);
        engine->SetAdvancedEventHandler(&handlers);
        engine->SetBoardSettingsHandler(&handlers);
        engine->SetDiagHandler(&handlers);
    }

    std::vector<std::string> Deliver(MessageIntf* message)
    {
        log.Clear();
        engine->QueueReceivedBuffer(FrameOf(message));
        engine->ProcessMessages(-1);
        return log.Lines();
    }

    CEventLog log;
    CRecordingHandlers handlers{log};
    std::unique_ptr<CRecordingQBSDK> v1;
    CQBSDKInternal* engine = nullptr;
};

CVariableDataAsyncMessage* DataMessage(int32_t id, std::initializer_list<VariableValue> values)
{
    const CVariableData data(values);
    return new CVariableDataAsyncMessage(id, &data);
}
} // namespace

TEST_F(BoardDispatch, ThePumpTakesAsManyFramesAsAskedAndDropsWhatHasNoHandler)
{
    for (int32_t value = 1; value <= 5; ++value)
        engine->QueueReceivedBuffer(FrameOf(new C2IntMessage(QBSDKMessage::BoardCode, value, 3)));
    EXPECT_EQ(engine->ProcessMessages(0), 0);
    EXPECT_THAT(log.Lines(), IsEmpty());
    EXPECT_EQ(engine->ProcessMessages(2), 3);
    EXPECT_THAT(log.Lines(), ElementsAre("v1.Code3 1", "main.Code3 1", "adv.Code 3 1", "v1.Code3 2", "main.Code3 2",
                                         "adv.Code 3 2"));

    engine->QueueReceivedBuffer(FrameOf(new C2IntMessage(QBSDKMessage::Count, 1, 3)));
    engine->QueueReceivedBuffer(FrameOf(new C2IntMessage(0, 1, 3)));
    engine->QueueReceivedBuffer(CIntfRef<MessageBufferIntf>(new CMessageBuffer(HexBytes("00 00 0C"))));
    log.Clear();
    EXPECT_EQ(engine->ProcessMessages(-1), 0);
    EXPECT_EQ(log.Lines().size(), 9u) << "only the three frames left of the five";
    EXPECT_EQ(engine->ProcessMessages(-1), 0);
}

TEST_F(BoardDispatch, AQueueThatNobodyDrainsIsEmptiedButKeepsTheConnectionNotice)
{
    engine->QueueReceivedBuffer(FrameOf(new CEmptyMessage(QBSDKMessage::Connected)));
    const CIntfRef<MessageBufferIntf> frame = FrameOf(new C2IntMessage(QBSDKMessage::BoardCode, 1, 3));
    for (size_t i = 0; i < CQBSDKInternal::kMaxQueuedFrames; ++i)
        engine->QueueReceivedBuffer(frame);
    engine->QueueReceivedBuffer(frame);
    EXPECT_EQ(engine->ProcessMessages(1), 1) << "the notice and the newest frame";
    EXPECT_EQ(engine->ProcessMessages(-1), 0);
    EXPECT_THAT(log.Lines(), ElementsAre("v1.Code3 1", "main.Code3 1", "adv.Code 3 1"));
}

TEST_F(BoardDispatch, EachMessageRaisesTheEventsOfItsKind)
{
    const std::wstring longText(40, L'x');
    struct Case
    {
        MessageIntf* message;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {new C2IntMessage(12, 7, 3), {"v1.Code3 7", "main.Code3 7", "adv.Code 3 7"}},
        {new C2IntMessage(12, 7, 6), {"adv.Code6 7", "adv.Code 6 7"}},
        {new CVariableIntMessage(10, {10, 20, 3, 4, 2}), {"v1.Point2 10 20 3 4", "main.Point2 10 20 3 4"}},
        {new CVariableIntMessage(10, {10, 20, 3, 4, 4}), {}},
        {new C5i1uiMessage(118, 10, 20, 3, 4, 4, 0), {"main.Point4 10 20 3 4"}},
        {new CVariableIntMessage(13, {1, 2, 3, 4, 4}), {"main.Unmapped4 1 2 3 4"}},
        {new CStringMessage(20, L"hi"), {"main.TextW 2", "v1.TextA hi", "main.TextA hi"}},
        {new C1i1StringMessage(25, 3, L"<pen/>"), {"main.XmlA 3 <pen/>"}},
        {new CVariableIntMessage(57, {1, 0x1FF, 2, 3}), {"adv.57 1 255 2 3"}},
        {new CVariableIntMessage(76, {1, 2, 3, 4}), {"diag.76 1 2 3 4"}},
        {new CVariableIntMessage(76, {1, 2, 3}), {}},
        {new C2i1bStringMessage(81, 1, 2, 3, false, longText.c_str()), {"diag.81W 2 1 29 60", "diag.81A 2 1 29 30"}},
        {new C2IntMessage(112, 5, 2), {"set.112 5 1"}},
        {new C2IBufMessage(162, 1, 2, nullptr, 0), {"adv.162 1 2 null 0"}},
        {DataMessage(264, {VariableValue::Int(1), VariableValue::Int(2), VariableValue::Double(2.5)}),
         {"diag.264 1 2 2.5"}},
        {DataMessage(264, {VariableValue::Int(1)}), {"diag.264 0 0 0"}},
        {DataMessage(303, {VariableValue::Int(1), VariableValue::Int(2), VariableValue::Int(3),
                           VariableValue::WideString(L"abc")}),
         {"diag.303W 1 3", "diag.303A 1 abc"}},
        {DataMessage(325,
                     {VariableValue::Int(2), VariableValue::Int(1), VariableValue::Int(77), VariableValue::Int(2),
                      VariableValue::Int(0), VariableValue::Int(0), VariableValue::Float(1.5), VariableValue::Float(0),
                      VariableValue::Int(0), VariableValue::Int(0), VariableValue::Int(0), VariableValue::Int(9)}),
         {"adv.WindowPointEx2 1 77 2 1.5 9"}},
    };
    for (const Case& each : cases)
    {
        const int32_t id = each.message->GetMessageID();
        EXPECT_THAT(Deliver(each.message), ElementsAreArray(each.events)) << "message " << id;
    }
}

TEST_F(BoardDispatch, ToolChangesKeepOneRecordForEachBoard)
{
    EXPECT_THAT(Deliver(new CToolMessage(11, 2, 3, 30, 1.5f, 50, 2.5f, 70)), ElementsAre("v1.Tool3 2", "main.Tool3 2"));
    EXPECT_THAT(Deliver(new CToolMessage(11, 2, 6, 31, 1.5f, 51, 2.5f, 71)), IsEmpty());
    const QBSDKToolRecord tool = engine->GetToolRecord(0x102);
    EXPECT_EQ(tool.value1, 6);
    EXPECT_EQ(tool.value2, 71);
    EXPECT_EQ(tool.value3, 31);
    EXPECT_EQ(tool.value4, 51);
    EXPECT_EQ(tool.float1, 1.5f);
    EXPECT_EQ(tool.float2, 2.5f);

    const QBSDKToolRecord none = engine->GetToolRecord(9);
    EXPECT_EQ(none.board, 9);
    EXPECT_EQ(none.value2, 1);
    EXPECT_EQ(none.float1, 1.0f);
    EXPECT_STREQ(engine->GetXmlTool(9), L"<no_tool />");
    Deliver(new C1i1StringMessage(25, 9, L"<pen/>"));
    EXPECT_STREQ(engine->GetXmlToolA(9), "<pen/>");
}

TEST_F(BoardDispatch, ABoardListThatDoesNotParseChangesNothing)
{
    BoardSettingsRecord board = BoardSettingsRecord::MakeDefault(1);
    board.kindCode = 0x46;
    const std::vector<BoardSettingsRecord> boards{board};
    EXPECT_THAT(Deliver(new CBoardSettingsMessage(15, &boards)), ElementsAre("v1.Settings", "main.Settings"));
    EXPECT_THAT(Deliver(new CVariableIntMessage(256, {1, 1})), ElementsAre("set.256ForKind 1 1", "set.256 1 1"));
    EXPECT_THAT(Deliver(new CVariableIntMessage(256, {2, 0})), ElementsAre("set.256 2 0"));

    Bytes cut = BodyOf(*CIntfRef<MessageIntf>(new CBoardSettingsMessage(15, &boards)));
    cut.resize(20); // within the first record
    log.Clear();
    engine->QueueReceivedBuffer(CIntfRef<MessageBufferIntf>(new CMessageBuffer(cut)));
    engine->ProcessMessages(-1);
    EXPECT_THAT(log.Lines(), IsEmpty());
    EXPECT_EQ(engine->GetBoardCount(), 1);
    EXPECT_EQ(engine->GetBoardKind(1), 0x46);
}
