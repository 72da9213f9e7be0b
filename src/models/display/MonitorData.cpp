/*
 * Keeps a snapshot of the local monitors and answers questions about it by index, position or
 * overlap. The snapshot is empty until RefreshMonitors first fills it through ReadMonitors, and
 * the queries do not ask Windows themselves. A refresh carries the shared selection over by index
 * and notifies observers if the layout then differs. The shared flags live in the snapshot's
 * entries, so they must be set again whenever it is replaced.
 */
#include "models/display/MonitorData.h"

#include "foundation/Log.h"

#include <algorithm>
#include <cstdint>

namespace CorvaneClient
{

namespace
{

constexpr int kFallbackDepth = 32;

// A moved task bar or a new handle is no change of layout.
bool HasSameLayout(const MonitorInfo& a, const MonitorInfo& b)
{
    return a.primary == b.primary && a.monitorRect == b.monitorRect && a.name == b.name && a.shared == b.shared &&
           a.depth == b.depth;
}

// The predicate may also be a pointer to a bool member, as std::ranges::find_if invokes it on the
// element.
template <class Predicate>
int FindFirst(const std::vector<MonitorInfo>& monitors, Predicate predicate)
{
    const auto found = std::ranges::find_if(monitors, predicate);
    return found != monitors.end() ? static_cast<int>(found - monitors.begin()) : kNoMonitor;
}

} // namespace

MonitorInfo CMonitorData::GetMonitor(int index) const
{
    // Unlike the two rectangle getters below, this does not log an invalid index.
    if (IsValidMonitorIndex(index))
        return m_monitors[index];
    const CRect onePixel(0, 0, 1, 1);
    return {.monitorRect = onePixel, .workRect = onePixel, .name = L"INVALID MONITOR", .depth = kFallbackDepth};
}

CRect CMonitorData::GetMonitorRect(int index) const
{
    return CheckIndex(index) ? m_monitors[index].monitorRect : CRect();
}

CRect CMonitorData::GetMonitorWorkRect(int index) const
{
    return CheckIndex(index) ? m_monitors[index].workRect : CRect();
}

// Falls back to index 0, even when the list is empty and 0 is no valid index.
int CMonitorData::GetPrimaryMonitor() const
{
    const int primary = FindFirst(m_monitors, &MonitorInfo::primary);
    if (primary != kNoMonitor)
        return primary;
    LogSevere(L"Couldn't find primary monitor");
    return 0;
}

int CMonitorData::GetSharedMonitor() const
{
    return FindFirst(m_monitors, &MonitorInfo::shared);
}

std::vector<int> CMonitorData::GetSharedMonitors() const
{
    std::vector<int> indexes;
    for (int i = 0; i < GetMonitorCount(); ++i)
    {
        if (m_monitors[i].shared)
            indexes.push_back(i);
    }
    return indexes;
}

int CMonitorData::MonitorFromRect(const CRect& rect) const
{
    return FindFirst(m_monitors, [&](const MonitorInfo& monitor) { return monitor.monitorRect.Intersects(rect); });
}

int CMonitorData::MonitorFromPoint(CPoint point) const
{
    return FindFirst(m_monitors, [&](const MonitorInfo& monitor) { return monitor.monitorRect.PtInRect(point); });
}

std::optional<int> CMonitorData::FindMonitorIntersecting(CRect rect) const
{
    // Puts swapped edges in order, so that a rectangle given from right to left or bottom to top
    // can be compared.
    rect.NormalizeRect();
    for (int i = GetMonitorCount() - 1; i >= 0; --i)
    {
        if (m_monitors[i].monitorRect.Intersects(rect))
            return i;
    }
    return std::nullopt;
}

CRect CMonitorData::GetWorkRectOfLargestOverlap(CRect rect) const
{
    rect.NormalizeRect();
    CRect workRect;
    std::int64_t largestArea = 0;
    for (const MonitorInfo& monitor : m_monitors)
    {
        const CRect overlap = monitor.monitorRect & rect;
        // Widened before the multiplication, as an area can pass 32 bits: 65,536 by 32,768 is one
        // more than the largest int.
        const std::int64_t area = std::int64_t{overlap.Width()} * overlap.Height();
        // Strictly greater, so the first monitor wins a tie and one without overlap is not chosen.
        // A rectangle 300 wide and 100 high, with 100 columns on one monitor and 200 on the next,
        // compares 10,000 with 20,000 and takes the second.
        if (area > largestArea)
        {
            largestArea = area;
            workRect = monitor.workRect;
        }
    }
    return workRect;
}

void CMonitorData::RefreshMonitors()
{
    // Must run while m_monitors still holds the old list, from which GetFallbackDepth takes a
    // depth that could not be read.
    std::vector<MonitorInfo> monitors = ReadMonitors();
    if (monitors.empty())
    {
        LogTrace(L"Got 0 monitors back from windows. Restoring old data");
        return;
    }

    // Read from the old entries before they are replaced, as the flags go with them.
    std::vector<int> shared = GetSharedMonitors();
    const std::vector<MonitorInfo> old = std::exchange(m_monitors, std::move(monitors));
    if (!shared.empty())
    {
        // With monitors 0 and 2 shared and two monitors left, only 0 stays shared. m_current is
        // not adjusted and may now be out of range, which IsCurrentMonitorValid tells.
        std::erase_if(shared, [this](int index) { return index >= GetMonitorCount(); });
        LogTrace(L"SetSharedMonitors count %d", shared.size());
    }
    // Has to come before the comparison: HasSameLayout looks at the shared flags too, and fresh
    // entries without them would pass for a change.
    MarkShared(shared);
    if (!std::ranges::equal(old, m_monitors, HasSameLayout))
        NotifyObservers();
}

void CMonitorData::SetSharedMonitor(int index)
{
    LogTrace(L"SetSharedMonitor %d", index);
    // Replaces the whole selection. An invalid index matches no monitor, so nothing is shared
    // afterwards, and the notice is still sent.
    MarkShared({index});
    NotifyObservers();
}

void CMonitorData::SetSharedMonitors(const std::vector<int>& indexes, MonitorHint hint)
{
    LogTrace(L"SetSharedMonitors count %d", indexes.size());
    MarkShared(indexes);
    NotifyObservers(hint);
}

void CMonitorData::ClearSharedMonitor(int index)
{
    if (IsValidMonitorIndex(index))
        m_monitors[index].shared = false;
}

bool CMonitorData::SetCurrentMonitor(int index)
{
    // An invalid index also gives up the monitor that was current before.
    m_current = IsValidMonitorIndex(index) ? index : kNoMonitor;
    return m_current != kNoMonitor;
}

std::vector<MonitorInfo> CMonitorData::ReadMonitors() const
{
    const std::vector<std::wstring> mirrors = m_monitorList.GetMirrorDeviceNames();
    std::vector<MonitorInfo> monitors;
    for (MonitorInfo& monitor : m_monitorList.EnumerateMonitors())
    {
        // The place the monitor gets if it is kept, not its rank in the enumeration: a mirror
        // device that is skipped uses up no index.
        const int index = static_cast<int>(monitors.size());
        const CRect& rect = monitor.monitorRect;
        LogTrace(L"Monitor %d %d,%d-%d,%d name %s hmon %d\n", index, rect.left, rect.top, rect.right, rect.bottom,
                 monitor.name, reinterpret_cast<INT_PTR>(monitor.handle));
        // Once kMaxMonitors are kept the index stops growing, so the rest are logged and skipped.
        if (index == kMaxMonitors || std::ranges::find(mirrors, monitor.name) != mirrors.end())
            continue;
        if (monitor.depth == MonitorInfo::kUnknownDepth)
            monitor.depth = GetFallbackDepth(index);
        monitors.push_back(std::move(monitor));
    }
    return monitors;
}

// Looks up the same index in the list from the last refresh. On the first refresh that list is
// empty, so kFallbackDepth is used. A stored depth is not kUnknownDepth, since ReadMonitors has
// replaced it before storing.
int CMonitorData::GetFallbackDepth(int index) const
{
    if (!IsValidMonitorIndex(index))
    {
        LogSevere(L"Got -1 as desktop depth, and iLastDepth is also -1. Using 32 as fallback");
        return kFallbackDepth;
    }
    LogTrace(L"Couldn't read depth from system, using last value: %d", m_monitors[index].depth);
    return m_monitors[index].depth;
}

bool CMonitorData::CheckIndex(int index) const
{
    if (IsValidMonitorIndex(index))
        return true;
    LogSevere(L"Monitor index %d is invalid, current monitor count is %d", index, GetMonitorCount());
    return false;
}

// Writes the flag of every monitor, so it clears as well as sets: an empty list ends all sharing.
// Duplicates and indexes out of range have no effect.
void CMonitorData::MarkShared(const std::vector<int>& indexes)
{
    for (int i = 0; i < GetMonitorCount(); ++i)
        m_monitors[i].shared = std::ranges::find(indexes, i) != indexes.end();
}

} // namespace CorvaneClient
