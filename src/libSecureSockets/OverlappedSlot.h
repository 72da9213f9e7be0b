// One direction of one connection, as an I/O thread sees it.
//
// Only that thread calls Serve and Drop: Windows ties an overlapped operation to the thread that started it. One event
// stands for everything (new work, a finished operation, the end), and starting an operation clears it. So it is only
// a hint: the state is looked at after every start.
#pragma once

#include "libSecureSockets/SocketConnection.h"

namespace libSecureSockets
{

class COverlappedSlot
{
public:
    virtual ~COverlappedSlot() = default;

    bool Serves(const CSocketConnection& connection) const { return m_connection.get() == &connection; }
    const CSignal& GetEvent() const { return m_event; }

    // Any thread: has the slot dropped.
    void MarkDead();
    bool IsDead() const { return m_dead; }

    // Does what can be done without waiting. False when the slot has to be dropped.
    virtual bool Serve() = 0;
    virtual void Drop() = 0;

protected:
    COverlappedSlot(std::shared_ptr<CSocketConnection> connection, const CSignal& event);

    enum class Completion
    {
        Pending,
        Done,
        Failed, // WSAGetLastError has the reason.
    };

    // `start` calls WSASend or WSARecv with the block that it is given. False leaves the reason in WSAGetLastError.
    bool StartOperation(const std::function<int(WSAOVERLAPPED&)>& start);
    bool IsInFlight() const { return m_inFlight; }
    Completion CheckOperation(DWORD& bytes);
    // Returns when the system has let go of the operation's buffers.
    void CancelOperation();

    const std::shared_ptr<CSocketConnection> m_connection;

private:
    const CSignal& m_event;
    std::atomic<bool> m_dead = false;
    WSAOVERLAPPED m_overlapped{};
    bool m_inFlight = false;
};

// Writes the connection's frames or tunnel texts, one at a time. It is dropped after the receive slot and closes the
// connection; a failed send therefore only aborts the link.
class CSendSlot final : public COverlappedSlot
{
public:
    explicit CSendSlot(const std::shared_ptr<CSocketConnection>& connection);

    bool Serve() override;
    void Drop() override;

private:
    void SendTunnelText(CWinInetRequest& request);
    // Each is false when the link cannot go on.
    bool SendFrames();
    bool TakeFrame(const CSocketMessageHolder& queued);
    bool SendRest();

    CSocketMessageHolder m_frame; // Owns the bytes of m_unsent.
    ByteView m_unsent;
};

// Reads the connection's socket or HTTP answers, and is the first to be dropped, however the link ends.
class CRecvSlot final : public COverlappedSlot
{
public:
    // `onDropped` has the send slot dropped.
    CRecvSlot(const std::shared_ptr<CSocketConnection>& connection, std::function<void()> onDropped);

    bool Serve() override;
    void Drop() override;

private:
    void ReadTunnelAnswer(CWinInetRequest& request);
    // Each is false when the link has ended.
    bool ReceiveFrames();
    bool StartReceive();

    const std::function<void()> m_onDropped;
    Bytes m_buffer;
};

} // namespace libSecureSockets
