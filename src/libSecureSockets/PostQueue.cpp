#include "libSecureSockets/PostQueue.h"

namespace libSecureSockets
{

bool CPostQueue::Push(QueuedPost post)
{
    const std::lock_guard lock(m_mutex);
    if (m_closed)
        return false;
    m_posts.Push(std::move(post));
    m_changed.notify_one();
    return true;
}

bool CPostQueue::PutBack(QueuedPost post)
{
    const std::lock_guard lock(m_mutex);
    if (m_closed)
        return false;
    m_posts.PutBack(std::move(post));
    m_changed.notify_one();
    return true;
}

std::optional<QueuedPost> CPostQueue::Pop()
{
    const std::lock_guard lock(m_mutex);
    return m_posts.Pop();
}

std::size_t CPostQueue::GetCount() const
{
    const std::lock_guard lock(m_mutex);
    return m_posts.GetCount();
}

void CPostQueue::RemoveIf(const std::function<bool(const QueuedPost&)>& remove)
{
    const std::lock_guard lock(m_mutex);
    m_posts.RemoveIf(remove);
}

bool CPostQueue::Wait()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_closed || m_woken || m_posts.GetCount() > 0; });
    m_woken = false;
    return !m_closed;
}

void CPostQueue::Wake()
{
    const std::lock_guard lock(m_mutex);
    m_woken = true;
    m_changed.notify_one();
}

void CPostQueue::Close()
{
    const std::lock_guard lock(m_mutex);
    m_closed = true;
    m_posts.Clear();
    m_changed.notify_one();
}

} // namespace libSecureSockets
