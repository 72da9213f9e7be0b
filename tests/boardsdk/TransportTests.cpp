// Framed connections against a peer that writes and reads raw bytes.
#include "boardsdk/BusTestSupport.h"
#include "boardsdk/MessagingSocket.h"
#include "boardsdk/SocketIOThread.h"
#include "boardsdk/VariableData.h"
#include "support/Waiting.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::ElementsAreArray;

namespace
{
// Starts each test with one connected object and the raw peer at its other end. The peer presents
// the identifier the object expects; if connecting fails, the assertion in SetUp keeps the test
// body from running.
class BoardBusTransport : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(ConnectToPeer(manager, *object, peer, identifier, &identifier)); }

    // A one-way body of the given size whose bytes after the header count up.
    static Bytes Body(size_t size, uint8_t seed = 0)
    {
        Bytes body(size);
        // The pattern repeats after 251 bytes, a prime, so a piece lost or moved by a power of two
        // shows up as a difference. The seed tells bodies of equal size apart.
        for (size_t i = 0; i < size; ++i)
            body[i] = static_cast<uint8_t>(seed + i % 251);
        // Number 0x63 and the one-way marker replace the first five bytes; a shorter body has no
        // room for them and keeps the pattern.
        if (size >= 5)
            std::copy_n(HexBytes("00 00 00 63 01").begin(), 5, body.begin());
        return body;
    }

    // Puts the body's length in front as four bytes, highest first. The length does not count
    // itself: a body of 5 bytes gives 00 00 00 05 and a frame of 9.
    static Bytes Frame(const Bytes& body)
    {
        Bytes frame = {static_cast<uint8_t>(body.size() >> 24), static_cast<uint8_t>(body.size() >> 16),
                       static_cast<uint8_t>(body.size() >> 8), static_cast<uint8_t>(body.size())};
        frame.insert(frame.end(), body.begin(), body.end());
        return frame;
    }

    // Accepts more than count, so a test that must rule out extra messages compares the list
    // afterwards.
    bool AwaitReceived(size_t count)
    {
        return WaitUntil([&] { return object->Received().size() >= count; });
    }

    const ServiceIdentifier identifier = UniqueIdentifier();
    CRawPeer peer;
    CConnectionManager manager;
    CIntfRef<CRecordingObject> object{new CRecordingObject};
};
} // namespace

TEST_F(BoardBusTransport, SendsFramesAsWorkedOutByHand)
{
    CIntfRef<MessageIntf> registration;
    CreateRegistrationMessage(registration, 7);
    object->SendMessage(registration.Get());
    // The length 9 is made up of 4 bytes for the number, 1 for the marker and 4 for the value 7;
    // with the prefix 13 bytes arrive.
    EXPECT_THAT(peer.Receive(13), ElementsAreArray(HexBytes("00 00 00 09 | 00 00 00 01 | 01 | 00 00 00 07")));
    EXPECT_EQ(object->Connections(), 1);
}

TEST_F(BoardBusTransport, ReassemblesFramesFromAnyPieces)
{
    const Bytes first = Frame(HexBytes("00 00 00 2A 01"));
    // The nine bytes go out as 1, 2 and 6, which cuts the length prefix in two places.
    peer.Send(std::span(first).first(1));
    peer.Send(std::span(first).subspan(1, 2));
    peer.Send(std::span(first).subspan(3));
    ASSERT_TRUE(AwaitReceived(1));

    const Bytes second = Frame(Body(40));
    // Sends 44 bytes one by one, so the prefix and the body both have to be collected over many
    // reads.
    for (uint8_t byte : second)
        peer.Send({&byte, 1});
    ASSERT_TRUE(AwaitReceived(2));

    // Two frames in a single send, 11 and 4 bytes: after the first the reader must go on with what
    // is left. A frame of length 0 counts as a message with an empty body.
    Bytes together = Frame(Body(7, 1));
    const Bytes empty = Frame({});
    together.insert(together.end(), empty.begin(), empty.end());
    peer.Send(together);
    ASSERT_TRUE(AwaitReceived(4));
    EXPECT_THAT(object->Received(), ElementsAre(HexBytes("00 00 00 2A 01"), Body(40), Body(7, 1), Bytes()));
}

TEST_F(BoardBusTransport, LargeBodiesArriveWholeAndInOrder)
{
    // Queued before the peer reads, so the socket blocks in the middle and has to go on where it stopped.
    const size_t sizes[] = {70000, 300000, 70000};
    for (size_t i = 0; i < std::size(sizes); ++i)
    {
        // The index serves as seed, so the first and last message, both 70000 bytes long, cannot
        // be swapped unnoticed.
        const CVariableData data({VariableValue::Buffer(Body(sizes[i], static_cast<uint8_t>(i)))});
        const CIntfRef<CVariableDataAsyncMessage> message(new CVariableDataAsyncMessage(99, &data));
        object->SendMessage(message.Get());
    }
    for (size_t i = 0; i < std::size(sizes); ++i)
    {
        // The value has 18 bytes in front of it, 5 of them the header. For 70000 bytes the body is
        // 70018 long and the frame 70022.
        const size_t body = 5 + 4 + 4 + 1 + 4 + sizes[i];
        const Bytes frame = peer.Receive(4 + body);
        ASSERT_EQ(frame.size(), 4 + body) << i;
        const Bytes value(frame.end() - sizes[i], frame.end());
        EXPECT_EQ(value, Body(sizes[i], static_cast<uint8_t>(i))) << i;
    }

    // The other direction: a body longer than 16 bits can count has to be put together from
    // several reads.
    peer.Send(Frame(Body(70000, 9)));
    ASSERT_TRUE(AwaitReceived(1));
    EXPECT_EQ(object->Received()[0], Body(70000, 9));
}

TEST_F(BoardBusTransport, AHostileLengthClosesTheConnectionInsteadOfBeingAllocated)
{
    // As a signed number the first length is -16, so a signed comparison with a limit would let it
    // pass. The second is 16777217, one byte more than 16 MiB.
    for (const char* prefix : {"FF FF FF F0", "01 00 00 01"})
    {
        peer.Send(HexBytes(std::string(prefix) + " 00 00 00 01 01"));
        ASSERT_TRUE(WaitUntil([&] { return !object->IsConnected(); })) << prefix;
        EXPECT_TRUE(object->Received().empty());
        // Each round needs a live connection. The one made in the last round is still open at the
        // end, which is why two disconnections are counted.
        ASSERT_TRUE(ConnectToPeer(manager, *object, peer, identifier, &identifier));
    }
    EXPECT_EQ(object->Disconnections(), 2);
}

TEST_F(BoardBusTransport, FramesThatArriveWithTheClosureAreStillDelivered)
{
    Bytes frames = Frame(Body(10));
    const Bytes second = Frame(Body(20));
    frames.insert(frames.end(), second.begin(), second.end());
    peer.Send(frames);
    peer.CloseConnection();
    // The messages are read without a further wait, so both frames must have been delivered before
    // the disconnection is reported.
    ASSERT_TRUE(WaitUntil([&] { return object->Disconnections() == 1; }));
    EXPECT_THAT(object->Received(), ElementsAre(Body(10), Body(20)));
}

TEST(BoardBusConnections, AServiceWithAnotherIdentifierIsRefusedAtOnce)
{
    const ServiceIdentifier wanted = UniqueIdentifier();
    const ServiceIdentifier other = UniqueIdentifier();
    CRawPeer peer;
    CConnectionManager manager;
    const CIntfRef<CRecordingObject> object(new CRecordingObject);
    const DWORD started = GetTickCount();
    EXPECT_FALSE(ConnectToPeer(manager, *object, peer, wanted, &other));
    // A refusal has to come from comparing identifiers and not from a time-out running out.
    EXPECT_LT(GetTickCount() - started, 5000u);
    EXPECT_EQ(object->Connections(), 0);
    EXPECT_TRUE(peer.Receive(1, 5000).empty()) << "the connection is closed";
}

TEST(BoardBusConnections, IOThreadsServeSixtyOneConnectionsEachAndEndWhenEmpty)
{
    const ServiceIdentifier identifier = UniqueIdentifier();
    CRawPeer peer;
    std::vector<std::unique_ptr<CRawPeer>> peers;
    CConnectionManager manager;
    std::vector<CIntfRef<CRecordingObject>> objects;
    // Runs one past the limit on purpose: the last connection no longer fits the first thread and
    // makes the manager start a second.
    for (int i = 0; i <= CSocketIOThread::kMaxSockets; ++i)
    {
        peers.push_back(std::make_unique<CRawPeer>());
        objects.emplace_back(new CRecordingObject);
        ASSERT_TRUE(ConnectToPeer(manager, *objects.back(), *peers.back(), identifier, &identifier)) << i;
    }
    EXPECT_EQ(manager.GetIOThreadCount(), 2);
    manager.DisconnectClientObject(objects.back().Get());
    // Read without waiting: the thread that served the last connection must be gone from the count
    // when DisconnectClientObject returns.
    EXPECT_EQ(manager.GetIOThreadCount(), 1);
    EXPECT_EQ(objects.back()->Disconnections(), 1);

    // The rest still work.
    peers.front()->Send(HexBytes("00 00 00 05 00 00 00 2A 01"));
    EXPECT_TRUE(WaitUntil([&] { return objects.front()->Received().size() == 1; }));
}
