// Throttles screen rectangles that keep changing, such as a clock or a video, to one copy a second, and makes a last
// copy when they have stopped. A rectangle is known by its exact coordinates. One thread at a time.
#pragma once

#include "foundation/Clock.h"
#include "framework/Geometry.h"

#include <chrono>
#include <vector>

namespace CorvaneClient
{
class CTimeStampedRectList
{
public:
    // The clock must outlive the list.
    explicit CTimeStampedRectList(const ISystemFunctions& clock = SystemClock());

    // Appends a changed rectangle to `toCopy`, unless it has to wait.
    void Add(std::vector<CRect>& toCopy, const CRect& rect);
    // Appends the rectangles whose wait has ended since the last call, and forgets quiet ones. Call it on every tick.
    void Expire(std::vector<CRect>& toCopy);

private:
    struct CountingEntry
    {
        CRect rect;
        std::chrono::seconds lastReport;
        int hitCount = 0; // Reports after the first.
    };

    struct ThrottledEntry
    {
        CRect rect;
        std::chrono::seconds due;
    };

    void Count(const CRect& rect, std::chrono::seconds now);
    // Since construction. Unlike the time of day it never steps back, which would freeze the throttled rectangles.
    std::chrono::seconds ReadClock();

    const ISystemFunctions& m_clock;
    DWORD m_lastTickCount;
    std::chrono::milliseconds m_elapsed{};
    std::chrono::seconds m_lastCollection{};
    std::vector<CountingEntry> m_counting;
    std::vector<ThrottledEntry> m_throttled;
};
} // namespace CorvaneClient
