// Notices devices that arrive or go away and has the device lists read again, once a burst of notifications has
// settled. User-interface thread.
#pragma once

#include "foundation/Timerable.h"

namespace CorvaneClient
{

class CControllerManager;

class CUSBView : public CTimerable
{
public:
    enum Timer
    {
        DeviceArrivedTimer = 0,
        DeviceRemovedTimer = 1
    };
    static constexpr UINT kSettleMs = 300;

    explicit CUSBView(CControllerManager& manager) : m_manager(manager) {}
    ~CUSBView() override;

    // Does nothing on systems before Windows XP, or a second time.
    void RegisterForDeviceNotifications();
    bool IsRegistered() const { return m_registered; }

    void OnTimer(int timerId) override;

    // For the window: what its WM_DEVICECHANGE said.
    void OnDeviceChange(WPARAM event);

private:
    void OnDeviceArrived();
    void OnDeviceRemoved();
    void RefreshDeviceLists();

    CControllerManager& m_manager;
    HWND m_window = nullptr;
    bool m_registered = false;
    HDEVNOTIFY m_notification = nullptr;
};

} // namespace CorvaneClient
