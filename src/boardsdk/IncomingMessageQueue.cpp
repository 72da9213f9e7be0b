#include "boardsdk/IncomingMessageQueue.h"

#include "boardsdk/ConnectionManager.h"
#include "boardsdk/Exceptions.h"

void CIncomingDataEvent::Process()
{
    const int32_t correlationId = PeekCorrelationId(*m_pBuffer);
    const int32_t messageId = PeekMessageId(*m_pBuffer);
    if (correlationId == 0)
    {
        m_pObject->OnMessageReceived(m_pBuffer.Get());
        return;
    }
    for (const CIntfRef<CBlockingRequestMessageBase>& request : m_waiting)
    {
        if (request->GetCorrelationID() == correlationId && request->GetResponseID() == messageId)
            request->SetResponse(m_pBuffer.Get());
    }
}

void CConnectionClosedEvent::Process()
{
    m_pManager->DisconnectClientObject(m_pObject.Get());
}

void CClearBlockingMessageEvent::Process()
{
    const auto found = std::ranges::find(m_waiting, m_pMessage);
    if (found != m_waiting.end())
        m_waiting.erase(found);
}

CIncomingMessageQueue::~CIncomingMessageQueue()
{
    Stop();
    WaitForStop();
    const CCriticalSectionProtectScope hold(m_csQueue);
    m_events.clear();
    m_waiting.clear();
}

CBlockingRequestMessageBase* CIncomingMessageQueue::AsRequest(MessageIntf* message)
{
    if (!message || message->GetMessageKind() != MessageKind::Request)
        return nullptr;
    return dynamic_cast<CBlockingRequestMessageBase*>(message);
}

void CIncomingMessageQueue::Queue(std::unique_ptr<CMsgQueueEventIntf> event)
{
    const CCriticalSectionProtectScope hold(m_csQueue);
    m_events.push_back(std::move(event));
    m_newEvent.Set();
}

void CIncomingMessageQueue::OnIncomingData(ConnectedObjectIntf* object, MessageBufferIntf* buffer)
{
    if (object && buffer)
        Queue(std::make_unique<CIncomingDataEvent>(object, buffer, m_waiting));
}

void CIncomingMessageQueue::OnConnectionClosed(ConnectedObjectIntf* object)
{
    if (object)
        Queue(std::make_unique<CConnectionClosedEvent>(m_pManager, object));
}

void CIncomingMessageQueue::MonitorBlockingMessage(MessageIntf* message)
{
    if (CBlockingRequestMessageBase* request = AsRequest(message))
        Queue(std::make_unique<CMonitorBlockingMessageEvent>(request, m_waiting));
}

void CIncomingMessageQueue::ClearBlockingMessage(MessageIntf* message)
{
    if (CBlockingRequestMessageBase* request = AsRequest(message))
        Queue(std::make_unique<CClearBlockingMessageEvent>(request, m_waiting));
}

void CIncomingMessageQueue::Run()
{
    enum
    {
        StopEvent,
        NewEvent,
        HandleCount
    };
    const HANDLE handles[HandleCount] = {GetStopEvent(), m_newEvent.GetHandle()};
    while (WaitForEvents(handles, HandleCount, kNoTimeOut) == NewEvent)
    {
        for (;;)
        {
            std::unique_ptr<CMsgQueueEventIntf> event;
            {
                const CCriticalSectionProtectScope hold(m_csQueue);
                if (m_events.empty())
                {
                    m_newEvent.Reset();
                    break;
                }
                event = std::move(m_events.front());
                m_events.pop_front();
            }
            try
            {
                event->Process();
            }
            catch (const CExceptionBase& exception)
            {
                exception.Print();
            }
        }
    }
}
