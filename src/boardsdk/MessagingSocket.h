// The framed connection: a 4-byte big-endian length, then the body. Reading and writing happen on the I/O thread that
// holds the socket; ReadFully and WriteFully on the thread that connects, before the socket is attached.
#pragma once

#include "boardsdk/BusInterfaces.h"
#include "boardsdk/Sockets.h"

#include <deque>
#include <memory>

// The largest body that a peer may announce. A longer one closes the connection instead of being allocated.
inline constexpr uint32_t kMaxFrameBodySize = 16 * 1024 * 1024;

class MessageBufferProcessorIntf : public virtual ObjectIntf
{
public:
    enum Result
    {
        WouldBlock = 1,
        Progressed = 2,
    };

    virtual void Reset() = 0;
    virtual void GetBuffer(CIntfRef<MessageBufferIntf>& buffer) = 0;
    virtual void SetBuffer(MessageBufferIntf* buffer) = 0;
    virtual bool IsComplete() = 0;
    // One receive or send call. Throws CSystemException on an error and CSocketLibException when the peer closed.
    virtual int Process(CSocketBase& socket) = 0;
};

class CMessageBufferProcessorBase : public MessageBufferProcessorIntf
{
public:
    static constexpr int32_t kPrefixSize = 4;

    void Reset() override;
    void GetBuffer(CIntfRef<MessageBufferIntf>& buffer) override { buffer = m_buffer; }
    void SetBuffer(MessageBufferIntf* buffer) override;

protected:
    // The part of the frame still to be moved.
    std::span<uint8_t> Target();

    CIntfRef<MessageBufferIntf> m_buffer;
    int64_t m_iDone = 0; // prefix bytes included
    uint8_t m_prefix[kPrefixSize] = {};
};

class CMessageBufferReader : public CMessageBufferProcessorBase
{
public:
    void SetBuffer(MessageBufferIntf*) override {}
    bool IsComplete() override;
    // Throws CSocketLibException too for a length above kMaxFrameBodySize.
    int Process(CSocketBase& socket) override;
};

class CMessageBufferWriter : public CMessageBufferProcessorBase
{
public:
    // The most bytes that one send call passes.
    static constexpr size_t kMaxSendSize = 0x10000;

    bool IsComplete() override;
    int Process(CSocketBase& socket) override;
};

class CMessagingSocket : public MessagingSocketIntf
{
public:
    // Selects closed, readable and writable on the socket, which it owns.
    explicit CMessagingSocket(std::unique_ptr<CSocketBase> socket);
    ~CMessagingSocket() override;

    void SetConnectedObject(ConnectedObjectIntf* object) override;
    void GetConnectedObject(CIntfRef<ConnectedObjectIntf>& object) override;
    void SetListener(CIncomingMessageQueueIntf* queue) override;
    CSocketEvent* GetSocketEvent() override;
    SOCKET GetSocketHandle() override;
    int OnReadable() override;
    void Send(MessageBufferIntf* buffer) override;
    // May run on another thread than the I/O thread: the one that removes the socket.
    void OnClosed() override;
    // The time-out applies to each wait for the socket, not to the whole call.
    bool ReadFully(uint8_t* buffer, int32_t size, DWORD timeOutMs) override;
    bool WriteFully(const uint8_t* data, int32_t size, DWORD timeOutMs) override;

private:
    std::unique_ptr<CSocketBase> m_pSocket;
    // Guards the listener and the connected object, which OnClosed may change while OnReadable reads them.
    CSCriticalSection m_csLinks;
    CIncomingMessageQueueIntf* m_pListener = nullptr;
    CIntfRef<ConnectedObjectIntf> m_pConnectedObject;
    CIntfRef<CMessageBufferReader> m_pReader;
    CIntfRef<CMessageBufferWriter> m_pWriter;
    std::deque<CIntfRef<MessageBufferIntf>> m_sendList;
};

// A TCP socket connected to host and port, wrapped; `socket` stays empty when there is no handle in the end. Throws
// CSocketException when creating or connecting fails.
void CreateClientMessagingSocket(CIntfRef<MessagingSocketIntf>& socket, const char* host, uint16_t port, int family,
                                 int type, int protocol, bool noDelay);
// Wraps a socket that a server accepted; empty for an invalid handle.
void CreateAcceptedMessagingSocket(CIntfRef<MessagingSocketIntf>& socket, SOCKET accepted);
