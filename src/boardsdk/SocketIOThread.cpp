/*
 * Runs one wait over three events of its own and one event per socket, and does the matching work
 * when one is signalled. Other threads change the socket list and the send queue under their locks
 * and set an event; the thread then copies the list or empties the queue. It waits on private
 * copies of the list and the handles, so changes take effect when it refreshes them. A socket
 * whose reading or sending throws is removed, and the others go on.
 */
#include "boardsdk/SocketIOThread.h"

#include "boardsdk/BusLog.h"
#include "boardsdk/Exceptions.h"
#include "boardsdk/Sockets.h"

namespace
{
// The order must match the handle array in Run. Socket i of the thread's copy has index
// FirstSocket + i, so a wait result of 5 means own[2].
enum OwnHandle
{
    StopEvent,
    SocketsChanged,
    FramesQueued,
    FirstSocket
};

// A failing wait is tolerated this often in the thread's life.
constexpr int kMaxWaitErrors = 4;
} // namespace

CSocketIOThread::~CSocketIOThread()
{
    // The thread is ended first, so nothing else serves the sockets while they are told of the
    // closure.
    Stop();
    WaitForStop();
    std::vector<CIntfRef<MessagingSocketIntf>> held;
    {
        const CCriticalSectionProtectScope hold(m_csSockets);
        // The list is moved out under the lock and walked after its release, so OnClosed is not
        // called with the socket-list lock held.
        held.swap(m_sockets);
    }
    for (const CIntfRef<MessagingSocketIntf>& socket : held)
        socket->OnClosed();
    const CCriticalSectionProtectScope hold(m_csSendQueue);
    m_sendQueue.clear();
}

void CSocketIOThread::QueueMessage(MessagingSocketIntf* socket, MessageIntf* message)
{
    if (!socket || !message)
        return;
    CIntfRef<MessageBufferIntf> buffer;
    // The message becomes bytes on the calling thread, before the lock is taken, so a slow one
    // does not hold up the queue. A message that yields no buffer is dropped.
    message->Serialize(buffer);
    if (!buffer)
        return;
    const CCriticalSectionProtectScope hold(m_csSendQueue);
    m_sendQueue.push_back({socket, buffer});
    // Set while the queue lock is held. SendQueued resets the event under the same lock, so a
    // frame queued just after it finishes cannot lose its signal.
    m_sendSignal.Set();
}

// Null and a socket without a usable event are refused with false too, so SelectEvents must have
// succeeded before a socket is added.
bool CSocketIOThread::AddSocket(MessagingSocketIntf* socket)
{
    const CCriticalSectionProtectScope hold(m_csSockets);
    if (!socket || static_cast<int32_t>(m_sockets.size()) >= kMaxSockets)
        return false;
    // A socket without an event would make every wait of the thread fail.
    const CSocketEvent* event = socket->GetSocketEvent();
    if (!event || !event->GetHandle())
        return false;
    m_sockets.emplace_back(socket);
    m_socketsChanged.Set();
    return true;
}

bool CSocketIOThread::RemoveSocket(MessagingSocketIntf* socket)
{
    // This reference keeps the object alive between its erasure from the list and the OnClosed
    // call.
    CIntfRef<MessagingSocketIntf> removed;
    {
        const CCriticalSectionProtectScope hold(m_csSockets);
        const auto found = std::ranges::find(m_sockets, socket);
        if (found == m_sockets.end())
            return false;
        // Takes the send-queue lock inside the socket-list lock, which is the required order.
        RemoveQueuedMessages(socket);
        removed = *found;
        m_sockets.erase(found);
        m_socketsChanged.Set();
    }
    removed->OnClosed();
    return true;
}

int32_t CSocketIOThread::GetSocketCount()
{
    const CCriticalSectionProtectScope hold(m_csSockets);
    return static_cast<int32_t>(m_sockets.size());
}

// The copy holds its own references, so the caller can use the sockets without the lock, though
// one may be removed from the thread in the meantime.
std::vector<CIntfRef<MessagingSocketIntf>> CSocketIOThread::GetSockets()
{
    const CCriticalSectionProtectScope hold(m_csSockets);
    return m_sockets;
}

bool CSocketIOThread::HasSocket(MessagingSocketIntf* socket)
{
    const CCriticalSectionProtectScope hold(m_csSockets);
    return std::ranges::find(m_sockets, socket) != m_sockets.end();
}

void CSocketIOThread::RemoveQueuedMessages(MessagingSocketIntf* socket)
{
    const CCriticalSectionProtectScope hold(m_csSendQueue);
    std::erase_if(m_sendQueue, [socket](const CSendQueueItem& item) { return item.socket == socket; });
}

void CSocketIOThread::RefreshSockets(std::vector<CIntfRef<MessagingSocketIntf>>& own, std::vector<HANDLE>& handles)
{
    const CCriticalSectionProtectScope hold(m_csSockets);
    // The references in the copy keep a socket alive for this thread even when another thread
    // removes it before the next refresh.
    own = m_sockets;
    // Cuts the array back to the thread's own three handles before the socket handles are
    // appended.
    handles.resize(FirstSocket);
    for (const CIntfRef<MessagingSocketIntf>& socket : own)
    {
        CSocketEvent* event = socket->GetSocketEvent();
        // A null is still added, so that the handles and the sockets keep matching positions.
        handles.push_back(event ? event->GetHandle() : nullptr);
    }
    // Reset under the lock that AddSocket and RemoveSocket hold when they set it: a change is
    // either in this copy or signalled again.
    m_socketsChanged.Reset();
}

void CSocketIOThread::SendQueued()
{
    // Both locks are held until the queue is empty, in the required order. RemoveSocket below
    // takes them again, so they must allow the same thread to enter twice.
    const CCriticalSectionProtectScope holdSockets(m_csSockets);
    const CCriticalSectionProtectScope holdQueue(m_csSendQueue);
    while (!m_sendQueue.empty())
    {
        // The item leaves the queue before it is sent. RemoveSocket may erase further items of
        // this socket, which is harmless because the loop keeps no iterator, and the item's own
        // reference keeps the socket valid.
        CSendQueueItem item = std::move(m_sendQueue.front());
        m_sendQueue.pop_front();
        try
        {
            item.socket->Send(item.buffer.Get());
        }
        catch (const CExceptionBase& exception)
        {
            exception.Print();
            RemoveSocket(item.socket.Get());
        }
    }
    m_sendSignal.Reset();
}

void CSocketIOThread::ServeSocket(MessagingSocketIntf* socket)
{
    CSocketEvent* event = socket->GetSocketEvent();
    const uint32_t events = event ? event->GetEvents() : SocketEvents::EnumFailed;
    if (events == SocketEvents::EnumFailed)
    {
        // Only this socket is given up: the others of the thread are still served.
        LogMessage("CSocketIOThread::Run(): the events of a socket cannot be read; it is closed.\n");
        RemoveSocket(socket);
        return;
    }
    try
    {
        // What arrived before a closure is read first; the read then meets the closure and throws.
        if (events & (SocketEvents::Readable | SocketEvents::Closed))
            socket->OnReadable();
        // Reached when the read did not throw on the closure; the socket is removed all the same.
        if (events & SocketEvents::Closed)
        {
            RemoveSocket(socket);
            return;
        }
        if (events & SocketEvents::Writable)
            socket->Send(nullptr);
    }
    catch (const CExceptionBase& exception)
    {
        exception.Print();
        RemoveSocket(socket);
    }
}

void CSocketIOThread::Run()
{
    std::vector<CIntfRef<MessagingSocketIntf>> own;
    // Starts with no sockets. Any added before the thread started have already set the second
    // event, and the first rounds pick them up.
    std::vector<HANDLE> handles = {GetStopEvent(), m_socketsChanged.GetHandle(), m_sendSignal.GetHandle()};
    int errors = 0;
    for (;;)
    {
        const int32_t result = WaitForEvents(handles.data(), static_cast<int32_t>(handles.size()), kNoTimeOut);
        if (result < 0)
        {
            LogMessage("CSocketIOThread::Run(): Timed out or an error occured in CThreadBase::WaitForEvents (error "
                       "%d).  Stopping thread.",
                       result);
            // Four failures are survived and the fifth ends the thread. The count is shared with
            // the range check below and is not reset by a good wait.
            if (++errors > kMaxWaitErrors)
                break;
            // A socket whose event is gone makes every wait fail: look at the list again.
            RefreshSockets(own, handles);
            continue;
        }
        if (result >= MAXIMUM_WAIT_OBJECTS)
        {
            LogMessage("CSocketIOThread::Run(): Event number out of range (event %d).  Stopping thread.\n", result);
            if (++errors > kMaxWaitErrors)
                break;
            continue;
        }
        if (result == StopEvent)
            break;
        if (result == SocketsChanged)
            RefreshSockets(own, handles);
        else if (result == FramesQueued)
            SendQueued();
        else if (static_cast<size_t>(result - FirstSocket) < own.size())
            ServeSocket(own[result - FirstSocket].Get());
    }
    // Gives up the thread's references only. Sockets still in m_sockets are told of the closure by
    // the destructor.
    own.clear();
}
