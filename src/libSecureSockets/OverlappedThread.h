// An I/O thread: it sleeps on the events of its slots and serves them.
//
// Any thread may call. The lock guards only the list of slots: they are served without it, and only the thread itself
// removes one. The destructor has every slot dropped and waits for the thread.
#pragma once

#include "libSecureSockets/OverlappedSlot.h"

namespace libSecureSockets
{

enum class IODirection
{
    Send,
    Receive,
};

class COverlappedThread final : public CThread
{
public:
    COverlappedThread(IODirection direction, std::size_t capacity);
    ~COverlappedThread() override;

    // False when the thread is full.
    bool AddSlot(std::shared_ptr<COverlappedSlot> slot);
    // False when the connection is not served here.
    bool MarkConnectionDead(const CSocketConnection& connection);

private:
    using Slots = std::vector<std::shared_ptr<COverlappedSlot>>;

    void Run() override;
    Slots GetSlots() const;
    void ServeSlots();
    bool WaitForWork() const;
    void DropSlot(const std::shared_ptr<COverlappedSlot>& slot);

    const IODirection m_direction;
    const std::size_t m_capacity;
    const CSignal m_update;
    std::atomic<bool> m_stopping = false;
    mutable std::mutex m_mutex;
    Slots m_slots;
};

} // namespace libSecureSockets
