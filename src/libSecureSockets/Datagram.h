// One frame to a datagram: sending, receiving and checking. Any thread may call.
#pragma once

#include "libSecureSockets/SocketHelper.h"
#include "libSecureSockets/SocketMessage.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace libSecureSockets
{

struct SocketAddress
{
    sockaddr_storage storage{};
    int size = sizeof storage;

    static SocketAddress From(const addrinfo& address);
    sockaddr* Get() { return reinterpret_cast<sockaddr*>(&storage); }
    const sockaddr* Get() const { return reinterpret_cast<const sockaddr*>(&storage); }
    std::optional<Endpoint> ToEndpoint() const { return libSecureSockets::ToEndpoint(Get(), size); }
};

struct Datagram
{
    SocketAddress sender;
    Bytes data;
};

// Both leave the reason of a failure in WSAGetLastError. WSAEMSGSIZE means a datagram that was too long and is gone.
bool SendDatagram(SOCKET socket, const SocketAddress& to, ByteView data);
std::optional<Datagram> ReceiveDatagram(SOCKET socket);

// Null, with a line in the log, unless the bytes are exactly one valid frame with a payload.
CSocketMessageHolder ParseDatagram(ByteView data);

// Takes datagrams from the thread that reads the socket to the one that delivers them.
class CUDPInboundRawDataQueue
{
public:
    void Push(Datagram datagram);
    // Waits for a datagram; nothing once the queue is stopped.
    std::optional<Datagram> WaitAndPop();
    void Stop();

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Datagram> m_datagrams;
    bool m_stopped = false;
};

} // namespace libSecureSockets
