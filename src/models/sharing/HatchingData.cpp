#include "models/sharing/HatchingData.h"

namespace CorvaneClient
{

const std::vector<HatchedRegionEntry>& CHatchingData::GetHatchedRegions(bool includeTaskbar) const
{
    if (includeTaskbar || !m_windows.empty())
        NotifyObservers(Hint::RegionsRequested, {includeTaskbar});
    return m_regions;
}

bool CHatchingData::IsPointHatched(CPoint point, int displayId) const
{
    return std::ranges::any_of(m_regions, [&](const HatchedRegionEntry& entry) {
        const bool applies = entry.displayId == kAllDisplays || SelectsDisplay(displayId, entry.displayId);
        return applies && entry.region.ContainsPoint(point.x, point.y);
    });
}

void CHatchingData::RemoveWindow(HWND window)
{
    if (const auto found = std::ranges::find(m_windows, window, &HatchedWindow::window); found != m_windows.end())
        m_windows.erase(found);
}

} // namespace CorvaneClient
