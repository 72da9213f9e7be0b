#include "libSecureSockets/FrameParser.h"
#include "libSecureSockets/SocketTest.h"

namespace libSecureSockets
{
namespace
{

TEST(Frame, GoesOntoTheWireAsHeaderAndPayload)
{
    const auto frame = MakeFrame(CClientUpdate2Message{7, 1, AsBytes("hi")});
    frame->SetMessageId(0x01020304);
    frame->SetKind(FrameKind::Request);
    EXPECT_EQ(ToBytes(frame->GetBuffer()),
              (Bytes{4, 3, 2, 1, 2, 0, 12, 0, 14, 0, 0, 0, 7, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 'h', 'i'}));
}

TEST(Frame, RequestsHaveTheLayoutThatServersExpect)
{
    const std::tuple<CSocketMessageHolder, int, Bytes> cases[] = {
        {MakeFrame(CClientConnectMessage{"A"}), 1, {'A', 0, 0, 0, 0, 0, 1, 0}},
        {MakeFrame(CCancelSecureChannelMessage{}), 8, {}},
        {MakeFrame(CClientHelloMessage{7}), 9, {7, 0, 0, 0, 255, 255, 255, 255, 1, 0}},
        {MakeFrame(CClientConnect2Message{7, "A"}), 10, {7, 0, 0, 0, 'A', 0, 1, 0}},
        {MakeFrame(CCancelSecureChannel2Message{7}), 11, {7, 0, 0, 0}},
        {MakeFrame(CClientDisconnectRequestMessage{7}), 13, {7, 0, 0, 0, 1, 0}},
        {MakeFrame(CClientExternalIPMessage{7}), 18, {7, 0, 0, 0, 0, 0}},
        {MakeFrame(CAudioClientHelloMessage{7, 9}), 20, {7, 0, 0, 0, 9, 0, 0, 0}},
        {MakeFrame(CClientGetUDPPortMessage{7, 6}), 21, {7, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0}},
        {MakeFrame(CQCSGetVersionMessage{}), 100, Bytes(4)},
        {MakeFrame(CQCSGetVersion2Message{}), 104, Bytes(16)},
        {MakeFrame(CCorvaneGetVersion2Message{}), 106, Bytes(20)},
    };
    for (const auto& [frame, type, payload] : cases)
    {
        EXPECT_EQ(static_cast<int>(frame->GetDataType()), type);
        EXPECT_EQ(ToBytes(frame->GetPayload()), payload) << type;
    }
}

TEST(Frame, AnAnswerThatIsCutShortDoesNotRead)
{
    const Bytes whole{7, 0, 0, 0, 'a', 0, 'b', 0};
    const auto read = [&](std::size_t size) {
        return ReadPayload<CClientExternalIPMessage>({DataType::ClientExternalIP, ByteView(whole).first(size)});
    };
    EXPECT_EQ(read(whole.size()).value().externalText2, "b");
    for (std::size_t size = 0; size < whole.size(); ++size)
        EXPECT_FALSE(read(size)) << size;
}

TEST(Frame, UpdateDataGoesByTheFrameAndNotByTheStatedLength)
{
    const CSocketMessage frame(DataType::ClientUpdate2, Bytes{7, 0, 0, 0, 5, 0, 0, 0, 255, 255, 0, 0, 'x'});
    EXPECT_EQ(SocketMessageGetCategory(frame), MessageCategory::ClientUpdate);
    EXPECT_TRUE(SocketMessageGetUpdateData(frame).priority);
    EXPECT_EQ(AsText(SocketMessageGetUpdateData(frame).data), "x");
    EXPECT_TRUE(SocketMessageGetUpdateData({DataType::ClientUpdate2, Bytes(11)}).data.empty());
}

TEST(FrameParser, ReassemblesFramesHoweverTheStreamIsCut)
{
    const std::vector<Bytes> sent{ToBytes(MakeTestFrame(1, FrameKind::Post, MakePattern(30))->GetBuffer()),
                                  ToBytes(MakeTestFrame(2, FrameKind::Response, MakePattern(1))->GetBuffer()),
                                  ToBytes(MakeTestFrame(3)->GetBuffer())};
    Bytes stream;
    for (const Bytes& frame : sent)
        std::ranges::copy(frame, std::back_inserter(stream));

    for (std::size_t step = 1; step <= stream.size(); ++step)
    {
        CFrameParser parser;
        std::vector<Bytes> received;
        for (std::size_t at = 0; at < stream.size(); at += step)
        {
            ASSERT_TRUE(parser.ParseFrames(ByteView(stream).subspan(at, std::min(step, stream.size() - at)),
                                           [&](CSocketMessageHolder frame) {
                                               received.push_back(ToBytes(frame->GetBuffer()));
                                               return true;
                                           }));
        }
        EXPECT_EQ(received, sent) << step;
    }
}

TEST(FrameParser, RejectsHeadersOutsideTheLimits)
{
    const std::tuple<int, int, int, bool> cases[] = {
        {1, 1, 0, true},  {3, 107, 2'000'000, true}, {0, 1, 0, false},      {4, 1, 0, false},  {0x8001, 1, 0, false},
        {1, 0, 0, false}, {1, 108, 0, false},        {1, 0xFFFF, 0, false}, {1, 1, -1, false}, {1, 1, 2'000'001, false},
    };
    for (const auto& [kind, type, size, accepted] : cases)
    {
        const FrameHeader header{1, static_cast<FrameKind>(kind), static_cast<DataType>(type), size};
        const auto bytes = std::bit_cast<std::array<std::uint8_t, kFrameHeaderSize>>(header);
        EXPECT_EQ(CFrameParser().ParseFrames(bytes, [](auto) { return true; }), accepted)
            << kind << ' ' << type << ' ' << size;
    }
}

} // namespace
} // namespace libSecureSockets
