// The base of an object at one end of a board bus connection, with the blocking request and answer.
//
// Threads: SetConnection runs on the thread that attaches or detaches (the connecting thread, or the incoming-queue
// thread when the peer closed); OnMessageReceived on the incoming-queue thread; SendMessage and SendBlockingMessage on
// any thread. The object's lock is held through a whole blocking exchange, so the requests of one object run one after
// the other, and a SetConnection waits for the exchange under way (at most its time-out).
#pragma once

#include "boardsdk/BusInterfaces.h"

class CConnectedObjectBase : public ConnectedObjectIntf
{
public:
    void SetConnection(COutgoingMessageQueueIntf* outgoing, CIncomingMessageQueueIntf* incoming,
                       MessagingSocketIntf* socket) override;
    bool IsConnected() override;
    void GetMessagingSocket(CIntfRef<MessagingSocketIntf>& socket) override;
    // Queues the message for the connection's I/O thread; without a connection it is dropped.
    void SendMessage(MessageIntf* message) override;
    // Sends a request (kind 2) and waits up to the time-out for its answer's body, which `response` receives; it stays
    // empty on a time-out. A closed connection does not end the wait early. Without a connection or for another kind
    // of message nothing happens, and `response` keeps its value.
    void SendBlockingMessage(MessageIntf* request, CIntfRef<MessageBufferIntf>& response, DWORD timeOutMs) override;

protected:
    // Run after SetConnection has stored the connection, outside the object's lock, on the thread that called it.
    virtual void OnConnected() {}
    virtual void OnDisconnected() {}

private:
    CSCriticalSection m_lock;
    CIntfRef<MessagingSocketIntf> m_pMessagingSocket;
    COutgoingMessageQueueIntf* m_pOutgoingQueue = nullptr;
    CIncomingMessageQueueIntf* m_pIncomingQueue = nullptr;
};
