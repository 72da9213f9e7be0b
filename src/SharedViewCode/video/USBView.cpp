#include "SharedViewCode/video/USBView.h"

#include "controllers/ControllerManager.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/video/VideoCommandControllers.h"
#include "controllers/video/VideoCompressorController.h"
#include "foundation/Log.h"
#include "foundation/WindowsVersion.h"

#include <dbt.h>

namespace CorvaneClient
{

namespace
{

constexpr wchar_t kWindowClass[] = L"USBViewWindowClass";
constexpr wchar_t kWindowTitle[] = L"usbnotifications";
constexpr int kViewSlot = 0;
constexpr int kWindowExtraBytes = 8;

ATOM g_windowClass = 0;

LRESULT CALLBACK USBViewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DEVICECHANGE)
    {
        if (auto* view = reinterpret_cast<CUSBView*>(GetWindowLongPtrW(window, kViewSlot)))
            view->OnDeviceChange(wParam);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

CUSBView::~CUSBView()
{
    StopTimer(DeviceArrivedTimer);
    StopTimer(DeviceRemovedTimer);
    if (!m_registered)
        return;
    if (m_notification)
        UnregisterDeviceNotification(m_notification);
    // A message that is still on its way finds no view.
    SetWindowLongPtrW(m_window, kViewSlot, 0);
    DestroyWindow(m_window);
    m_registered = false;
}

void CUSBView::RegisterForDeviceNotifications()
{
    if (!IsWindowsXPOrLater() || m_registered)
        return;

    if (!g_windowClass)
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = USBViewWndProc;
        windowClass.cbWndExtra = kWindowExtraBytes;
        windowClass.lpszClassName = kWindowClass;
        g_windowClass = RegisterClassW(&windowClass);
    }
    m_window = CreateWindowExW(0, kWindowClass, kWindowTitle, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    SetWindowLongPtrW(m_window, kViewSlot, reinterpret_cast<LONG_PTR>(this));
    m_registered = true;

    DEV_BROADCAST_DEVICEINTERFACE_W filter{};
    filter.dbcc_size = sizeof(filter);
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    m_notification = RegisterDeviceNotificationW(m_window, &filter,
                                                 DEVICE_NOTIFY_WINDOW_HANDLE | DEVICE_NOTIFY_ALL_INTERFACE_CLASSES);
}

// Any number of notifications of one kind within the settling time give one refresh: a timer that runs is not started
// again.
void CUSBView::OnDeviceChange(WPARAM event)
{
    if (event == DBT_DEVICEARRIVAL)
        StartTimer(DeviceArrivedTimer, kSettleMs, false);
    else if (event == DBT_DEVICEREMOVECOMPLETE)
        StartTimer(DeviceRemovedTimer, kSettleMs, false);
}

void CUSBView::OnTimer(int timerId)
{
    if (m_manager.IsExiting())
        return;
    if (timerId == DeviceArrivedTimer)
        OnDeviceArrived();
    else if (timerId == DeviceRemovedTimer)
        OnDeviceRemoved();
}

void CUSBView::OnDeviceArrived()
{
    LogTrace(L"Device Arrived, About to update data layer");
    RefreshDeviceLists();
    LogTrace(L"Device Arrived, data layer update complete");
}

void CUSBView::OnDeviceRemoved()
{
    LogTrace(L"Device Removed, About to update data layer");
    RefreshDeviceLists();
    LogTrace(L"Device Removed, data layer update complete");
}

void CUSBView::RefreshDeviceLists()
{
    m_manager.GetVideoSelectionCommandController()->RefreshDevices();
    if (!IsMeetingState(m_manager.GetApplicationState()))
        return;
    m_manager.GetAudioInfoController()->SetDeviceListStatus(false);
    m_manager.GetVideoCompressorController()->RefreshCameraList();
}

} // namespace CorvaneClient
