#include "boardsdk/ConnectionManager.h"

#include "boardsdk/BusLog.h"
#include "boardsdk/ConnectedObject.h"
#include "boardsdk/Exceptions.h"
#include "boardsdk/IncomingMessageQueue.h"
#include "boardsdk/MessagingSocket.h"
#include "boardsdk/ServerSide.h"
#include "boardsdk/SocketIOThread.h"

bool CompareHandshake(const ServiceIdentifier* a, const ServiceIdentifier* b)
{
    if (!a || !b)
        return !a && !b;
    return *a == *b;
}

CConnectionManager::CConnectionManager()
{
    WSADATA data;
    m_bWinsockStarted = ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    if (!m_bWinsockStarted)
        DebugTrace("Unable to start winsock!\n");
    m_pIncomingQueue = std::make_unique<CIncomingMessageQueue>(this);
    m_pIncomingQueue->Start();
}

CConnectionManager::~CConnectionManager()
{
    m_pListeningThread.reset();
    m_pIncomingQueue->Stop();
    m_pIncomingQueue->WaitForStop();
    {
        const CCriticalSectionProtectScope hold(m_csManager);
        // No object may keep the queues of a manager that is gone.
        for (const std::unique_ptr<CSocketIOThread>& thread : m_ioThreads)
        {
            for (const CIntfRef<MessagingSocketIntf>& socket : thread->GetSockets())
            {
                CIntfRef<ConnectedObjectIntf> object;
                socket->GetConnectedObject(object);
                if (object)
                    object->SetConnection(nullptr, nullptr, nullptr);
            }
        }
        m_ioThreads.clear();
    }
    m_pIncomingQueue.reset();
    if (m_bWinsockStarted)
        ::WSACleanup();
}

bool CConnectionManager::ConnectClientObject(ConnectedObjectIntf* object, const char* host, uint16_t port,
                                             const ServiceIdentifier& identifier, bool noDelay)
{
    const CIntfRef<ConnectedObjectIntf> hold(object);
    CIntfRef<MessagingSocketIntf> socket;
    try
    {
        CreateClientMessagingSocket(socket, host, port, AF_INET, SOCK_STREAM, IPPROTO_TCP, noDelay);
    }
    catch (const CExceptionBase& exception)
    {
        exception.Print();
        socket.Reset();
    }
    if (!socket)
        return false;
    ServiceIdentifier received{};
    if (!socket->ReadFully(received.data(), static_cast<int32_t>(received.size()), kHandshakeTimeOutMs))
    {
        LogMessage("CConnectionManager::ConnectClientObject: Client timed out waiting for server handshake string.");
        return false;
    }
    if (!CompareHandshake(&received, &identifier))
    {
        LogMessage("CConnectionManager::ConnectClientObject: Handshake strings do not match.");
        return false;
    }
    return AttachClientObject(object, socket.Get());
}

bool CConnectionManager::AttachClientObject(ConnectedObjectIntf* object, MessagingSocketIntf* socket)
{
    if (!object || !socket)
        return false;
    const CCriticalSectionProtectScope hold(m_csManager);
    CSocketIOThread* chosen = nullptr;
    for (const std::unique_ptr<CSocketIOThread>& thread : m_ioThreads)
    {
        if (thread->HasSocket(socket))
            return false;
        if (!chosen && thread->GetSocketCount() < CSocketIOThread::kMaxSockets)
            chosen = thread.get();
    }
    socket->SetListener(m_pIncomingQueue.get());
    socket->SetConnectedObject(object);
    if (!chosen)
    {
        try
        {
            auto thread = std::make_unique<CSocketIOThread>(this);
            thread->Start();
            chosen = m_ioThreads.emplace_back(std::move(thread)).get();
        }
        catch (const CExceptionBase& exception)
        {
            exception.Print();
            socket->SetListener(nullptr);
            socket->SetConnectedObject(nullptr);
            return false;
        }
    }
    object->SetConnection(chosen, m_pIncomingQueue.get(), socket);
    if (chosen->AddSocket(socket))
        return true;
    object->SetConnection(nullptr, nullptr, nullptr);
    socket->SetListener(nullptr);
    socket->SetConnectedObject(nullptr);
    return false;
}

void CConnectionManager::DisconnectClientObject(ConnectedObjectIntf* object)
{
    if (!object)
        return;
    const CIntfRef<ConnectedObjectIntf> hold(object);
    CIntfRef<MessagingSocketIntf> socket;
    object->GetMessagingSocket(socket);
    if (!socket)
        return;
    object->SetConnection(nullptr, nullptr, nullptr);
    const CCriticalSectionProtectScope lock(m_csManager);
    for (const std::unique_ptr<CSocketIOThread>& thread : m_ioThreads)
    {
        if (thread->RemoveSocket(socket.Get()))
            break;
    }
    std::erase_if(m_ioThreads,
                  [](const std::unique_ptr<CSocketIOThread>& thread) { return thread->GetSocketCount() == 0; });
}

void CConnectionManager::AddServer(ServerObjectIntf* server, bool publish, uint16_t port, const char* address,
                                   bool exactPort, bool noDelay)
{
    if (!m_pListeningThread)
    {
        m_pListeningThread = std::make_unique<CServerListeningThread>(this);
        m_pListeningThread->Start();
    }
    m_pListeningThread->AddServer(server, publish, port, address, exactPort, noDelay);
}

void CConnectionManager::RemoveServer(ServerObjectIntf* server)
{
    if (m_pListeningThread)
        m_pListeningThread->RemoveServer(server);
}

void CConnectionManager::SetServerPublishing(ServerObjectIntf* server, bool publish)
{
    if (m_pListeningThread)
        m_pListeningThread->SetServerPublishing(server, publish);
}

uint16_t CConnectionManager::GetServerPort(const ServiceIdentifier& identifier)
{
    return m_pListeningThread ? m_pListeningThread->GetServerPort(identifier) : 0;
}

int32_t CConnectionManager::GetIOThreadCount()
{
    const CCriticalSectionProtectScope hold(m_csManager);
    return static_cast<int32_t>(m_ioThreads.size());
}
