// Thin wrappers over Windows sockets for the board bus. Once a socket has an event object it is non-blocking, and its
// owner waits on GetSocketEvent's handle. A socket is used by one thread at a time.
#pragma once

#include "boardsdk/Locks.h"
#include "framework/Win32.h"

#include <cstdint>
#include <memory>
#include <span>

// The readiness bits of the library.
namespace SocketEvents
{
inline constexpr uint32_t Closed = 1;      // FD_CLOSE
inline constexpr uint32_t Readable = 2;    // FD_READ
inline constexpr uint32_t Writable = 4;    // FD_WRITE
inline constexpr uint32_t Acceptable = 8;  // FD_ACCEPT
inline constexpr uint32_t EnumFailed = 16; // answered alone, when the events could not be read
} // namespace SocketEvents

// A network event object selected on a socket, which this makes non-blocking.
class CSocketEvent : public CSEventBase
{
public:
    // Without a socket handle, or when selecting fails, it holds no event.
    CSocketEvent(SOCKET socket, uint32_t events);
    ~CSocketEvent() override;

    // Reads and clears the pending events (resetting the event object).
    uint32_t GetEvents();

private:
    SOCKET m_socket;
};

class CSocketBase
{
public:
    CSocketBase() = default;
    explicit CSocketBase(SOCKET adopted) : m_socket(adopted) {}
    CSocketBase(const CSocketBase&) = delete;
    CSocketBase& operator=(const CSocketBase&) = delete;
    virtual ~CSocketBase();

    // -1 when there was no handle.
    virtual int Close();
    // Creates the event for closed, readable and writable unless there is one; true when it has a handle.
    virtual bool SelectEvents();
    // One receive or send call; -1 without a handle.
    virtual int Receive(std::span<uint8_t> buffer);
    virtual int Send(std::span<const uint8_t> data);

    // Throws CSocketException.
    void Create(int family, int type, int protocol, bool noDelay);
    // Returns without connecting when the host does not resolve; throws CSocketException when connecting fails.
    void Connect(const char* host, uint16_t port);

    SOCKET GetHandle() const { return m_socket; }
    CSocketEvent* GetSocketEvent() const { return m_pEvent.get(); }

protected:
    bool SelectEventBits(uint32_t events);

    SOCKET m_socket = INVALID_SOCKET;
    std::unique_ptr<CSocketEvent> m_pEvent;
};

class CClientSockets : public CSocketBase
{
public:
    using CSocketBase::CSocketBase;
};

class CServerSocket : public CSocketBase
{
public:
    using CSocketBase::CSocketBase;

    bool SelectEvents() override;
    // Binds to the address (any when null) and the port; when the port is taken and `exactPort` is not set, tries the
    // next ones up to 65535. Then listens. Throws CSocketException.
    void Listen(uint16_t port, const char* address, bool exactPort);
    // The port that the socket is bound to.
    uint16_t GetPort() const;
    // INVALID_SOCKET when nothing was waiting.
    SOCKET Accept();
};

class CDatagramSocket : public CSocketBase
{
public:
    using CSocketBase::CSocketBase;

    // -1 when the host does not resolve or there is no handle.
    int SendTo(const char* host, uint16_t port, std::span<const uint8_t> data);
    // One datagram; -1 on an error (WSAEWOULDBLOCK when none is waiting). `fromLoopback` tells whether it was sent
    // from this machine's loopback address.
    int ReceiveFrom(std::span<uint8_t> buffer, bool& fromLoopback);
};

// A UDP socket on a multicast group. It is bound to any address (a socket bound to the loopback address receives no
// multicast there), joins the group on the given interface and sends through it.
class CMulticastSocket : public CDatagramSocket
{
public:
    // Throws CSocketException.
    CMulticastSocket(const char* group, uint16_t port, const char* interfaceAddress, int timeToLive);

    // Closed and readable.
    bool SelectReadEvents();
    // One datagram to the group.
    int SendToGroup(std::span<const uint8_t> data);

private:
    std::string m_group;
    uint16_t m_port;
};

// Keeps Winsock started for as long as it lives, for the parts of the bus that may run without a connection manager.
class CWinsockScope
{
public:
    CWinsockScope()
    {
        WSADATA data;
        m_bStarted = ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }
    CWinsockScope(const CWinsockScope&) = delete;
    CWinsockScope& operator=(const CWinsockScope&) = delete;
    ~CWinsockScope()
    {
        if (m_bStarted)
            ::WSACleanup();
    }

private:
    bool m_bStarted;
};

// The IPv4 address of a name, in network order: "127.0.0.1" literally, any other name through the resolver.
// INADDR_NONE (0xFFFFFFFF) when it does not resolve.
uint32_t ResolveAddress(const char* name);

// The socket error that means "try again later".
bool IsWouldBlock(int error);
