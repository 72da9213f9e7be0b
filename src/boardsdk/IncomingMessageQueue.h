// The one thread of a connection manager that delivers, in the order they arrived, the frames for connected objects,
// the answers for waiting requests and the closures of connections.
#pragma once

#include "boardsdk/BusInterfaces.h"
#include "boardsdk/ThreadBase.h"

#include <deque>
#include <list>
#include <memory>

class CConnectionManager;

class CMsgQueueEventIntf
{
public:
    virtual ~CMsgQueueEventIntf() = default;
    // On the queue's thread, without the queue lock.
    virtual void Process() = 0;
};

// The requests whose answers are awaited. Used only on the queue's thread.
using CWaitingRequestList = std::list<CIntfRef<CBlockingRequestMessageBase>>;

class CIncomingDataEvent : public CMsgQueueEventIntf
{
public:
    CIncomingDataEvent(ConnectedObjectIntf* object, MessageBufferIntf* buffer, CWaitingRequestList& waiting)
        : m_pObject(object), m_pBuffer(buffer), m_waiting(waiting)
    {
    }
    // An answer goes to every waiting request with its correlation id and expected id, and nowhere else, also when
    // none matches; any other frame to the connected object.
    void Process() override;

private:
    CIntfRef<ConnectedObjectIntf> m_pObject;
    CIntfRef<MessageBufferIntf> m_pBuffer;
    CWaitingRequestList& m_waiting;
};

class CConnectionClosedEvent : public CMsgQueueEventIntf
{
public:
    CConnectionClosedEvent(CConnectionManager* manager, ConnectedObjectIntf* object)
        : m_pManager(manager), m_pObject(object)
    {
    }
    void Process() override;

private:
    CConnectionManager* m_pManager;
    CIntfRef<ConnectedObjectIntf> m_pObject;
};

class CMonitorBlockingMessageEvent : public CMsgQueueEventIntf
{
public:
    CMonitorBlockingMessageEvent(CBlockingRequestMessageBase* message, CWaitingRequestList& waiting)
        : m_pMessage(message), m_waiting(waiting)
    {
    }
    void Process() override { m_waiting.push_back(m_pMessage); }

private:
    CIntfRef<CBlockingRequestMessageBase> m_pMessage;
    CWaitingRequestList& m_waiting;
};

class CClearBlockingMessageEvent : public CMsgQueueEventIntf
{
public:
    CClearBlockingMessageEvent(CBlockingRequestMessageBase* message, CWaitingRequestList& waiting)
        : m_pMessage(message), m_waiting(waiting)
    {
    }
    void Process() override;

private:
    CIntfRef<CBlockingRequestMessageBase> m_pMessage;
    CWaitingRequestList& m_waiting;
};

class CIncomingMessageQueue : public CThreadBase, public CIncomingMessageQueueIntf
{
public:
    // The manager is not owned; it owns the queue.
    explicit CIncomingMessageQueue(CConnectionManager* manager) : m_pManager(manager) {}
    // Stops the thread; events still queued are dropped unprocessed.
    ~CIncomingMessageQueue() override;

    void OnIncomingData(ConnectedObjectIntf* object, MessageBufferIntf* buffer) override;
    void OnConnectionClosed(ConnectedObjectIntf* object) override;
    void MonitorBlockingMessage(MessageIntf* message) override;
    void ClearBlockingMessage(MessageIntf* message) override;

    void Run() override;

private:
    void Queue(std::unique_ptr<CMsgQueueEventIntf> event);
    static CBlockingRequestMessageBase* AsRequest(MessageIntf* message);

    CConnectionManager* m_pManager;
    CSCriticalSection m_csQueue;
    std::deque<std::unique_ptr<CMsgQueueEventIntf>> m_events;
    CWaitingRequestList m_waiting;
    CWaitEvent m_newEvent;
};
