/*
 * Carries audio over UDP beside the clients' main links. A hello that names a known client records
 * the address it came from, and Send and OnAudio depend on that address, so no audio flows either
 * way before it. Serve sorts incoming datagrams into hellos and audio and drops the rest.
 */
#include "server/transport/AudioPort.h"

#include "server/transport/ServerState.h"

namespace CorvaneServer
{

bool CAudioPort::Open(std::wstring& error)
{
    // Not offering UDP counts as success: the socket stays unset and GetPort reports 0.
    if (!m_state.options.offerUDP)
        return true;
    const std::wstring& address = m_state.options.address;
    // A colon occurs in IPv6 addresses but not in dotted IPv4 ones, so it picks the address
    // family.
    m_socket = BindUDPSocket(address.find(L':') == address.npos ? kIPv4 : kIPv6, address, m_port, error);
    if (!m_socket)
        return false;
    MakeNonBlocking(m_socket);
    return true;
}

void CAudioPort::Watch(CSocketWait& wait) const
{
    if (m_socket)
        wait.WatchForInput(m_socket);
}

void CAudioPort::Serve(const CSocketWait& wait)
{
    const auto datagram = wait.HasInput(m_socket) ? ReceiveDatagram(m_socket) : std::nullopt;
    // With silentUDP the datagram is still taken from the socket and then dropped, so the client
    // sees no answer.
    const CSocketMessageHolder frame = datagram && !m_state.faults.silentUDP ? ParseDatagram(datagram->data) : nullptr;
    if (!frame)
        return;
    if (frame->GetDataType() == DataType::AudioClientHello)
        OnHello(*datagram, *frame);
    else if (frame->GetDataType() == DataType::ClientUpdate2)
        OnAudio(*datagram, *frame);
}

void CAudioPort::Send(const CRemoteClient& client, ByteView message)
{
    if (!client.udpAddress || m_state.faults.silentUDP)
        return;
    const CSocketMessageHolder frame = MakeFrame(CClientUpdate2Message{client.id, 0, message});
    frame->SetMessageId(m_nextMessageId++);
    SendDatagram(m_socket, *client.udpAddress, frame->GetBuffer());
}

void CAudioPort::OnHello(const Datagram& datagram, const CSocketMessage& frame)
{
    const auto hello = ReadPayload<CAudioClientHelloMessage>(frame);
    if (const auto client = hello ? m_state.clients.Find(hello->clientId) : nullptr)
    {
        // A later hello overwrites the address, so a client whose address changes can move its
        // audio by sending another.
        client->udpAddress = datagram.sender;
        SendDatagram(m_socket, datagram.sender, datagram.data);
    }
}

void CAudioPort::OnAudio(const Datagram& datagram, const CSocketMessage& frame)
{
    const auto update = ReadPayload<CClientUpdate2Message>(frame);
    const auto client = update ? m_state.clients.Find(update->clientId) : nullptr;
    // Audio is accepted from the address of the client's last hello; a datagram that names the
    // client but comes from elsewhere is dropped.
    if (client && client->process && client->udpAddress &&
        client->udpAddress->ToEndpoint() == datagram.sender.ToEndpoint())
        client->process->OnAudio(client->id, update->data);
}

} // namespace CorvaneServer
