#include "libSecureSockets/MessageQueue.h"

#include <algorithm>
#include <utility>

namespace libSecureSockets
{

std::optional<std::vector<CSocketMessageHolder>> FrameBackup::GetPostsAfter(std::uint32_t lastReceivedId) const
{
    if (std::ranges::find(unansweredHellos, lastReceivedId) != unansweredHellos.end())
        return std::nullopt;
    auto firstMissed = history.begin();
    if (lastReceivedId != kNoMessageId && lastReceivedId != idBeforeHistory)
    {
        const auto received = std::ranges::find(history, lastReceivedId, &CSocketMessage::GetMessageId);
        if (received == history.end())
            return std::nullopt;
        firstMissed = std::next(received);
    }

    std::vector<CSocketMessageHolder> posts(firstMissed, history.end());
    posts.insert(posts.end(), pending.begin(), pending.end());
    std::erase_if(posts, [](const auto& frame) { return frame->GetKind() != FrameKind::Post; });
    return posts;
}

void FrameBackup::AddUnansweredHello(const FrameBackup& brokenLink)
{
    // What is still pending never went out: the send thread moves a frame into the history before it writes it.
    for (const CSocketMessageHolder& frame : brokenLink.history)
    {
        if (frame->GetDataType() == DataType::ClientHello)
            unansweredHellos.push_back(frame->GetMessageId());
    }
}

void CMessageQueue::SetHistoryLimit(std::size_t bytes)
{
    const std::lock_guard lock(m_mutex);
    m_historyLimit = bytes;
}

bool CMessageQueue::Push(CSocketMessageHolder frame, bool priority)
{
    const std::lock_guard lock(m_mutex);
    m_pending.Push({std::move(frame), priority});
    return m_pending.GetCount() == 1;
}

CSocketMessageHolder CMessageQueue::PopForSend()
{
    const std::lock_guard lock(m_mutex);
    const auto entry = m_pending.Pop();
    if (!entry)
        return nullptr;
    if (m_historyLimit > 0)
        RecordInHistory(entry->frame);
    return entry->frame;
}

std::size_t CMessageQueue::GetPendingCount() const
{
    const std::lock_guard lock(m_mutex);
    return m_pending.GetCount();
}

void CMessageQueue::RemovePendingIf(const std::function<bool(const CSocketMessage&)>& remove)
{
    const std::lock_guard lock(m_mutex);
    m_pending.RemoveIf([&](const Entry& entry) { return remove(*entry.frame); });
}

FrameBackup CMessageQueue::TakeBackup()
{
    const std::lock_guard lock(m_mutex);
    FrameBackup backup{std::exchange(m_history, {}), std::exchange(m_idBeforeHistory, kNoMessageId), {}};
    m_historyBytes = 0;
    while (const auto entry = m_pending.Pop())
        backup.pending.push_back(entry->frame);
    return backup;
}

void CMessageQueue::RecordInHistory(CSocketMessageHolder frame)
{
    m_historyBytes += frame->GetFrameSize();
    m_history.push_back(std::move(frame));
    while (m_historyBytes > m_historyLimit && m_history.size() > 1)
    {
        m_historyBytes -= m_history.front()->GetFrameSize();
        m_idBeforeHistory = m_history.front()->GetMessageId();
        m_history.pop_front();
    }
}

} // namespace libSecureSockets
