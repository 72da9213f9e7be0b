/*
 * Resets the hatching data when the local user's role changes or nobody presents any more.
 * Entering the viewer state clears the windows; entering the presenter state empties the regions
 * and requests an update.
 */
#include "controllers/sharing/HatchingController.h"

#include "controllers/ControllerManager.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/sharing/HostInfoClientController.h"
#include "controllers/sharing/HostInfoPresenterController.h"

namespace CorvaneClient
{

CHatchingController::CHatchingController(CControllerManager& manager) : m_manager(manager)
{
    m_participants.Subscribe(manager.GetParticipantListController());
}

void CHatchingController::SubscribeToHostInfoClient()
{
    m_viewerHostInfo.Subscribe(m_manager.GetHostInfoClientController());
    ClearWindows();
}

void CHatchingController::SubscribeToHostInfoPresenter()
{
    m_presenterHostInfo.Subscribe(m_manager.GetHostInfoPresenterController());
    SetHatchedRegions({});
    SetUpdateNeeded(true);
}

void CHatchingController::OnParticipantListUpdate(ParticipantListHint hint)
{
    // Other changes to the list leave the hatching as it is.
    if (hint == ParticipantListHint::Added)
        SetUpdateNeeded(true);
}

void CHatchingController::OnHostInfoUpdate(const CHostInfo& hostInfo, HostInfoHint hint)
{
    // A capture-state update never empties anything, even while the presenter's id is 0.
    if (hint != HostInfoHint::CaptureState && hostInfo.GetPresenterId() == 0)
    {
        SetHatchedRegions({});
        ClearWindows();
    }
}

} // namespace CorvaneClient
