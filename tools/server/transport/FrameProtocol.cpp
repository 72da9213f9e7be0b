/*
 * Runs the framed protocol on one link, whose state decides which frames are accepted. Until the
 * TLS handshake is complete, frames carry handshake data; then a hello or connect must bind the
 * link to a client, and after that OnClientFrame serves messages and queries. The client object
 * can outlive the link, so a later link may resume it by id and by the last message received.
 * Pushes start once StartPushing attaches this object as the client's carrier. A handler that
 * returns false makes OnBytes stop.
 */
#include "server/transport/FrameProtocol.h"

#include "foundation/StringUtils.h"
#include "server/transport/ServerState.h"

namespace CorvaneServer
{

CFrameProtocol::CFrameProtocol(CLink& link, ServerState& state) : m_link(link), m_state(state), m_ssl(state.identity) {}

CFrameProtocol::~CFrameProtocol()
{
    // Another link may have taken the client over, and its carrier must not be detached by the end
    // of this one.
    if (!m_client || m_client->GetCarrier() != this)
        return;
    m_client->Detach();
    // Admit refuses every hello under oldLibrary, so such a client could not resume and ends with
    // its link.
    if (m_state.options.oldLibrary)
        m_client->End();
}

template <class Payload>
void CFrameProtocol::Send(FrameKind kind, std::uint32_t messageId, const Payload& payload)
{
    // The payload is encrypted by itself; the header around it stays readable and carries the
    // kind, type and message id.
    const Bytes records = m_ssl.Encrypt(MakeFrame(payload)->GetPayload());
    m_link.Send(CSocketMessage({messageId, kind, Payload::kDataType}, records).GetBuffer());
}

template <class Payload>
bool CFrameProtocol::Answer(const CSocketMessage& request, const std::function<void(Payload&)>& fill)
{
    auto payload = ReadPayload<Payload>(request);
    if (!payload)
        return false;
    fill(*payload);
    Send(FrameKind::Response, request.GetMessageId(), *payload);
    return true;
}

void CFrameProtocol::Carry(const PushedMessage& message)
{
    // The push's own id becomes the frame's message id, which is what a returning client can name
    // as the last one it received.
    Send(FrameKind::Post, message.id, CClientUpdate2Message{m_client->id, message.priority, message.data});
}

bool CFrameProtocol::OnBytes(ByteView bytes)
{
    // A handler may succeed and yet have cut the link, so the remaining frames must not be parsed
    // then.
    return m_parser.ParseFrames(bytes,
                                [this](CSocketMessageHolder frame) { return OnFrame(*frame) && !m_link.IsCut(); });
}

bool CFrameProtocol::OnFrame(const CSocketMessage& received)
{
    if (!m_ssl.IsHandshakeComplete())
    {
        // Handshake data travels in ClientUpdate frames in both directions; another type at this
        // stage is refused.
        if (received.GetDataType() != DataType::ClientUpdate)
            return false;
        const FrameHeader header{received.GetMessageId(), FrameKind::Response, DataType::ClientUpdate};
        m_link.Send(CSocketMessage(header, m_ssl.Handshake(received.GetPayload())).GetBuffer());
        return true;
    }

    const auto plaintext = m_ssl.Decrypt(received.GetPayload());
    if (!plaintext)
        return false;
    const CSocketMessage frame(received.GetHeader(), *plaintext);
    if (!m_client)
        return OnIntroduction(frame);
    // Noted before the frame is handled, since a resuming hello reports this id back to the
    // client.
    m_client->lastReceivedId = frame.GetMessageId();
    return OnClientFrame(frame);
}

bool CFrameProtocol::OnIntroduction(const CSocketMessage& frame)
{
    switch (frame.GetDataType())
    {
    case DataType::ClientHello:
        return OnHello(frame);
    case DataType::CancelSecureChannel:
        m_ssl.Cancel();
        return true;
    case DataType::ClientConnect:
        return Answer<CClientConnectMessage>(frame, [this](auto& connect) {
            m_client = m_state.clients.Add(m_link.GetPeerAddress());
            connect.clientId = m_client->id;
            // The process name is moved out for Connect, which leaves it empty in the reply.
            connect.status = m_state.Connect(*m_client, std::exchange(connect.serverProcessName, {}));
            StartPushing();
        });
    default:
        return false;
    }
}

bool CFrameProtocol::OnClientFrame(const CSocketMessage& frame)
{
    const TransportOptions& options = m_state.options;
    switch (frame.GetDataType())
    {
    case DataType::ClientUpdate2:
        return OnUpdate(frame);
    case DataType::ClientUpdate:
        return OnOldUpdate(frame);
    case DataType::AudioClientHello:
        return OnAudioHello(frame);
    case DataType::CancelSecureChannel2:
        CancelSecureChannel();
        return true;
    case DataType::ClientConnect2:
        return Answer<CClientConnect2Message>(frame, [this](auto& connect) {
            connect.status = m_state.Connect(*m_client, std::exchange(connect.serverProcessName, {}));
        });
    case DataType::ClientDisconnectRequest:
        m_client->End();
        return Answer<CClientDisconnectRequestMessage>(frame, [](auto& bye) { bye.status = ServerStatus::Success; });
    case DataType::ClientExternalIP:
        return Answer<CClientExternalIPMessage>(
            frame, [this](auto& query) { query.externalText1 = WideToAnsi(m_link.GetPeerAddress()); });
    case DataType::ClientGetUDPPort:
        return Answer<CClientGetUDPPortMessage>(frame,
                                                [this](auto& query) { query.udpPort = m_state.audio.GetPort(); });
    case DataType::QCSGetVersion:
        return Answer<CQCSGetVersionMessage>(frame, [&](auto& query) { query.serverVersion = options.versionCode; });
    case DataType::QCSGetVersion2:
        return Answer<CQCSGetVersion2Message>(frame, [&](auto& query) { query.version = options.version; });
    case DataType::CorvaneGetVersion2:
        return Answer<CCorvaneGetVersion2Message>(frame, [&](auto& query) { query.version = options.version; });
    default:
        return false;
    }
}

bool CFrameProtocol::OnHello(const CSocketMessage& frame)
{
    auto hello = ReadPayload<CClientHelloMessage>(frame);
    if (!hello)
        return false;
    Faults& faults = m_state.faults;
    // Hellos that resume a client count, but not first ones: with cutHellos at 2, the next two
    // hellos with a nonzero id lose their link.
    const bool cut = hello->clientId != 0 && faults.cutHellos > 0;
    if (cut)
        --faults.cutHellos;
    // With actOnCutHellos the hello still takes effect below and just the reply is lost, so the
    // client must cope with a server that has already moved on.
    if (cut && !faults.actOnCutHellos)
        return false;

    hello->status = Admit(*hello);
    if (m_client)
    {
        hello->clientId = m_client->id;
        // Kept because pushing may start later, in CancelSecureChannel, when the hello is gone.
        m_lastPushReceived = hello->lastMessageId;
        // The reply names the last frame received before this hello, whose own id then takes its
        // place. With 41 stored and a hello numbered 42, the client reads 41 and 42 is stored.
        hello->lastMessageId = std::exchange(m_client->lastReceivedId, frame.GetMessageId());
    }
    if (cut)
        return false;
    Send(FrameKind::Response, frame.GetMessageId(), *hello);
    // A client that is about to cancel the secure channel could not read what is sent before that.
    if (m_client && !m_client->cancelsSecureChannel)
        StartPushing();
    return true;
}

ServerStatus CFrameProtocol::Admit(const CClientHelloMessage& hello)
{
    if (m_state.options.oldLibrary)
        return ServerStatus::Failure;
    // Id 0 asks for a new client; any other must belong to one that is already known.
    const auto client =
        hello.clientId == 0 ? m_state.clients.Add(m_link.GetPeerAddress()) : m_state.clients.Find(hello.clientId);
    // A client that uses a tunnel cannot be taken over by a direct link.
    if (!client || client->tunnel)
        return ServerStatus::UnknownClientId;
    // When pushing cannot continue after the message named, the client is disconnected rather than
    // resumed with a gap.
    if (!client->CanResumeAfter(hello.lastMessageId))
    {
        client->Disconnect();
        return ServerStatus::UnknownMessageId;
    }
    // The client's former link goes before this one takes its place, so that two links do not
    // serve it at once.
    client->CutLink();
    m_client = client;
    return ServerStatus::Success;
}

void CFrameProtocol::CancelSecureChannel()
{
    m_ssl.Cancel();
    // The flag stays with the client, so when it resumes on another link OnHello again waits for
    // the cancel before pushing.
    m_client->cancelsSecureChannel = true;
    StartPushing();
}

void CFrameProtocol::StartPushing()
{
    // Connecting, a hello and a cancel can all lead here; the check keeps an attached carrier from
    // being attached again.
    if (!m_client->GetCarrier())
        m_client->Attach(*this, m_lastPushReceived);
}

bool CFrameProtocol::OnUpdate(const CSocketMessage& frame)
{
    const auto update = ReadPayload<CClientUpdate2Message>(frame);
    if (!update)
        return false;
    // A request gets the result of its delivery in a response with the same message id, while a
    // post gets no reply.
    if (frame.GetKind() == FrameKind::Request)
        Send(FrameKind::Response, frame.GetMessageId(),
             CClientUpdate2Message{m_client->id, 0, m_client->DeliverRequest(update->data)});
    else
        m_client->DeliverPost(update->data, update->priority != 0);
    return true;
}

bool CFrameProtocol::OnOldUpdate(const CSocketMessage& frame)
{
    // The older form has no wrapper: the whole payload is the message, and a post goes without
    // priority.
    if (frame.GetKind() == FrameKind::Request)
        Send(FrameKind::Response, frame.GetMessageId(),
             CClientUpdateMessage{m_client->DeliverRequest(frame.GetPayload())});
    else
        m_client->DeliverPost(frame.GetPayload(), false);
    return true;
}

bool CFrameProtocol::OnAudioHello(const CSocketMessage& frame)
{
    const auto hello = ReadPayload<CAudioClientHelloMessage>(frame);
    if (hello)
        m_state.clients.MakeAudioChannel(*m_client, hello->audioChannelId);
    return hello.has_value();
}

} // namespace CorvaneServer
