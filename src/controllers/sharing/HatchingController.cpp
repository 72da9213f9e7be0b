#include "controllers/sharing/HatchingController.h"

#include "controllers/ControllerManager.h"

namespace CorvaneClient
{

CHatchingController::CHatchingController(CControllerManager& manager) : m_manager(manager) {}

void CHatchingController::OnHostInfoUpdate(HostInfoHint hint)
{
    if (hint != HostInfoHint::CaptureState && m_hostInfo->GetPresenterId() == 0)
    {
        SetHatchedRegions({});
        ClearWindows();
    }
}

} // namespace CorvaneClient
