// Keeps the list of monitors up to date, chooses what is shared, and ends the client when there is no monitor.
#pragma once

#include "controllers/Controller.h"
#include "models/display/MonitorData.h"

namespace CorvaneClient
{

class CExitController;
class IOverlayCapture;

class CMonitorController : public CController<CMonitorData>
{
public:
    CMonitorController(const IMonitorList& monitors, IOverlayCapture& overlay, CExitController& exit)
        : CController(monitors), m_overlay(overlay), m_exit(exit)
    {
    }

    using CMonitorData::ClearSharedMonitor;
    using CMonitorData::ClearSharedMonitors;
    using CMonitorData::RefreshMonitors;
    using CMonitorData::ResetSharedMonitors;
    using CMonitorData::SetCurrentMonitor;
    using CMonitorData::SetCurrentMonitorFromPoint;
    using CMonitorData::SetSharedRect;

    // RefreshMonitors, and the exit if there is still none.
    void CheckMonitors();

    void SetSharedMonitor(int index);
    void SetSharedMonitors(const std::vector<int>& indexes, MonitorHint hint = MonitorHint::Changed);

    void StartOverlayCapture();
    void StopOverlayCapture();
    void RestartOverlayCapture();

private:
    IOverlayCapture& m_overlay;
    CExitController& m_exit;
};

} // namespace CorvaneClient
