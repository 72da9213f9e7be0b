#include "libSecureSockets/SocketConnection.h"

#include "foundation/Log.h"
#include "libSecureSockets/SocketCrypto.h"
#include "libSecureSockets/SocketSSL.h"
#include "libSecureSockets/WinInetRequest.h"

namespace libSecureSockets
{
namespace
{

// Buffer sizes are only a wish: both systems, and the server's own reading, hold more than they say.
constexpr int kHistorySlack = 256 * 1024;

// The size that the buffer has afterwards.
int SetBufferSize(SOCKET socket, int option, const wchar_t* direction)
{
    int bytes = kSocketBufferSize;
    int optionSize = sizeof bytes;
    ::setsockopt(socket, SOL_SOCKET, option, reinterpret_cast<const char*>(&bytes), optionSize);
    ::getsockopt(socket, SOL_SOCKET, option, reinterpret_cast<char*>(&bytes), &optionSize);
    if (bytes != kSocketBufferSize)
        LogError(L"Failed to set TCP stack %s buffer size. Size= %d.", direction, bytes);
    return bytes;
}

bool CancelsSecureChannel(DataType type)
{
    return type == DataType::CancelSecureChannel || type == DataType::CancelSecureChannel2;
}

bool CarriesHandshake(DataType type)
{
    return type == DataType::ClientUpdate || type == DataType::ServerUpdate;
}

CSocketMessageHolder WithPayload(const CSocketMessage& frame, const std::optional<Bytes>& payload)
{
    return payload ? std::make_shared<CSocketMessage>(frame.GetHeader(), *payload) : nullptr;
}

} // namespace

CSocketConnection::CSocketConnection(CSocketHandle socket, ConnectionListener listener, const ISystemFunctions& clock)
    : m_listener(std::move(listener)), m_clock(clock), m_number(GetRandomNonZero()), m_socket(std::move(socket))
{
    SetSocketOptions();
}

CSocketConnection::CSocketConnection(const WinInetSession& session, ConnectionListener listener,
                                     const ISystemFunctions& clock)
    : m_listener(std::move(listener)), m_clock(clock), m_number(GetRandomNonZero()),
      m_httpRequest(std::make_unique<CWinInetRequest>(session.connection, [this] { m_receiveEvent.Set(); }))
{
}

CSocketConnection::~CSocketConnection() = default;

void CSocketConnection::SetSocketOptions()
{
    const int receiveBuffer = SetBufferSize(m_socket, SO_RCVBUF, L"receive");
    const int sendBuffer = SetBufferSize(m_socket, SO_SNDBUF, L"send");
    m_outgoing.SetHistoryLimit(receiveBuffer + sendBuffer + kHistorySlack);

    const BOOL on = TRUE;
    ::setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
}

void CSocketConnection::Abort()
{
    MarkBroken();
    m_receiveEvent.Set();
}

void CSocketConnection::SetSecureChannel(std::shared_ptr<CSocketSSL> channel)
{
    const std::lock_guard lock(m_mutex);
    m_secureChannel = std::move(channel);
}

bool CSocketConnection::PostFrame(CSocketMessageHolder frame, bool priority)
{
    if (!m_alive)
        return false;
    const std::lock_guard lock(m_mutex);
    if (frame->GetMessageId() == kNoMessageId)
        frame->SetMessageId(m_nextMessageId++);
    Enqueue(std::move(frame), FrameKind::Post, priority);
    return true;
}

void CSocketConnection::Repost(CSocketMessageHolder frame)
{
    const std::lock_guard lock(m_mutex);
    frame->SetMessageId(m_nextMessageId++);
    Enqueue(std::move(frame), FrameKind::Post, false);
}

CSocketMessageHolder CSocketConnection::SendRequestAndWait(CSocketMessageHolder frame, DWORD timeoutMs)
{
    std::unique_lock lock(m_mutex);
    if (m_broken)
        return nullptr;
    m_awaitedId = m_nextMessageId++;
    frame->SetMessageId(*m_awaitedId);
    Enqueue(std::move(frame), FrameKind::Request, false);

    WaitForAnswer(lock, timeoutMs, [this] { return m_response != nullptr; });
    m_awaitedId.reset();
    return std::exchange(m_response, nullptr);
}

TunnelReply CSocketConnection::SendTunnelText(std::string text, DWORD timeoutMs)
{
    std::unique_lock lock(m_mutex);
    if (m_broken)
        return {};
    m_tunnelReply.reset();
    m_pendingTunnelText = std::move(text);
    m_sendEvent.Set();

    if (!WaitForAnswer(lock, timeoutMs, [this] { return m_tunnelReply.has_value(); }))
        return {.timedOut = true};
    return std::move(m_tunnelReply).value_or(TunnelReply());
}

void CSocketConnection::Enqueue(CSocketMessageHolder frame, FrameKind kind, bool priority)
{
    frame->SetKind(kind);
    if (m_outgoing.Push(std::move(frame), priority))
        m_sendEvent.Set();
}

bool CSocketConnection::WaitForAnswer(std::unique_lock<std::mutex>& lock, DWORD timeoutMs,
                                      const std::function<bool()>& answered)
{
    const CDeadline deadline(timeoutMs, m_clock);
    while (!answered() && !m_broken)
    {
        if (deadline.HasExpired())
            return false;
        m_answerArrived.wait_for(lock, std::chrono::milliseconds(kWaitSliceMs));
    }
    return true;
}

void CSocketConnection::MarkBroken()
{
    const std::lock_guard lock(m_mutex);
    m_broken = true;
    m_answerArrived.notify_all();
}

void CSocketConnection::OnTunnelAnswer(std::optional<std::string> body)
{
    const std::lock_guard lock(m_mutex);
    m_tunnelReply = TunnelReply{.body = std::move(body)};
    m_answerArrived.notify_all();
}

std::optional<std::string> CSocketConnection::TakePendingTunnelText()
{
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_pendingTunnelText, std::nullopt);
}

std::shared_ptr<CSocketSSL> CSocketConnection::GetSecureChannel() const
{
    const std::lock_guard lock(m_mutex);
    return m_secureChannel;
}

CSocketMessageHolder CSocketConnection::PrepareFrameForSend(const CSocketMessageHolder& queued)
{
    const auto channel = GetSecureChannel();
    if (!channel || !channel->IsHandshakeComplete())
        return queued;
    if (CancelsSecureChannel(queued->GetDataType()))
        SetSecureChannel(nullptr);
    return queued->GetPayloadSize() == 0 ? queued : WithPayload(*queued, channel->Encrypt(queued->GetPayload()));
}

void CSocketConnection::Close()
{
    m_httpRequest.reset();
    m_socket.Reset();
    MarkBroken();
    m_alive = false;
    if (m_listener.onDropped)
        m_listener.onDropped();
}

bool CSocketConnection::OnDataReceived(ByteView bytes)
{
    return m_parser.ParseFrames(bytes, [this](CSocketMessageHolder received) {
        CSocketMessageHolder frame = Unprotect(std::move(received));
        if (!frame)
            return false;
        DeliverFrame(std::move(frame));
        return true;
    });
}

CSocketMessageHolder CSocketConnection::Unprotect(CSocketMessageHolder frame) const
{
    const auto channel = GetSecureChannel();
    if (!channel)
        return frame;
    if (!channel->IsHandshakeComplete())
        return CarriesHandshake(frame->GetDataType()) ? frame : nullptr;
    return frame->GetPayloadSize() == 0 ? frame : WithPayload(*frame, channel->Decrypt(frame->GetPayload()));
}

void CSocketConnection::DeliverFrame(CSocketMessageHolder frame)
{
    if (frame->GetKind() != FrameKind::Response)
    {
        m_lastReceivedMessageId = frame->GetMessageId();
        if (m_listener.onReceive)
            m_listener.onReceive(ReceiveStatus::FrameReceived, frame.get());
        return;
    }

    const std::lock_guard lock(m_mutex);
    if (frame->GetMessageId() == m_awaitedId)
    {
        m_response = std::move(frame);
        m_answerArrived.notify_all();
    }
}

void CSocketConnection::OnConnectionLost()
{
    MarkBroken();
    if (m_listener.onReceive)
        m_listener.onReceive(ReceiveStatus::ConnectionLost, nullptr);
}

} // namespace libSecureSockets
