#include "boardsdk/ConnectedObject.h"

void CConnectedObjectBase::SetConnection(COutgoingMessageQueueIntf* outgoing, CIncomingMessageQueueIntf* incoming,
                                         MessagingSocketIntf* socket)
{
    {
        const CCriticalSectionProtectScope hold(m_lock);
        m_pOutgoingQueue = outgoing;
        m_pIncomingQueue = incoming;
        m_pMessagingSocket = socket;
    }
    if (socket)
        OnConnected();
    else
        OnDisconnected();
}

bool CConnectedObjectBase::IsConnected()
{
    const CCriticalSectionProtectScope hold(m_lock);
    return m_pMessagingSocket && m_pOutgoingQueue && m_pIncomingQueue;
}

void CConnectedObjectBase::GetMessagingSocket(CIntfRef<MessagingSocketIntf>& socket)
{
    const CCriticalSectionProtectScope hold(m_lock);
    socket = m_pMessagingSocket;
}

void CConnectedObjectBase::SendMessage(MessageIntf* message)
{
    const CCriticalSectionProtectScope hold(m_lock);
    if (m_pMessagingSocket && m_pOutgoingQueue)
        m_pOutgoingQueue->QueueMessage(m_pMessagingSocket.Get(), message);
}

void CConnectedObjectBase::SendBlockingMessage(MessageIntf* request, CIntfRef<MessageBufferIntf>& response,
                                               DWORD timeOutMs)
{
    const CCriticalSectionProtectScope hold(m_lock);
    auto* blocking = dynamic_cast<CBlockingRequestMessageBase*>(request);
    if (!m_pIncomingQueue || !blocking || request->GetMessageKind() != MessageKind::Request)
        return;
    const CIntfRef<MessageIntf> keep(request);
    // Queued before the request goes out, so it waits in the list before its answer can be delivered.
    m_pIncomingQueue->MonitorBlockingMessage(request);
    SendMessage(request);
    blocking->WaitForResponse(response, timeOutMs);
    m_pIncomingQueue->ClearBlockingMessage(request);
}
