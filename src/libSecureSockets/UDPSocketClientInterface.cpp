#include "libSecureSockets/UDPSocketClientInterface.h"

#include "foundation/Log.h"
#include "libSecureSockets/SocketPayloads.h"

namespace libSecureSockets
{
namespace
{

constexpr int kHelloAttempts = 3;
constexpr int kHellosPerBurst = 10;
constexpr DWORD kHelloTimeoutMs = 3000;
constexpr DWORD kKeepaliveIntervalMs = 5000;
constexpr DWORD kSilenceLimitMs = 30'000;
constexpr DWORD kSendRetryDelayMs = 5;

// Windows reports the ICMP answer to an earlier datagram at the next call. It says nothing about later ones.
bool IsEchoOfEarlierSend(int error)
{
    return error == WSAECONNRESET || error == WSAENETRESET;
}

void LogTruncation()
{
    LogError(L"A UDP message was too large to fit into the specified buffer and was truncated");
}

void LogShutdown(const std::wstring& thread, int error)
{
    if (error == 0)
        LogTrace(L"%s shutdown gracefully", thread);
    else
        LogError(L"%s shutdown with error= %d", thread, error);
}

} // namespace

CUDPSocketClientInterface::CUDPSocketClientInterface(UDPOptions options)
    : m_options(std::move(options)), m_lastHeard(m_options.clock->GetTickCount())
{
}

CUDPSocketClientInterface::~CUDPSocketClientInterface()
{
    m_closing.Set();
    m_sendQueue.Close();
    m_inboundQueue.Stop();
    m_threads.clear();
    LogTrace(L"UDP sender thread to exit gracefully done.");
}

bool CUDPSocketClientInterface::Init(std::wstring& error)
{
    m_socket = BindUDPSocket(m_options.ipVersion, m_options.localAddress, m_localPort, error);
    if (!m_socket)
        return false;
    // This also makes the socket non-blocking.
    if (::WSAEventSelect(m_socket, m_readable.GetHandle(), FD_READ) == 0)
        return true;
    error = Format(L"Failed to create a UDP socket, error= %d", ::WSAGetLastError());
    return false;
}

bool CUDPSocketClientInterface::Connect(std::wstring& error)
{
    const int port = m_options.serverPort;
    if (port < 1 || port > UINT16_MAX)
    {
        error = Format(L"Invalid server UDP port= %d", port);
        return false;
    }
    const CAddressList addresses =
        LookUpAddresses(m_options.serverName, port, m_options.ipVersion == kIPv4 ? AF_INET : AF_INET6, SOCK_DGRAM);
    if (!addresses)
    {
        error = Format(L"Failed to resolve host address %s and UDP port %d, error= %d", m_options.serverName, port,
                       ::WSAGetLastError());
        return false;
    }

    for (const addrinfo* address = addresses; address; address = address->ai_next)
    {
        m_serverAddress = SocketAddress::From(*address);
        m_server = m_serverAddress.ToEndpoint().value_or(Endpoint());
        LogTrace(L"Trying to contact host with address %s and UDP port %d", m_server.address, port);
        if (DoHelloHandshake(error))
        {
            LogTrace(L"Contacted host with address %s and UDP port %d", m_server.address, port);
            m_lastHeard = m_options.clock->GetTickCount();
            return true;
        }
        LogTrace(L"Failed to contact host with address %s and UDP port %d, error= %s", m_server.address, port, error);
    }
    error = L"Failed to establish an UDP channel";
    return false;
}

bool CUDPSocketClientInterface::DoHelloHandshake(std::wstring& error)
{
    for (int attempt = 0; attempt < kHelloAttempts; ++attempt)
    {
        bool lastSent = false;
        for (int hello = 0; hello < kHellosPerBurst; ++hello)
            lastSent = Send({});
        if (!lastSent)
        {
            error = Format(L"Failed to send hello message, error= %d", ::WSAGetLastError());
            return false;
        }

        const HelloOutcome outcome = WaitForHello();
        if (outcome == HelloOutcome::Failed)
            error = Format(L"Failed to receive response to hello message, error= %d", ::WSAGetLastError());
        if (outcome != HelloOutcome::TimedOut)
            return outcome == HelloOutcome::Answered;
        LogError(L"Time out waiting for response to hello message. Retry");
    }
    error = Format(L"Retried %d times", kHelloAttempts);
    return false;
}

CUDPSocketClientInterface::HelloOutcome CUDPSocketClientInterface::WaitForHello()
{
    // One deadline for the whole wait: foreign datagrams do not prolong it.
    for (const CDeadline deadline(kHelloTimeoutMs, *m_options.clock); !deadline.HasExpired();)
    {
        if (const auto datagram = ReceiveDatagram(m_socket))
        {
            if (IsServerHello(*datagram))
                return HelloOutcome::Answered;
        }
        else if (const int error = ::WSAGetLastError(); error == WSAEWOULDBLOCK)
            m_readable.Wait(kWaitSliceMs);
        else if (error == WSAEMSGSIZE)
            LogTruncation();
        else
            return HelloOutcome::Failed;
    }
    return HelloOutcome::TimedOut;
}

bool CUDPSocketClientInterface::IsServerHello(const Datagram& datagram) const
{
    const auto sender = datagram.sender.ToEndpoint();
    const ByteView data = datagram.data;
    if (!sender)
        LogError(L"Failed to read public address from inbound UDP packet, error= %d", ::WSAGetLastError());
    else if (*sender != m_server)
        LogError(L"Not our UDP socket message. Wait again.");
    else if (data.size() <= kFrameHeaderSize ||
             FrameHeader::Read(data.first<kFrameHeaderSize>()).dataType != DataType::AudioClientHello)
        LogError(L"Not our expected UDP socket message. Wait again.");
    else
        return true;
    return false;
}

bool CUDPSocketClientInterface::StartThreads(std::wstring& error)
{
    using Self = CUDPSocketClientInterface;
    const auto start = [&](const char* name, void (Self::*run)(), const wchar_t* failure) {
        m_threads.push_back(std::make_unique<CWorkerThread>(name, std::bind_front(run, this)));
        if (m_threads.back()->Start())
            return true;
        error = failure;
        return false;
    };
    return start("CUDPSenderThreadOnClient", &Self::RunSender, L"Failed to create UDP sender thread.") &&
           start("CUDPReceiverThreadOnClient", &Self::RunReceiver, L"Failed to create UDP receiver thread.") &&
           start("CUDPProcessInboundRawDataThreadOnClient", &Self::RunProcessor,
                 L"Failed to create processing inbound raw data thread.") &&
           start("CUDPKeepaliveForNATPortBindingThread", &Self::RunKeepalive,
                 L"Failed to create keepalive for NAT port binding thread.");
}

void CUDPSocketClientInterface::Post(bool priority, ByteView data)
{
    m_sendQueue.Push({priority, Bytes(data.begin(), data.end())});
}

bool CUDPSocketClientInterface::IsDead() const
{
    // Read before the clock, or a hello that arrives in between would lie in the future.
    const DWORD lastHeard = m_lastHeard;
    return m_options.clock->GetTickCount() - lastHeard >= kSilenceLimitMs;
}

bool CUDPSocketClientInterface::Send(const QueuedPost& post)
{
    const std::uint32_t clientId = m_options.clientId;
    const CSocketMessageHolder frame = post.data.empty()
                                           ? MakeFrame(CAudioClientHelloMessage{clientId, clientId})
                                           : MakeFrame(CClientUpdate2Message{clientId, post.priority, post.data});
    frame->SetMessageId(m_nextMessageId++);
    return SendDatagram(m_socket, m_serverAddress, frame->GetBuffer());
}

void CUDPSocketClientInterface::RunSender()
{
    const std::wstring thread = DescribeThread(L"sender");
    LogTrace(L"%s created", thread);
    LogShutdown(thread, SendUntilClosed());
    m_sendQueue.Close();
}

int CUDPSocketClientInterface::SendUntilClosed()
{
    while (m_sendQueue.Wait())
    {
        auto post = m_sendQueue.Pop();
        if (!post || IsDead() || Send(*post))
            continue;
        const int error = ::WSAGetLastError();
        if (error != WSAEWOULDBLOCK && error != WSAEINTR && !IsEchoOfEarlierSend(error))
            return error;
        m_sendQueue.PutBack(std::move(*post));
        m_closing.Wait(kSendRetryDelayMs);
    }
    return 0;
}

void CUDPSocketClientInterface::RunReceiver()
{
    const std::wstring thread = DescribeThread(L"receiver");
    LogTrace(L"%s created", thread);
    LogShutdown(thread, ReceiveUntilClosed());
}

int CUDPSocketClientInterface::ReceiveUntilClosed()
{
    // Every read sets the event again while more is waiting.
    const HANDLE events[] = {m_closing.GetHandle(), m_readable.GetHandle()};
    do
    {
        if (auto datagram = ReceiveDatagram(m_socket))
            m_inboundQueue.Push(std::move(*datagram));
        else if (const int error = ::WSAGetLastError(); error == WSAEMSGSIZE)
            LogTruncation();
        else if (error != WSAEWOULDBLOCK && !IsEchoOfEarlierSend(error))
            return error;
    } while (::WaitForMultipleObjects(std::size(events), events, FALSE, INFINITE) == WAIT_OBJECT_0 + 1);
    return 0;
}

void CUDPSocketClientInterface::RunProcessor()
{
    const std::wstring thread = DescribeThread(L"process inbound raw data");
    LogTrace(L"%s created", thread);
    while (const auto datagram = m_inboundQueue.WaitAndPop())
        Process(*datagram);
    LogTrace(L"%s shutdown", thread);
}

void CUDPSocketClientInterface::Process(const Datagram& datagram)
{
    if (datagram.sender.ToEndpoint() != m_server)
    {
        LogError(L"Not our UDP socket message");
        return;
    }
    const CSocketMessageHolder frame = ParseDatagram(datagram.data);
    if (!frame)
        return;
    if (frame->GetDataType() == DataType::AudioClientHello)
        m_lastHeard = m_options.clock->GetTickCount();
    else if (m_options.receiveCallback)
        m_options.receiveCallback(ReceiveStatus::FrameReceived, frame.get());
}

void CUDPSocketClientInterface::RunKeepalive()
{
    LogTrace(L"UDP keepalive for NAT port binding thread created.");
    for (CDeadline next(kKeepaliveIntervalMs, *m_options.clock); !m_closing.Wait(kWaitSliceMs);)
    {
        if (next.HasExpired())
        {
            next.Restart();
            m_sendQueue.Push({});
        }
    }
    LogTrace(L"UDP keepalive for NAT port binding thread shutdown.");
}

std::wstring CUDPSocketClientInterface::DescribeThread(const wchar_t* role) const
{
    return Format(L"%s UDP %s thread on client for local IP address %s and port %d",
                  m_options.ipVersion == kIPv4 ? L"IPv4" : L"IPv6", role, m_options.localAddress, m_localPort);
}

} // namespace libSecureSockets
