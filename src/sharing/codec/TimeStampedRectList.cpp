/*
 * Add() lets a rectangle through while its reports are being counted; once promoted, it passes
 * only when its due time has come. Expire() supplies the copy that a held-back report missed. Both
 * use one clock in whole seconds, and a rectangle is in one list at most.
 */
#include "sharing/codec/TimeStampedRectList.h"

#include <algorithm>
#include <ranges>

namespace CorvaneClient
{
namespace
{
using std::chrono::seconds;

constexpr seconds kThrottlePeriod{1};
constexpr seconds kForgetAfter{10};
constexpr seconds kStreakGap{1};
// The first report counts as 0, so the sixth promotes.
constexpr int kPromotionCount = 5;
} // namespace

CTimeStampedRectList::CTimeStampedRectList(const ISystemFunctions& clock)
    : m_clock(clock), m_lastTickCount(clock.GetTickCount())
{
}

void CTimeStampedRectList::Add(std::vector<CRect>& toCopy, const CRect& rect)
{
    const seconds now = ReadClock();
    const auto throttled = std::ranges::find(m_throttled, rect, &ThrottledEntry::rect);
    if (throttled == m_throttled.end())
        Count(rect, now);
    else if (throttled->due <= now)
        throttled->due = now + kThrottlePeriod;
    else
        return;
    toCopy.push_back(rect);
}

void CTimeStampedRectList::Count(const CRect& rect, seconds now)
{
    const auto entry = std::ranges::find(m_counting, rect, &CountingEntry::rect);
    if (entry == m_counting.end())
        m_counting.push_back({rect, now});
    else if (++entry->hitCount < kPromotionCount)
        entry->lastReport = now;
    else
    {
        m_counting.erase(entry);
        m_throttled.push_back({rect, now + kThrottlePeriod});
    }
}

void CTimeStampedRectList::Expire(std::vector<CRect>& toCopy)
{
    const seconds now = ReadClock();
    std::erase_if(m_counting, [&](const CountingEntry& entry) { return entry.lastReport < now - kStreakGap; });
    // The first condition keeps an entry whose due time no call has collected yet, however late
    // this one comes.
    std::erase_if(m_throttled, [&](const ThrottledEntry& entry) {
        return entry.due <= m_lastCollection && entry.due < now - kForgetAfter;
    });
    for (const ThrottledEntry& entry : std::views::reverse(m_throttled))
    {
        // Due at 7, it is copied by a call at 7 that follows one at 6, and not again at 8.
        if (entry.due > m_lastCollection && entry.due <= now)
            toCopy.push_back(entry.rect);
    }
    m_lastCollection = now;
}

seconds CTimeStampedRectList::ReadClock()
{
    const DWORD tickCount = m_clock.GetTickCount();
    // The unsigned difference survives a wrap of the tick count.
    m_elapsed += std::chrono::milliseconds(tickCount - std::exchange(m_lastTickCount, tickCount));
    return std::chrono::floor<seconds>(m_elapsed);
}
} // namespace CorvaneClient
