// The server's UDP port. It echoes a client's hellos, and from then on exchanges audio with the address they came from.
#pragma once

#include "server/transport/RemoteClient.h"

namespace CorvaneServer
{

class CAudioPort
{
public:
    explicit CAudioPort(ServerState& state) : m_state(state) {}

    bool Open(std::wstring& error);
    void Close() { m_socket.Reset(); }
    // 0 when UDP is not offered.
    int GetPort() const { return m_socket ? m_port : 0; }

    void Watch(CSocketWait& wait) const;
    void Serve(const CSocketWait& wait);
    void Send(const CRemoteClient& client, ByteView message);

private:
    void OnHello(const Datagram& datagram, const CSocketMessage& frame);
    void OnAudio(const Datagram& datagram, const CSocketMessage& frame);

    ServerState& m_state;
    CSocketHandle m_socket;
    int m_port = kAnyPort;
    std::uint32_t m_nextMessageId = 1;
};

} // namespace CorvaneServer
