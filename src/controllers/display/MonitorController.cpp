#include "controllers/display/MonitorController.h"

#include "controllers/ControllerServices.h"
#include "controllers/application/ExitController.h"
#include "foundation/StatCollector.h"
#include "localisation/LocalizedString.h"
#include "registrations/ProductConstants.h"

namespace CorvaneClient
{

namespace
{

void RecordSharedMonitor(int index)
{
    GetStatCollector()->Record(StatCategory::Sharing, "si", "SharedMonitorNumber", index + 1);
}

} // namespace

void CMonitorController::CheckMonitors()
{
    RefreshMonitors();
    if (GetMonitorCount() > 0)
        return;
    m_exit.SetExitState(
        ExitCode::Unexpected,
        FormatLocalized(L"%s is closing unexpectedly. Try to connect to the meeting again.", kProductName));
}

void CMonitorController::SetSharedMonitor(int index)
{
    CMonitorData::SetSharedMonitor(index);
    RecordSharedMonitor(index);
}

void CMonitorController::SetSharedMonitors(const std::vector<int>& indexes, MonitorHint hint)
{
    CMonitorData::SetSharedMonitors(indexes, hint);
    for (const int index : indexes)
        RecordSharedMonitor(index);
}

void CMonitorController::StartOverlayCapture()
{
    m_overlay.Start();
}

void CMonitorController::StopOverlayCapture()
{
    m_overlay.Stop();
}

void CMonitorController::RestartOverlayCapture()
{
    StopOverlayCapture();
    StartOverlayCapture();
}

} // namespace CorvaneClient
