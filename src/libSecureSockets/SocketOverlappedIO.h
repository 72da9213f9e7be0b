// The send and receive threads that do all I/O of some connections.
//
// However a connection ends, its receive thread drops it first and then has its send thread drop and close it. The
// destructor does that for all connections and returns when the threads have ended, so no listener is called
// afterwards; it must not run on one of those threads. Any thread may make the other calls.
//
// Lock order: a CThreadQueue's lock, then a COverlappedThread's.
#pragma once

#include "libSecureSockets/OverlappedThread.h"

namespace libSecureSockets
{

// The threads of one direction.
class CThreadQueue
{
public:
    CThreadQueue(IODirection direction, std::size_t capacityPerThread);

    // Gives the slot to the first thread with room, or to a new one. False when that does not start.
    bool AddSlot(const std::shared_ptr<COverlappedSlot>& slot);
    // False when no thread has the connection.
    bool MarkConnectionDead(const CSocketConnection& connection);

private:
    const IODirection m_direction;
    const std::size_t m_capacityPerThread;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<COverlappedThread>> m_threads;
};

class CSocketOverlappedIO
{
public:
    // Without `shareThreads` every connection gets two threads of its own.
    explicit CSocketOverlappedIO(bool shareThreads = false);

    bool AddConnection(const std::shared_ptr<CSocketConnection>& connection, std::wstring& error);
    // Does not wait, and the connection's listener hears of no loss.
    bool RemoveConnection(const CSocketConnection& connection, std::wstring& error);

private:
    void DropFromSendThread(const CSocketConnection& connection);

    CThreadQueue m_sendThreads;
    CThreadQueue m_receiveThreads; // Ends first.
};

} // namespace libSecureSockets
