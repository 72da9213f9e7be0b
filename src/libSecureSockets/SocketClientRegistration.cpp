// How a client interface introduces itself to the server, and takes its leave.
#include "libSecureSockets/SocketClientInterface.h"

#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "libSecureSockets/TunnelText.h"
#include "settings/Registry.h"

namespace libSecureSockets
{

bool CSocketClientInterface::RegisterWithServer(const ConnectOptions& options, std::wstring& error)
{
    SetReceiveCallback(options.receiveCallback);
    const std::lock_guard lock(m_requestLock);
    m_cancelSecureChannel = options.noSecure;
    m_certificateName = options.certificateName.empty() ? m_route.serverHost : options.certificateName;

    std::wstring authoritiesFile;
    RegReadString(HKEY_CURRENT_USER, options.settingsKeyPath, kTrustedCertificatesValue, authoritiesFile);
    m_sslContext = InitSSLContext(authoritiesFile, error);
    if (!m_sslContext)
        LogError(L"%s", error);
    else if (Introduce(options, error) && StartWorker(error))
        return true;

    m_recoveryState = RecoveryState::Inactive;
    Disconnect();
    m_ssl = nullptr;
    m_sslContext = nullptr;
    return false;
}

bool CSocketClientInterface::Introduce(const ConnectOptions& options, std::wstring& error)
{
    // Every tunnel request names its client, so there the hello comes before the handshake.
    if (m_route.useHTTPTunnel && !(ConnectTunnel(error) && TunnelHello(error)))
        return false;
    if (!DoSSLHandshake(error))
        return false;
    if (!m_route.useHTTPTunnel)
        NegotiateLibraryLevel();
    if (m_cancelSecureChannel)
    {
        CancelSecureChannel();
        LogTrace(L"Secure channel canceled.");
    }
    return ConnectToServerProcess(options.serverProcessName, error);
}

bool CSocketClientInterface::StartWorker(std::wstring& error)
{
    m_registered = true;
    m_recoveryState = RecoveryState::Active;
    if (m_route.useHTTPTunnel)
        m_worker = std::make_unique<CWorkerThread>("CHTTPTunnelingThread", [this] { RunTunnelThread(); });
    else
        m_worker = std::make_unique<CWorkerThread>("CDirectPostMessageThread", [this] { RunDirectPostThread(); });
    if (m_worker->Start())
        return true;
    error = m_route.useHTTPTunnel ? L"Failed to create HTTP tunneling thread."
                                  : L"Failed to create direct post message thread.";
    return false;
}

bool CSocketClientInterface::DoSSLHandshake(std::wstring& error)
{
    m_ssl = std::make_shared<CSocketSSL>();
    if (!m_ssl->Create(*m_sslContext, m_certificateName, error))
        return false;
    if (const auto connection = GetConnection())
        connection->SetSecureChannel(m_ssl);

    for (;;)
    {
        const auto flight = m_ssl->ReadHandshakeData();
        if (!flight)
        {
            error = L"Failed to read SSL handshake data.";
            return false;
        }
        if (m_ssl->IsHandshakeComplete())
            break;
        const auto reply = ExchangeHandshakeData(*flight, error);
        if (!reply)
            return false;
        if (!m_ssl->WriteHandshakeData(*reply))
        {
            error = L"Failed to write SSL handshake data.";
            return false;
        }
    }

    UpdateLinkInfo([cipher = m_ssl->GetCipherInfo()](LinkInfo& link) { link.cipher = cipher; });
    LogTrace(L"Secure channel created.");
    return true;
}

std::optional<Bytes> CSocketClientInterface::ExchangeHandshakeData(ByteView flight, std::wstring& error)
{
    return m_route.useHTTPTunnel ? TunnelSend(flight, error) : SendClientUpdateAndWait(flight, error);
}

bool CSocketClientInterface::TunnelHello(std::wstring& error)
{
    const auto answer = TunnelRequest(kTunnelHelloRequest, error);
    if (answer)
        m_clientId = ReadNumber(*answer);
    return answer.has_value();
}

std::optional<std::uint32_t> CSocketClientInterface::SendClientHello(std::wstring& error)
{
    const auto answer = Request(CClientHelloMessage{m_clientId, m_lastReceivedMessageId},
                                L"Failed to send hello server message.", error);
    if (!answer)
        return std::nullopt;

    switch (answer->status)
    {
    case ServerStatus::Failure:
        error = L"Server failed to generate client ID.";
        return std::nullopt;
    case ServerStatus::UnknownClientId:
        return EndWithError(Format(L"Server failed to locate the client ID= %d.", answer->clientId), error);
    case ServerStatus::UnknownMessageId:
        return EndWithError(Format(L"Server failed to locate last received message ID= %d.", m_lastReceivedMessageId),
                            error);
    default:
        m_clientId = answer->clientId;
        return answer->lastMessageId;
    }
}

void CSocketClientInterface::NegotiateLibraryLevel()
{
    if (std::wstring ignored; SendClientHello(ignored))
    {
        LogTrace(L"Client is using Talvo version TALVO_CLIENT_INCOMPATIBLE_V2_0 or greater to communicate.");
        return;
    }
    LogError(L"Failed to send Hello message to server. "
             L"Downgrading to older Talvo version TALVO_CLIENT_INCOMPATIBLE_V1_0.");
    m_libraryLevel = LibraryLevel::Old;
}

void CSocketClientInterface::CancelSecureChannel()
{
    // A direct connection keeps its own reference to the channel until the cancel frame goes out.
    std::wstring ignored;
    if (m_route.useHTTPTunnel)
        SendVerb("NOSECURE", {}, ignored);
    else if (IsOldDirectServer())
        PostFrame(MakeFrame(CCancelSecureChannelMessage{}));
    else
        PostFrame(MakeFrame(CCancelSecureChannel2Message{m_clientId}));
    m_ssl = nullptr;
    UpdateLinkInfo([](LinkInfo& link) { link.cipher = {}; });
}

bool CSocketClientInterface::ConnectToServerProcess(const std::wstring& name, std::wstring& error)
{
    const std::string narrowName = WideToAnsi(name);
    std::optional<ServerStatus> status;
    if (m_route.useHTTPTunnel)
        status = TunnelConnect(narrowName, error);
    else
        status = IsOldDirectServer() ? SendClientConnect(narrowName, error) : SendClientConnect2(narrowName, error);

    if (status == ServerStatus::NoSuchProcess)
        error = Format(L"Server process %s not exists.", name);
    else if (status && status != ServerStatus::Success)
        error = L"Failed to connect to server process.";
    return status == ServerStatus::Success;
}

std::optional<ServerStatus> CSocketClientInterface::TunnelConnect(const std::string& name, std::wstring& error)
{
    const CClientConnectMessage request{name};
    const std::string text = FormatNarrow("%s\n%d\n%d", name, request.clientId, request.status) + '\0';
    const auto encoded = EncryptAndEncode(m_ssl.get(), AsBytes(text));
    if (!encoded)
        return EndWithError(L"Failed to encrypt and encode message.", error);
    const auto answer = TunnelQuery("CONNECT", *encoded, error);
    return answer ? std::optional(ParseConnectAnswer(*answer)) : std::nullopt;
}

std::optional<ServerStatus> CSocketClientInterface::SendClientConnect(const std::string& name, std::wstring& error)
{
    const auto answer = Request(CClientConnectMessage{name}, L"Failed to send connect server process message.", error);
    if (!answer)
        return std::nullopt;
    m_clientId = answer->clientId;
    return answer->status;
}

std::optional<ServerStatus> CSocketClientInterface::SendClientConnect2(const std::string& name, std::wstring& error)
{
    const auto answer =
        Request(CClientConnect2Message{m_clientId, name}, L"Failed to send connect2 server process message.", error);
    return answer ? std::optional(answer->status) : std::nullopt;
}

void CSocketClientInterface::SendDisconnect()
{
    if (!ChangeState(RecoveryState::Active, RecoveryState::Inactive) || m_clientId == 0 || IsOldDirectServer())
        return;

    std::wstring error;
    if (m_route.useHTTPTunnel)
    {
        TunnelRequest(FormatTunnelRequest("CLOSE", m_clientId), error, true);
    }
    else
    {
        const auto answer = Request(CClientDisconnectRequestMessage{m_clientId},
                                    L"Failed to send client disconnect request message.", error);
        if (answer && answer->status != ServerStatus::Success)
            error = L"Failed to disconnect from server.";
    }
    if (!error.empty())
        LogTrace(L"%s", error);
}

} // namespace libSecureSockets
