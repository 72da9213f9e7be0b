#include "libSecureSockets/SocketHelper.h"

#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "libSecureSockets/SocketCrypto.h"
#include "libSecureSockets/TestConnection.h"
#include "libSecureSockets/WinInet.h"

#include <array>

namespace libSecureSockets
{
namespace
{

constexpr WORD kWinsockVersion = MAKEWORD(2, 0);
constexpr std::size_t kComputerNameSize = 1024;
constexpr DWORD kSocketErrorFacility = 0x800C0000;
constexpr long kMicrosecondsPerMillisecond = 1000;

CSocketHandle CreateSocket(const addrinfo& address)
{
    const SOCKET socket =
        ::WSASocketW(address.ai_family, address.ai_socktype, address.ai_protocol, nullptr, 0, WSA_FLAG_OVERLAPPED);
    return socket == INVALID_SOCKET ? CSocketHandle() : CSocketHandle(socket);
}

std::optional<Endpoint> GetLocalEndpoint(SOCKET socket)
{
    sockaddr_storage storage{};
    auto* address = reinterpret_cast<sockaddr*>(&storage);
    int size = sizeof storage;
    return ::getsockname(socket, address, &size) == 0 ? ToEndpoint(address, size) : std::nullopt;
}

std::vector<const addrinfo*> InConnectOrder(const addrinfo* list)
{
    std::vector<const addrinfo*> ordered;
    for (const int family : {AF_INET6, AF_INET})
    {
        for (const addrinfo* address = list; address; address = address->ai_next)
        {
            if (address->ai_family == family)
                ordered.push_back(address);
        }
    }
    return ordered;
}

void SetBlocking(SOCKET socket, bool blocking)
{
    u_long nonBlocking = !blocking;
    ::ioctlsocket(socket, FIONBIO, &nonBlocking);
}

enum class Readiness
{
    NotYet,
    Writable,
    Failed,
};

Readiness WaitUntilWritable(SOCKET socket, DWORD milliseconds)
{
    fd_set writable{1, {socket}};
    fd_set failed{1, {socket}};
    timeval timeout{0, static_cast<long>(milliseconds) * kMicrosecondsPerMillisecond};
    if (::select(0, nullptr, &writable, &failed, &timeout) == SOCKET_ERROR || failed.fd_count > 0)
        return Readiness::Failed;
    return writable.fd_count > 0 ? Readiness::Writable : Readiness::NotYet;
}

int GetPendingError(SOCKET socket)
{
    int error = 0;
    int size = sizeof error;
    ::getsockopt(socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size);
    return error != 0 ? error : WSAENOTCONN;
}

// The socket error, or 0 once connected.
int Connect(SOCKET socket, const addrinfo& address, const std::function<bool()>& giveUp)
{
    // Shrunk only later, the buffer would be smaller than the window that the server was promised, and segments lost.
    ::setsockopt(socket, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&kSocketBufferSize),
                 sizeof kSocketBufferSize);
    SetBlocking(socket, false);
    if (::connect(socket, address.ai_addr, address.ai_addrlen) != 0 && ::WSAGetLastError() != WSAEWOULDBLOCK)
        return ::WSAGetLastError();

    Readiness readiness;
    while ((readiness = WaitUntilWritable(socket, kWaitSliceMs)) == Readiness::NotYet)
    {
        if (giveUp && giveUp())
            return WSAECANCELLED;
    }
    if (readiness == Readiness::Failed)
        return GetPendingError(socket);
    SetBlocking(socket, true);
    return 0;
}

std::optional<TCPConnection> FinishConnection(CSocketHandle socket, int family, const std::wstring& remoteAddress,
                                              std::wstring& error)
{
    const auto local = GetLocalEndpoint(socket);
    if (!local)
    {
        error = Format(L"Failed to get local address bound, error= %d", ::WSAGetLastError());
        return std::nullopt;
    }
    LogTrace(L"Contacted host with address %s", remoteAddress);
    if (WaitUntilWritable(socket, 0) != Readiness::Writable)
    {
        error = L"Socket writability check failed";
        return std::nullopt;
    }
    return TCPConnection{std::move(socket), family == AF_INET6 ? kIPv6 : kIPv4, remoteAddress, local->address};
}

bool UseAddressExclusively(SOCKET socket)
{
    const BOOL on = TRUE;
    return ::setsockopt(socket, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&on), sizeof on) == 0;
}

CSocketHandle BindTo(const addrinfo& address, const std::wstring& localAddress, int& localPort, std::wstring& error)
{
    CSocketHandle socket = CreateSocket(address);
    if (!socket)
        error = Format(L"Failed to create a UDP socket, error= %d", ::WSAGetLastError());
    else if (localPort != kAnyPort && !UseAddressExclusively(socket))
        error = Format(L"Failed to set socket option SO_EXCLUSIVEADDRUSE, error= %d", ::WSAGetLastError());
    else if (::bind(socket, address.ai_addr, address.ai_addrlen) != 0)
        error = Format(L"Failed to bind UDP socket to address %s port %d, error= %d", localAddress, localPort,
                       ::WSAGetLastError());
    else if (const auto bound = GetLocalEndpoint(socket); !bound)
        error = Format(L"Failed to get local port bound, error= %d", ::WSAGetLastError());
    else
    {
        localPort = bound->port;
        return socket;
    }
    return {};
}

} // namespace

HRESULT InitWinsock(bool checkBrowser, std::wstring& error)
{
    WSADATA granted{};
    if (::WSAStartup(kWinsockVersion, &granted) != 0)
    {
        error = L"Failed to initialize Winsock API.";
        return E_FAIL;
    }

    const bool winsockFits = granted.wVersion == kWinsockVersion;
    if (!winsockFits)
        error = L"Minimum Winsock version required is 2.0.";
    if (!winsockFits || (checkBrowser && !CheckInternetExplorerVersion(error)))
    {
        ::WSACleanup();
        return E_FAIL;
    }

    if (checkBrowser)
        ::InternetAttemptConnect(0);
    InitSSLRandom();
    return S_OK;
}

void CleanupWinsock()
{
    GetTestConnections().StopAll();
    CleanupSSLLibrary();
    ::WSACleanup();
}

HRESULT SocketErrorToHResult()
{
    const int error = ::WSAGetLastError();
    return error == 0 ? E_FAIL : static_cast<HRESULT>(kSocketErrorFacility | error);
}

void PumpMessages()
{
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    {
        if (message.message == WM_QUIT)
        {
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

CAddressList LookUpAddresses(const std::wstring& host, std::optional<int> port, int family, int socketType, int flags)
{
    addrinfo hints{};
    hints.ai_flags = flags;
    hints.ai_family = family;
    hints.ai_socktype = socketType;
    hints.ai_protocol = socketType == SOCK_STREAM ? IPPROTO_TCP : IPPROTO_UDP;

    CAddressList addresses;
    // The resolver would cut a larger number to 16 bits, and so name a port that was never asked for.
    constexpr int kHighestPort = 65535;
    if (port && (*port < 0 || *port > kHighestPort))
    {
        LogError(L"Not looking up %s: port %d is not from 0 to 65535", host, *port);
        ::WSASetLastError(WSAEINVAL);
        return addresses;
    }
    const std::string service = port ? std::to_string(*port) : std::string();
    const int error =
        ::getaddrinfo(WideToAnsi(host).c_str(), port ? service.c_str() : nullptr, &hints, addresses.Put());
    ::WSASetLastError(error);
    return addresses;
}

std::optional<Endpoint> ToEndpoint(const sockaddr* address, std::size_t size)
{
    std::array<char, NI_MAXHOST> host{};
    std::array<char, NI_MAXSERV> service{};
    if (::getnameinfo(address, size, host.data(), host.size(), service.data(), service.size(),
                      NI_NUMERICHOST | NI_NUMERICSERV) != 0)
        return std::nullopt;
    return Endpoint{AnsiToWide(host.data()), std::atoi(service.data())};
}

std::optional<TCPConnection> ConnectTCPSocket(const std::wstring& host, int port, std::wstring& error,
                                              const std::function<bool()>& giveUp, const std::wstring& lastAddress)
{
    const CAddressList addresses = LookUpAddresses(host, port, AF_UNSPEC, SOCK_STREAM);
    if (!addresses)
    {
        error = Format(L"Failed to resolve host address %s, error= %d", host, ::WSAGetLastError());
        return std::nullopt;
    }

    bool skipping = !lastAddress.empty();
    for (const addrinfo* address : InConnectOrder(addresses))
    {
        const std::wstring text = ToEndpoint(address->ai_addr, address->ai_addrlen).value_or(Endpoint()).address;
        if (skipping)
        {
            skipping = text != lastAddress;
            LogTrace(L"Skipping address %s", text);
            continue;
        }

        LogTrace(L"Trying to contact host with address %s and port %d", text, port);
        CSocketHandle socket = CreateSocket(*address);
        if (!socket)
        {
            error = L"Failed to create socket";
            return std::nullopt;
        }
        const int socketError = Connect(socket, *address, giveUp);
        if (socketError == 0)
            return FinishConnection(std::move(socket), address->ai_family, text, error);
        LogTrace(L"Failed to contact host with address %s, error= %d", text, socketError);
    }
    error = L"Failed to contact host";
    return std::nullopt;
}

CSocketHandle BindUDPSocket(int ipVersion, const std::wstring& localAddress, int& localPort, std::wstring& error)
{
    if (localPort != kAnyPort && (localPort < 1 || localPort > UINT16_MAX))
    {
        error = Format(L"Invalid UDP local port= %d", localPort);
        return {};
    }

    const CAddressList addresses =
        LookUpAddresses(localAddress, localPort == kAnyPort ? std::nullopt : std::optional(localPort),
                        ipVersion == kIPv4 ? AF_INET : AF_INET6, SOCK_DGRAM, AI_PASSIVE | AI_NUMERICHOST);
    if (!addresses)
        error = Format(L"Failed to convert the numeric address %s to an addrinfo structure, error= %d", localAddress,
                       ::WSAGetLastError());
    else if (addresses.Get()->ai_next)
        error = L"This is impossible!!!";
    else
        return BindTo(*addresses.Get(), localAddress, localPort, error);
    return {};
}

HRESULT ResolveAddresses(const std::wstring& host, std::vector<std::wstring>& ipv4, std::vector<std::wstring>& ipv6,
                         std::wstring& error)
{
    ipv4.clear();
    ipv6.clear();
    if (host.empty())
        return E_FAIL;

    const auto fail = [&](HRESULT result, std::wstring_view text, std::wstring_view detail = {}) {
        error.assign(text).append(detail);
        return result;
    };
    const CAddressList addresses = LookUpAddresses(host, std::nullopt, AF_UNSPEC, SOCK_STREAM);
    if (!addresses)
        return fail(SocketErrorToHResult(), L"Failed to resolve address ", host);

    for (const addrinfo* address = addresses; address; address = address->ai_next)
    {
        if (address->ai_family != AF_INET && address->ai_family != AF_INET6)
            continue;
        const auto endpoint = ToEndpoint(address->ai_addr, address->ai_addrlen);
        if (!endpoint)
            return fail(SocketErrorToHResult(), L"Failed to convert the resolved address to numeric address");

        std::vector<std::wstring>& list = address->ai_family == AF_INET ? ipv4 : ipv6;
        if (std::ranges::none_of(list, [&](const auto& known) { return EqualsNoCase(known, endpoint->address); }))
            list.push_back(endpoint->address);
        if (EqualsNoCase(list.front(), host))
            break;
    }
    return S_OK;
}

HRESULT GetLocalAddresses(std::wstring& ipv4, std::wstring& ipv6, std::wstring& error)
{
    ipv4.clear();
    ipv6.clear();
    std::array<char, kComputerNameSize> name{};
    if (::gethostname(name.data(), name.size()) != 0)
    {
        const HRESULT result = SocketErrorToHResult();
        error = L"Failed to get the local computer name";
        return result;
    }

    std::vector<std::wstring> allIPv4;
    std::vector<std::wstring> allIPv6;
    const HRESULT result = ResolveAddresses(AnsiToWide(name.data()), allIPv4, allIPv6, error);
    if (SUCCEEDED(result) && !allIPv4.empty())
        ipv4 = allIPv4.front();
    if (SUCCEEDED(result) && !allIPv6.empty())
        ipv6 = allIPv6.front();
    return result;
}

} // namespace libSecureSockets
