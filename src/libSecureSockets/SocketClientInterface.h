// One client connection to one server, across all the links that it may take to keep it up. Applications use it
// through SocketClient.h, which says what each public operation promises.
//
// Life: OpenConnection, then RegisterWithServer (or OpenDownload), then use, then the destructor.
//
// Threads: the owner's; the two I/O threads of the current link; and one worker that carries the posts, which is the
// tunnelling thread or the direct-post thread. The tunnel recovers inside whichever request meets the failure, a
// direct connection on the direct-post thread.
//
// Locks, outermost first:
//   m_requestLock   Held for a whole exchange with the server and for a whole recovery, so for up to minutes. Only
//                   its holder replaces the link. Posting, purging and the state queries do not take it, and the I/O
//                   threads never do.
//   m_callbackLock  Held while the receive callback runs.
//   m_linkLock      Guards m_connection and m_linkInfo; nothing is called under it.
// The locks of the queues and of the connection come after all of these.
//
// Shutdown: the destructor raises m_closing, which ends the pauses and the connects of a recovery, aborts the link if
// a recovery is waiting on it, joins the worker, says goodbye, and joins the I/O threads.
#pragma once

#include "libSecureSockets/PostQueue.h"
#include "libSecureSockets/SSLContext.h"
#include "libSecureSockets/SocketClient.h"
#include "libSecureSockets/SocketConnection.h"
#include "libSecureSockets/SocketPayloads.h"
#include "libSecureSockets/SocketSSL.h"
#include "libSecureSockets/WinInet.h"

namespace libSecureSockets
{

class CHttpDownload;
class CSocketOverlappedIO;

struct LinkInfo
{
    int ipVersion = kNoIPVersion;
    std::wstring remoteAddress;
    std::wstring localAddress;
    CipherInfo cipher;
};

class CSocketClientInterface
{
public:
    CSocketClientInterface(Route route, const ISystemFunctions& clock);
    ~CSocketClientInterface();

    // Makes the TCP connection, which `giveUp` can cut short, or probes the tunnel's route. Blocks.
    ProbeResult OpenConnection(bool isTest, std::wstring& error, const std::function<bool()>& giveUp = {});
    // Secures the link, gets a client id, attaches to the server process and starts the worker. Blocks.
    bool RegisterWithServer(const ConnectOptions& options, std::wstring& error);

    void SetReceiveCallback(ReceiveCallback callback);
    bool PostData(bool priority, ByteView data);
    std::optional<Bytes> SendDataAndWait(ByteView data, std::wstring& error);
    void AudioHello(std::uint32_t mainClientId);
    void PurgeQueuedVideoData();
    bool IsConnected(bool& recovering);
    bool IsQueueEmpty() const;

    std::optional<std::uint32_t> GetServerVersion(std::wstring& error);
    std::optional<ServerVersion> GetServerVersion2(std::wstring& error);
    std::optional<std::pair<std::wstring, std::wstring>> GetExternalIP(std::wstring& error);
    std::optional<int> GetServerUDPPort(int ipVersion, std::wstring& error);

    // The size of the file.
    std::optional<std::uint32_t> OpenDownload(const std::wstring& fileName, std::wstring& error);
    HRESULT ReadDownloadData(Bytes& data, std::size_t count, std::wstring& error);

    const Route& GetRoute() const { return m_route; }
    std::uint32_t GetClientId() const { return m_clientId; }
    LinkInfo GetLinkInfo() const;
    void UpdateLinkInfo(const std::function<void(LinkInfo&)>& update);

private:
    enum class RecoveryState
    {
        Active = 0,
        Recovering = 1,
        Inactive = 2, // Before the registration; after it, final.
    };

    enum class LibraryLevel
    {
        Old = 0, // No hello, and so no recovery, no goodbye and fewer queries.
        Current = 1,
    };

    enum class RecoveryStep
    {
        Recovered,
        TryAgain,
        GiveUp,
    };

    struct NumberedRequest;

    static constexpr DWORD kRecoveryWindowMs = 180'000;
    static constexpr DWORD kRecoveryPauseMs = 1000;

    // Any thread, without the request lock.
    std::shared_ptr<CSocketConnection> GetConnection() const;
    bool IsOldDirectServer() const { return m_libraryLevel == LibraryLevel::Old; }
    bool IsClosing() const { return m_closing.Wait(0); }
    bool ChangeState(RecoveryState from, RecoveryState to);
    bool CheckActive(std::wstring& error) const;
    bool CheckMessageSize(ByteView data, std::wstring& error) const;
    bool PostFrame(CSocketMessageHolder frame, bool priority = false);
    void Deliver(ReceiveStatus status, const CSocketMessage* frame);
    // Marks the connection as ended for good.
    std::nullopt_t EndWithError(std::wstring_view text, std::wstring& error);
    // False when the interface is closing.
    bool Pause(DWORD milliseconds) const;

    // The worker, which takes the request lock for each step.
    void RunDirectPostThread();
    bool PostDirectWithRecovery();
    void RunTunnelThread();
    // Whether anything was posted or received; nothing when the tunnel has ended.
    std::optional<bool> TunnelPostOrPoll();

    // From here on the caller holds the request lock.

    // The link (SocketClientInterface.cpp).
    bool ConnectDirect(const std::function<bool()>& giveUp, std::wstring& error);
    bool ConnectTunnel(std::wstring& error);
    bool AttachConnection(std::shared_ptr<CSocketConnection> connection, std::wstring& error);
    void Disconnect();
    CSocketMessageHolder SendRequest(CSocketMessageHolder frame);
    // For payloads without a `data` field, which would point into a frame that is gone.
    template <class Payload>
    std::optional<Payload> Request(const Payload& request, std::wstring_view failureText, std::wstring& error);
    // The same on an active connection only, which ends when there is no answer.
    template <class Payload>
    std::optional<Payload> Query(const Payload& request, std::wstring_view failureText, std::wstring& error);

    // Hello and goodbye (SocketClientRegistration.cpp).
    bool Introduce(const ConnectOptions& options, std::wstring& error);
    bool StartWorker(std::wstring& error);
    bool DoSSLHandshake(std::wstring& error);
    std::optional<Bytes> ExchangeHandshakeData(ByteView flight, std::wstring& error);
    bool TunnelHello(std::wstring& error);
    // The id of our last frame that the server received.
    std::optional<std::uint32_t> SendClientHello(std::wstring& error);
    void NegotiateLibraryLevel();
    void CancelSecureChannel();
    bool ConnectToServerProcess(const std::wstring& name, std::wstring& error);
    std::optional<ServerStatus> TunnelConnect(const std::string& name, std::wstring& error);
    std::optional<ServerStatus> SendClientConnect(const std::string& name, std::wstring& error);
    std::optional<ServerStatus> SendClientConnect2(const std::string& name, std::wstring& error);
    void SendDisconnect();

    // Direct requests and recovery (SocketClientDirect.cpp).
    std::optional<Bytes> SendClientUpdateAndWait(ByteView data, std::wstring& error);
    std::optional<Bytes> SendUpdateAndWait(ByteView data, std::wstring& error);
    bool RecoverDirectConnection();
    FrameBackup RetireConnection();
    void TakeReceivedMark(const CSocketConnection& connection);
    RecoveryStep TryToResume(FrameBackup& backup);

    // The tunnel (SocketClientTunnel.cpp).
    // The payload of the answer. Reconnects and repeats the request for up to the recovery window.
    std::optional<std::string> TunnelRequest(std::string_view request, std::wstring& error, bool tryOnce = false);
    std::optional<std::string> SendVerb(std::string_view verb, std::string_view arguments, std::wstring& error);
    // The decrypted answer, up to its terminator.
    std::optional<std::string> TunnelQuery(std::string_view verb, std::string_view arguments, std::wstring& error);
    std::optional<Bytes> TunnelSend(ByteView data, std::wstring& error);
    bool ReconnectTunnel(const NumberedRequest& request, const TunnelReply& reply, std::wstring& error);

    const Route m_route;
    const ISystemFunctions& m_clock;
    const CSignal m_closing{CSignal::Reset::Never};
    std::atomic<RecoveryState> m_recoveryState = RecoveryState::Inactive;
    std::atomic<LibraryLevel> m_libraryLevel = LibraryLevel::Current; // Always Current for a tunnel.
    std::atomic<std::uint32_t> m_clientId = 0;
    CPostQueue m_postQueue;
    std::unique_ptr<CHttpDownload> m_download; // The owner's alone.

    std::recursive_mutex m_callbackLock;
    ReceiveCallback m_receiveCallback;

    mutable std::mutex m_linkLock;
    std::shared_ptr<CSocketConnection> m_connection;
    LinkInfo m_linkInfo;

    std::mutex m_requestLock;
    bool m_registered = false;
    bool m_cancelSecureChannel = false;
    std::wstring m_certificateName;
    SSLContext m_sslContext;
    std::shared_ptr<CSocketSSL> m_ssl; // Null once the secure channel is cancelled.
    int m_requestSequence = 0;
    std::uint32_t m_lastReceivedMessageId = kNoMessageId; // From the server, on any earlier link.
    std::optional<WinInetSession> m_internet;
    std::unique_ptr<CSocketOverlappedIO> m_overlappedIO;

    std::unique_ptr<CWorkerThread> m_worker;
};

inline constexpr wchar_t kNoResponseText[] = L"No response received from server.";

template <class Payload>
std::optional<Payload> CSocketClientInterface::Request(const Payload& request, std::wstring_view failureText,
                                                       std::wstring& error)
{
    const CSocketMessageHolder response = SendRequest(MakeFrame(request));
    auto answer = response ? ReadPayload<Payload>(*response) : std::nullopt;
    if (!answer)
        error = failureText;
    return answer;
}

template <class Payload>
std::optional<Payload> CSocketClientInterface::Query(const Payload& request, std::wstring_view failureText,
                                                     std::wstring& error)
{
    if (!CheckActive(error))
        return std::nullopt;
    auto answer = Request(request, failureText, error);
    if (!answer)
        m_recoveryState = RecoveryState::Inactive;
    return answer;
}

} // namespace libSecureSockets
