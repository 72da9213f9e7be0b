/*
 * Builds and parses the discovery datagrams and runs the threads that use them to find a service's
 * port. A finder thread waits on its stop event and its multicast socket, takes replies for its
 * own identifier from loopback senders, and hands the port to a callback. The blocking lookup and
 * the periodic listener both wrap such a finder: they send the requests from their own thread
 * while the finder's thread listens. Port 0 stands throughout for no result, so a callback must
 * expect it.
 */
#include "boardsdk/ServiceDiscovery.h"

#include "boardsdk/Exceptions.h"

#include <cstring>

namespace
{
constexpr int kSendAttempts = 3;
constexpr int kRequestRounds = 3;
} // namespace

// The code takes 4 bytes and the identifier 16, which fills the 20 bytes of kRequestSize exactly;
// a field added here needs a larger size, and ParseRequest must change with it.
Bytes ServiceDiscovery::BuildRequest(const ServiceIdentifier& identifier)
{
    Bytes datagram(kRequestSize);
    CWriteCursor cursor(datagram);
    CMessageCodec::WriteInt(cursor, kRequestCode);
    std::memcpy(cursor.Take(identifier.size()), identifier.data(), identifier.size());
    return datagram;
}

Bytes ServiceDiscovery::BuildReply(const ServiceIdentifier& identifier, uint16_t port)
{
    Bytes datagram(kReplySize);
    CWriteCursor cursor(datagram);
    CMessageCodec::WriteInt(cursor, kReplyCode);
    std::memcpy(cursor.Take(identifier.size()), identifier.data(), identifier.size());
    CMessageCodec::WriteShort(cursor, port);
    return datagram;
}

// The exact size is tested first, so the reads below cannot run past the datagram: 4 + 16 + 2 = 22
// bytes. A matching reply that carries port 0 looks the same to the caller as no match.
uint16_t ServiceDiscovery::ParseReply(std::span<const uint8_t> datagram, const ServiceIdentifier& identifier)
{
    if (datagram.size() != kReplySize)
        return 0;
    CReadCursor cursor(datagram);
    if (CMessageCodec::ReadInt(cursor) != kReplyCode)
        return 0;
    if (std::memcmp(cursor.Take(identifier.size()), identifier.data(), identifier.size()) != 0)
        return 0;
    return CMessageCodec::ReadShort(cursor);
}

std::optional<ServiceIdentifier> ServiceDiscovery::ParseRequest(std::span<const uint8_t> datagram)
{
    if (datagram.size() != kRequestSize)
        return std::nullopt;
    CReadCursor cursor(datagram);
    if (CMessageCodec::ReadInt(cursor) != kRequestCode)
        return std::nullopt;
    ServiceIdentifier identifier;
    std::memcpy(identifier.data(), cursor.Take(identifier.size()), identifier.size());
    return identifier;
}

CServerFinder::CServerFinder(const char* host, const ServiceIdentifier& identifier, CServerFinderCallbackIntf* callback,
                             DWORD askPeriodMs)
    : m_pSocket(std::make_unique<CMulticastSocket>(ServiceDiscovery::kGroup, ServiceDiscovery::kPort,
                                                   ServiceDiscovery::kInterface, ServiceDiscovery::kTimeToLive)),
      m_identifier(identifier), m_host(host ? host : ""), m_pCallback(callback), m_askPeriodMs(askPeriodMs)
{
    // AwaitReply uses the socket's event without a null test, so it has to exist before the thread
    // can be started.
    if (!m_pSocket->SelectReadEvents())
        throw CSocketException();
}

CServerFinder::~CServerFinder()
{
    // The thread uses the socket and the callback, so it must have ended before the members are
    // destroyed.
    Stop();
    WaitForStop();
}

void CServerFinder::SendRequest()
{
    // The datagram is built on the first call and reused, since the identifier does not change.
    if (m_request.empty())
        m_request = ServiceDiscovery::BuildRequest(m_identifier);
    for (int attempt = 0; attempt < kSendAttempts; ++attempt)
    {
        // Success means that the whole datagram was taken. When all attempts fall short the method
        // returns silently, and the caller's next round is the retry.
        if (m_pSocket->SendToGroup(m_request) == static_cast<int>(m_request.size()))
            return;
    }
}

void CServerFinder::Run()
{
    // A port that the callback could not use is followed by the next reply, after a pause when the finder asks.
    const HANDLE stop = GetStopEvent();
    for (;;)
    {
        const uint16_t port = AwaitReply();
        // The callback is called before the port is tested, so it also hears of 0 and a waiting
        // caller learns that the search ended. Without a callback the first result ends the
        // thread.
        if (!m_pCallback || m_pCallback->OnServerPortFound(port) || port == 0)
            return;
        // Anything but a time-out, such as the stop event, ends the thread here. With kNoTimeOut
        // there is no pause and the next reply is awaited at once.
        if (m_askPeriodMs != kNoTimeOut && WaitForEvents(&stop, 1, m_askPeriodMs) != kWaitTimedOut)
            return;
    }
}

uint16_t CServerFinder::AwaitReply()
{
    // The values are positions in the handle array below, because WaitForEvents returns the index
    // of the signalled handle.
    enum
    {
        StopEvent,
        SocketEvent,
        HandleCount
    };
    const HANDLE handles[HandleCount] = {GetStopEvent(), m_pSocket->GetSocketEvent()->GetHandle()};
    // An asking finder sends its first request at once instead of after a full period.
    if (m_askPeriodMs != kNoTimeOut)
        SendRequest();
    for (;;)
    {
        const int32_t result = WaitForEvents(handles, HandleCount, m_askPeriodMs);
        if (result == kWaitTimedOut)
        {
            SendRequest();
            continue;
        }
        if (result == StopEvent)
            return 0;
        if (result != SocketEvent)
            continue;
        // Reading the events also clears them and resets the handle, so all bits must be judged
        // from this one value.
        const uint32_t events = m_pSocket->GetSocketEvent()->GetEvents();
        if (events & (SocketEvents::EnumFailed | SocketEvents::Closed))
            return 0;
        if (!(events & SocketEvents::Readable))
            continue;
        // Every datagram that waits is read: the event is only signalled again by a new one.
        for (;;)
        {
            uint8_t datagram[ServiceDiscovery::kReceiveSize];
            bool fromLoopback = false;
            const int received = m_pSocket->ReceiveFrom(datagram, fromLoopback);
            // A negative result normally means that no datagram is left, as the socket does not
            // block once its events are selected.
            if (received < 0)
                break;
            if (!fromLoopback)
                continue;
            if (const uint16_t port =
                    ServiceDiscovery::ParseReply({datagram, static_cast<size_t>(received)}, m_identifier))
                return port;
        }
    }
}

bool CFindServerPortCallbackHandler::OnServerPortFound(uint16_t port)
{
    // The port is stored before the event is set, so a thread woken by the event reads the new
    // value.
    m_port = port;
    m_found.Set();
    return true;
}

uint16_t FindServerPort(const char* host, const ServiceIdentifier& identifier, DWORD timeOutMs)
{
    uint16_t port = 0;
    try
    {
        // The handler is declared before the finder and so destroyed after it, when the finder's
        // thread can no longer call it.
        CFindServerPortCallbackHandler handler;
        CServerFinder finder(host, identifier, &handler);
        finder.Start();
        const HANDLE found = handler.GetFoundEvent();
        for (int round = 0; round < kRequestRounds && port == 0; ++round)
        {
            // Each round sends one request and waits a third of the time: 3000 ms gives three
            // waits of 1000 ms. The first port found ends the loop.
            finder.SendRequest();
            if (CThreadBase::WaitForEvents(&found, 1, timeOutMs / kRequestRounds) == 0)
                port = handler.GetPort();
        }
    }
    catch (const CExceptionBase& exception)
    {
        exception.Print();
    }
    return port;
}

CServerPortListener::CServerPortListener(const char* host, const ServiceIdentifier& identifier,
                                         CServerFinderCallbackIntf* receiver, DWORD periodMs)
    : m_finder(host, identifier, this), m_pReceiver(receiver), m_periodMs(periodMs)
{
}

CServerPortListener::~CServerPortListener()
{
    Stop();
    WaitForStop();
}

void CServerPortListener::Run()
{
    // The finder was given no asking period, so this loop sends the requests: one at once, then
    // another after each wait that times out.
    m_finder.Start();
    const HANDLE handles[] = {GetStopEvent(), m_found.GetHandle()};
    do
        m_finder.SendRequest();
    while (WaitForEvents(handles, 2, m_periodMs) == kWaitTimedOut);
    // The finder's thread is ended before this one, so no callback can arrive later. This matters
    // on destruction, because m_found is declared after m_finder and is destroyed first.
    m_finder.Stop();
    m_finder.WaitForStop();
}

bool CServerPortListener::OnServerPortFound(uint16_t port)
{
    // A 0 is not passed on, but it still sets the event below and so ends Run. The receiver's
    // answer is ignored: the finder is always told to finish.
    if (port != 0 && m_pReceiver)
        m_pReceiver->OnServerPortFound(port);
    m_found.Set();
    return true;
}
