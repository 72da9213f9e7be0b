/*
 * Reads the monitors and the names of mirror devices from Windows. EnumerateMonitors hands the
 * address of its vector to AppendMonitor, which Windows calls for one monitor after another before
 * EnumDisplayMonitors returns.
 */
#include "models/display/MonitorList.h"

#include "foundation/Log.h"
#include "framework/Gdi.h"

namespace CorvaneClient
{

namespace
{

BOOL CALLBACK AppendMonitor(HMONITOR handle, HDC dc, RECT*, LPARAM monitors) noexcept
{
    MONITORINFOEXW info{};
    // The size tells Windows that this is the extended structure, the one with the device name.
    info.cbSize = sizeof(info);
    if (::GetMonitorInfoW(handle, &info))
    {
        reinterpret_cast<std::vector<MonitorInfo>*>(monitors)->push_back(
            {.monitorRect = info.rcMonitor,
             .workRect = info.rcWork,
             .name = info.szDevice,
             .handle = handle,
             .primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0,
             .depth = ::GetDeviceCaps(dc, BITSPIXEL) * ::GetDeviceCaps(dc, PLANES)});
    }
    // Continues the enumeration, also past a monitor whose details could not be read, which is
    // left out.
    return TRUE;
}

} // namespace

std::vector<MonitorInfo> CSystemMonitorList::EnumerateMonitors() const
{
    std::vector<MonitorInfo> monitors;
    // With a screen DC passed in, the callback gets a DC for its monitor, from which it reads the
    // depth; without one it would get null.
    const CAutoScreenDC screen;
    if (!::EnumDisplayMonitors(screen, nullptr, AppendMonitor, reinterpret_cast<LPARAM>(&monitors)))
        LogError(L"EnumDisplayMonitors failed.");
    return monitors;
}

std::vector<std::wstring> CSystemMonitorList::GetMirrorDeviceNames() const
{
    std::vector<std::wstring> names;
    DISPLAY_DEVICEW device{};
    // Must be set before the first call, or EnumDisplayDevicesW fails.
    device.cb = sizeof(device);
    for (DWORD i = 0; ::EnumDisplayDevicesW(nullptr, i, &device, 0); ++i)
    {
        if (device.StateFlags & DISPLAY_DEVICE_MIRRORING_DRIVER)
            names.emplace_back(device.DeviceName);
    }
    return names;
}

} // namespace CorvaneClient
