// Connects objects to the board driver service, and serves as the service's side for the development stand-in.
//
// One manager serves a process. It owns the incoming-queue thread and the I/O threads, and, on the server side, the
// listening thread. Its operations may be called from any thread; they block for as long as a handshake takes.
#pragma once

#include "boardsdk/BusInterfaces.h"
#include "boardsdk/Locks.h"

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>

class CIncomingMessageQueue;
class CServerListeningThread;
class CSocketIOThread;

// The 16 bytes that a service sends first on each connection, and that discovery datagrams carry.
using ServiceIdentifier = std::array<uint8_t, 16>;

// True when both are absent, or both present and equal.
bool CompareHandshake(const ServiceIdentifier* a, const ServiceIdentifier* b);

// What a server application implements, one object to a service.
class ServerObjectIntf : public virtual ObjectIntf
{
public:
    // What the service sends first on each connection, or nothing.
    virtual const ServiceIdentifier* GetHandshake() = 0;
    // The object that will serve a new client, or none to refuse it. On the listening thread.
    virtual void CreateClientObject(int32_t registrationId, CIntfRef<ConnectedObjectIntf>& object) = 0;
};

class CConnectionManager
{
public:
    // How long the service's identifier, and on the server side the client's registration, may take, in ms.
    static constexpr DWORD kHandshakeTimeOutMs = 10000;

    CConnectionManager();
    CConnectionManager(const CConnectionManager&) = delete;
    CConnectionManager& operator=(const CConnectionManager&) = delete;
    // Stops every thread of the manager; the connections close, and events still queued are dropped.
    virtual ~CConnectionManager();

    // Connects to host and port, waits for the service's identifier and attaches the object. The object's
    // OnConnected runs on the calling thread before this returns, so what it sends is the first frame.
    bool ConnectClientObject(ConnectedObjectIntf* object, const char* host, uint16_t port,
                             const ServiceIdentifier& identifier, bool noDelay);
    // Hands the socket to an I/O thread with room (a new one when none has) and connects the object to it.
    bool AttachClientObject(ConnectedObjectIntf* object, MessagingSocketIntf* socket);
    // Detaches the object (its OnDisconnected runs) and closes its connection; I/O threads left without a socket end.
    void DisconnectClientObject(ConnectedObjectIntf* object);

    // Listens for clients of a server object on the port (the next free one unless `exactPort`), optionally announced
    // by multicast. Throws CSocketLibException for an object already added or a 51st server, and CSocketException
    // when it cannot listen.
    void AddServer(ServerObjectIntf* server, bool publish, uint16_t port, const char* address, bool exactPort,
                   bool noDelay);
    void RemoveServer(ServerObjectIntf* server);
    void SetServerPublishing(ServerObjectIntf* server, bool publish);
    // The port that the server with this identifier listens on; 0 when none.
    uint16_t GetServerPort(const ServiceIdentifier& identifier);

    int32_t GetIOThreadCount();

private:
    bool m_bWinsockStarted = false;
    std::unique_ptr<CIncomingMessageQueue> m_pIncomingQueue;
    std::unique_ptr<CServerListeningThread> m_pListeningThread;
    CSCriticalSection m_csManager;
    std::list<std::unique_ptr<CSocketIOThread>> m_ioThreads;
};
