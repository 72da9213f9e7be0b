#include "controllers/windows/ViewerDisplayInfo.h"

#include "controllers/ControllerManager.h"
#include "controllers/windows/ConferenceWindowUIController.h"

namespace CorvaneClient
{

int CViewerDisplayInfo::GetViewValue() const
{
    const CConferenceWindowUIController* windows = g_pControllerManager->GetConferenceWindowUIController();
    return windows ? windows->GetModel().GetWindowDisplayId(GetDisplayId()) : kNoDisplay;
}

int CViewerDisplayInfo::GetMonitorIndex() const
{
    const CConferenceWindowUIController* windows = g_pControllerManager->GetConferenceWindowUIController();
    return windows ? windows->GetModel().GetWindowMonitor(GetDisplayId()) : kNoMonitor;
}

} // namespace CorvaneClient
