// Start and end of the library, and its stateless Winsock helpers. Any thread may call them. A failure fills `error`.
// Server address texts are in foundation/ServerAddress.h.
#pragma once

#include "framework/Handles.h"
#include "libSecureSockets/SocketTypes.h"

#include <optional>
#include <string>

namespace libSecureSockets
{

// Once before the first connection, and once after the last has been destroyed.
HRESULT InitWinsock(bool checkBrowser, std::wstring& error);
void CleanupWinsock();

// How long a request waits for its answer, in milliseconds.
constexpr DWORD GetDefaultWaitTime()
{
    return 20'000;
}

// How often a long wait looks at its clock and its reasons to give up, in milliseconds.
inline constexpr DWORD kWaitSliceMs = 50;

// The calling thread's last socket error as a negative code.
HRESULT SocketErrorToHResult();

// Dispatches the calling thread's waiting window messages, so any of its window procedures may run. A quit message
// ends the call and stays in the queue for the thread's own loop.
void PumpMessages();

using CSocketHandle = CScopedHandle<SOCKET, ::closesocket>;
using CAddressList = CScopedHandle<addrinfo*, ::freeaddrinfo>;

// Asks the resolver; empty on failure, with the reason in WSAGetLastError. `socketType` is SOCK_STREAM or SOCK_DGRAM.
CAddressList LookUpAddresses(const std::wstring& host, std::optional<int> port, int family, int socketType,
                             int flags = 0);

struct Endpoint
{
    std::wstring address; // Numeric, without brackets.
    int port = 0;

    bool operator==(const Endpoint&) const = default;
};
std::optional<Endpoint> ToEndpoint(const sockaddr* address, std::size_t size);

// Of each direction of a TCP socket, in bytes. Small buffers bound what can be lost in flight, and so what the sent
// history has to keep.
inline constexpr int kSocketBufferSize = 8192;

struct TCPConnection
{
    CSocketHandle socket; // Blocking, and open to overlapped I/O.
    int ipVersion = kNoIPVersion;
    std::wstring remoteAddress;
    std::wstring localAddress;
};

// Tries the host's IPv6 addresses, then its IPv4 addresses, each for as long as the system does or until `giveUp`
// returns true. With a `lastAddress` it goes on behind that one.
std::optional<TCPConnection> ConnectTCPSocket(const std::wstring& host, int port, std::wstring& error,
                                              const std::function<bool()>& giveUp = {},
                                              const std::wstring& lastAddress = {});

// Empty on failure. A `localPort` of kAnyPort is replaced by the one that the system chose.
inline constexpr int kAnyPort = -1;
CSocketHandle BindUDPSocket(int ipVersion, const std::wstring& localAddress, int& localPort, std::wstring& error);

// The host's numeric addresses, each once.
HRESULT ResolveAddresses(const std::wstring& host, std::vector<std::wstring>& ipv4, std::vector<std::wstring>& ipv6,
                         std::wstring& error);
// This computer's first address of each family; empty where it has none.
HRESULT GetLocalAddresses(std::wstring& ipv4, std::wstring& ipv6, std::wstring& error);

} // namespace libSecureSockets
