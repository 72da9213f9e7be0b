// The frames that one connection still has to send, and the ones it sent last, which a recovery may have to send
// again. Any thread may call; the lock is held only inside a call.
#pragma once

#include "libSecureSockets/PriorityList.h"
#include "libSecureSockets/SocketMessage.h"

#include <mutex>

namespace libSecureSockets
{

// What a dead connection leaves behind for the recovery.
struct FrameBackup
{
    std::deque<CSocketMessageHolder> history;     // Sent, oldest first.
    std::uint32_t idBeforeHistory = kNoMessageId; // The frame that left the history last.
    std::vector<CSocketMessageHolder> pending;    // Never sent.

    // The posts that a server lacks whose last received frame is `lastReceivedId` (kNoMessageId: none at all), in
    // sending order. Nothing when the history does not reach back that far, so that there would be a gap.
    std::optional<std::vector<CSocketMessageHolder>> GetPostsAfter(std::uint32_t lastReceivedId) const;
};

class CMessageQueue
{
public:
    // The history keeps the latest frames that fit into `bytes`, and always the last one. 0 keeps no history.
    void SetHistoryLimit(std::size_t bytes);

    // True when nothing was pending before, so that the sender may be asleep.
    bool Push(CSocketMessageHolder frame, bool priority);
    // The next frame, which now counts as sent; null when none is pending.
    CSocketMessageHolder PopForSend();
    std::size_t GetPendingCount() const;

    // Asks about each pending frame in sending order, under the lock.
    void RemovePendingIf(const std::function<bool(const CSocketMessage&)>& remove);

    // Empties the queue.
    FrameBackup TakeBackup();

private:
    struct Entry
    {
        CSocketMessageHolder frame;
        bool priority = false;
    };

    void RecordInHistory(CSocketMessageHolder frame);

    mutable std::mutex m_mutex;
    CPriorityList<Entry> m_pending;
    std::deque<CSocketMessageHolder> m_history;
    std::uint32_t m_idBeforeHistory = kNoMessageId;
    std::size_t m_historyBytes = 0;
    std::size_t m_historyLimit = 0;
};

} // namespace libSecureSockets
