// CControllerManager: the questions about sharing and annotation.
#include "controllers/ControllerManager.h"
#include "controllers/annotation/LayeredDisplayController.h"
#include "controllers/display/MonitorController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/sharing/HostInfoClientController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "models/server/MasterServerConnection.h"

namespace CorvaneClient
{

const CHostInfo* CControllerManager::GetHostInfo() const
{
    // During a change of role, both may exist, or only the one of the role that is ending.
    const CHostInfoClientController* viewer = GetHostInfoClientController(false);
    const CHostInfoPresenterController* presenter = GetHostInfoPresenterController(false);
    if (!IsMeetingState(GetApplicationState()))
        return nullptr;
    if (presenter && (!viewer || GetApplicationState() == AppState::Presenter))
        return &presenter->GetModel();
    return viewer ? &viewer->GetModel() : nullptr;
}

bool CControllerManager::IsLocalUserPresenter() const
{
    IHostInfoModel* hostInfo = GetHostInfo();
    return hostInfo && hostInfo->GetPresenterId() == GetMyUserId();
}

bool CControllerManager::CanShareDesktop() const
{
    const CHostInfoClientController* viewer = GetHostInfoClientController(false);
    const CControlSettingsController* settings = GetControlSettingsController(false);
    if (!settings || !(GetMasterServerRights() & kRightShareDesktop))
        return false;
    if (GetApplicationState() == AppState::Viewer &&
        (!viewer || viewer->GetModel().GetPendingHostId() == GetMyUserId()))
        return false;
    if (IsLocalUserOwnerOrPresenter())
        return true;
    return viewer && (viewer->GetModel().IsHostRecovering() || settings->GetModel().IsShareAllowed());
}

bool CControllerManager::CanUseAnnotationTools(bool checkSharedMonitors) const
{
    IHostInfoModel* hostInfo = GetHostInfo();
    const CControlSettingsController* settings = GetControlSettingsController(false);
    if (!hostInfo || !settings || hostInfo->GetPresenterId() == 0 || hostInfo->IsHostRecovering())
        return false;

    const bool allowed = IsLocalUserOwnerOrPresenter() || settings->GetModel().IsAnnotateAllowed();
    if (!allowed || !settings->GetModel().IsInkEnabled() || !(GetMasterServerRights() & kRightAnnotate))
        return false;

    const auto isPreparing = [hostInfo](int monitor) {
        return hostInfo->GetDisplayWindowState(monitor) == DisplayWindowState::Preparing;
    };
    return !checkSharedMonitors ||
           std::ranges::none_of(GetMonitorController()->GetModel().GetSharedMonitors(), isPreparing);
}

CLayeredDisplay* CControllerManager::GetLayeredDisplay(int windowKey, bool create) const
{
    CLayeredDisplayController* displays = GetLayeredDisplayController(false);
    return displays ? displays->GetLayeredDisplay(windowKey, create) : nullptr;
}

void CControllerManager::RemoveLayeredDisplay(int windowKey) const
{
    if (CLayeredDisplayController* displays = GetLayeredDisplayController(false))
        displays->RemoveLayeredDisplay(windowKey);
}

} // namespace CorvaneClient
