#include "boardsdk/MessagingSocket.h"

#include "boardsdk/BoardServiceLocator.h"
#include "boardsdk/BusLog.h"
#include "boardsdk/Exceptions.h"
#include "boardsdk/ThreadBase.h"

void CMessageBufferProcessorBase::Reset()
{
    m_buffer.Reset();
    m_iDone = 0;
    std::fill(std::begin(m_prefix), std::end(m_prefix), uint8_t{0});
}

void CMessageBufferProcessorBase::SetBuffer(MessageBufferIntf* buffer)
{
    Reset();
    m_buffer = buffer;
    if (!buffer)
        return;
    const auto size = static_cast<uint32_t>(buffer->GetSize());
    for (int i = 0; i < kPrefixSize; ++i)
        m_prefix[i] = static_cast<uint8_t>(size >> (8 * (kPrefixSize - 1 - i)));
}

std::span<uint8_t> CMessageBufferProcessorBase::Target()
{
    if (m_iDone < kPrefixSize)
        return std::span<uint8_t>(m_prefix).subspan(static_cast<size_t>(m_iDone));
    if (!m_buffer)
        return {};
    return m_buffer->Span().subspan(static_cast<size_t>(m_iDone - kPrefixSize));
}

bool CMessageBufferReader::IsComplete()
{
    return m_buffer && m_iDone == int64_t{m_buffer->GetSize()} + kPrefixSize;
}

int CMessageBufferReader::Process(CSocketBase& socket)
{
    if (IsComplete())
        return Progressed;
    const int received = socket.Receive(Target());
    if (received < 0)
    {
        if (IsWouldBlock(::WSAGetLastError()))
            return WouldBlock;
        throw CSystemException(::WSAGetLastError());
    }
    if (received == 0)
        throw CSocketLibException(0);
    m_iDone += received;
    if (m_iDone == kPrefixSize)
    {
        const uint32_t size = uint32_t{m_prefix[0]} << 24 | uint32_t{m_prefix[1]} << 16 | uint32_t{m_prefix[2]} << 8 |
                              uint32_t{m_prefix[3]};
        if (size > kMaxFrameBodySize)
        {
            LogMessage("CMessageBufferReader: a frame of %u bytes is refused; the connection closes.\n", size);
            throw CSocketLibException(0);
        }
        CreateMessageBuffer(m_buffer, static_cast<int32_t>(size));
    }
    return Progressed;
}

bool CMessageBufferWriter::IsComplete()
{
    if (!m_buffer)
        return m_iDone == 0;
    return m_iDone == int64_t{m_buffer->GetSize()} + kPrefixSize;
}

int CMessageBufferWriter::Process(CSocketBase& socket)
{
    if (IsComplete())
        return Progressed;
    std::span<uint8_t> target = Target();
    if (target.size() > kMaxSendSize)
        target = target.first(kMaxSendSize);
    const int sent = socket.Send(target);
    if (sent < 0)
    {
        if (IsWouldBlock(::WSAGetLastError()))
            return WouldBlock;
        throw CSystemException(::WSAGetLastError());
    }
    if (sent == 0)
        throw CSocketLibException(0);
    m_iDone += sent;
    return Progressed;
}

CMessagingSocket::CMessagingSocket(std::unique_ptr<CSocketBase> socket)
    : m_pSocket(std::move(socket)), m_pReader(new CMessageBufferReader), m_pWriter(new CMessageBufferWriter)
{
    if (m_pSocket)
        m_pSocket->SelectEvents();
}

CMessagingSocket::~CMessagingSocket()
{
    m_pListener = nullptr;
    m_pSocket.reset();
    m_pReader.Reset();
    m_pWriter.Reset();
    m_pConnectedObject.Reset();
    m_sendList.clear();
}

void CMessagingSocket::SetConnectedObject(ConnectedObjectIntf* object)
{
    const CCriticalSectionProtectScope hold(m_csLinks);
    m_pConnectedObject = object;
}

void CMessagingSocket::GetConnectedObject(CIntfRef<ConnectedObjectIntf>& object)
{
    const CCriticalSectionProtectScope hold(m_csLinks);
    object = m_pConnectedObject;
}

void CMessagingSocket::SetListener(CIncomingMessageQueueIntf* queue)
{
    const CCriticalSectionProtectScope hold(m_csLinks);
    m_pListener = queue;
}

CSocketEvent* CMessagingSocket::GetSocketEvent()
{
    return m_pSocket ? m_pSocket->GetSocketEvent() : nullptr;
}

SOCKET CMessagingSocket::GetSocketHandle()
{
    return m_pSocket ? m_pSocket->GetHandle() : INVALID_SOCKET;
}

int CMessagingSocket::OnReadable()
{
    if (!m_pSocket)
        return MessageBufferProcessorIntf::WouldBlock;
    for (;;)
    {
        const int result = m_pReader->Process(*m_pSocket);
        if (result != MessageBufferProcessorIntf::Progressed)
            return result;
        if (!m_pReader->IsComplete())
            continue;
        CIntfRef<MessageBufferIntf> body;
        m_pReader->GetBuffer(body);
        m_pReader->Reset();
        CIntfRef<ConnectedObjectIntf> object;
        CIncomingMessageQueueIntf* listener;
        {
            const CCriticalSectionProtectScope hold(m_csLinks);
            object = m_pConnectedObject;
            listener = m_pListener;
        }
        if (listener && body && object)
            listener->OnIncomingData(object.Get(), body.Get());
    }
}

void CMessagingSocket::Send(MessageBufferIntf* buffer)
{
    if (buffer)
        m_sendList.emplace_back(buffer);
    if (!m_pSocket)
        return;
    for (;;)
    {
        if (m_pWriter->Process(*m_pSocket) != MessageBufferProcessorIntf::Progressed)
            return;
        if (!m_pWriter->IsComplete())
            continue;
        m_pWriter->Reset();
        if (m_sendList.empty())
            return;
        m_pWriter->SetBuffer(m_sendList.front().Get());
        m_sendList.pop_front();
    }
}

void CMessagingSocket::OnClosed()
{
    CIntfRef<ConnectedObjectIntf> object;
    CIncomingMessageQueueIntf* listener;
    {
        const CCriticalSectionProtectScope hold(m_csLinks);
        object = std::move(m_pConnectedObject);
        m_pConnectedObject.Reset();
        listener = m_pListener;
    }
    if (listener && object)
        listener->OnConnectionClosed(object.Get());
}

bool CMessagingSocket::ReadFully(uint8_t* buffer, int32_t size, DWORD timeOutMs)
{
    CSocketEvent* event = GetSocketEvent();
    if (!event || !event->GetHandle())
        return false;
    int32_t done = 0;
    while (done < size)
    {
        const int received = m_pSocket->Receive({buffer + done, static_cast<size_t>(size - done)});
        if (received > 0)
        {
            done += received;
            continue;
        }
        if (received == 0)
            break; // the peer closed
        if (!IsWouldBlock(::WSAGetLastError()))
        {
            LogMessage("CMessagingSocket::ReadFully: Error reading from socket, WSA last error = %d.",
                       ::WSAGetLastError());
            break;
        }
        const HANDLE handle = event->GetHandle();
        if (CThreadBase::WaitForEvents(&handle, 1, timeOutMs) != 0)
            break;
        // A closure is seen by the next receive, once what arrived before it has been read.
        if (event->GetEvents() == SocketEvents::EnumFailed)
            break;
    }
    return done == size;
}

bool CMessagingSocket::WriteFully(const uint8_t* data, int32_t size, DWORD timeOutMs)
{
    CSocketEvent* event = GetSocketEvent();
    if (!event || !event->GetHandle())
        return false;
    int32_t done = 0;
    while (done < size)
    {
        const int sent = m_pSocket->Send({data + done, static_cast<size_t>(size - done)});
        if (sent > 0)
        {
            done += sent;
            continue;
        }
        if (sent == 0 || !IsWouldBlock(::WSAGetLastError()))
        {
            LogMessage("CMessagingSocket::WriteFully: Error writting to socket, WSA last error = %d.",
                       ::WSAGetLastError());
            break;
        }
        bool writable = false;
        while (!writable)
        {
            const HANDLE handle = event->GetHandle();
            if (CThreadBase::WaitForEvents(&handle, 1, timeOutMs) != 0)
                return false;
            const uint32_t events = event->GetEvents();
            if (events & (SocketEvents::EnumFailed | SocketEvents::Closed))
                return false;
            writable = events & SocketEvents::Writable;
        }
    }
    return done == size;
}

void CreateClientMessagingSocket(CIntfRef<MessagingSocketIntf>& socket, const char* host, uint16_t port, int family,
                                 int type, int protocol, bool noDelay)
{
    socket.Reset();
    auto client = std::make_unique<CClientSockets>();
    client->Create(family, type, protocol, noDelay);
    client->Connect(host, port);
    if (client->GetHandle() == INVALID_SOCKET)
        return;
    constexpr uint32_t kLoopbackNetwork = 127;
    if (ntohl(inet_addr(host)) >> 24 == kLoopbackNetwork && !IsTrustedLocalListener(port))
    {
        LogMessage("Not connecting to port %u: the program listening there is neither a service nor the user's", port);
        return;
    }
    socket = new CMessagingSocket(std::move(client));
}

void CreateAcceptedMessagingSocket(CIntfRef<MessagingSocketIntf>& socket, SOCKET accepted)
{
    socket.Reset();
    if (accepted != INVALID_SOCKET)
        socket = new CMessagingSocket(std::make_unique<CClientSockets>(accepted));
}
