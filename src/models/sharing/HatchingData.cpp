#include "models/sharing/HatchingData.h"

namespace CorvaneClient
{
namespace
{

template <class Record, class Key>
void EraseFirst(std::vector<Record>& records, Key Record::*field, Key key)
{
    if (const auto found = std::ranges::find(records, key, field); found != records.end())
        records.erase(found);
}

} // namespace

const std::vector<HatchedRegionEntry>& CHatchingData::GetHatchedRegions(bool includeTaskbar) const
{
    if (includeTaskbar || !m_windows.empty() || !m_areas.empty())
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
    EraseFirst(m_windows, &HatchedWindow::window, window);
}

void CHatchingData::RemoveArea(int id)
{
    EraseFirst(m_areas, &HatchedArea::id, id);
}

} // namespace CorvaneClient
