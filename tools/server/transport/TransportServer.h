// The transport level of the development server: everything below the conference messages. One TCP port serves frames,
// the HTTP tunnel and files; a UDP port serves audio. The roles are server processes (ServerProcess.h).
//
//     CTransportServer server({.port = 8080});
//     server.AddProcess("ConferenceServer", conferences);
//     server.Start(error);
//
// InitWinsock comes first. Any thread may call, and so may a process from inside its callbacks, except for Stop. No
// call waits for the network. A client id that is unknown or gone is ignored.
#pragma once

#include "server/transport/TransportOptions.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

namespace libSecureSockets
{
class CWorkerThread;
}

namespace CorvaneServer
{

class CListener;
struct ServerState;

struct ClientInfo
{
    std::wstring address; // Numeric; that of the proxy, if there is one.
    bool tunnelled = false;
    bool recovering = false; // A direct client whose link broke, and who has not come back yet.
};

class CTransportServer
{
public:
    explicit CTransportServer(TransportOptions options = {});
    ~CTransportServer();

    // The process has to live until Stop has returned.
    void AddProcess(const std::string& name, IServerProcess& process);
    // Served to GET requests. `path` has slashes, but no leading one.
    void AddFile(const std::string& path, Bytes content, std::string mediaType = "application/octet-stream");

    bool Start(std::wstring& error);
    // Closes all links without telling the processes, which are not called afterwards.
    void Stop();

    int GetPort() const;
    int GetUDPPort() const;
    // The certificate that clients have to trust, as the text of a PEM file. Every server makes its own.
    std::string GetAuthorityPem() const;

    // Keeps the processes from being called, so that another thread can look at their state.
    [[nodiscard]] std::unique_lock<std::recursive_mutex> Lock() const { return std::unique_lock(m_mutex); }

    // --- For the processes. ---

    // Arrives once and in order, also across a recovery. `priority` only travels with the message.
    void Push(ClientId client, ByteView message, bool priority = false);
    // Over the client's TCP audio channel if it has one, else over UDP; dropped when it has neither.
    void PushAudio(ClientId client, ByteView message);
    // Forgets the client, so that its recovery fails. What has not reached it yet is lost.
    void Disconnect(ClientId client);
    std::optional<ClientInfo> GetClientInfo(ClientId client) const;

    // --- For tests. ---

    void SetFaults(Faults faults);
    // Breaks every TCP link as the network would: unread and unsent bytes are lost, and the clients may come back.
    void CutLinks();
    // The same for one client's link; nothing when it has none.
    void CutLink(ClientId client);
    // Writes bytes as they are into a direct client's link.
    void Garble(ClientId client, ByteView bytes);
    // Audio channels over TCP count as clients.
    std::size_t GetClientCount() const;
    // Those attached to a process, without their audio channels.
    std::vector<ClientId> ListConnectedClients() const;
    std::size_t GetLinkCount() const;

private:
    void Run();

    mutable std::recursive_mutex m_mutex;
    const std::unique_ptr<ServerState> m_state;
    const std::unique_ptr<CListener> m_listener;
    std::atomic<bool> m_stopping = false;
    std::unique_ptr<libSecureSockets::CWorkerThread> m_thread;
};

} // namespace CorvaneServer
