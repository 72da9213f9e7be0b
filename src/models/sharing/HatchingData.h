// The presenter's own windows must not appear in the shared picture: viewers see a hatched area in their place.
// This model holds the windows that registered for it, and the regions computed from them or received from the
// presenter.
#pragma once

#include "foundation/Region.h"
#include "models/Observer.h"
#include "models/sharing/SharedDisplay.h"

#include <cstdint>
#include <vector>

namespace CorvaneClient
{

// What a region covers, which decides its label. It travels to the viewers, so other values may arrive.
enum class HatchedRegionKind : std::int32_t
{
    PresenterWindow = 0,
    Taskbar = 1,
    Unlabelled = 2
};

struct HatchedWindow
{
    HWND window = nullptr;
    HatchedRegionKind context = HatchedRegionKind::PresenterWindow; // the kind that its region gets
    int margin = 0;                                                 // pixels hatched around the window
};

struct HatchedRegionEntry
{
    CRegion region; // presenter: in screen coordinates; viewer: in those of the display's picture
    HatchedRegionKind kind = HatchedRegionKind::Unlabelled;
    int displayId = kAllDisplays;
};

enum class HatchingHint
{
    RegionsChanged = 0,
    RegionsRequested = 1 // the hatching view is to compute them now; data: whether with the taskbar
};

struct HatchingRequest
{
    bool includeTaskbar = false;
};

class CHatchingData : public CObservable<HatchingHint, HatchingRequest>
{
public:
    // Has the regions computed afresh, unless there is nothing to hatch.
    const std::vector<HatchedRegionEntry>& GetHatchedRegions(bool includeTaskbar) const;

    // The regions as they were last set.
    const std::vector<HatchedRegionEntry>& GetHatchedRegionRecords() const { return m_regions; }

    const std::vector<HatchedWindow>& GetHatchedWindows() const { return m_windows; }

    // The viewers are to be sent the regions even if they have not changed.
    bool IsUpdateNeeded() const { return m_updateNeeded; }

    // Takes kAllDisplays too.
    bool IsPointHatched(CPoint point, int displayId) const;

    // None of these notifies. What is added twice has to be removed twice.
    void AddWindow(const HatchedWindow& window) { m_windows.push_back(window); }
    void RemoveWindow(HWND window);
    void SetUpdateNeeded(bool needed) { m_updateNeeded = needed; }

    void ClearWindows() { SetAndNotify(m_windows, {}); }
    void SetHatchedRegions(std::vector<HatchedRegionEntry> regions) { SetAndNotify(m_regions, std::move(regions)); }

private:
    std::vector<HatchedWindow> m_windows;
    std::vector<HatchedRegionEntry> m_regions;
    bool m_updateNeeded = false;
};

using IHatchingModel = const CHatchingData;
using IHatchingObserver = CObserver<CHatchingData>;

} // namespace CorvaneClient
