// The frames that one connection still has to send, and the ones it sent last, which a recovery may have to send
// again. Any thread may call; the lock is held only inside a call.
#pragma once

#include "libSecureSockets/PriorityList.h"
#include "libSecureSockets/SocketMessage.h"

#include <mutex>

namespace libSecureSockets
{

// What a dead connection leaves behind for the recovery. Each link numbers its frames from 1, so a number means
// something only together with the link that it went out on: the frames here are those of the dead link, and
// `unansweredHellos` holds the numbers of the hellos that later links broke under, each on its own link.
struct FrameBackup
{
    std::deque<CSocketMessageHolder> history;     // Sent, oldest first.
    std::uint32_t idBeforeHistory = kNoMessageId; // The frame that left the history last.
    std::vector<CSocketMessageHolder> pending;    // Never sent.
    std::vector<std::uint32_t> unansweredHellos;  // A server that took one of them names it as its last frame.

    // The posts that a server lacks whose last received frame is `lastReceivedId` (kNoMessageId: none at all), in
    // sending order. Nothing when the history does not reach back that far, so that there would be a gap, and
    // nothing when the number may be that of a later link's hello, which says nothing of what the server has of this
    // link: either guess could lose posts or send them twice.
    std::optional<std::vector<CSocketMessageHolder>> GetPostsAfter(std::uint32_t lastReceivedId) const;
    // Keeps the number of the hello that `brokenLink` went out with, if it went out.
    void AddUnansweredHello(const FrameBackup& brokenLink);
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
