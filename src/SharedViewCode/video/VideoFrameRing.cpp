/*
 * Stores frames in a circle of slots: Push advances m_head, Drain advances m_tail, and Clear
 * resets both.
 */
#include "SharedViewCode/video/VideoFrameRing.h"

namespace CorvaneClient
{

int CVideoFrameRing::GetPending() const
{
    const int head = m_head.load(std::memory_order_acquire);
    const int tail = m_tail.load(std::memory_order_acquire);
    // Adding kSlots keeps the difference from going negative after a wrap: head 3 and tail 250
    // give 9.
    return (head - tail + kSlots) % kSlots;
}

bool CVideoFrameRing::Push(std::span<const std::uint8_t> frame)
{
    if (GetPending() >= kMaxPending)
        return false;
    const int head = m_head.load(std::memory_order_relaxed);
    m_slots[head].assign(frame.begin(), frame.end());
    // Published after the slot is filled, so a consumer that sees the new head sees the whole
    // frame.
    m_head.store((head + 1) % kSlots, std::memory_order_release);
    return true;
}

void CVideoFrameRing::Clear()
{
    for (std::vector<std::uint8_t>& slot : m_slots)
        slot = {};
    m_head.store(0, std::memory_order_release);
    m_tail.store(0, std::memory_order_release);
}

} // namespace CorvaneClient
