// Keeps the windows to hatch and their regions, and empties both when sharing stops.
#pragma once

#include "controllers/Controller.h"
#include "models/sharing/HatchingData.h"
#include "models/sharing/HostInfo.h"

namespace CorvaneClient
{

class CHatchingController : public CController<CHatchingData>
{
public:
    explicit CHatchingController(CControllerManager& manager);

    // For a window that is created while the local user presents. The margin is in pixels.
    void AddHatchedWindow(HWND window, HatchedRegionKind context = HatchedRegionKind::PresenterWindow, int margin = 0)
    {
        AddWindow({window, context, margin});
    }
    void RemoveHatchedWindow(HWND window) { RemoveWindow(window); }

    void AddHatchedArea(int id, const CRect& rect) { AddArea({id, rect}); }
    void RemoveHatchedArea(int id) { RemoveArea(id); }

    void SetHatchedRegion(std::vector<HatchedRegionEntry> regions) { SetHatchedRegions(std::move(regions)); }
    void ClearUpdateNeeded() { SetUpdateNeeded(false); }

private:
    void OnHostInfoUpdate(HostInfoHint hint);

    CControllerManager& m_manager;
    IHostInfoObserver m_hostInfo{this, &CHatchingController::OnHostInfoUpdate};
};

} // namespace CorvaneClient
