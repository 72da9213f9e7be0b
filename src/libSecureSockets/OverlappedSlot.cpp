#include "libSecureSockets/OverlappedSlot.h"

#include "foundation/Log.h"
#include "libSecureSockets/TunnelText.h"
#include "libSecureSockets/WinInetRequest.h"

namespace libSecureSockets
{
namespace
{

constexpr std::size_t kReceiveBufferSize = 10'000;
// A busy connection gives way to the thread's other slots, and to its stop signal, after this many sends.
constexpr int kSendsPerTurn = 64;

WSABUF ToSocketBuffer(ByteView bytes)
{
    return {static_cast<ULONG>(bytes.size()), const_cast<char*>(AsText(bytes).data())};
}

} // namespace

COverlappedSlot::COverlappedSlot(std::shared_ptr<CSocketConnection> connection, const CSignal& event)
    : m_connection(std::move(connection)), m_event(event)
{
}

void COverlappedSlot::MarkDead()
{
    m_dead = true;
    m_event.Set();
}

bool COverlappedSlot::StartOperation(const std::function<int(WSAOVERLAPPED&)>& start)
{
    m_overlapped = {};
    m_overlapped.hEvent = m_event.GetHandle();
    m_inFlight = start(m_overlapped) == 0 || ::WSAGetLastError() == WSA_IO_PENDING;
    return m_inFlight;
}

COverlappedSlot::Completion COverlappedSlot::CheckOperation(DWORD& bytes)
{
    DWORD flags = 0;
    const bool succeeded = ::WSAGetOverlappedResult(m_connection->GetSocket(), &m_overlapped, &bytes, FALSE, &flags);
    m_inFlight = !succeeded && ::WSAGetLastError() == WSA_IO_INCOMPLETE;
    if (m_inFlight)
        return Completion::Pending;
    return succeeded ? Completion::Done : Completion::Failed;
}

void COverlappedSlot::CancelOperation()
{
    const SOCKET socket = m_connection->GetSocket();
    if (!socket)
        return;
    ::CancelIo(reinterpret_cast<HANDLE>(socket));
    ::shutdown(socket, SD_BOTH);
    DWORD bytes = 0;
    while (m_inFlight && CheckOperation(bytes) == Completion::Pending)
        m_event.Wait(kWaitSliceMs);
}

CSendSlot::CSendSlot(const std::shared_ptr<CSocketConnection>& connection)
    : COverlappedSlot(connection, connection->GetSendEvent())
{
}

bool CSendSlot::Serve()
{
    // Frames that a broken link still has queued belong to the recovery.
    if (m_connection->IsBroken())
        return true;

    if (CWinInetRequest* request = m_connection->GetHttpRequest())
        SendTunnelText(*request);
    else if (!SendFrames())
        m_connection->Abort();
    return true;
}

void CSendSlot::Drop()
{
    CancelOperation();
    m_connection->Close();
}

void CSendSlot::SendTunnelText(CWinInetRequest& request)
{
    auto text = m_connection->TakePendingTunnelText();
    if (!text)
        return;
    const std::string verb = GetVerbForLog(*text);
    if (!request.Send(std::move(*text)))
    {
        LogError(L"A message failed to send in proxy connect because a send operation failed to initiate. request= %hs",
                 verb);
        m_connection->OnTunnelAnswer(std::nullopt);
    }
}

bool CSendSlot::SendFrames()
{
    for (int turn = 0; turn < kSendsPerTurn; ++turn)
    {
        if (IsInFlight())
        {
            DWORD sent = 0;
            const Completion completion = CheckOperation(sent);
            if (completion == Completion::Failed)
                LogTrace(L"WSAGetOverlappedResult() failed in send message thread. (error %i).", ::WSAGetLastError());
            if (completion != Completion::Done)
                return completion == Completion::Pending;
            m_unsent = m_unsent.subspan(sent);
        }
        if (m_unsent.empty())
        {
            m_frame = nullptr;
            const CSocketMessageHolder queued = m_connection->GetOutgoingQueue().PopForSend();
            if (!queued)
                return true;
            if (!TakeFrame(queued))
                return false;
        }
        if (!SendRest())
            return false;
    }
    // The send that was started last signals the event when it completes.
    return true;
}

bool CSendSlot::TakeFrame(const CSocketMessageHolder& queued)
{
    m_frame = m_connection->PrepareFrameForSend(queued);
    if (!m_frame)
    {
        LogError(L"A message failed to send in direct connect because the message failed to encrypt.");
        return false;
    }
    m_unsent = m_frame->GetBuffer();
    return true;
}

bool CSendSlot::SendRest()
{
    const bool started = StartOperation([this](WSAOVERLAPPED& overlapped) {
        WSABUF buffer = ToSocketBuffer(m_unsent);
        DWORD sent = 0;
        return ::WSASend(m_connection->GetSocket(), &buffer, 1, &sent, 0, &overlapped, nullptr);
    });
    if (!started)
    {
        LogTrace(L"Overlapped I/O send operation failed to initiate. Error code=%d", ::WSAGetLastError());
        LogError(L"A message failed to send in direct connect because a send operation failed to initiate.");
    }
    return started;
}

CRecvSlot::CRecvSlot(const std::shared_ptr<CSocketConnection>& connection, std::function<void()> onDropped)
    : COverlappedSlot(connection, connection->GetReceiveEvent()), m_onDropped(std::move(onDropped)),
      m_buffer(kReceiveBufferSize)
{
}

bool CRecvSlot::Serve()
{
    if (CWinInetRequest* request = m_connection->GetHttpRequest())
        ReadTunnelAnswer(*request);
    else if (!ReceiveFrames())
        return false;
    return !m_connection->IsBroken();
}

void CRecvSlot::Drop()
{
    CancelOperation();
    // The owner is not told about a removal that it asked for.
    if (!IsDead())
        m_connection->OnConnectionLost();
    m_onDropped();
}

void CRecvSlot::ReadTunnelAnswer(CWinInetRequest& request)
{
    const CWinInetRequest::Progress progress = request.ReadAnswer();
    if (progress == CWinInetRequest::Progress::Answered)
        m_connection->OnTunnelAnswer(request.TakeAnswer());
    else if (progress == CWinInetRequest::Progress::NoAnswer)
        m_connection->OnTunnelAnswer(std::nullopt);
}

bool CRecvSlot::ReceiveFrames()
{
    if (!IsInFlight())
        return StartReceive();

    DWORD received = 0;
    const Completion completion = CheckOperation(received);
    if (completion == Completion::Failed)
        LogError(L"Client I/O socket %d gone. Error= %i", m_connection->GetNumber(), ::WSAGetLastError());
    if (completion != Completion::Done)
        return completion == Completion::Pending;
    return received > 0 && m_connection->OnDataReceived(ByteView(m_buffer).first(received)) && StartReceive();
}

bool CRecvSlot::StartReceive()
{
    const bool started = StartOperation([this](WSAOVERLAPPED& overlapped) {
        WSABUF buffer = ToSocketBuffer(m_buffer);
        DWORD received = 0;
        DWORD flags = 0;
        return ::WSARecv(m_connection->GetSocket(), &buffer, 1, &received, &flags, &overlapped, nullptr);
    });
    if (!started)
        LogError(L"Overlapped I/O receive operation failed to initiate. Error code=%d", ::WSAGetLastError());
    return started;
}

} // namespace libSecureSockets
