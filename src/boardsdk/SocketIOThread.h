// A thread that does all reading and writing of up to 61 framed connections, and sends the frames that other threads
// queue for them. Frames leave in the order they were queued, one whole frame after another.
//
// Lock order: the connection manager's lock, then the socket-list lock, then the send-queue lock, then the incoming
// queue's lock.
#pragma once

#include "boardsdk/BusInterfaces.h"
#include "boardsdk/ThreadBase.h"

#include <deque>
#include <vector>

class CConnectionManager;

class CSocketIOThread : public CThreadBase, public COutgoingMessageQueueIntf
{
public:
    // One wait covers at most 64 handles, and three are the thread's own.
    static constexpr int32_t kMaxSockets = MAXIMUM_WAIT_OBJECTS - 3;

    explicit CSocketIOThread(CConnectionManager* manager) : m_pManager(manager) {}
    // Stops the thread, then tells every socket it still holds that it closed.
    ~CSocketIOThread() override;

    void QueueMessage(MessagingSocketIntf* socket, MessageIntf* message) override;

    // False when the thread already holds kMaxSockets.
    bool AddSocket(MessagingSocketIntf* socket);
    // Drops the socket's queued frames and then, outside the socket-list lock, calls its OnClosed. False when the
    // thread did not hold it.
    bool RemoveSocket(MessagingSocketIntf* socket);
    int32_t GetSocketCount();
    std::vector<CIntfRef<MessagingSocketIntf>> GetSockets();
    bool HasSocket(MessagingSocketIntf* socket);

    void Run() override;

private:
    struct CSendQueueItem
    {
        CIntfRef<MessagingSocketIntf> socket;
        CIntfRef<MessageBufferIntf> buffer;
    };

    void RemoveQueuedMessages(MessagingSocketIntf* socket);
    void RefreshSockets(std::vector<CIntfRef<MessagingSocketIntf>>& own, std::vector<HANDLE>& handles);
    void SendQueued();
    void ServeSocket(MessagingSocketIntf* socket);

    CConnectionManager* m_pManager;
    CSCriticalSection m_csSockets;
    std::vector<CIntfRef<MessagingSocketIntf>> m_sockets;
    CWaitEvent m_socketsChanged;
    CSCriticalSection m_csSendQueue;
    std::deque<CSendQueueItem> m_sendQueue;
    CWaitEvent m_sendSignal;
};
