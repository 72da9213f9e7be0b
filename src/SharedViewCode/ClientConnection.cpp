#include "SharedViewCode/ClientConnection.h"

#include "foundation/Log.h"
#include "protocol/ConferenceMessage.h"

namespace CorvaneClient
{

using namespace libSecureSockets;

namespace
{

constexpr DWORD kFallBackIntervalMs = 3000;
constexpr int kMaxFallBackRetries = 40;
constexpr DWORD kFlushTimeoutMs = 30'000;
constexpr DWORD kFlushPollIntervalMs = 100;

bool Fail(const wchar_t* text, std::wstring& error)
{
    error = text;
    return false;
}

} // namespace

CClientConnection::~CClientConnection()
{
    Close();
}

bool CClientConnection::Connect(const ConnectOptions& options, std::wstring& error)
{
    Close();
    return Open(
        State::Connected, [&](auto& client) { return SocketClientConnect(options, client, error); }, error);
}

bool CClientConnection::ConnectAudioChannel(const AudioChannelOptions& options, std::wstring& error)
{
    Close();
    m_audio = options;
    m_audio.connect.noSecure = true;
    return (m_audio.udpPort != 0 && OpenUDPAudio(error)) || OpenTCPAudio(error);
}

bool CClientConnection::ConnectForDownload(HWND window, const std::wstring& serverName, int port,
                                           const std::wstring& fileName, const std::wstring& registryKey,
                                           std::uint32_t& fileSize, std::wstring& error, bool bypassProxy)
{
    Close();
    const auto open = [&](SocketClientHandle& client) {
        return SocketClientConnectAndDownload(window, serverName, port, fileName, registryKey, client, fileSize, error,
                                              bypassProxy);
    };
    return Open(State::Download, open, error);
}

bool CClientConnection::Open(State state, const Opener& open, std::wstring& error)
{
    m_closedByUser = false;
    const unsigned closeCount = m_closeCount;
    const bool wasOpening = std::exchange(m_opening, true);
    SocketClientHandle client;
    const HRESULT result = open(client);
    m_opening = wasOpening;

    if (FAILED(result))
        return false;
    if (closeCount != m_closeCount)
        return Fail(L"Connection terminated", error);
    SetHandles(std::move(client), nullptr);
    m_state = state;
    return true;
}

bool CClientConnection::OpenUDPAudio(std::wstring& error)
{
    const UDPOptions options{.clientId = m_audio.clientId,
                             .ipVersion = m_audio.ipVersion,
                             .localAddress = m_audio.localAddress,
                             .serverName = m_audio.connect.serverName,
                             .serverPort = m_audio.udpPort,
                             .receiveCallback = m_audio.udpReceiveCallback,
                             .clock = m_audio.connect.clock};
    UDPChannelHandle channel;
    if (FAILED(SocketClientConnectUDP(options, channel, error)))
        return false;
    SetHandles(nullptr, std::move(channel));
    m_state = State::AudioChannel;
    return true;
}

bool CClientConnection::OpenTCPAudio(std::wstring& error)
{
    const ConnectOptions options = m_audio.connect; // A message handler may replace m_audio.
    if (!Open(
            State::AudioChannel, [&](auto& client) { return SocketClientConnect(options, client, error); }, error))
        return false;
    SocketClientSendAudioHello(*m_socketClient, m_audio.clientId);
    m_audio.udpPort = 0;
    return true;
}

bool CClientConnection::ReadDownloadData(Bytes& data, std::size_t count, std::wstring& error)
{
    return m_socketClient && SUCCEEDED(SocketClientReadDownloadData(*m_socketClient, data, count, error));
}

void CClientConnection::Close()
{
    ++m_closeCount;
    m_fallBack = {};
    SetHandles(nullptr, nullptr);
}

void CClientConnection::SetHandles(SocketClientHandle client, UDPChannelHandle channel)
{
    const std::lock_guard lock(m_handlesMutex);
    m_socketClient.swap(client);
    m_udpChannel.swap(channel);
}

void CClientConnection::TakeOver(CClientConnection& other)
{
    SetHandles(std::move(other.m_socketClient), std::move(other.m_udpChannel));
    m_audio = other.m_audio;
    m_state = other.m_state;
}

void CClientConnection::Post(const CConferenceMessage& message, bool priority)
{
    if (m_socketClient)
        SocketClientPostData(m_socketClient.get(), priority, message.Encode());
}

bool CClientConnection::SendAndWait(const CConferenceMessage& request, CConferenceMessage* response,
                                    std::wstring& error)
{
    if (!response)
        return Fail(L"No response message specified", error);
    if (bool recovering = false; !IsConnected(recovering) && !recovering)
        return Fail(L"Connection terminated", error);

    Bytes answer;
    if (FAILED(SocketClientSendDataAndWait(*m_socketClient, request.Encode(), answer, error)))
    {
        LogTrace(L"%s", error);
        return Fail(L"Failed to send message", error);
    }
    // What did not decode keeps its default, and the default of a result code is success.
    return response->Decode(answer) || Fail(L"Failed to decode response message", error);
}

void CClientConnection::PostAudioMessage(const CConferenceMessage& message, bool priority, bool skipOnUDP)
{
    const std::lock_guard lock(m_handlesMutex);
    if (!m_udpChannel)
        Post(message, priority);
    else if (!skipOnUDP)
        SocketClientPostUDP(*m_udpChannel, priority, message.Encode());
}

void CClientConnection::PurgeQueuedVideoData()
{
    if (m_socketClient)
        SocketClientPurgeVideoData(*m_socketClient);
}

void CClientConnection::FlushQueue()
{
    const CDeadline deadline(kFlushTimeoutMs);
    while (m_socketClient && !SocketClientIsQueueEmpty(*m_socketClient))
    {
        ::Sleep(kFlushPollIntervalMs);
        if (bool recovering = false; !IsConnected(recovering))
            return;
        if (deadline.HasExpired())
        {
            LogTrace(L"Timed out trying to flush queue -- giving up");
            return;
        }
    }
}

void CClientConnection::SetReceiveCallback(ReceiveCallback callback)
{
    if (m_socketClient)
        SocketClientSetReceiveCallback(*m_socketClient, std::move(callback));
}

bool CClientConnection::IsConnected(bool& recovering)
{
    recovering = false;
    return m_socketClient && SocketClientIsConnected(*m_socketClient, recovering);
}

bool CClientConnection::CheckAudioChannel(bool& recovering)
{
    if (m_socketClient)
        return IsConnected(recovering);
    recovering = false;
    if (!m_fallBack.active && (!m_udpChannel || SocketClientIsUDPAlive(*m_udpChannel)))
        return true;

    // An attempt dispatches messages, so the tick comes here again while it runs.
    const DWORD sinceLastAttempt = m_audio.connect.clock->GetTickCount() - m_fallBack.lastAttemptTime;
    const bool mustWait = m_fallBack.active && (m_opening || sinceLastAttempt < kFallBackIntervalMs);
    recovering = mustWait || AttemptFallBack();
    return false;
}

bool CClientConnection::AttemptFallBack()
{
    m_fallBack.active = true;
    m_fallBack.lastAttemptTime = m_audio.connect.clock->GetTickCount();
    SetHandles(nullptr, nullptr);

    std::wstring error;
    const bool replaced = OpenTCPAudio(error);
    LogTrace(L"Trying to make a TCP audio channel, retrying %d", m_fallBack.retryCount);
    if (replaced || !m_fallBack.active)
    {
        m_fallBack = {};
        return true;
    }
    if (++m_fallBack.retryCount <= kMaxFallBackRetries)
        return true;
    m_fallBack.retryCount = 0;
    return false;
}

bool CClientConnection::IsHTTPTunneling() const
{
    return m_socketClient && SocketClientIsHTTPTunneling(*m_socketClient);
}

std::uint32_t CClientConnection::GetClientID() const
{
    return m_socketClient ? SocketClientGetClientID(*m_socketClient) : 0;
}

std::wstring CClientConnection::GetServerName() const
{
    return m_socketClient ? SocketClientGetServerName(*m_socketClient) : std::wstring();
}

int CClientConnection::GetServerPort() const
{
    return m_socketClient ? SocketClientGetServerPort(*m_socketClient) : 0;
}

std::wstring CClientConnection::GetServerAddress() const
{
    return m_socketClient ? SocketClientGetServerAddress(*m_socketClient) : std::wstring();
}

std::wstring CClientConnection::GetLocalAddress() const
{
    return m_socketClient ? SocketClientGetLocalAddress(*m_socketClient) : std::wstring();
}

void CClientConnection::SetLocalAddress(const std::wstring& address)
{
    if (m_socketClient)
        SocketClientSetLocalAddress(*m_socketClient, address);
}

int CClientConnection::GetIPVersion() const
{
    return m_socketClient ? SocketClientGetIPVersion(*m_socketClient) : kNoIPVersion;
}

void CClientConnection::SetIPVersion(int ipVersion)
{
    if (m_socketClient)
        SocketClientSetIPVersion(*m_socketClient, ipVersion);
}

void CClientConnection::GetCipherInfo(std::wstring& description, int& bits) const
{
    if (m_socketClient)
        bits = SocketClientGetCipherInfo(*m_socketClient, description);
}

bool CClientConnection::GetExternalIP(std::wstring& first, std::wstring& second, std::wstring& error)
{
    return m_socketClient && SUCCEEDED(SocketClientGetExternalIP(*m_socketClient, first, second, error));
}

bool CClientConnection::GetUDPPort(int ipVersion, int& udpPort, std::wstring& error)
{
    return m_socketClient && SUCCEEDED(SocketClientGetUDPPort(*m_socketClient, ipVersion, udpPort, error));
}

bool CClientConnection::GetServerVersion(std::uint32_t& code, std::wstring& error)
{
    return m_socketClient && SUCCEEDED(SocketClientGetServerVersion(*m_socketClient, code, error));
}

bool CClientConnection::GetServerVersion2(ServerVersion& version, std::wstring& error)
{
    return m_socketClient && SUCCEEDED(SocketClientGetServerVersion2(*m_socketClient, version, error));
}

} // namespace CorvaneClient
