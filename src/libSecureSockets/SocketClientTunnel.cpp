// A client interface's HTTP tunnel: the request engine with its recovery, and the thread that posts and polls.
#include "libSecureSockets/SocketClientInterface.h"

#include "foundation/Log.h"
#include "libSecureSockets/TunnelText.h"
#include "libSecureSockets/UserCancel.h"

namespace libSecureSockets
{
namespace
{

constexpr DWORD kIdlePollIntervalMs = 100;
constexpr DWORD kBusyPollIntervalMs = 50;
constexpr wchar_t kDecodeFailureText[] = L"Failed to decode and decrypt message.";

// Why an answer ends the tunnel; null when it does not.
const wchar_t* GetFatalReason(const std::optional<TunnelAnswer>& answer)
{
    if (!answer)
        return L"Invalid response received from redirector.";
    if (answer->code == TunnelCode::UnknownClient)
        return L"Received invalid client ID response code from redirector.";
    if (answer->code == TunnelCode::Dropped)
        return L"Server dropped connection to ensure data integrity.";
    return nullptr;
}

} // namespace

// Every attempt sends the same text; by its number the server knows a request that it has already carried out.
struct CSocketClientInterface::NumberedRequest
{
    void LogProblem(const wchar_t* problem) const
    {
        LogError(L"%s request= %hs msg ID= %d", problem, GetVerbForLog(text), sequence);
    }

    int sequence;
    std::string text;
    bool tryOnce;
    bool firstAttempt = true;
};

std::optional<std::string> CSocketClientInterface::TunnelRequest(std::string_view verbText, std::wstring& error,
                                                                 bool tryOnce)
{
    const int sequence = m_requestSequence++;
    NumberedRequest request{sequence, AppendSequence(verbText, sequence), tryOnce};
    for (const CDeadline window(kRecoveryWindowMs, m_clock); !window.HasExpired(); request.firstAttempt = false)
    {
        const auto connection = GetConnection();
        const TunnelReply reply =
            connection ? connection->SendTunnelText(request.text, GetDefaultWaitTime()) : TunnelReply();
        auto answer = reply.body ? ParseTunnelAnswer(*reply.body) : std::nullopt;
        if (const wchar_t* reason = reply.body ? GetFatalReason(answer) : nullptr)
        {
            request.LogProblem(reason);
            return EndWithError(reason, error);
        }
        if (answer && answer->code == TunnelCode::Done)
        {
            if (ChangeState(RecoveryState::Recovering, RecoveryState::Active))
                LogTrace(L"Connection recovered");
            return std::move(answer->payload);
        }

        const bool linkFailed = !answer || answer->code == TunnelCode::Failed;
        if (linkFailed ? !ReconnectTunnel(request, reply, error) : !Pause(kRecoveryPauseMs))
        {
            m_recoveryState = RecoveryState::Inactive;
            return std::nullopt;
        }
    }
    LogError(L"Connection recovery attempt failed");
    return EndWithError(L"Connection recovery attempt failed", error);
}

bool CSocketClientInterface::ReconnectTunnel(const NumberedRequest& request, const TunnelReply& reply,
                                             std::wstring& error)
{
    if (reply.body)
        request.LogProblem(L"Received failed response code from server.");
    if (!m_registered && (IsCanceledByUser() || !request.firstAttempt))
    {
        error = IsCanceledByUser() ? L"User canceled connection process" : L"Initial handshake failed";
        return false;
    }
    if (request.tryOnce)
    {
        error = L"Try once but failed";
        return false;
    }

    if (request.firstAttempt)
        LogError(L"Attempting connection recovery...");
    if (reply.timedOut)
        request.LogProblem(L"Timeout while waiting response from server.");
    else if (!reply.body)
        ChangeState(RecoveryState::Active, RecoveryState::Recovering);

    // Proxies close idle links as a matter of course, so the first retry does not wait.
    Disconnect();
    if (!Pause(request.firstAttempt ? 0 : kRecoveryPauseMs))
        return false;
    const bool connected = ConnectTunnel(error);
    if (!connected)
        LogError(L"%s", error);
    return connected;
}

std::optional<std::string> CSocketClientInterface::SendVerb(std::string_view verb, std::string_view arguments,
                                                            std::wstring& error)
{
    if (m_registered && !CheckActive(error))
        return std::nullopt;
    return TunnelRequest(FormatTunnelRequest(verb, m_clientId, arguments), error);
}

std::optional<std::string> CSocketClientInterface::TunnelQuery(std::string_view verb, std::string_view arguments,
                                                               std::wstring& error)
{
    const auto payload = SendVerb(verb, arguments, error);
    if (!payload)
        return std::nullopt;
    const auto plaintext = DecodeAndDecrypt(m_ssl.get(), *payload);
    if (!plaintext)
        return EndWithError(kDecodeFailureText, error);
    std::string_view text = AsText(*plaintext);
    return std::string(TakeField(text, '\0'));
}

std::optional<Bytes> CSocketClientInterface::TunnelSend(ByteView data, std::wstring& error)
{
    const bool isHandshake = m_ssl && !m_ssl->IsHandshakeComplete();
    const auto encoded = EncryptAndEncode(isHandshake ? nullptr : m_ssl.get(), data);
    if (!encoded)
        return EndWithError(L"Failed to encrypt and encode message", error);
    const auto payload = SendVerb("SEND", FormatCounted(encoded->size(), *encoded), error);
    if (!payload)
        return std::nullopt;

    std::string_view text = *payload;
    TakeField(text); // The stated length; the text's own is the one to go by.
    auto answer = isHandshake ? DecodeAndDecrypt(nullptr, text) : DecodeServerData(m_ssl.get(), text);
    if (!answer)
        return EndWithError(isHandshake ? L"Failed to decode message" : L"Failed to decode and decrypt message", error);
    return answer;
}

void CSocketClientInterface::RunTunnelThread()
{
    LogTrace(L"HTTP tunneling thread created.");
    std::optional<bool> busy = false;
    while (busy && !m_closing.Wait(*busy ? kBusyPollIntervalMs : kIdlePollIntervalMs))
        busy = TunnelPostOrPoll();

    m_postQueue.Close();
    if (!busy)
        Deliver(ReceiveStatus::ConnectionLost, nullptr);
    LogTrace(L"HTTP tunneling thread shut down.");
}

std::optional<bool> CSocketClientInterface::TunnelPostOrPoll()
{
    std::wstring error;
    const auto fail = [&](const wchar_t* text) {
        LogError(L"%s", text);
        return EndWithError(text, error);
    };

    const std::lock_guard lock(m_requestLock);
    const auto batch = TakePostBatch(m_postQueue, m_ssl.get());
    if (!batch)
        return fail(L"Failed to encrypt and encode message.");
    const auto payload = SendVerb(batch->empty() ? "POLL" : "POST", *batch, error);
    if (!payload)
        return std::nullopt;

    bool received = false;
    const bool intact = ReadMessageItems(*payload, m_ssl.get(), [&](std::uint32_t priority, ByteView message) {
        received = true;
        Deliver(ReceiveStatus::FrameReceived, MakeFrame(CClientUpdate2Message{m_clientId, priority, message}).get());
    });
    if (!intact)
        return fail(kDecodeFailureText);
    return received || !batch->empty();
}

} // namespace libSecureSockets
