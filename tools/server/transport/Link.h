// One accepted TCP socket with the bytes that still have to go out, and the wait for many sockets. Nothing blocks but
// CSocketWait::Wait.
#pragma once

#include "libSecureSockets/SocketHelper.h"
#include "server/transport/TransportOptions.h"

#include <array>

namespace CorvaneServer
{

using namespace libSecureSockets;

struct ServerState;

void MakeNonBlocking(SOCKET socket);

class CSocketWait
{
public:
    static constexpr std::size_t kCapacity = 1024;

    void WatchForInput(SOCKET socket) { m_input.Add(socket); }
    void WatchForRoom(SOCKET socket) { m_room.Add(socket); }
    void Wait(DWORD milliseconds);
    bool HasInput(SOCKET socket) const;

private:
    // An fd_set with more room.
    struct Set
    {
        void Add(SOCKET socket) { sockets.at(count++) = socket; }

        u_int count = 0;
        std::array<SOCKET, kCapacity> sockets;
    };

    Set m_input;
    Set m_room;
};

// What is spoken on a link.
class ILinkProtocol
{
public:
    virtual ~ILinkProtocol() = default;
    // False has the link cut.
    virtual bool OnBytes(ByteView bytes) = 0;
};

class CLink
{
public:
    CLink(CSocketHandle socket, std::wstring peerAddress, ServerState& state);
    ~CLink();

    const std::wstring& GetPeerAddress() const { return m_peerAddress; }

    void Send(ByteView bytes);
    std::size_t GetUnsentSize() const { return m_output.size() - m_sent; }
    void CloseWhenSent() { m_closeWhenSent = true; }
    // Nothing is read or sent any more; the listener closes the socket at its next turn.
    void Cut() { m_cut = true; }
    bool IsCut() const { return m_cut; }

    void Watch(CSocketWait& wait) const;
    void Serve(const CSocketWait& wait);

private:
    bool HasOutputDue() const { return GetUnsentSize() > 0 && m_hold.HasExpired(); }
    void Flush();
    void Receive();
    bool Recognise(ByteView bytes);

    const CSocketHandle m_socket;
    const std::wstring m_peerAddress;
    ServerState& m_state;
    bool m_cut = false;
    bool m_closeWhenSent = false;

    Bytes m_output;
    std::size_t m_sent = 0;
    CDeadline m_hold{0};

    Bytes m_opening; // Until it shows which protocol is spoken.
    std::unique_ptr<ILinkProtocol> m_protocol;
};

} // namespace CorvaneServer
