// What the server keeps about a client from its hello to its goodbye, across all its links.
#pragma once

#include "libSecureSockets/Datagram.h"
#include "libSecureSockets/SocketPayloads.h"
#include "server/transport/Link.h"
#include "server/transport/ServerSSL.h"

#include <map>

namespace CorvaneServer
{

struct PushedMessage
{
    std::uint32_t id; // Its number on the link that carried it last, counted from 1 on each link; 0 before any.
    bool priority;
    Bytes data;
};

// The link over which a direct client's pushes go.
class IPushCarrier
{
public:
    virtual ~IPushCarrier() = default;
    virtual void Carry(const PushedMessage& message) = 0;
    virtual CLink& GetLink() = 0;
};

struct TunnelState
{
    explicit TunnelState(const CServerIdentity& identity) : ssl(identity) {}

    CServerSSL ssl;
    std::optional<std::uint32_t> lastSequence;
    std::string lastAnswer; // For when that request comes again.
};

class CRemoteClient
{
public:
    CRemoteClient(ClientId id, std::wstring address, const TransportOptions& options);

    void DeliverPost(ByteView message, bool priority) const;
    Bytes DeliverRequest(ByteView message) const;

    void Push(ByteView message, bool priority);
    // For the tunnel, where a push leaves with the answer that carries it.
    std::optional<PushedMessage> TakePush();

    // Whether every push after the one that the client names, of those that the last link carried, is still there.
    bool CanResumeAfter(std::uint32_t lastPushId) const;
    // Sends those pushes, numbered again from 1, and from now on every new one.
    void Attach(IPushCarrier& carrier, std::uint32_t lastPushId);
    // Starts the wait for the client to come back. A tunnel does so with every request.
    void Detach();
    IPushCarrier* GetCarrier() const { return m_carrier; }
    void CutLink();

    void End() { m_ended = true; }
    void Disconnect();
    bool HasEnded() const { return m_ended || (!m_carrier && m_absence.HasExpired()); }

    const ClientId id;
    const std::wstring address;
    IServerProcess* process = nullptr;
    std::unique_ptr<TunnelState> tunnel; // Null for a direct client.

    // Of a direct client.
    std::uint32_t lastReceivedId = kNoMessageId; // The last frame of any kind on its latest link.
    bool cancelsSecureChannel = false;

    ClientId audioChannel = 0;   // The client that is its audio channel over TCP.
    ClientId audioChannelOf = 0; // The other way round.
    std::optional<SocketAddress> udpAddress;

private:
    void Carry(PushedMessage& message);
    void TrimHistory();

    IPushCarrier* m_carrier = nullptr;
    CDeadline m_absence;
    bool m_ended = false;
    std::deque<PushedMessage> m_pushes;
    std::size_t m_pushedBytes = 0;
    std::size_t m_carriedCount = 0; // The first pushes of the history, which the latest link carried.
    std::uint32_t m_nextPushId = 1; // On the latest link.
};

class CClientTable
{
public:
    explicit CClientTable(const TransportOptions& options) : m_options(options) {}

    std::shared_ptr<CRemoteClient> Add(const std::wstring& address);
    // Null for a client that is unknown or has ended.
    std::shared_ptr<CRemoteClient> Find(ClientId id) const;
    void MakeAudioChannel(CRemoteClient& channel, ClientId owner) const;
    // Tells their processes.
    void RemoveEnded();
    std::size_t GetCount() const { return m_clients.size(); }
    // Those that have a server process and are not an audio channel.
    std::vector<ClientId> ListConnected() const;

private:
    const TransportOptions& m_options;
    std::map<ClientId, std::shared_ptr<CRemoteClient>> m_clients;
    ClientId m_nextId = 1;
};

} // namespace CorvaneServer
