// Keeps the windows to hatch and their regions, and empties both when sharing stops.
#pragma once

#include "controllers/Controller.h"
#include "models/participants/ParticipantList.h"
#include "models/sharing/HatchingData.h"
#include "models/sharing/HostInfo.h"

namespace CorvaneClient
{

class CHatchingController : public CController<CHatchingData>
{
public:
    explicit CHatchingController(CControllerManager& manager);

    // The application calls these as it enters and leaves the viewer and the presenter state.
    void SubscribeToHostInfoClient();
    void SubscribeToHostInfoPresenter();
    void UnsubscribeFromHostInfoClient() { m_viewerHostInfo.Unsubscribe(); }
    void UnsubscribeFromHostInfoPresenter() { m_presenterHostInfo.Unsubscribe(); }

    // For a window that is created while the local user presents. The margin is in pixels.
    void AddHatchedWindow(HWND window, HatchedRegionKind context = HatchedRegionKind::PresenterWindow, int margin = 0)
    {
        AddWindow({window, context, margin});
    }
    void RemoveHatchedWindow(HWND window) { RemoveWindow(window); }

    void SetHatchedRegion(std::vector<HatchedRegionEntry> regions) { SetHatchedRegions(std::move(regions)); }
    void ClearUpdateNeeded() { SetUpdateNeeded(false); }

private:
    void OnParticipantListUpdate(ParticipantListHint hint);
    void OnHostInfoUpdate(const CHostInfo& hostInfo, HostInfoHint hint);

    CControllerManager& m_manager;
    IParticipantListObserver m_participants{this, &CHatchingController::OnParticipantListUpdate};
    IHostInfoObserver m_viewerHostInfo{
        [this](HostInfoHint hint) { OnHostInfoUpdate(*m_viewerHostInfo.GetModel(), hint); }};
    IHostInfoObserver m_presenterHostInfo{
        [this](HostInfoHint hint) { OnHostInfoUpdate(*m_presenterHostInfo.GetModel(), hint); }};
};

} // namespace CorvaneClient
