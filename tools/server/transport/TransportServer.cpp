/*
 * One worker thread does the transport's work: it waits for sockets with the lock released, then
 * takes the lock to serve them, drop ended clients and tick the processes. Calls that touch
 * clients, files, processes or faults take the same lock, so they run between two such rounds or,
 * when a process makes them, inside its callback. Start creates the identity, opens the sockets
 * and launches the thread last. Stop goes the other way, with the thread first and the sockets
 * after it.
 */
#include "server/transport/TransportServer.h"

#include "libSecureSockets/WorkerThread.h"
#include "server/transport/Listener.h"
#include "server/transport/ServerState.h"

namespace CorvaneServer
{
namespace
{

// Bounds the socket wait as well, so an idle server looks at m_stopping again after about 20 ms.
constexpr DWORD kTickMs = 20;

} // namespace

// The listener keeps to the state made just before it, which works because m_state is declared
// ahead of m_listener and is thus built first and destroyed last.
CTransportServer::CTransportServer(TransportOptions options)
    : m_state(std::make_unique<ServerState>(std::move(options))), m_listener(std::make_unique<CListener>(*m_state))
{
}

CTransportServer::~CTransportServer()
{
    Stop();
}

void CTransportServer::AddProcess(const std::string& name, IServerProcess& process)
{
    const auto lock = Lock();
    m_state->processes[name] = &process;
}

void CTransportServer::AddFile(const std::string& path, Bytes content, std::string mediaType)
{
    const auto lock = Lock();
    m_state->files[path] = {std::move(content), std::move(mediaType)};
}

bool CTransportServer::Start(std::wstring& error)
{
    // Held until the return, so the new thread cannot begin its first round before Start is done.
    const auto lock = Lock();
    if (!m_state->identity.Create(m_state->options, error) || !m_listener->Open(error) || !m_state->audio.Open(error))
        return false;
    m_thread = std::make_unique<CWorkerThread>("CTransportServer", [this] { Run(); });
    if (m_thread->Start())
        return true;
    error = L"Failed to start the server's thread.";
    return false;
}

void CTransportServer::Stop()
{
    m_stopping = true;
    // The lock is not held here: Run needs it to finish its round and see the flag, so waiting for
    // the thread under the lock would never end.
    m_thread.reset();
    const auto lock = Lock();
    m_listener->Close();
    m_state->audio.Close();
}

// Links and clients are removed only here, between the calls of the processes, which therefore may end any of them.
void CTransportServer::Run()
{
    CDeadline nextTick(kTickMs);
    while (!m_stopping)
    {
        auto lock = Lock();
        CSocketWait wait;
        m_listener->Watch(wait);
        m_state->audio.Watch(wait);
        lock.unlock();
        wait.Wait(nextTick.RemainingMs());
        lock.lock();

        m_listener->Serve(wait);
        m_state->audio.Serve(wait);
        // Comes after both have served and before the tick, so OnTick no longer meets clients that
        // ended in this round.
        m_state->clients.RemoveEnded();
        if (nextTick.HasExpired())
        {
            nextTick.Restart();
            // A process may call AddProcess from here, since inserting into a std::map leaves the
            // iteration valid. Missed ticks are not made up: a round that comes 50 ms late still
            // makes one call.
            for (const auto& [name, process] : m_state->processes)
                process->OnTick();
        }
    }
}

int CTransportServer::GetPort() const
{
    return m_listener->GetPort();
}

int CTransportServer::GetUDPPort() const
{
    return m_state->audio.GetPort();
}

std::string CTransportServer::GetAuthorityPem() const
{
    return m_state->identity.GetAuthorityPem();
}

void CTransportServer::Push(ClientId client, ByteView message, bool priority)
{
    const auto lock = Lock();
    if (const auto found = m_state->clients.Find(client))
        found->Push(message, priority);
}

void CTransportServer::PushAudio(ClientId client, ByteView message)
{
    const auto lock = Lock();
    const auto found = m_state->clients.Find(client);
    if (!found)
        return;
    // A TCP audio channel is a client of its own, found by the id that its owner keeps.
    if (const auto channel = m_state->clients.Find(found->audioChannel))
        channel->Push(message, false);
    else
        m_state->audio.Send(*found, message);
}

void CTransportServer::Disconnect(ClientId client)
{
    const auto lock = Lock();
    if (const auto found = m_state->clients.Find(client))
        found->Disconnect();
}

std::optional<ClientInfo> CTransportServer::GetClientInfo(ClientId client) const
{
    const auto lock = Lock();
    const auto found = m_state->clients.Find(client);
    return found ? std::optional(
                       ClientInfo{found->address, found->tunnel != nullptr, !found->tunnel && !found->GetCarrier()})
                 : std::nullopt;
}

void CTransportServer::SetFaults(Faults faults)
{
    const auto lock = Lock();
    m_state->faults = std::move(faults);
}

void CTransportServer::CutLinks()
{
    const auto lock = Lock();
    m_listener->CutLinks();
}

void CTransportServer::CutLink(ClientId client)
{
    const auto lock = Lock();
    if (const auto found = m_state->clients.Find(client); found && found->GetCarrier())
        found->GetCarrier()->GetLink().Cut();
}

void CTransportServer::Garble(ClientId client, ByteView bytes)
{
    const auto lock = Lock();
    if (const auto found = m_state->clients.Find(client); found && found->GetCarrier())
        found->GetCarrier()->GetLink().Send(bytes);
}

std::size_t CTransportServer::GetClientCount() const
{
    const auto lock = Lock();
    return m_state->clients.GetCount();
}

std::vector<ClientId> CTransportServer::ListConnectedClients() const
{
    const auto lock = Lock();
    return m_state->clients.ListConnected();
}

std::size_t CTransportServer::GetLinkCount() const
{
    const auto lock = Lock();
    return m_listener->GetLinkCount();
}

} // namespace CorvaneServer
