#include "boardsdk/ServerSide.h"

#include "boardsdk/BoardServiceLocator.h"
#include "boardsdk/BusLog.h"
#include "boardsdk/Exceptions.h"
#include "boardsdk/MessagingSocket.h"

namespace
{
constexpr int kPublishRepeats = 3;
constexpr int32_t kRegistrationBodySize = CMessageCommonBase::kHeaderSize + 4;
constexpr int32_t kRegistrationFrameSize = CMessageBufferProcessorBase::kPrefixSize + kRegistrationBodySize;
} // namespace

CServerPublisherSocket::CServerPublisherSocket(CServerPublisherCallbackIntf* lookup)
    : CMulticastSocket(ServiceDiscovery::kGroup, ServiceDiscovery::kPort, ServiceDiscovery::kInterface,
                       ServiceDiscovery::kTimeToLive),
      m_pLookup(lookup)
{
    if (!SelectEvents())
        throw CSocketException();
}

void CServerPublisherSocket::HandleRequest()
{
    for (;;)
    {
        uint8_t datagram[ServiceDiscovery::kReceiveSize];
        bool fromLoopback = false;
        const int received = ReceiveFrom(datagram, fromLoopback);
        if (received < 0)
        {
            if (IsWouldBlock(::WSAGetLastError()))
                return;
            // A datagram longer than the buffer is gone; the next one may be fine.
            if (::WSAGetLastError() == WSAEMSGSIZE)
                continue;
            throw CSocketException();
        }
        if (!fromLoopback)
            continue;
        const std::optional<ServiceIdentifier> asked =
            ServiceDiscovery::ParseRequest({datagram, static_cast<size_t>(received)});
        if (!asked)
            continue;
        if (const uint16_t port = m_pLookup->GetServerPort(*asked))
            Publish(*asked, port);
    }
}

void CServerPublisherSocket::Publish(const ServiceIdentifier& identifier, uint16_t port)
{
    const CCriticalSectionProtectScope hold(m_csPublish);
    const Bytes reply = ServiceDiscovery::BuildReply(identifier, port);
    for (int i = 0; i < kPublishRepeats; ++i)
    {
        if (SendToGroup(reply) != static_cast<int>(reply.size()))
            break;
    }
}

CServerListeningThread::~CServerListeningThread()
{
    Stop();
    WaitForStop();
    const CCriticalSectionProtectScope hold(m_csServers);
    m_pPublisher.reset();
    m_records.clear();
    m_removed.clear();
}

void CServerListeningThread::AddServer(ServerObjectIntf* server, bool publish, uint16_t port, const char* address,
                                       bool exactPort, bool noDelay)
{
    const CCriticalSectionProtectScope hold(m_csServers);
    if (!server || m_records.size() >= kMaxServers ||
        std::ranges::any_of(m_records, [server](const CServerRecord& record) { return record.server == server; }))
        throw CSocketLibException(0);
    auto socket = std::make_unique<CServerSocket>();
    try
    {
        socket->Create(AF_INET, SOCK_STREAM, IPPROTO_TCP, noDelay);
        socket->Listen(port, address, exactPort);
    }
    catch (const CSocketException& exception)
    {
        exception.Print();
        throw;
    }
    if (!socket->SelectEvents())
        return;
    m_records.push_back({server, std::move(socket), publish});
    m_listChanged.Set();
    if (publish && !IsRunning())
        Start();
}

void CServerListeningThread::RemoveServer(ServerObjectIntf* server)
{
    const CCriticalSectionProtectScope hold(m_csServers);
    const auto found =
        std::ranges::find_if(m_records, [server](const CServerRecord& record) { return record.server == server; });
    if (found == m_records.end())
        return;
    m_removed.splice(m_removed.end(), m_records, found);
    m_listChanged.Set();
}

void CServerListeningThread::SetServerPublishing(ServerObjectIntf* server, bool publish)
{
    {
        const CCriticalSectionProtectScope hold(m_csServers);
        for (CServerRecord& record : m_records)
        {
            if (record.server == server)
                record.publish = publish;
        }
        if (publish)
        {
            Start();
            m_listChanged.Set();
            return;
        }
    }
    // Without publishing the thread stops, and with it every listening socket's service, until the next call.
    Stop();
    WaitForStop();
    ClearRunning();
    const CCriticalSectionProtectScope hold(m_csServers);
    m_pPublisher.reset();
}

uint16_t CServerListeningThread::GetServerPort(const ServiceIdentifier& identifier)
{
    const CCriticalSectionProtectScope hold(m_csServers);
    for (const CServerRecord& record : m_records)
    {
        if (CompareHandshake(record.server->GetHandshake(), &identifier))
            return record.socket->GetPort();
    }
    return 0;
}

void CServerListeningThread::CreatePublisher()
{
    try
    {
        m_pPublisher = std::make_unique<CServerPublisherSocket>(this);
        for (const CServerRecord& record : m_records)
        {
            const ServiceIdentifier* identifier = record.server->GetHandshake();
            if (record.publish && identifier)
                m_pPublisher->Publish(*identifier, record.socket->GetPort());
        }
    }
    catch (const CExceptionBase& exception)
    {
        exception.Print();
        m_pPublisher.reset();
    }
}

void CServerListeningThread::RecreatePublisher()
{
    const CCriticalSectionProtectScope hold(m_csServers);
    m_pPublisher.reset();
    CreatePublisher();
    m_listChanged.Set();
}

void CServerListeningThread::ApplyListChange(std::vector<HANDLE>& handles, std::vector<CServerRecord*>& served)
{
    const CCriticalSectionProtectScope hold(m_csServers);
    m_removed.clear();
    handles.resize(2);
    served.clear();
    bool anyPublished = false;
    for (CServerRecord& record : m_records)
    {
        handles.push_back(record.socket->GetSocketEvent()->GetHandle());
        served.push_back(&record);
        anyPublished = anyPublished || record.publish;
    }
    if (anyPublished && !m_pPublisher)
        CreatePublisher();
    else if (!anyPublished)
        m_pPublisher.reset();
    if (m_pPublisher)
        handles.push_back(m_pPublisher->GetSocketEvent()->GetHandle());
    m_listChanged.Reset();
}

void CServerListeningThread::Run()
{
    enum
    {
        StopEvent,
        ListChanged,
        FirstServer
    };
    std::vector<HANDLE> handles = {GetStopEvent(), m_listChanged.GetHandle()};
    std::vector<CServerRecord*> served;
    for (;;)
    {
        const int32_t result = WaitForEvents(handles.data(), static_cast<int32_t>(handles.size()), kNoTimeOut);
        if (result < 0)
        {
            LogMessage("CServerListeningThread::Run(): Timed out or an error occured in CThreadBase::WaitForEvents "
                       "(error %d).  Stopping thread.",
                       result);
            break;
        }
        if (result == StopEvent)
            break;
        if (result == ListChanged)
        {
            ApplyListChange(handles, served);
            continue;
        }
        const size_t index = static_cast<size_t>(result - FirstServer);
        if (index < served.size())
        {
            CServerRecord& record = *served[index];
            const uint32_t events = record.socket->GetSocketEvent()->GetEvents();
            if (events == SocketEvents::EnumFailed)
                break;
            if (events & SocketEvents::Closed)
                RemoveServer(record.server.Get());
            else if (events & SocketEvents::Acceptable)
                OnNewConnection(record.server.Get(), record.socket->Accept());
            else
                DebugTrace("CServerListeningThread: Unknown server socket event !\n");
        }
        else if (index == served.size() && m_pPublisher)
        {
            const uint32_t events = m_pPublisher->GetSocketEvent()->GetEvents();
            if (events & (SocketEvents::EnumFailed | SocketEvents::Closed))
            {
                RecreatePublisher();
                continue;
            }
            try
            {
                if (events & SocketEvents::Readable)
                    m_pPublisher->HandleRequest();
            }
            catch (const CExceptionBase& exception)
            {
                exception.Print();
                RecreatePublisher();
            }
        }
        else
        {
            DebugTrace("CServerListeningThread: Unknown event !  This shouldn't be happening!\n");
            break;
        }
    }
    ClearRunning();
}

void CServerListeningThread::OnNewConnection(ServerObjectIntf* server, SOCKET accepted)
{
    if (accepted != INVALID_SOCKET && !IsTrustedLocalClient(accepted))
    {
        LogMessage("CServerListeningThread::OnNewConnection: Refusing a client that is neither a service nor the "
                   "user's.");
        ::closesocket(accepted);
        return;
    }
    CIntfRef<MessagingSocketIntf> socket;
    CreateAcceptedMessagingSocket(socket, accepted);
    if (!socket)
        return;
    if (const ServiceIdentifier* identifier = server->GetHandshake())
    {
        if (!socket->WriteFully(identifier->data(), static_cast<int32_t>(identifier->size()),
                                CConnectionManager::kHandshakeTimeOutMs))
        {
            LogMessage("CServerListeningThread::OnNewConnection: Error writting handshake string.");
            return;
        }
    }
    uint8_t frame[kRegistrationFrameSize];
    if (!socket->ReadFully(frame, kRegistrationFrameSize, CConnectionManager::kHandshakeTimeOutMs))
    {
        LogMessage("CServerListeningThread::OnNewConnection: Error reading registration message.");
        return;
    }
    CReadCursor prefix(frame, frame + CMessageBufferProcessorBase::kPrefixSize);
    if (CMessageCodec::ReadInt(prefix) != kRegistrationBodySize)
        return;
    CIntfRef<MessageBufferIntf> body;
    CreateMessageBuffer(body, Bytes(frame + CMessageBufferProcessorBase::kPrefixSize, frame + kRegistrationFrameSize));
    const CIntfRef<CRegistrationMessage> registration(new CRegistrationMessage);
    if (!registration->Deserialize(body.Get()))
        return;
    CIntfRef<ConnectedObjectIntf> object;
    server->CreateClientObject(registration->GetRegistrationID(), object);
    if (object)
        m_pManager->AttachClientObject(object.Get(), socket.Get());
}
