// A client interface's direct connection: its requests, the thread that carries its posts, and its recovery.
#include "libSecureSockets/SocketClientInterface.h"

#include "foundation/Log.h"

namespace libSecureSockets
{

std::optional<Bytes> CSocketClientInterface::SendClientUpdateAndWait(ByteView data, std::wstring& error)
{
    const CSocketMessageHolder response = SendRequest(MakeFrame(CClientUpdateMessage{data}));
    if (!response)
    {
        error = kNoResponseText;
        return std::nullopt;
    }
    return Bytes(response->GetPayload().begin(), response->GetPayload().end());
}

std::optional<Bytes> CSocketClientInterface::SendUpdateAndWait(ByteView data, std::wstring& error)
{
    if (!CheckActive(error))
        return std::nullopt;
    const CSocketMessageHolder response =
        SendRequest(MakeFrame(CClientUpdate2Message{.clientId = m_clientId, .data = data}));
    const auto answer = response ? ReadPayload<CClientUpdate2Message>(*response) : std::nullopt;
    if (!answer)
        return EndWithError(kNoResponseText, error);
    return Bytes(answer->data.begin(), answer->data.end());
}

void CSocketClientInterface::RunDirectPostThread()
{
    LogTrace(L"Direct post message thread created.");
    // A link that is dropped wakes the queue too: what it had not delivered must not have to wait for the next post.
    while (m_postQueue.Wait() && PostDirectWithRecovery())
    {
    }
    m_postQueue.Close();
    LogTrace(L"Direct post message thread shutdown.");
}

// Carries one post, if there is one. False when the connection has ended.
bool CSocketClientInterface::PostDirectWithRecovery()
{
    const std::lock_guard lock(m_requestLock);
    const auto connection = GetConnection();
    if (!connection->IsAlive())
        return RecoverDirectConnection();

    if (auto post = m_postQueue.Pop())
    {
        if (!connection->PostFrame(MakeFrame(CClientUpdate2Message{m_clientId, post->priority, post->data}),
                                   post->priority))
            m_postQueue.PutBack(std::move(*post));
    }
    return true;
}

bool CSocketClientInterface::RecoverDirectConnection()
{
    const CDeadline window(kRecoveryWindowMs, m_clock);
    if (IsOldDirectServer() || !ChangeState(RecoveryState::Active, RecoveryState::Recovering))
        return false;
    LogTrace(L"Attempting connection recovery...");

    FrameBackup backup = RetireConnection();
    RecoveryStep step = RecoveryStep::TryAgain;
    while (step == RecoveryStep::TryAgain && !window.HasExpired() && Pause(kRecoveryPauseMs))
        step = TryToResume(backup);

    if (step == RecoveryStep::Recovered && ChangeState(RecoveryState::Recovering, RecoveryState::Active))
    {
        LogTrace(L"Connection recovered.");
        return true;
    }
    Disconnect();
    m_postQueue.Close();
    m_recoveryState = RecoveryState::Inactive;
    if (!IsClosing())
        LogError(L"Connection recovery attempt failed.");
    return false;
}

FrameBackup CSocketClientInterface::RetireConnection()
{
    const auto connection = GetConnection();
    Disconnect();
    // The server numbers each link's frames from 1: a link that it took over and on which nothing arrived is marked
    // as such, whatever arrived on the one before it.
    m_lastReceivedMessageId = connection->GetLastReceivedMessageId();
    return connection->GetOutgoingQueue().TakeBackup();
}

void CSocketClientInterface::TakeReceivedMark(const CSocketConnection& connection)
{
    // Whether the server took over a link lost under its hello is not known; unless something arrived on it, the
    // server's numbers are still those of the link before.
    if (const std::uint32_t id = connection.GetLastReceivedMessageId(); id != kNoMessageId)
        m_lastReceivedMessageId = id;
}

CSocketClientInterface::RecoveryStep CSocketClientInterface::TryToResume(FrameBackup& backup)
{
    Disconnect();
    std::wstring error;
    if (!ConnectDirect([this] { return IsClosing(); }, error) || !DoSSLHandshake(error))
    {
        LogError(L"%s", error);
        return RecoveryStep::TryAgain;
    }

    const auto lastServerReceived = SendClientHello(error);
    if (!lastServerReceived)
    {
        // A link lost under the hello is only one more cut: what the server may have sent on it is kept, and the next
        // hello asks for what follows. Had the server acted on the lost hello, its mark is now that hello's number on
        // this link, which the backup notes, so that the search below ends the recovery rather than take the number
        // for a frame of the link before and risk a gap or a duplicate.
        if (const auto connection = GetConnection(); connection->IsBroken())
        {
            TakeReceivedMark(*connection);
            backup.AddUnansweredHello(connection->GetOutgoingQueue().TakeBackup());
            LogError(L"%s Trying again.", error);
            return RecoveryStep::TryAgain;
        }
        // A server that refuses or does not answer a hello on a working link will not take this client back.
        LogError(L"%s Drop connection to ensure data integrity.", error);
        return RecoveryStep::GiveUp;
    }
    if (m_cancelSecureChannel)
    {
        CancelSecureChannel();
        LogTrace(L"Secure channel cancelled.");
    }

    LogTrace(L"Last server's received message ID= %d. Searching messages in backup queues...", *lastServerReceived);
    const auto missed = backup.GetPostsAfter(*lastServerReceived);
    if (!missed)
    {
        LogError(L"Failed to locate server's last received message ID. Drop connection to ensure data integrity.");
        return RecoveryStep::GiveUp;
    }
    const auto connection = GetConnection();
    for (const CSocketMessageHolder& frame : *missed)
    {
        // The cancel belongs to its own link; this one has just sent another.
        if (frame->GetDataType() != DataType::CancelSecureChannel2)
            connection->Repost(frame);
    }
    return RecoveryStep::Recovered;
}

} // namespace libSecureSockets
