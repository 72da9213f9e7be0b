/*
 * Moves bytes between one non-blocking socket and the protocol spoken on it. A turn is Watch, then
 * CSocketWait::Wait, then Serve, which reads at most once, hands the bytes to the protocol and
 * sends what is queued and due. The first three bytes choose the protocol. Cutting a link only
 * sets m_cut, which stops reading and sending; the socket stays until the link is destroyed.
 */
#include "server/transport/Link.h"

#include "server/transport/FrameProtocol.h"
#include "server/transport/HttpProtocol.h"
#include "server/transport/HttpsProtocol.h"
#include "server/transport/ServerState.h"

namespace CorvaneServer
{
namespace
{

constexpr std::size_t kReadSize = 8192;
constexpr std::size_t kWriteSize = 64 * 1024;
constexpr long kMicrosecondsPerMillisecond = 1000;

// A frame begins with its number, and the first one is small.
constexpr std::size_t kOpeningSize = 3;

bool OpensHttpRequest(ByteView opening)
{
    return std::ranges::all_of(opening.first(kOpeningSize), [](std::uint8_t byte) { return std::isupper(byte); });
}

} // namespace

void MakeNonBlocking(SOCKET socket)
{
    u_long on = 1;
    ::ioctlsocket(socket, FIONBIO, &on);
}

void CSocketWait::Wait(DWORD milliseconds)
{
    timeval timeout{0, static_cast<long>(milliseconds) * kMicrosecondsPerMillisecond};
    // Winsock's fd_set is a count followed by an array of sockets, so Set can stand in for it.
    // select leaves just the ready sockets in it; after a timeout or an error the count is
    // cleared, so that HasInput finds none.
    if (::select(0, reinterpret_cast<fd_set*>(&m_input), reinterpret_cast<fd_set*>(&m_room), nullptr, &timeout) <= 0)
        m_input.count = 0;
}

bool CSocketWait::HasInput(SOCKET socket) const
{
    return std::count(m_input.sockets.begin(), m_input.sockets.begin() + m_input.count, socket) > 0;
}

CLink::CLink(CSocketHandle socket, std::wstring peerAddress, ServerState& state)
    : m_socket(std::move(socket)), m_peerAddress(std::move(peerAddress)), m_state(state)
{
    MakeNonBlocking(m_socket);
    const BOOL on = TRUE;
    ::setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
}

CLink::~CLink() = default;

void CLink::Send(ByteView bytes)
{
    if (m_state.options.wireTap)
        m_state.options.wireTap(bytes);
    const bool wasIdle = GetUnsentSize() == 0;
    m_output.insert(m_output.end(), bytes.begin(), bytes.end());
    if (wasIdle)
    {
        // The hold starts when the queue stops being empty; bytes added meanwhile share it and
        // wait for a later Flush.
        m_hold = CDeadline(m_state.faults.delayMs);
        Flush();
    }
}

void CLink::Watch(CSocketWait& wait) const
{
    wait.WatchForInput(m_socket);
    // Held output is not watched for: a socket with room would end the wait at once, turn after
    // turn, until the hold is over.
    if (HasOutputDue())
        wait.WatchForRoom(m_socket);
}

void CLink::Serve(const CSocketWait& wait)
{
    if (!m_cut && wait.HasInput(m_socket))
        Receive();
    Flush();
    if (m_closeWhenSent && GetUnsentSize() == 0)
        Cut();
}

void CLink::Flush()
{
    while (!m_cut && HasOutputDue())
    {
        const int size = static_cast<int>(std::min(GetUnsentSize(), kWriteSize));
        const int sent = ::send(m_socket, AsText(m_output).data() + m_sent, size, 0);
        if (sent == SOCKET_ERROR)
        {
            m_cut = ::WSAGetLastError() != WSAEWOULDBLOCK;
            break;
        }
        m_sent += sent;
    }
    // Sent bytes are erased only when they outnumber the rest, so less is moved than was sent.
    // With 100 bytes queued and 60 sent, 40 move to the front and m_sent returns to 0.
    if (m_sent > GetUnsentSize())
        m_output.erase(m_output.begin(), m_output.begin() + std::exchange(m_sent, 0));
}

void CLink::Receive()
{
    std::array<char, kReadSize> buffer;
    const int received = ::recv(m_socket, buffer.data(), buffer.size(), 0);
    if (received <= 0)
    {
        m_cut = received == 0 || ::WSAGetLastError() != WSAEWOULDBLOCK;
        return;
    }

    const ByteView bytes = AsBytes(std::string_view(buffer.data(), received));
    if (m_state.options.wireTap)
        m_state.options.wireTap(bytes);
    if (!(m_protocol ? m_protocol->OnBytes(bytes) : Recognise(bytes)))
        Cut();
}

bool CLink::Recognise(ByteView bytes)
{
    m_opening.insert(m_opening.end(), bytes.begin(), bytes.end());
    if (m_opening.size() < kOpeningSize)
        return true;
    if (OpensHttpRequest(m_opening))
        m_protocol = std::make_unique<CHttpProtocol>(*this, m_state);
    else if (CHttpsProtocol::OpensTls(m_opening))
        m_protocol = std::make_unique<CHttpsProtocol>(*this, m_state);
    else if (!m_state.faults.refuseFrames && m_state.faults.Admits(m_peerAddress))
        m_protocol = std::make_unique<CFrameProtocol>(*this, m_state);
    // The protocol gets everything from the first byte on, with what earlier short reads left in
    // m_opening. If none was chosen, the result is false and the link is cut.
    return m_protocol && m_protocol->OnBytes(std::exchange(m_opening, {}));
}

} // namespace CorvaneServer
