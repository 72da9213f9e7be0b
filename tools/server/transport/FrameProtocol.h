// The server's side of a direct link: the handshake, then hello and connect, then messages and queries.
#pragma once

#include "libSecureSockets/FrameParser.h"
#include "server/transport/RemoteClient.h"

namespace CorvaneServer
{

class CFrameProtocol final : public ILinkProtocol, private IPushCarrier
{
public:
    CFrameProtocol(CLink& link, ServerState& state);
    ~CFrameProtocol() override;

    bool OnBytes(ByteView bytes) override;

private:
    void Carry(const PushedMessage& message) override;
    CLink& GetLink() override { return m_link; }

    // Each is false for a frame that is malformed or out of place.
    bool OnFrame(const CSocketMessage& received);
    bool OnIntroduction(const CSocketMessage& frame);
    bool OnClientFrame(const CSocketMessage& frame);
    bool OnHello(const CSocketMessage& frame);
    bool OnUpdate(const CSocketMessage& frame);
    bool OnOldUpdate(const CSocketMessage& frame);
    bool OnAudioHello(const CSocketMessage& frame);

    ServerStatus Admit(const CClientHelloMessage& hello);
    void CancelSecureChannel();
    void StartPushing();

    // Answers with the request's own payload, once `fill` has completed it.
    template <class Payload>
    bool Answer(const CSocketMessage& request, const std::function<void(Payload&)>& fill);
    template <class Payload>
    void Send(FrameKind kind, std::uint32_t messageId, const Payload& payload);

    CLink& m_link;
    ServerState& m_state;
    CFrameParser m_parser;
    CServerSSL m_ssl;
    std::shared_ptr<CRemoteClient> m_client;
    std::uint32_t m_lastPushReceived = kNoMessageId; // As the hello said.
};

} // namespace CorvaneServer
