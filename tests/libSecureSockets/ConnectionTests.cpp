// A connection with its I/O threads, against a bare socket that the test reads and writes.
#include "libSecureSockets/SSLPeer.h"
#include "libSecureSockets/SocketOverlappedIO.h"
#include "libSecureSockets/SocketTest.h"
#include "libSecureSockets/WinInet.h"
#include "support/ManualClock.h"
#include "support/Waiting.h"

#include <openssl/prov_ssl.h>

#include <future>

namespace libSecureSockets
{
namespace
{

constexpr DWORD kTimeoutMs = 20'000;

class CConnectionTest : public CWinsockTest
{
protected:
    ConnectionListener MakeListener()
    {
        return {.onReceive = [this](ReceiveStatus status, const CSocketMessage* frame) {
            if (status == ReceiveStatus::ConnectionLost)
            {
                ++m_losses;
                return;
            }
            m_lastPayload = ToBytes(frame->GetPayload());
            ++m_frames;
        }};
    }

    bool WaitUntilDropped()
    {
        return WaitUntil([&] { return !m_connection->IsAlive(); });
    }

    CManualClock m_clock;
    CLoopbackListener m_listener;
    CSocketHandle m_peer;
    Bytes m_lastPayload;
    std::atomic<int> m_frames = 0;
    std::atomic<int> m_losses = 0;
    std::optional<WinInetSession> m_session;
    std::shared_ptr<CSocketConnection> m_connection;
    std::optional<CSocketOverlappedIO> m_io{std::in_place};
};

class TCPLink : public CConnectionTest
{
protected:
    TCPLink()
    {
        auto tcp = ConnectTCPSocket(L"127.0.0.1", m_listener.GetPort(), m_error);
        m_peer = m_listener.Accept();
        m_connection = std::make_shared<CSocketConnection>(std::move(tcp.value().socket), MakeListener(), m_clock);
        EXPECT_TRUE(m_io->AddConnection(m_connection, m_error));
    }

    CSocketMessage ReceiveFrame()
    {
        const Bytes bytes = ReceiveBytes(m_peer, kFrameHeaderSize);
        const FrameHeader header = FrameHeader::Read(ByteView(bytes).first<kFrameHeaderSize>());
        return {header, ReceiveBytes(m_peer, header.payloadSize)};
    }

    void Send(const CSocketMessageHolder& frame) { SendBytes(m_peer, frame->GetBuffer()); }

    // Returns once the request has arrived at the peer.
    std::future<CSocketMessageHolder> StartRequest()
    {
        auto response = std::async(std::launch::async, [this] {
            return m_connection->SendRequestAndWait(MakeTestFrame(kNoMessageId), kTimeoutMs);
        });
        EXPECT_EQ(ReceiveFrame().GetKind(), FrameKind::Request);
        return response;
    }
};

TEST_F(TCPLink, PostsLeaveNumberedAndInOrderWhileThePeerIsSlow)
{
    const auto sizeOf = [](std::uint32_t id) { return id == 100 ? 1'900'000 : id; };
    for (std::uint32_t id = 1; id <= 500; ++id)
        ASSERT_TRUE(m_connection->PostFrame(MakeTestFrame(kNoMessageId, FrameKind::Post, MakePattern(sizeOf(id)))));
    for (std::uint32_t id = 1; id <= 500; ++id)
    {
        const CSocketMessage frame = ReceiveFrame();
        ASSERT_EQ(frame.GetMessageId(), id);
        ASSERT_TRUE(ToBytes(frame.GetPayload()) == MakePattern(sizeOf(id)));
    }
}

TEST_F(TCPLink, ARequestTakesOnlyItsOwnResponse)
{
    auto response = StartRequest();
    Send(MakeTestFrame(9, FrameKind::Response, AsBytes("stray")));
    Send(MakeTestFrame(41, FrameKind::Post, AsBytes("push")));
    Send(MakeTestFrame(1, FrameKind::Response, AsBytes("mine")));
    EXPECT_EQ(AsText(response.get()->GetPayload()), "mine");
    EXPECT_EQ(m_frames, 1);
    EXPECT_EQ(m_connection->GetLastReceivedMessageId(), 41u);
}

TEST_F(TCPLink, ARequestEndsWhenItsTimeRunsOutOrTheLinkBreaks)
{
    auto unanswered = StartRequest();
    EXPECT_TRUE(WaitUntil([&] {
        m_clock.Advance(kTimeoutMs);
        return unanswered.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }));
    EXPECT_FALSE(unanswered.get());
    EXPECT_TRUE(m_connection->IsAlive());

    auto cutOff = StartRequest();
    m_peer.Reset();
    EXPECT_FALSE(cutOff.get());
    ASSERT_TRUE(WaitUntilDropped());
    EXPECT_EQ(m_losses, 1);
    EXPECT_FALSE(m_connection->PostFrame(MakeTestFrame(kNoMessageId)));
}

TEST_F(TCPLink, GarbageDropsTheLink)
{
    SendBytes(m_peer, AsBytes("HTTP/1.1 400 Bad Request\r\n"));
    ASSERT_TRUE(WaitUntilDropped());
    EXPECT_EQ(m_losses, 1);
    EXPECT_EQ(m_frames, 0);
}

TEST_F(TCPLink, RemovalEndsAStuckSendAndReportsNoLoss)
{
    for (int i = 0; i < 10; ++i)
        m_connection->PostFrame(MakeTestFrame(kNoMessageId, FrameKind::Post, Bytes(kMaxPayloadSize)));
    ReceiveBytes(m_peer, 1);
    EXPECT_TRUE(m_io->RemoveConnection(*m_connection, m_error));
    m_io.reset();
    EXPECT_FALSE(m_connection->IsAlive());
    EXPECT_EQ(m_losses, 0);
}

TEST_F(TCPLink, OnlyHandshakeFramesGetInBeforeTheChannelIsUp)
{
    m_connection->SetSecureChannel(std::make_shared<CSocketSSL>());
    Send(MakeTestFrame(1, FrameKind::Post, AsBytes("flight"), DataType::ClientUpdate));
    Send(MakeTestFrame(2, FrameKind::Post, AsBytes("forged"), DataType::ClientUpdate2));
    ASSERT_TRUE(WaitUntilDropped());
    EXPECT_EQ(AsText(m_lastPayload), "flight");
}

TEST_F(TCPLink, IsEncryptedUpToAndIncludingTheCancel)
{
    CSSLPeer server(TLS1_2_VERSION);
    m_connection->SetSecureChannel(server.Connect());
    Send(MakeTestFrame(1, FrameKind::Post, server.Encrypt(AsBytes("secret"))));
    ASSERT_TRUE(WaitUntil([&] { return m_frames == 1; }));
    EXPECT_EQ(AsText(m_lastPayload), "secret");

    m_connection->PostFrame(MakeFrame(CCancelSecureChannel2Message{7}));
    m_connection->PostFrame(MakeFrame(CClientUpdateMessage{AsBytes("open")}));
    EXPECT_EQ(server.Decrypt(ReceiveFrame().GetPayload()), (Bytes{7, 0, 0, 0}));
    EXPECT_EQ(AsText(ReceiveFrame().GetPayload()), "open");

    Send(MakeTestFrame(2, FrameKind::Post, AsBytes("plain")));
    ASSERT_TRUE(WaitUntil([&] { return m_frames == 2; }));
    EXPECT_EQ(AsText(m_lastPayload), "plain");
}

class HTTPLink : public CConnectionTest
{
protected:
    HTTPLink() { Reconnect(); }

    void Reconnect()
    {
        m_io.emplace();
        m_peer.Reset();
        const Route route{.serverHost = L"127.0.0.1", .serverPort = m_listener.GetPort(), .bypassProxy = true};
        m_session = OpenWinInetSession(route, true, m_error);
        m_connection = std::make_shared<CSocketConnection>(m_session.value(), MakeListener(), m_clock);
        EXPECT_TRUE(m_io->AddConnection(m_connection, m_error));
    }

    // Returns once the text has arrived at the peer.
    std::future<TunnelReply> StartExchange(const std::string& text)
    {
        auto reply =
            std::async(std::launch::async, [=, this] { return m_connection->SendTunnelText(text, kTimeoutMs); });
        if (!m_peer)
            m_peer = m_listener.Accept();
        std::string headers;
        while (!headers.ends_with("\r\n\r\n"))
            headers += ReceiveBytes(m_peer, 1).at(0);
        EXPECT_TRUE(headers.starts_with("POST /put.htm HTTP/1.1\r\n")) << headers;
        EXPECT_NE(headers.find("\r\nContent-Length: " + std::to_string(text.size()) + "\r\n"), std::string::npos);
        EXPECT_EQ(AsText(ReceiveBytes(m_peer, text.size())), text);
        return reply;
    }
};

TEST_F(HTTPLink, CarriesOneExchangeAfterAnother)
{
    for (const std::size_t size : {1, 10'000, 25'000, 1'000'000, 2})
    {
        auto reply = StartExchange(std::string(size / 2 + 1, 'q'));
        const Bytes body = MakePattern(size);
        SendBytes(m_peer, AsBytes("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(size) + "\r\n\r\n"));
        SendBytes(m_peer, body);
        EXPECT_TRUE(reply.get().body == AsText(body)) << size;
    }
}

TEST_F(HTTPLink, AnythingButAWholeSuccessIsNoAnswerWithoutWaitingForTheTimeOut)
{
    for (const char* response :
         {"HTTP/1.1 407 Who\r\nContent-Length: 0\r\n\r\n", "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 2\r\n\r\n0\n",
          "HTTP/1.1 200 OK\r\n\r\n0\n", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n",
          "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\n0\n", ""})
    {
        auto exchange = StartExchange("POLL\n7\n\n1");
        SendBytes(m_peer, AsBytes(response));
        m_peer.Reset();
        EXPECT_FALSE(exchange.get().body) << response;
        Reconnect();
    }
}

TEST_F(HTTPLink, AnAnswerThatComesAfterTheEndDoesNoHarm)
{
    auto exchange = StartExchange("POLL\n7\n\n1");
    m_connection->Abort();
    EXPECT_FALSE(exchange.get().body);
    m_io.reset();
    m_connection = nullptr;
    m_session.reset();

    SendBytes(m_peer, AsBytes("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\n0\n"));
    EXPECT_TRUE(ReceiveBytes(m_peer, 1).empty());
}

} // namespace
} // namespace libSecureSockets
