// The client end of the UDP audio channel. Applications use it through UDPSocketClient.h.
//
// Life: Init, Connect, StartThreads, then use, then the destructor. Four threads work for it: a sender, a receiver, a
// processor that checks and delivers what was received, and one that queues a hello every five seconds so that a NAT
// device keeps the port open. They share only the two queues and atomics, and never block in a socket call, so closing
// takes no lock and the socket outlives them.
#pragma once

#include "libSecureSockets/Datagram.h"
#include "libSecureSockets/PostQueue.h"
#include "libSecureSockets/UDPSocketClient.h"
#include "libSecureSockets/WorkerThread.h"

#include <atomic>

namespace libSecureSockets
{

class CUDPSocketClientInterface
{
public:
    explicit CUDPSocketClientInterface(UDPOptions options);
    ~CUDPSocketClientInterface();

    bool Init(std::wstring& error);
    bool Connect(std::wstring& error);
    bool StartThreads(std::wstring& error);

    void Post(bool priority, ByteView data);
    bool IsDead() const;

private:
    enum class HelloOutcome
    {
        Answered,
        TimedOut,
        Failed, // WSAGetLastError has the reason.
    };

    bool DoHelloHandshake(std::wstring& error);
    HelloOutcome WaitForHello();
    bool IsServerHello(const Datagram& datagram) const;
    // A post without data goes out as a hello. False leaves the reason in WSAGetLastError.
    bool Send(const QueuedPost& post);

    void RunSender();
    void RunReceiver();
    void RunProcessor();
    void RunKeepalive();
    // Both return the socket error that ended them, or 0 when the channel is closing.
    int SendUntilClosed();
    int ReceiveUntilClosed();
    void Process(const Datagram& datagram);
    std::wstring DescribeThread(const wchar_t* role) const;

    const UDPOptions m_options;
    const CSignal m_closing{CSignal::Reset::Never};
    const CSignal m_readable;

    // Fixed before the threads start.
    CSocketHandle m_socket;
    int m_localPort = kAnyPort;
    SocketAddress m_serverAddress;
    Endpoint m_server;

    std::uint32_t m_nextMessageId = 1; // The sender's, once it runs.
    std::atomic<DWORD> m_lastHeard;
    CPostQueue m_sendQueue;
    CUDPInboundRawDataQueue m_inboundQueue;
    std::vector<std::unique_ptr<CWorkerThread>> m_threads;
};

} // namespace libSecureSockets
