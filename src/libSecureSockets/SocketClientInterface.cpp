// The interface's life, its link, and the operations that choose between the tunnel and a direct connection.
#include "libSecureSockets/SocketClientInterface.h"

#include "foundation/Log.h"
#include "libSecureSockets/HttpDownload.h"
#include "libSecureSockets/SocketOverlappedIO.h"
#include "libSecureSockets/VideoPurge.h"

namespace libSecureSockets
{
CSocketClientInterface::CSocketClientInterface(Route route, const ISystemFunctions& clock)
    : m_route(std::move(route)), m_clock(clock)
{
}

// The order of the steps matters. Removing the callback waits for one that is running on another
// thread, and the closing flag and the closed queue then make the worker leave its waits.
CSocketClientInterface::~CSocketClientInterface()
{
    SetReceiveCallback(nullptr);
    m_closing.Set();
    m_postQueue.Close();
    // An active link is spared, because the goodbye below still has to travel over it. During a
    // recovery the abort cuts short a handshake or hello that the worker may be waiting for.
    if (m_recoveryState != RecoveryState::Active)
    {
        if (const auto connection = GetConnection())
            connection->Abort();
    }
    // The worker takes m_requestLock for each post and holds it throughout a recovery. It has to
    // end before this thread takes the lock, or the two would wait for each other.
    m_worker.reset();

    const std::lock_guard lock(m_requestLock);
    SendDisconnect();
    Disconnect();
}

// The test flag matters only to the tunnel and `giveUp` only to the direct connect. A direct probe
// that succeeds leaves its link attached, ready for use, whereas ConnectTunnel attaches the
// tunnel's in a step of its own.
ProbeResult CSocketClientInterface::OpenConnection(bool isTest, std::wstring& error,
                                                   const std::function<bool()>& giveUp)
{
    const std::lock_guard lock(m_requestLock);
    ProbeResult result = ProbeResult::Failed;
    if (m_route.useHTTPTunnel)
        result = ProbeTunnel(m_route, isTest, error);
    else if (ConnectDirect(giveUp, error))
        result = ProbeResult::Reached;

    if (result == ProbeResult::Failed)
        LogError(L"%s", error);
    return result;
}

// Serves the first connect and each attempt of a recovery; TryToResume passes a `giveUp` that
// turns true when the interface closes.
bool CSocketClientInterface::ConnectDirect(const std::function<bool()>& giveUp, std::wstring& error)
{
    auto tcp = ConnectTCPSocket(m_route.serverHost, m_route.serverPort, error, giveUp);
    if (!tcp)
        return false;
    UpdateLinkInfo([&](LinkInfo& link) {
        link.ipVersion = tcp->ipVersion;
        link.remoteAddress = tcp->remoteAddress;
        link.localAddress = tcp->localAddress;
    });

    // Both callbacks hold a bare pointer to this interface, so the link must be gone before the
    // members are destroyed; the destructor's Disconnect sees to that.
    ConnectionListener listener{.onReceive = std::bind_front(&CSocketClientInterface::Deliver, this),
                                .onDropped = [this] { m_postQueue.Wake(); }};
    return AttachConnection(std::make_shared<CSocketConnection>(std::move(tcp->socket), std::move(listener), m_clock),
                            error);
}

bool CSocketClientInterface::ConnectTunnel(std::wstring& error)
{
    // Without a session the next request fails and reconnects, which is the only remedy anyway.
    std::wstring sessionError;
    // The empty session as a fallback keeps m_internet filled, so that the next line may
    // dereference it.
    m_internet = OpenWinInetSession(m_route, true, sessionError).value_or(WinInetSession());
    return AttachConnection(std::make_shared<CSocketConnection>(*m_internet, ConnectionListener(), m_clock), error);
}

bool CSocketClientInterface::AttachConnection(std::shared_ptr<CSocketConnection> connection, std::wstring& error)
{
    // A channel that never completes its handshake: nobody can slip in a plain message before the real one is there.
    connection->SetSecureChannel(std::make_shared<CSocketSSL>());
    // Held locally until the connection has been added: on failure the members stay as they were.
    auto overlappedIO = std::make_unique<CSocketOverlappedIO>();
    if (!overlappedIO->AddConnection(connection, error))
        return false;
    m_overlappedIO = std::move(overlappedIO);
    {
        // The link must be published before the check for closing. The destructor sets its flag
        // before it looks for a link, so either it finds this one or the check finds the flag; the
        // other way round, both could miss.
        const std::lock_guard lock(m_linkLock);
        m_connection = connection;
    }
    // The destructor may have looked for a link to abort just before this one was there.
    if (IsClosing())
        connection->Abort();
    return true;
}

// May be called repeatedly and without a link, as a recovery does before each attempt. Whoever
// needs the old link's numbers or its queue takes the shared pointer first, as RetireConnection
// does. The link info stays, so the last addresses remain readable.
void CSocketClientInterface::Disconnect()
{
    m_overlappedIO.reset();
    m_internet.reset();
    const std::lock_guard lock(m_linkLock);
    m_connection = nullptr;
}

// The shared pointer keeps the connection object alive for the caller even if another thread
// disconnects meanwhile. It is null when there is no link, so a caller that cannot rule that out
// has to check.
std::shared_ptr<CSocketConnection> CSocketClientInterface::GetConnection() const
{
    const std::lock_guard lock(m_linkLock);
    return m_connection;
}

LinkInfo CSocketClientInterface::GetLinkInfo() const
{
    const std::lock_guard lock(m_linkLock);
    return m_linkInfo;
}

void CSocketClientInterface::UpdateLinkInfo(const std::function<void(LinkInfo&)>& update)
{
    const std::lock_guard lock(m_linkLock);
    update(m_linkInfo);
}

void CSocketClientInterface::SetReceiveCallback(ReceiveCallback callback)
{
    // Deliver holds the same lock while the callback runs, which is why this waits for a call in
    // progress on another thread.
    const std::lock_guard lock(m_callbackLock);
    m_receiveCallback = std::move(callback);
}

void CSocketClientInterface::Deliver(ReceiveStatus status, const CSocketMessage* frame)
{
    // Without a callback, whatever arrives here is dropped.
    const std::lock_guard lock(m_callbackLock);
    // A copy, because the callback may replace itself.
    if (const ReceiveCallback callback = m_receiveCallback)
        callback(status, frame);
}

// Moves only from the expected state, so of several threads that try the same change one succeeds.
// A recovery whose state has meanwhile become Inactive fails to go from Recovering to Active and
// ends the connection instead.
bool CSocketClientInterface::ChangeState(RecoveryState from, RecoveryState to)
{
    return m_recoveryState.compare_exchange_strong(from, to);
}

bool CSocketClientInterface::CheckActive(std::wstring& error) const
{
    // SendUpdateAndWait asks with m_requestLock held, which a recovery keeps until it is over. The
    // request therefore sees the outcome of the recovery, not its middle.
    if (m_recoveryState == RecoveryState::Active)
        return true;
    error = L"Connection is not active. Application is not allowed to query server.";
    return false;
}

// The server would drop the link over such a message, and every recovery would send it again.
bool CSocketClientInterface::CheckMessageSize(ByteView data, std::wstring& error) const
{
    // Empty messages are refused on both routes, but the upper limit applies to direct connections
    // only; a message of exactly kMaxMessageSize still passes.
    if (!data.empty() && (m_route.useHTTPTunnel || data.size() <= kMaxMessageSize))
        return true;
    error = Format(L"A message of %u bytes cannot be sent.", data.size());
    LogError(L"%s", error);
    return false;
}

std::nullopt_t CSocketClientInterface::EndWithError(std::wstring_view text, std::wstring& error)
{
    // This is final: a recovery starts only from Active, so a later loss of the link makes the
    // worker stop and close the queue.
    m_recoveryState = RecoveryState::Inactive;
    error = text;
    return std::nullopt;
}

bool CSocketClientInterface::Pause(DWORD milliseconds) const
{
    const CDeadline deadline(milliseconds, m_clock);
    // Waits in slices because the deadline follows m_clock, which is asked again after each one.
    // True means that the full time has passed, false that the interface is closing, which also
    // ends the recovery loop.
    while (!m_closing.Wait(std::min(deadline.RemainingMs(), kWaitSliceMs)))
    {
        if (deadline.HasExpired())
            return true;
    }
    return false;
}

bool CSocketClientInterface::PostFrame(CSocketMessageHolder frame, bool priority)
{
    const auto connection = GetConnection();
    return connection && connection->PostFrame(std::move(frame), priority);
}

CSocketMessageHolder CSocketClientInterface::SendRequest(CSocketMessageHolder frame)
{
    const auto connection = GetConnection();
    // A missing link and a missing answer both give null, so callers treat them alike.
    return connection ? connection->SendRequestAndWait(std::move(frame), GetDefaultWaitTime()) : nullptr;
}

bool CSocketClientInterface::PostData(bool priority, ByteView data)
{
    if (std::wstring error; !CheckMessageSize(data, error))
        return false;
    // An old direct server bypasses the queue and the worker: `priority` has no effect, and
    // without a link the post fails at once.
    if (IsOldDirectServer())
        return PostFrame(MakeFrame(CClientUpdateMessage{data}));
    return m_postQueue.Push({priority, Bytes(data.begin(), data.end())});
}

std::optional<Bytes> CSocketClientInterface::SendDataAndWait(ByteView data, std::wstring& error)
{
    // Checked before the lock, so a message that can never be sent fails immediately instead of
    // waiting for a recovery to finish.
    if (!CheckMessageSize(data, error))
        return std::nullopt;
    const std::lock_guard lock(m_requestLock);
    if (m_route.useHTTPTunnel)
        return TunnelSend(data, error);
    return IsOldDirectServer() ? SendClientUpdateAndWait(data, error) : SendUpdateAndWait(data, error);
}

void CSocketClientInterface::AudioHello(std::uint32_t mainClientId)
{
    const std::lock_guard lock(m_requestLock);
    std::wstring ignored;
    // The id is written as a signed number: 4294967295 goes out as "-1".
    if (m_route.useHTTPTunnel)
        SendVerb("AUDIOHELLO", std::to_string(static_cast<std::int32_t>(mainClientId)), ignored);
    else if (const auto connection = GetConnection())
        connection->Repost(MakeFrame(CAudioClientHelloMessage{m_clientId, mainClientId}));
}

void CSocketClientInterface::PurgeQueuedVideoData()
{
    // One object judges all entries of a queue in sending order. No request lock is taken, so a
    // purge does not wait for a running request; during a recovery the direct branch drops
    // nothing.
    CVideoPurge purge;
    if (m_route.useHTTPTunnel)
        m_postQueue.RemoveIf([&](const QueuedPost& post) { return purge.ShouldDrop(post.data); });
    else if (const auto connection = GetConnection(); connection && m_recoveryState == RecoveryState::Active)
        connection->GetOutgoingQueue().RemovePendingIf([&](const auto& frame) { return purge.ShouldDrop(frame); });
}

bool CSocketClientInterface::IsConnected(bool& recovering)
{
    const auto connection = GetConnection();
    // More than a getter: for an old server, which gets no recovery, a dead link is turned into
    // the final state here. ChangeState lets the closing and the log entry happen only once.
    if (IsOldDirectServer() && connection && !connection->IsAlive() &&
        ChangeState(RecoveryState::Active, RecoveryState::Inactive))
    {
        m_postQueue.Close();
        LogError(L"No connection recovery for Talvo versions older TALVO_CLIENT_INCOMPATIBLE_V2_0.");
    }

    // Read once for both results. With two reads, a link lost in between could give Active first
    // and Recovering second, and the caller would get false without `recovering`, which means a
    // final loss.
    const RecoveryState state = m_recoveryState;
    recovering = state == RecoveryState::Recovering;
    return state == RecoveryState::Active;
}

bool CSocketClientInterface::IsQueueEmpty() const
{
    if (m_postQueue.GetCount() > 0)
        return false;
    if (m_route.useHTTPTunnel)
        return true;
    // During a recovery and after a failed one this is false, even with nothing queued. A loop
    // that waits for true must therefore watch IsConnected as well.
    const auto connection = GetConnection();
    return connection && connection->GetOutgoingQueue().GetPendingCount() == 0 &&
           m_recoveryState == RecoveryState::Active;
}

std::optional<std::uint32_t> CSocketClientInterface::OpenDownload(const std::wstring& fileName, std::wstring& error)
{
    // A failed open also replaces an earlier download, and reading then reports that none is open.
    m_download = CHttpDownload::OpenDownload(m_route, fileName, error);
    return m_download ? std::optional(m_download->GetSize()) : std::nullopt;
}

HRESULT CSocketClientInterface::ReadDownloadData(Bytes& data, std::size_t count, std::wstring& error)
{
    if (m_download)
        return m_download->ReadDownloadData(data, count, error);
    data.clear();
    error = L"No download is open.";
    return E_FAIL;
}

} // namespace libSecureSockets
