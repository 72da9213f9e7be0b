// Finding the board driver service's TCP port by multicast on this machine.
//
//     request  (20 bytes): int 100, identifier (16 bytes)
//     reply    (22 bytes): int 101, identifier (16 bytes), port (16-bit big-endian)
//
// The service answers a request, and announces itself unasked when it starts, on the same group. Only datagrams from
// this machine's loopback address are taken.
#pragma once

#include "boardsdk/ConnectionManager.h"
#include "boardsdk/Sockets.h"
#include "boardsdk/ThreadBase.h"

#include <memory>
#include <string>

namespace ServiceDiscovery
{
inline constexpr const char* kGroup = "225.1.2.34";
inline constexpr uint16_t kPort = 35000;
inline constexpr const char* kInterface = "127.0.0.1";
inline constexpr int kTimeToLive = 0; // no datagram leaves the machine
inline constexpr int32_t kRequestCode = 100;
inline constexpr int32_t kReplyCode = 101;
inline constexpr size_t kRequestSize = 20;
inline constexpr size_t kReplySize = 22;
inline constexpr size_t kReceiveSize = 1024;

Bytes BuildRequest(const ServiceIdentifier& identifier);
Bytes BuildReply(const ServiceIdentifier& identifier, uint16_t port);
// The port of a reply for this identifier, 0 for any other datagram.
uint16_t ParseReply(std::span<const uint8_t> datagram, const ServiceIdentifier& identifier);
// The identifier of a request.
std::optional<ServiceIdentifier> ParseRequest(std::span<const uint8_t> datagram);
} // namespace ServiceDiscovery

// Learns of a found port, on the finder's thread.
class CServerFinderCallbackIntf
{
public:
    virtual bool OnServerPortFound(uint16_t port) = 0;
    virtual ~CServerFinderCallbackIntf() = default;
};

// A thread that waits for the service's reply and reports it: with the port, or with 0 when it was stopped or its
// socket failed first. A callback that declines a port (it could not connect) is asked again with the next reply.
// Requests are sent by whoever calls SendRequest, and by the finder itself every `askPeriodMs` when one is given, so
// that it also finds a service that announced itself before the finder listened.
class CServerFinder : public CThreadBase
{
public:
    // The callback is not owned. Throws CSocketException when the multicast socket cannot be set up.
    CServerFinder(const char* host, const ServiceIdentifier& identifier, CServerFinderCallbackIntf* callback,
                  DWORD askPeriodMs = kNoTimeOut);
    ~CServerFinder() override;

    // Multicasts the request; a send that falls short is repeated, 3 attempts in all.
    void SendRequest();
    void Run() override;

private:
    // The port of the next reply for the identifier; 0 when stopped or the socket failed.
    uint16_t AwaitReply();

    CWinsockScope m_winsock;
    std::unique_ptr<CMulticastSocket> m_pSocket;
    ServiceIdentifier m_identifier;
    std::string m_host; // kept for the caller; the group is the same for every host
    CServerFinderCallbackIntf* m_pCallback;
    DWORD m_askPeriodMs;
    Bytes m_request;
};

class CFindServerPortCallbackHandler : public CServerFinderCallbackIntf
{
public:
    bool OnServerPortFound(uint16_t port) override;
    HANDLE GetFoundEvent() const { return m_found.GetHandle(); }
    uint16_t GetPort() const { return m_port.load(); }

private:
    CWaitEvent m_found;
    std::atomic<uint16_t> m_port{0};
};

// Asks up to 3 times, waiting a third of the time-out after each request. 0 when no service answered.
uint16_t FindServerPort(const char* host, const ServiceIdentifier& identifier, DWORD timeOutMs);

// Asks every period until the service answers, and passes a found port on to the receiver (not owned), on its thread.
class CServerPortListener : public CThreadBase, public CServerFinderCallbackIntf
{
public:
    // Throws CSocketException.
    CServerPortListener(const char* host, const ServiceIdentifier& identifier, CServerFinderCallbackIntf* receiver,
                        DWORD periodMs);
    ~CServerPortListener() override;

    void Run() override;
    bool OnServerPortFound(uint16_t port) override;

private:
    CServerFinder m_finder;
    CWaitEvent m_found;
    CServerFinderCallbackIntf* m_pReceiver;
    DWORD m_periodMs;
};
