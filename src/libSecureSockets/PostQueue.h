// The posts that wait for the worker thread of a client interface, so that posting never waits for the network.
// Any thread may call; one thread consumes. Once closed, the queue is empty and refuses everything.
#pragma once

#include "libSecureSockets/PriorityList.h"
#include "libSecureSockets/SocketTypes.h"

#include <condition_variable>
#include <mutex>

namespace libSecureSockets
{

struct QueuedPost
{
    bool priority = false;
    Bytes data;
};

class CPostQueue
{
public:
    bool Push(QueuedPost post);
    // Returns a popped post to the front of its priority class.
    bool PutBack(QueuedPost post);
    std::optional<QueuedPost> Pop();
    std::size_t GetCount() const;

    // Asks about each post in sending order, under the lock.
    void RemoveIf(const std::function<bool(const QueuedPost&)>& remove);

    // Sleeps until there is a post, Wake has been called or the queue closes. False when it is closed.
    bool Wait();
    // Ends the current or the next Wait.
    void Wake();

    void Close();

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    CPriorityList<QueuedPost> m_posts;
    bool m_woken = false;
    bool m_closed = false;
};

} // namespace libSecureSockets
