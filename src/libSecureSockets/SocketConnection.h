// One link to a server: a TCP socket that carries frames, or a WinInet request that carries the tunnel's texts.
//
// It numbers and queues what goes out, encrypts and decrypts, and matches answers with the caller who waits for them.
// It does no I/O: once it is added to a CSocketOverlappedIO, a send and a receive thread share it and call the last
// two groups below. A link that breaks stays broken; a recovery makes a new object.
//
// Locks: one mutex guards the ids, the secure channel and the answer slot. The queue's lock is taken inside it. It is
// never held while the listener is called.
#pragma once

#include "foundation/Clock.h"
#include "libSecureSockets/FrameParser.h"
#include "libSecureSockets/MessageQueue.h"
#include "libSecureSockets/SocketHelper.h"
#include "libSecureSockets/WorkerThread.h"

#include <atomic>
#include <condition_variable>

namespace libSecureSockets
{

class CSocketSSL;
class CWinInetRequest;
struct WinInetSession;

// Whatever these refer to has to outlive the connection's I/O threads.
struct ConnectionListener
{
    ReceiveCallback onReceive{};       // On the receive thread.
    std::function<void()> onDropped{}; // On the send thread, when IsAlive has turned false.
};

struct TunnelReply
{
    std::optional<std::string> body{};
    bool timedOut = false;
};

class CSocketConnection
{
public:
    CSocketConnection(CSocketHandle socket, ConnectionListener listener, const ISystemFunctions& clock);
    // The session is asynchronous, and stays open until the I/O threads have dropped the connection.
    CSocketConnection(const WinInetSession& session, ConnectionListener listener, const ISystemFunctions& clock);
    ~CSocketConnection();

    // --- For the owner, on any thread. Only one caller at a time may wait for an answer. ---

    // True until the send thread has dropped the connection.
    bool IsAlive() const { return m_alive; }
    // Has the link dropped as if it had broken, and ends a wait for an answer at once.
    void Abort();

    // Until the channel's handshake is complete, frames go out plain and only handshake frames are let in.
    void SetSecureChannel(std::shared_ptr<CSocketSSL> channel);

    // Queues a post, which gets a number unless it has one. False when the connection is not alive.
    bool PostFrame(CSocketMessageHolder frame, bool priority = false);
    // Queues a post under a new number, and does so even when dead, so that the next recovery finds it.
    void Repost(CSocketMessageHolder frame);
    // The response; null when the link breaks or the time runs out.
    CSocketMessageHolder SendRequestAndWait(CSocketMessageHolder frame, DWORD timeoutMs);
    // After a reply without a body, the connection has to be replaced.
    TunnelReply SendTunnelText(std::string text, DWORD timeoutMs);

    CMessageQueue& GetOutgoingQueue() { return m_outgoing; }
    // Of the last post or request from the server; kNoMessageId before the first.
    std::uint32_t GetLastReceivedMessageId() const { return m_lastReceivedMessageId; }

    // --- For both I/O threads. ---

    SOCKET GetSocket() const { return m_socket; }
    // Null on a TCP connection.
    CWinInetRequest* GetHttpRequest() const { return m_httpRequest.get(); }
    // Names the connection in the log.
    int GetNumber() const { return m_number; }
    // Ends the exchange of a tunnel text.
    void OnTunnelAnswer(std::optional<std::string> body);

    // --- For the send thread. ---

    const CSignal& GetSendEvent() const { return m_sendEvent; }
    std::optional<std::string> TakePendingTunnelText();
    // The frame as it goes onto the wire; null when it cannot be encrypted.
    CSocketMessageHolder PrepareFrameForSend(const CSocketMessageHolder& queued);
    // The last step of dropping the connection: no I/O is under way, and the receive thread has let go.
    void Close();

    // --- For the receive thread. ---

    const CSignal& GetReceiveEvent() const { return m_receiveEvent; }
    bool IsBroken() const { return m_broken; }
    // False means a protocol error.
    bool OnDataReceived(ByteView bytes);
    void OnConnectionLost();

private:
    void SetSocketOptions();
    void Enqueue(CSocketMessageHolder frame, FrameKind kind, bool priority);
    // Waits for `answered` with `lock` held; false when the time ran out, true also when the link broke.
    bool WaitForAnswer(std::unique_lock<std::mutex>& lock, DWORD timeoutMs, const std::function<bool()>& answered);
    void MarkBroken();
    std::shared_ptr<CSocketSSL> GetSecureChannel() const;
    CSocketMessageHolder Unprotect(CSocketMessageHolder frame) const;
    void DeliverFrame(CSocketMessageHolder frame);

    const ConnectionListener m_listener;
    const ISystemFunctions& m_clock;
    const int m_number;
    const CSignal m_sendEvent;
    const CSignal m_receiveEvent;
    CSocketHandle m_socket;
    std::unique_ptr<CWinInetRequest> m_httpRequest;

    std::atomic<bool> m_alive = true;
    std::atomic<bool> m_broken = false; // No answer will come any more. Set under the mutex.
    std::atomic<std::uint32_t> m_lastReceivedMessageId = kNoMessageId;
    CMessageQueue m_outgoing;
    CFrameParser m_parser;

    mutable std::mutex m_mutex;
    std::condition_variable m_answerArrived;
    std::shared_ptr<CSocketSSL> m_secureChannel;
    std::uint32_t m_nextMessageId = 1;
    std::optional<std::uint32_t> m_awaitedId;
    CSocketMessageHolder m_response;
    std::optional<std::string> m_pendingTunnelText;
    std::optional<TunnelReply> m_tunnelReply;
};

} // namespace libSecureSockets
