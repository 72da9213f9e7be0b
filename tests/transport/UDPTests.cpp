// The UDP channel against a bare socket, which the test answers by hand.
#include "transport/TransportTest.h"

#include "libSecureSockets/Datagram.h"
#include "libSecureSockets/SocketPayloads.h"
#include "libSecureSockets/UDPSocketClient.h"

#include <future>

namespace
{

class UDPChannel : public CTransportTest
{
protected:
    UDPChannel()
    {
        StartServer();
        int strangerPort = kAnyPort;
        m_peer = BindUDPSocket(kIPv4, L"127.0.0.1", m_port, m_error);
        m_stranger = BindUDPSocket(kIPv4, L"127.0.0.1", strangerPort, m_error);
    }

    std::future<HRESULT> BeginConnect()
    {
        const UDPOptions options{7, kIPv4, L"127.0.0.1", L"127.0.0.1", m_port, m_received.MakeCallback(), &m_clock};
        return std::async(std::launch::async,
                          [=, this] { return SocketClientConnectUDP(options, m_channel, m_error); });
    }

    Bytes Receive()
    {
        const Datagram datagram = ReceiveDatagram(m_peer).value();
        m_clientAddress = datagram.sender;
        return datagram.data;
    }

    void Reply(ByteView data) { SendDatagram(m_peer, m_clientAddress, data); }

    void Open()
    {
        auto connecting = BeginConnect();
        for (int hello = 0; hello < 10; ++hello)
            m_hello = Receive();
        Reply(m_hello);
        ASSERT_EQ(connecting.get(), S_OK);
    }

    static Bytes Update(std::string_view text)
    {
        const auto frame = MakeFrame(CClientUpdate2Message{7, 0, AsBytes(text)});
        return {frame->GetBuffer().begin(), frame->GetBuffer().end()};
    }

    int m_port = kAnyPort;
    CSocketHandle m_peer;
    CSocketHandle m_stranger;
    SocketAddress m_clientAddress;
    Bytes m_hello;
    UDPChannelHandle m_channel;
};

} // namespace

TEST_F(UDPChannel, SendsTenHellosAndThenNumberedPosts)
{
    Open();
    EXPECT_EQ(m_hello, (Bytes{10, 0, 0, 0, 1, 0, 20, 0, 8, 0, 0, 0, 7, 0, 0, 0, 7, 0, 0, 0}));
    SocketClientPostUDP(*m_channel, true, AsBytes("A"));
    EXPECT_EQ(Receive(), (Bytes{11, 0, 0, 0, 1, 0, 12, 0, 13, 0, 0, 0, 7, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 'A'}));
}

TEST_F(UDPChannel, DeliversOnlyWholeFramesFromTheServer)
{
    Open();
    const Bytes good = Update("good");
    Bytes badKind = good;
    badKind[offsetof(FrameHeader, kind)] = 4;

    SendDatagram(m_stranger, m_clientAddress, Update("foreign"));
    Reply({});
    Reply(ByteView(good).first(kFrameHeaderSize));
    Reply(ByteView(good).first(good.size() - 1));
    Reply(badKind);
    Reply(Update(std::string(5000, 'x')));
    Reply(m_hello);
    Reply(good);
    EXPECT_EQ(m_received.WaitFor(1), Texts{"good"});
}

TEST_F(UDPChannel, LivesWhileTheServersHellosKeepComing)
{
    Open();
    m_clock.Advance(29'999);
    EXPECT_TRUE(SocketClientIsUDPAlive(*m_channel));
    m_clock.Advance(1);
    EXPECT_FALSE(SocketClientIsUDPAlive(*m_channel));
    Reply(m_hello);
    EXPECT_TRUE(WaitUntil([&] { return SocketClientIsUDPAlive(*m_channel); }));
}

TEST_F(UDPChannel, GivesUpAfterThreeBurstsHoweverManyStrangersTalk)
{
    auto connecting = BeginConnect();
    const Bytes hello = Receive();
    EXPECT_TRUE(WaitUntil([&] {
        SendDatagram(m_stranger, m_clientAddress, hello);
        m_clock.Advance(500);
        return connecting.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }));
    EXPECT_EQ(connecting.get(), E_FAIL);
    EXPECT_EQ(m_error, L"Failed to establish an UDP channel");
    EXPECT_TRUE(m_log.Contains(L"Retried 3 times"));
}
