// A hidden window that learns whether the monitor is switched off, so that capture does not copy a dark screen.
// User-interface thread.
#pragma once

#include "framework/Wnd.h"

namespace CorvaneClient
{

class CMonitorPowerWatcher : public CWnd
{
public:
    CMonitorPowerWatcher();

    bool Create();
    bool IsMonitorOff() const { return m_monitorOff; }

private:
    int OnCreate(const CREATESTRUCTW& create);
    LRESULT OnPowerBroadcast(WPARAM event, LPARAM data);
    void OnDestroy();

    bool m_monitorOff = false;
    HANDLE m_notification = nullptr; // from RegisterPowerSettingNotification
};

} // namespace CorvaneClient
