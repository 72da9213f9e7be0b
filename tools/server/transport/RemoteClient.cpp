/*
 * Keeps each client's pushes in one queue that outlives its links, and the table of clients. The
 * first m_carriedCount entries went out on the latest link, with consecutive numbers ending at
 * m_nextPushId - 1; those behind them wait with number 0. Push carries at once if a carrier is
 * attached, Attach replays what the client lacks, and TakePush removes the oldest. m_pushedBytes
 * has to match the queue's contents at every step.
 */
#include "server/transport/RemoteClient.h"

#include "foundation/Log.h"

namespace CorvaneServer
{
namespace
{

// Well above what the socket buffers of both sides hold.
constexpr std::size_t kHistorySize = 1024 * 1024;
// A client that falls this far behind is given up.
constexpr std::size_t kMaxBacklog = 64 * 1024 * 1024;

std::uint32_t FirstIdAfter(std::uint32_t lastPushId)
{
    return lastPushId == kNoMessageId ? 1 : lastPushId + 1;
}

} // namespace

CRemoteClient::CRemoteClient(ClientId id, std::wstring address, const TransportOptions& options)
    : id(id), address(std::move(address)), m_absence(options.recoveryWindowMs, *options.clock)
{
}

void CRemoteClient::DeliverPost(ByteView message, bool priority) const
{
    if (!process || m_ended)
        return;
    // An audio channel is a client of its own, but its posts are reported under its owner's id.
    if (audioChannelOf != 0)
        process->OnAudio(audioChannelOf, message);
    else
        process->OnPost(id, message, priority);
}

Bytes CRemoteClient::DeliverRequest(ByteView message) const
{
    return process && !m_ended ? process->OnRequest(id, message) : Bytes();
}

void CRemoteClient::Push(ByteView message, bool priority)
{
    // The client would drop the link over its frame, and every recovery would carry it again.
    if (!tunnel && message.size() > kMaxMessageSize)
    {
        LogError(L"A message of %u bytes cannot be sent to client %u.", message.size(), id);
        return;
    }
    m_pushes.push_back({0, priority, Bytes(message.begin(), message.end())});
    m_pushedBytes += message.size();
    if (m_carrier)
    {
        Carry(m_pushes.back());
        TrimHistory();
    }
    if (m_pushedBytes > kMaxBacklog)
        Disconnect();
}

std::optional<PushedMessage> CRemoteClient::TakePush()
{
    if (m_pushes.empty())
        return std::nullopt;
    PushedMessage oldest = std::move(m_pushes.front());
    m_pushes.pop_front();
    m_pushedBytes -= oldest.data.size();
    // Pushes that no link has carried, such as a tunnel's, are not in this count, which must not
    // wrap below 0.
    if (m_carriedCount > 0)
        --m_carriedCount;
    return oldest;
}

void CRemoteClient::Carry(PushedMessage& message)
{
    message.id = m_nextPushId++;
    ++m_carriedCount;
    m_carrier->Carry(message);
}

void CRemoteClient::TrimHistory()
{
    const std::size_t needed = kHistorySize + m_carrier->GetLink().GetUnsentSize();
    // Drops the oldest only while more than the needed size remains without it. With 1024 KiB
    // needed and 1300 held, a 200 KiB front goes (1100 remain), but a 100 KiB one after it stays
    // (1000 would). The newest push is never dropped, so front() is valid.
    while (m_pushedBytes - m_pushes.front().data.size() > needed)
        TakePush();
}

bool CRemoteClient::CanResumeAfter(std::uint32_t lastPushId) const
{
    const std::uint32_t wanted = FirstIdAfter(lastPushId);
    // With m_nextPushId 11 and 4 carried, 7 to 10 are held: a client that names 6 can resume (11 -
    // 7 = 4), one that names 5 cannot. Naming 11, which was never sent, fails the first test,
    // which also keeps the subtraction from wrapping.
    return wanted <= m_nextPushId && m_nextPushId - wanted <= m_carriedCount;
}

// Does not check for gaps, which is what CanResumeAfter is for. With 7 to 10 held and 8 named, 7
// and 8 are dropped, and 9 and 10 go out as 1 and 2. The loop must stop at m_carriedCount, because
// waiting pushes have number 0 and would be dropped as well.
void CRemoteClient::Attach(IPushCarrier& carrier, std::uint32_t lastPushId)
{
    // Those that the client has are forgotten; the others go out on the new link, numbered from 1 as all its frames.
    while (m_carriedCount > 0 && m_pushes.front().id < FirstIdAfter(lastPushId))
        TakePush();
    m_carrier = &carrier;
    m_carriedCount = 0;
    m_nextPushId = 1;
    for (PushedMessage& message : m_pushes)
        Carry(message);
}

void CRemoteClient::Detach()
{
    m_carrier = nullptr;
    m_absence.Restart();
}

void CRemoteClient::CutLink()
{
    // The history survives this, so the client can still resume within the recovery window;
    // Disconnect ends it for good.
    if (m_carrier)
        m_carrier->GetLink().Cut();
    Detach();
}

void CRemoteClient::Disconnect()
{
    CutLink();
    End();
}

std::shared_ptr<CRemoteClient> CClientTable::Add(const std::wstring& address)
{
    const ClientId id = m_nextId++;
    return m_clients[id] = std::make_shared<CRemoteClient>(id, address, m_options);
}

std::shared_ptr<CRemoteClient> CClientTable::Find(ClientId id) const
{
    const auto found = m_clients.find(id);
    return found == m_clients.end() || found->second->HasEnded() ? nullptr : found->second;
}

std::vector<ClientId> CClientTable::ListConnected() const
{
    std::vector<ClientId> connected;
    for (const auto& [id, client] : m_clients)
    {
        if (!client->HasEnded() && client->process && client->audioChannelOf == 0)
            connected.push_back(id);
    }
    return connected;
}

void CClientTable::MakeAudioChannel(CRemoteClient& channel, ClientId owner) const
{
    // If the owner is unknown or has ended, neither side is marked.
    if (const auto found = Find(owner))
    {
        found->audioChannel = channel.id;
        channel.audioChannelOf = owner;
    }
}

void CClientTable::RemoveEnded()
{
    for (auto entry = m_clients.begin(); entry != m_clients.end();)
    {
        if (!entry->second->HasEnded())
        {
            ++entry;
            continue;
        }
        // This copy keeps the client alive after the erase. The process is told only once the
        // client is out of the table, and the iterator stays valid if that call adds clients.
        // Audio channels go without notice.
        const auto client = entry->second;
        entry = m_clients.erase(entry);
        if (client->process && client->audioChannelOf == 0)
            client->process->OnClientGone(client->id);
    }
}

} // namespace CorvaneServer
