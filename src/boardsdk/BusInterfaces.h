// The interfaces through which the parts of the board bus reach each other.
//
//     CConnectionManager ── owns ──> CIncomingMessageQueue (one thread: frames, answers, closures, in order)
//             │           └─ owns ──> CSocketIOThread × n (up to 61 sockets each: all reading and writing)
//             └─ attaches a ConnectedObjectIntf to a MessagingSocketIntf held by one I/O thread
#pragma once

#include "boardsdk/Message.h"

class CSocketEvent;
class ConnectedObjectIntf;

// What the I/O threads and the connections hand to the one incoming-queue thread. Any thread may call; each call
// queues an event that the queue's thread processes in order.
class CIncomingMessageQueueIntf
{
public:
    virtual ~CIncomingMessageQueueIntf() = default;
    virtual void OnIncomingData(ConnectedObjectIntf* object, MessageBufferIntf* buffer) = 0;
    virtual void OnConnectionClosed(ConnectedObjectIntf* object) = 0;
    // Only requests (kind 2) are watched for their answer.
    virtual void MonitorBlockingMessage(MessageIntf* message) = 0;
    virtual void ClearBlockingMessage(MessageIntf* message) = 0;
};

class MessagingSocketIntf;

// Frames for an I/O thread to send. Any thread may call; the message is serialised on the calling thread.
class COutgoingMessageQueueIntf
{
public:
    virtual ~COutgoingMessageQueueIntf() = default;
    virtual void QueueMessage(MessagingSocketIntf* socket, MessageIntf* message) = 0;
};

// One framed TCP connection.
class MessagingSocketIntf : public virtual ObjectIntf
{
public:
    virtual void SetConnectedObject(ConnectedObjectIntf* object) = 0;
    virtual void GetConnectedObject(CIntfRef<ConnectedObjectIntf>& object) = 0;
    virtual void SetListener(CIncomingMessageQueueIntf* queue) = 0;
    virtual CSocketEvent* GetSocketEvent() = 0;
    virtual SOCKET GetSocketHandle() = 0;
    // Reads the frames that have arrived; throws a CExceptionBase when reading fails or the peer closed.
    virtual int OnReadable() = 0;
    // Queues the body (or nothing) and writes until the socket would block.
    virtual void Send(MessageBufferIntf* buffer) = 0;
    virtual void OnClosed() = 0;
    virtual bool ReadFully(uint8_t* buffer, int32_t size, DWORD timeOutMs) = 0;
    virtual bool WriteFully(const uint8_t* data, int32_t size, DWORD timeOutMs) = 0;
};

// One end of a connection: the SDK's client object, or an object that serves a client on the server side.
class ConnectedObjectIntf : public virtual ObjectIntf
{
public:
    // With a socket: connected, the hook OnConnected runs. Without: disconnected, OnDisconnected runs.
    virtual void SetConnection(COutgoingMessageQueueIntf* outgoing, CIncomingMessageQueueIntf* incoming,
                               MessagingSocketIntf* socket) = 0;
    virtual bool IsConnected() = 0;
    virtual void GetMessagingSocket(CIntfRef<MessagingSocketIntf>& socket) = 0;
    virtual void SendMessage(MessageIntf* message) = 0;
    virtual void SendBlockingMessage(MessageIntf* request, CIntfRef<MessageBufferIntf>& response, DWORD timeOutMs) = 0;
    // A frame that is not an answer, on the incoming-queue thread.
    virtual void OnMessageReceived(MessageBufferIntf* buffer) = 0;
};
