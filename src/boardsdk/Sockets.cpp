/*
 * Wraps Winsock sockets for TCP connections, listening and multicast datagrams, and turns their
 * network events into the bus's own event bits. A socket is created, then connected or bound, and
 * only then has its events selected, because selecting makes it non-blocking. Setting a socket up
 * reports failure by exception, while sending and receiving return Winsock's count or -1.
 * Addresses are IPv4 and stay in network byte order between the functions, ports in host order.
 */
#include "boardsdk/Sockets.h"

#include "boardsdk/Exceptions.h"

#include <cstring>
#include <string>

namespace
{
// Above this a send passes the data without copying it into the socket's buffer first.
constexpr int kLargeSendSize = 1 << 20;
constexpr int kListenBacklog = 10;
constexpr uint32_t kLoopbackNet = 127;

// The reverse of the translation in GetEvents; a new event bit has to be added to both.
long ToNetworkEvents(uint32_t events)
{
    long bits = 0;
    if (events & SocketEvents::Closed)
        bits |= FD_CLOSE;
    if (events & SocketEvents::Readable)
        bits |= FD_READ;
    if (events & SocketEvents::Writable)
        bits |= FD_WRITE;
    if (events & SocketEvents::Acceptable)
        bits |= FD_ACCEPT;
    return bits;
}

// The address must already be in network byte order, as ResolveAddress returns it; only the port
// is converted here.
sockaddr_in MakeAddress(uint32_t address, uint16_t port)
{
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_addr.s_addr = address;
    result.sin_port = htons(port);
    return result;
}
} // namespace

bool IsWouldBlock(int error)
{
    return error == WSAEWOULDBLOCK;
}

uint32_t ResolveAddress(const char* name)
{
    if (!name)
        return INADDR_NONE;
    if (std::strcmp(name, "127.0.0.1") == 0)
        return htonl(INADDR_LOOPBACK);
    if (!*name)
    {
        // The empty name is this machine's own: the host-name lookup lists its addresses, where the newer lookup
        // answers the loopback address for it.
        const hostent* host = ::gethostbyname("");
        // The copy below needs a 4-byte IPv4 address and a first entry in the list, so both are
        // tested before it.
        if (!host || host->h_addrtype != AF_INET || host->h_length != sizeof(uint32_t) || !host->h_addr_list[0])
            return INADDR_NONE;
        uint32_t own = 0;
        std::memcpy(&own, host->h_addr_list[0], sizeof own);
        return own;
    }
    addrinfo hints{};
    // Limits the results to IPv4, which the cast to sockaddr_in below depends on. Only the first
    // result is used.
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name, "0", &hints, &found) != 0 || !found)
        return INADDR_NONE;
    // Read before the list is freed, as the address lies inside it.
    const uint32_t address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    ::freeaddrinfo(found);
    return address;
}

// Failure shows only as a null handle, which SelectEventBits turns into false. The association
// also makes the socket non-blocking, so later calls on it can fail with WSAEWOULDBLOCK.
CSocketEvent::CSocketEvent(SOCKET socket, uint32_t events) : m_socket(socket)
{
    if (socket == INVALID_SOCKET)
        return;
    m_handle = ::WSACreateEvent();
    if (m_handle == WSA_INVALID_EVENT)
    {
        m_handle = nullptr;
        return;
    }
    if (::WSAEventSelect(socket, m_handle, ToNetworkEvents(events)) == SOCKET_ERROR)
    {
        ::WSACloseEvent(m_handle);
        m_handle = nullptr;
    }
}

CSocketEvent::~CSocketEvent()
{
    if (m_handle)
        ::WSACloseEvent(m_handle);
}

// WSAEnumNetworkEvents also clears the recorded events and resets the handle, so each occurrence
// is reported once and the caller must act on all the bits it gets. EnumFailed is returned alone,
// never mixed with others.
uint32_t CSocketEvent::GetEvents()
{
    WSANETWORKEVENTS pending{};
    if (!m_handle || ::WSAEnumNetworkEvents(m_socket, m_handle, &pending) == SOCKET_ERROR)
        return SocketEvents::EnumFailed;
    uint32_t events = 0;
    if (pending.lNetworkEvents & FD_CLOSE)
        events |= SocketEvents::Closed;
    if (pending.lNetworkEvents & FD_READ)
        events |= SocketEvents::Readable;
    if (pending.lNetworkEvents & FD_WRITE)
        events |= SocketEvents::Writable;
    if (pending.lNetworkEvents & FD_ACCEPT)
        events |= SocketEvents::Acceptable;
    return events;
}

CSocketBase::~CSocketBase()
{
    // The event is released while the socket it is tied to is still open, and the socket is closed
    // after it.
    m_pEvent.reset();
    CSocketBase::Close();
}

int CSocketBase::Close()
{
    if (m_socket == INVALID_SOCKET)
        return -1;
    // The member is cleared as the handle is closed, so a second Close returns -1 and cannot close
    // a number that the system has since given to another socket.
    const int result = ::closesocket(std::exchange(m_socket, INVALID_SOCKET));
    return result;
}

bool CSocketBase::SelectEventBits(uint32_t events)
{
    // The event is made once: a later call with other bits keeps the first choice, and after a
    // failure it keeps returning false.
    if (!m_pEvent)
        m_pEvent = std::make_unique<CSocketEvent>(m_socket, events);
    return m_pEvent->GetHandle() != nullptr;
}

bool CSocketBase::SelectEvents()
{
    return SelectEventBits(SocketEvents::Closed | SocketEvents::Readable | SocketEvents::Writable);
}

// As with recv, 0 means that the peer closed the connection in order. A -1 may only mean that
// nothing has arrived yet, which IsWouldBlock tells from the error code.
int CSocketBase::Receive(std::span<uint8_t> buffer)
{
    if (m_socket == INVALID_SOCKET)
        return -1;
    return ::recv(m_socket, reinterpret_cast<char*>(buffer.data()), static_cast<int>(buffer.size()), 0);
}

// May send less than was given, so the caller has to compare the count with the size and keep the
// rest.
int CSocketBase::Send(std::span<const uint8_t> data)
{
    if (m_socket == INVALID_SOCKET)
        return -1;
    const int size = static_cast<int>(data.size());
    int bufferSize = 0;
    int optionSize = sizeof bufferSize;
    bool restore = false;
    // Applies from 1,048,577 bytes; exactly 1 MiB is sent the ordinary way. The current buffer
    // size is read first, since it must be put back afterwards, and when it cannot be read the
    // buffer is left alone.
    if (size > kLargeSendSize &&
        ::getsockopt(m_socket, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<char*>(&bufferSize), &optionSize) == 0)
    {
        const int none = 0;
        restore = ::setsockopt(m_socket, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&none), sizeof none) == 0;
    }
    const int sent = ::send(m_socket, reinterpret_cast<const char*>(data.data()), size, 0);
    if (restore)
    {
        // Restoring the option could overwrite the error of the send, which the caller needs to
        // tell a full socket from a broken one.
        const int error = ::WSAGetLastError();
        ::setsockopt(m_socket, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&bufferSize), sizeof bufferSize);
        ::WSASetLastError(error);
    }
    return sent;
}

void CSocketBase::Create(int family, int type, int protocol, bool noDelay)
{
    m_socket = ::socket(family, type, protocol);
    if (m_socket == INVALID_SOCKET)
        throw CSocketException();
    // TCP_NODELAY is a TCP option, so datagram sockets pass false. When setting it throws, the
    // socket stays in m_socket and the destructor closes it.
    if (noDelay)
    {
        const BOOL on = TRUE;
        if (::setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on) != 0)
            throw CSocketException();
    }
}

void CSocketBase::Connect(const char* host, uint16_t port)
{
    const uint32_t address = ResolveAddress(host);
    if (address == INADDR_NONE)
        return;
    const sockaddr_in target = MakeAddress(address, port);
    // The socket must still be blocking here. Had its events been selected already, connect would
    // return at once with WSAEWOULDBLOCK and this would throw.
    if (::connect(m_socket, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0)
        throw CSocketException();
}

// A listening socket carries no data, so new connections take the place of the readable and
// writable events.
bool CServerSocket::SelectEvents()
{
    return SelectEventBits(SocketEvents::Closed | SocketEvents::Acceptable);
}

// Unless the exact port is demanded, a port in use moves the search up by one: with 35000 and
// 35001 taken it binds 35002, and it gives up after 65535. A null address listens on every
// interface.
void CServerSocket::Listen(uint16_t port, const char* address, bool exactPort)
{
    const uint32_t bindAddress = address ? ResolveAddress(address) : htonl(INADDR_ANY);
    for (uint32_t tried = port;; ++tried)
    {
        const sockaddr_in local = MakeAddress(bindAddress, static_cast<uint16_t>(tried));
        if (::bind(m_socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0)
            break;
        // Port 0 lets the system choose, so it is never in use.
        if (::WSAGetLastError() != WSAEADDRINUSE || exactPort || tried == 0 || tried >= 0xFFFF)
            throw CSocketException();
    }
    if (::listen(m_socket, kListenBacklog) != 0)
        throw CSocketException();
}

// The port actually bound, which can differ from the one given to Listen after a search or with
// port 0. It is 0 when the system cannot tell.
uint16_t CServerSocket::GetPort() const
{
    sockaddr_in local{};
    int size = sizeof local;
    if (::getsockname(m_socket, reinterpret_cast<sockaddr*>(&local), &size) != 0)
        return 0;
    return ntohs(local.sin_port);
}

// Winsock gives the accepted socket the event selection of the listening one, so it starts out
// non-blocking. The caller owns it and must close it.
SOCKET CServerSocket::Accept()
{
    if (m_socket == INVALID_SOCKET)
        return INVALID_SOCKET;
    return ::accept(m_socket, nullptr, nullptr);
}

// Returns the number of bytes sent, or -1 for a failed send, a closed socket or a name that does
// not resolve.
int CDatagramSocket::SendTo(const char* host, uint16_t port, std::span<const uint8_t> data)
{
    const uint32_t address = ResolveAddress(host);
    if (m_socket == INVALID_SOCKET || address == INADDR_NONE)
        return -1;
    const sockaddr_in target = MakeAddress(address, port);
    return ::sendto(m_socket, reinterpret_cast<const char*>(data.data()), static_cast<int>(data.size()), 0,
                    reinterpret_cast<const sockaddr*>(&target), sizeof target);
}

int CDatagramSocket::ReceiveFrom(std::span<uint8_t> buffer, bool& fromLoopback)
{
    fromLoopback = false;
    if (m_socket == INVALID_SOCKET)
        return -1;
    sockaddr_in sender{};
    int size = sizeof sender;
    const int received = ::recvfrom(m_socket, reinterpret_cast<char*>(buffer.data()), static_cast<int>(buffer.size()),
                                    0, reinterpret_cast<sockaddr*>(&sender), &size);
    fromLoopback = received >= 0 && sender.sin_family == AF_INET && ntohl(sender.sin_addr.s_addr) >> 24 == kLoopbackNet;
    return received;
}

// Throwing at any step leaks nothing: the base class is complete by then, and its destructor
// closes the socket.
CMulticastSocket::CMulticastSocket(const char* group, uint16_t port, const char* interfaceAddress, int timeToLive)
    : m_group(group), m_port(port)
{
    Create(AF_INET, SOCK_DGRAM, IPPROTO_UDP, false);
    // Has to be set before bind. It lets several sockets on this machine, such as those of a
    // service and its clients, share the group's port.
    const BOOL reuse = TRUE;
    if (::setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&reuse), sizeof reuse) != 0)
        throw CSocketException();
    const sockaddr_in local = MakeAddress(htonl(INADDR_ANY), port);
    if (::bind(m_socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
        throw CSocketException();
    // The same interface serves both directions, but each needs its own option: membership decides
    // where group datagrams are received, IP_MULTICAST_IF where they are sent. Without an
    // interface address the system chooses.
    const uint32_t through = interfaceAddress ? ResolveAddress(interfaceAddress) : htonl(INADDR_ANY);
    ip_mreq membership{};
    membership.imr_multiaddr.s_addr = ResolveAddress(group);
    membership.imr_interface.s_addr = through;
    if (::setsockopt(m_socket, IPPROTO_IP, IP_ADD_MEMBERSHIP, reinterpret_cast<const char*>(&membership),
                     sizeof membership) != 0)
        throw CSocketException();
    // With 0, as discovery passes it, datagrams stay on this machine; the multicast default of 1
    // would let them reach the local network.
    const DWORD ttl = static_cast<DWORD>(timeToLive);
    if (::setsockopt(m_socket, IPPROTO_IP, IP_MULTICAST_TTL, reinterpret_cast<const char*>(&ttl), sizeof ttl) != 0)
        throw CSocketException();
    if (interfaceAddress)
    {
        in_addr sendThrough{};
        sendThrough.s_addr = through;
        if (::setsockopt(m_socket, IPPROTO_IP, IP_MULTICAST_IF, reinterpret_cast<const char*>(&sendThrough),
                         sizeof sendThrough) != 0)
            throw CSocketException();
    }
}

// Writability is left out, so a thread waiting on the event wakes only for arriving datagrams or a
// closure.
bool CMulticastSocket::SelectReadEvents()
{
    return SelectEventBits(SocketEvents::Closed | SocketEvents::Readable);
}

// Returns SendTo's count, which callers compare with the datagram's size to detect a failed send.
int CMulticastSocket::SendToGroup(std::span<const uint8_t> data)
{
    return SendTo(m_group.c_str(), m_port, data);
}
