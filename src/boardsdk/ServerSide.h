// The service's side of the board bus: listening sockets, answering and announcing by multicast, and accepting clients
// with the handshake. The client never runs it; the development stand-in of the board service does.
//
// One listening thread serves up to 50 server objects. It accepts connections, sends the server's identifier, reads
// the client's 13-byte registration frame and attaches the object that the server creates for it.
#pragma once

#include "boardsdk/ConnectionManager.h"
#include "boardsdk/ServiceDiscovery.h"

#include <list>
#include <memory>

class CServerPublisherCallbackIntf
{
public:
    virtual ~CServerPublisherCallbackIntf() = default;
    // The port of the server with this identifier, 0 when none.
    virtual uint16_t GetServerPort(const ServiceIdentifier& identifier) = 0;
};

// Announces published servers on the discovery group, and answers requests for them.
class CServerPublisherSocket : public CMulticastSocket
{
public:
    // Throws CSocketException.
    explicit CServerPublisherSocket(CServerPublisherCallbackIntf* lookup);

    // Reads one datagram and answers it when it asks for a server that the lookup knows. Throws CSocketException.
    void HandleRequest();
    // Sends the reply 3 times, fewer when a send falls short.
    void Publish(const ServiceIdentifier& identifier, uint16_t port);

private:
    CSCriticalSection m_csPublish;
    CServerPublisherCallbackIntf* m_pLookup;
};

struct CServerRecord
{
    CIntfRef<ServerObjectIntf> server;
    std::unique_ptr<CServerSocket> socket;
    bool publish = false;
};

class CServerListeningThread : public CThreadBase, public CServerPublisherCallbackIntf
{
public:
    static constexpr size_t kMaxServers = 50;

    explicit CServerListeningThread(CConnectionManager* manager) : m_pManager(manager) {}
    ~CServerListeningThread() override;

    // See CConnectionManager::AddServer.
    void AddServer(ServerObjectIntf* server, bool publish, uint16_t port, const char* address, bool exactPort,
                   bool noDelay);
    void RemoveServer(ServerObjectIntf* server);
    void SetServerPublishing(ServerObjectIntf* server, bool publish);
    uint16_t GetServerPort(const ServiceIdentifier& identifier) override;

    void Run() override;

private:
    void ApplyListChange(std::vector<HANDLE>& handles, std::vector<CServerRecord*>& served);
    void RecreatePublisher();
    void CreatePublisher();
    void OnNewConnection(ServerObjectIntf* server, SOCKET accepted);

    CConnectionManager* m_pManager;
    CSCriticalSection m_csServers;
    std::list<CServerRecord> m_records;
    std::list<CServerRecord> m_removed;
    CWaitEvent m_listChanged;
    std::unique_ptr<CServerPublisherSocket> m_pPublisher;
};
