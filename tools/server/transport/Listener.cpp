/*
 * Opens the listening socket and owns the links accepted from it. After a successful Open, each
 * turn calls Watch before the wait and Serve after it. Serve runs the links, destroys those that
 * are cut, and only then accepts, at most one connection a turn; others that are pending keep the
 * socket readable for the next.
 */
#include "server/transport/Listener.h"

#include "framework/Format.h"
#include "server/transport/ServerState.h"

namespace CorvaneServer
{
namespace
{

// The two ports are waited for too.
constexpr std::size_t kMaxLinks = CSocketWait::kCapacity - 2;

// What the buffers hold is lost with a link, and has to fit into the history of the side that sent it.
constexpr int kReceiveBufferSize = kSocketBufferSize;
constexpr int kSendBufferSize = 128 * 1024;

void SetBufferSize(SOCKET socket, int option, int bytes)
{
    ::setsockopt(socket, SOL_SOCKET, option, reinterpret_cast<const char*>(&bytes), sizeof bytes);
}

} // namespace

bool CListener::Open(std::wstring& error)
{
    const TransportOptions& options = m_state.options;
    if (const CAddressList found =
            LookUpAddresses(options.address, options.port, AF_UNSPEC, SOCK_STREAM, AI_PASSIVE | AI_NUMERICHOST))
    {
        SocketAddress address = SocketAddress::From(*found.Get());
        m_socket.Reset(::socket(found.Get()->ai_family, SOCK_STREAM, IPPROTO_TCP));
        // Set before listening, because accepted sockets inherit the sizes and the TCP window is
        // negotiated while connecting.
        SetBufferSize(m_socket, SO_RCVBUF, kReceiveBufferSize);
        SetBufferSize(m_socket, SO_SNDBUF, kSendBufferSize);
        MakeNonBlocking(m_socket);
        if (::bind(m_socket, address.Get(), address.size) == 0 && ::listen(m_socket, SOMAXCONN) == 0 &&
            ::getsockname(m_socket, address.Get(), &address.size) == 0)
        {
            // Read back from the bound socket: with port 0 in the options, the system picks one.
            m_port = address.ToEndpoint().value_or(Endpoint()).port;
            return true;
        }
    }
    error = Format(L"Cannot listen on %s, port %d (error %d).", options.address, options.port, ::WSAGetLastError());
    return false;
}

void CListener::Close()
{
    m_socket.Reset();
    m_links.clear();
}

void CListener::Watch(CSocketWait& wait) const
{
    wait.WatchForInput(m_socket);
    for (const auto& link : m_links)
        link->Watch(wait);
}

void CListener::Serve(const CSocketWait& wait)
{
    for (const auto& link : m_links)
        link->Serve(wait);
    // Protocols may cut any link while the loop above runs, since that only sets a flag.
    // Destroying them here keeps a link alive until its own code has returned, and frees places
    // before Accept counts them.
    std::erase_if(m_links, [](const auto& link) { return link->IsCut(); });
    if (wait.HasInput(m_socket))
        Accept();
}

void CListener::CutLinks()
{
    for (const auto& link : m_links)
        link->Cut();
}

void CListener::Accept()
{
    SocketAddress peer;
    const SOCKET accepted = ::accept(m_socket, peer.Get(), &peer.size);
    if (accepted == INVALID_SOCKET)
        return;
    CSocketHandle socket(accepted);
    const std::wstring address = peer.ToEndpoint().value_or(Endpoint()).address;
    // Every link takes a place in the wait's sets, whose Add throws beyond kCapacity: 1022 links
    // and two ports fill all 1024.
    if (!m_state.faults.refuseLinks && m_links.size() < kMaxLinks)
        m_links.push_back(std::make_unique<CLink>(std::move(socket), address, m_state));
}

} // namespace CorvaneServer
