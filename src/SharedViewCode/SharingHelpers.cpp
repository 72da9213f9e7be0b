#include "SharedViewCode/SharingHelpers.h"

#include "controllers/ControllerManager.h"
#include "controllers/application/SimpleMessageController.h"
#include "controllers/display/MonitorController.h"
#include "controllers/files/FileVersionController.h"
#include "controllers/sharing/HostInfoClientController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "controllers/sharing/SharingSettingsController.h"
#include "foundation/Desktop.h"
#include "foundation/Log.h"
#include "localisation/LocalizedString.h"
#include "registrations/ProductConstants.h"

namespace CorvaneClient
{
namespace
{
constexpr wchar_t kInkToolProcess[] = L"VERARIVU.EXE";
} // namespace

void HandleStartSharingResponse(bool granted)
{
    CControllerManager& manager = *g_pControllerManager;
    if (!granted)
    {
        manager.GetSimpleMessageController()->ShowErrorAlert(
            LoadLocalizedString(L"Your request to share your desktop has been declined."), kProductSoftwareName);
        return;
    }

    CMonitorController& monitors = *manager.GetMonitorController();
    monitors.CheckMonitors();
    if (monitors.GetModel().GetSharedMonitors().empty())
    {
        LogSevere(L"All \"shared\" monitors do not exist anymore; trying to recover");
        if (CHostInfoClientController* hostInfo = manager.GetHostInfoClientController())
            hostInfo->CancelSharingRequest();
        return;
    }
    manager.GetApplicationStateModel().RequestState(AppState::Presenter);
    manager.TriggerPossibleMajorStateChangeNow();
}

bool AreRedrawHooksSupported(const WindowsVersion& windows, bool wow64)
{
    return !wow64 && !IsWindows7OrLater(windows);
}

bool ShouldUseRedrawHooks(const WindowsVersion& windows, bool wow64)
{
    IFileVersionModel& files = g_pControllerManager->GetFileVersionController()->GetModel();
    return g_pControllerManager->GetSharingSettingsController()->GetModel().IsRedrawHooksEnabled() &&
           files.GetUpToDateStatus(ComponentFile::RedrawHooks) == FileStatus::UpToDate &&
           AreRedrawHooksSupported(windows, wow64) && !IsInkToolRunning();
}

bool IsInkToolRunning()
{
    return IsProcessRunning(kInkToolProcess);
}

bool IsDisplayZeroShared()
{
    const CHostInfoPresenterController* presenter = g_pControllerManager->GetHostInfoPresenterController(false);
    return presenter && presenter->GetModel().IsDisplayShared(0);
}

} // namespace CorvaneClient
