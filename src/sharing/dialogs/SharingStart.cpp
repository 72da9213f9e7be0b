#include "sharing/dialogs/SharingStart.h"

#include "controllers/ControllerManager.h"
#include "controllers/display/MonitorController.h"
#include "controls/ClientMessageBoxes.h"
#include "foundation/Log.h"
#include "localisation/LocalizedString.h"
#include "registrations/PartnerWindows.h"
#include "sharing/dialogs/MultiMonitorDlg.h"

namespace CorvaneClient
{
namespace
{
// An area that spans two monitors is on neither.
bool ShareMonitorOfArea(CMonitorController& controller, const CRect& area)
{
    IMonitorModel& monitors = controller.GetModel();
    const CPoint first(area.left, area.top);
    const CPoint last(area.right - 1, area.bottom - 1);

    LogTrace(L"HandleTryToStartSharing: Checking %d monitors", monitors.GetMonitorCount());
    for (int index = 0; index < monitors.GetMonitorCount(); ++index)
    {
        const CRect rect = monitors.GetMonitorRect(index);
        LogTrace(L"HandleTryToStartSharing: Checking monitor %d (%d %d %d %d) for points %d-%d and %d-%d", index,
                 rect.left, rect.top, rect.bottom, rect.right, first.x, first.y, last.x, last.y);
        if (rect.PtInRect(first) && rect.PtInRect(last))
        {
            LogTrace(L"HandleTryToStartSharing: Found points in monitor %d", index);
            controller.SetSharedMonitor(index);
            return true;
        }
    }
    LogTrace(L"HandleTryToStartSharing: No monitor found with given coordinates in it");
    return false;
}
} // namespace

bool HandleTryToStartSharing()
{
    LogTrace(L"HandleTryToStartSharing");
    if (FindWindowW(kHostWindowClass, nullptr))
    {
        ShowClientError(LoadLocalizedString(L"You can present only one meeting at a time."));
        return false;
    }

    CMonitorController& monitors = *g_pControllerManager->GetMonitorController();
    monitors.CheckMonitors();
    if (!monitors.GetModel().IsSharedRectEmpty())
        return ShareMonitorOfArea(monitors, monitors.GetModel().GetSharedRect());

    if (monitors.GetModel().GetMonitorCount() <= 1)
    {
        monitors.SetSharedMonitor(0);
        return true;
    }
    CMultiMonitorDlg choice(nullptr);
    return choice.DoModal() != IDCANCEL;
}

} // namespace CorvaneClient
