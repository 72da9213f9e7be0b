#include "libSecureSockets/SocketOverlappedIO.h"

#include "foundation/Log.h"

namespace libSecureSockets
{
namespace
{

constexpr std::size_t kSharedThreadCapacity = 15;

} // namespace

CThreadQueue::CThreadQueue(IODirection direction, std::size_t capacityPerThread)
    : m_direction(direction), m_capacityPerThread(capacityPerThread)
{
}

bool CThreadQueue::AddSlot(const std::shared_ptr<COverlappedSlot>& slot)
{
    const std::lock_guard lock(m_mutex);
    if (std::ranges::any_of(m_threads, [&](const auto& thread) { return thread->AddSlot(slot); }))
        return true;

    auto thread = std::make_unique<COverlappedThread>(m_direction, m_capacityPerThread);
    thread->AddSlot(slot);
    if (!thread->Start())
        return false;
    m_threads.push_back(std::move(thread));
    return true;
}

bool CThreadQueue::MarkConnectionDead(const CSocketConnection& connection)
{
    const std::lock_guard lock(m_mutex);
    return std::ranges::any_of(m_threads, [&](const auto& thread) { return thread->MarkConnectionDead(connection); });
}

CSocketOverlappedIO::CSocketOverlappedIO(bool shareThreads)
    : m_sendThreads(IODirection::Send, shareThreads ? kSharedThreadCapacity : 1),
      m_receiveThreads(IODirection::Receive, shareThreads ? kSharedThreadCapacity : 1)
{
}

bool CSocketOverlappedIO::AddConnection(const std::shared_ptr<CSocketConnection>& connection, std::wstring& error)
{
    // The send slot comes first: the receive thread may find the link dead at once, and then looks for it.
    if (!m_sendThreads.AddSlot(std::make_shared<CSendSlot>(connection)))
    {
        error = L"Failed to create send message thread.";
        return false;
    }

    const auto dropSendSlot = [this, connection] { DropFromSendThread(*connection); };
    if (!m_receiveThreads.AddSlot(std::make_shared<CRecvSlot>(connection, dropSendSlot)))
    {
        dropSendSlot();
        error = L"Failed to create receive message thread.";
        return false;
    }
    return true;
}

bool CSocketOverlappedIO::RemoveConnection(const CSocketConnection& connection, std::wstring& error)
{
    if (m_receiveThreads.MarkConnectionDead(connection))
        return true;
    error = L"Failed to remove the connection.";
    return false;
}

void CSocketOverlappedIO::DropFromSendThread(const CSocketConnection& connection)
{
    if (!m_sendThreads.MarkConnectionDead(connection))
        LogError(L"Failed to locate dead connection in send thread.");
}

} // namespace libSecureSockets
