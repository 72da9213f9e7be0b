// The local monitors, which of them the presenter shares, the shared area, and a "current" monitor.
// Monitors go by their index; all coordinates are those of the virtual screen.
#pragma once

#include "models/Observer.h"
#include "models/display/DisplayInfo.h"
#include "models/display/MonitorList.h"

#include <optional>

namespace CorvaneClient
{

enum class MonitorHint
{
    Changed = 0,        // the layout or the shared selection
    SelectionChosen = 1 // the user chose the monitors to share
};

class CMonitorData : public CObservable<MonitorHint>
{
public:
    static constexpr int kMaxMonitors = 64;

    explicit CMonitorData(const IMonitorList& monitorList) : m_monitorList(monitorList) {}

    int GetMonitorCount() const { return static_cast<int>(m_monitors.size()); }
    bool IsValidMonitorIndex(int index) const { return index >= 0 && index < GetMonitorCount(); }

    // For an invalid index: a monitor of one pixel, and empty rectangles.
    MonitorInfo GetMonitor(int index) const;
    CRect GetMonitorRect(int index) const;
    CRect GetMonitorWorkRect(int index) const;

    int GetPrimaryMonitor() const;

    int GetCurrentMonitor() const { return m_current; }
    bool IsCurrentMonitorValid() const { return IsValidMonitorIndex(m_current); }
    CRect GetCurrentMonitorRect() const { return GetMonitorRect(m_current); }

    // The first shared monitor, or kNoMonitor.
    int GetSharedMonitor() const;
    std::vector<int> GetSharedMonitors() const;

    // Empty unless only a part of the desktop is shared.
    CRect GetSharedRect() const { return m_sharedRect; }
    bool IsSharedRectEmpty() const { return m_sharedRect.IsRectEmpty(); }

    // The first monitor that is touched, or kNoMonitor.
    int MonitorFromRect(const CRect& rect) const;
    int MonitorFromPoint(CPoint point) const;

    // The last monitor that is touched.
    std::optional<int> FindMonitorIntersecting(CRect rect) const;

    // Empty when no monitor is touched.
    CRect GetWorkRectOfLargestOverlap(CRect rect) const;

    // Notifies when the layout differs. When Windows reports no monitor at all, the old ones stay.
    void RefreshMonitors();

    // These ignore an invalid index. ClearSharedMonitor and the three after it do not notify.
    void SetSharedMonitor(int index);
    void SetSharedMonitors(const std::vector<int>& indexes, MonitorHint hint);
    void ClearSharedMonitor(int index);
    // The selection applied afresh, with a notice, as the presenter's windows come.
    void ResetSharedMonitors() { SetSharedMonitors(GetSharedMonitors(), MonitorHint::Changed); }
    // Nothing shared, without a notice, as the presenter's windows go.
    void ClearSharedMonitors() { MarkShared({}); }

    void SetSharedRect(const CRect& rect) { m_sharedRect = rect; }

    // An invalid index leaves no monitor current, and returns false.
    bool SetCurrentMonitor(int index);
    void SetCurrentMonitorFromPoint(CPoint point) { SetCurrentMonitor(MonitorFromPoint(point)); }

private:
    std::vector<MonitorInfo> ReadMonitors() const;
    int GetFallbackDepth(int index) const;
    bool CheckIndex(int index) const;
    void MarkShared(const std::vector<int>& indexes);

    const IMonitorList& m_monitorList;
    std::vector<MonitorInfo> m_monitors;
    int m_current = 0;
    CRect m_sharedRect;
};

using IMonitorModel = const CMonitorData;
using IMonitorObserver = CObserver<CMonitorData>;

} // namespace CorvaneClient
