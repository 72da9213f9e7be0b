// The frames of the webcam on their way from DirectShow's streaming thread to the user-interface thread. It takes no
// lock: one thread pushes and one other thread drains, and a push never waits.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

namespace CorvaneClient
{

class CVideoFrameRing
{
public:
    static constexpr int kSlots = 256;
    // Fewer than the slots, so that the producer never reaches a slot that the consumer is still emptying.
    static constexpr int kMaxPending = 200;

    // Producer. False when the ring is full; the frame is then dropped.
    bool Push(std::span<const std::uint8_t> frame);

    // Consumer. Hands each frame pending now to `take`, oldest first, and frees it. Stops early, leaving the rest for
    // Clear, as soon as `take` returns false.
    template <class Take>
    int Drain(Take take)
    {
        const int count = GetPending();
        for (int drained = 0; drained < count; ++drained)
        {
            const int tail = m_tail.load(std::memory_order_relaxed);
            std::vector<std::uint8_t> frame = std::move(m_slots[tail]);
            m_slots[tail] = {};
            m_tail.store((tail + 1) % kSlots, std::memory_order_release);
            if (!take(std::span<const std::uint8_t>(frame)))
                return drained + 1;
        }
        return count;
    }

    int GetPending() const;

    // Only while nobody pushes.
    void Clear();

private:
    std::array<std::vector<std::uint8_t>, kSlots> m_slots{};
    std::atomic<int> m_head{0}; // the next slot to fill
    std::atomic<int> m_tail{0}; // the next slot to drain
};

} // namespace CorvaneClient
