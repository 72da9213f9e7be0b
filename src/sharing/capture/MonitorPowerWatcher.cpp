#include "sharing/capture/MonitorPowerWatcher.h"

#include "foundation/Log.h"
#include "foundation/WindowsVersion.h"

#include <cstring>

namespace CorvaneClient
{
namespace
{

// GUID_MONITOR_POWER_ON
constexpr GUID kMonitorPowerOn = {0x02731015, 0x4510, 0x4526, {0x99, 0xE6, 0xE5, 0xA1, 0x7E, 0xBD, 0x1A, 0xEA}};
constexpr DWORD kMonitorOff = 0;
constexpr WPARAM kPowerSettingChange = 0x8013; // PBT_POWERSETTINGCHANGE

// POWERBROADCAST_SETTING, which Windows XP lacks, as the two power-setting functions.
struct PowerSettingHeader
{
    GUID setting;
    DWORD dataLength;
    // The data follow.
};

using RegisterPowerSetting = HANDLE(WINAPI*)(HANDLE recipient, LPCGUID setting, DWORD flags);
using UnregisterPowerSetting = BOOL(WINAPI*)(HANDLE notification);

template <class Function>
Function FindUser32Function(const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32"), name)));
}

} // namespace

CMonitorPowerWatcher::CMonitorPowerWatcher()
{
    On<WM_CREATE>(&CMonitorPowerWatcher::OnCreate);
    OnMessage(WM_POWERBROADCAST, [this](WPARAM event, LPARAM data) { return OnPowerBroadcast(event, data); });
    On<WM_DESTROY>(&CMonitorPowerWatcher::OnDestroy);
}

bool CMonitorPowerWatcher::Create()
{
    return CreateEx(0, RegisterWindowClass(L"CorvaneMonitorPowerWatcher", 0), std::wstring(), 0, {}, nullptr);
}

int CMonitorPowerWatcher::OnCreate(const CREATESTRUCTW&)
{
    if (Default() == -1)
    {
        LogError(L"Error: CMonitorPowerWatcher::OnCreate Failed");
        return -1;
    }
    if (IsWindowsVistaOrLater())
    {
        if (const auto subscribe = FindUser32Function<RegisterPowerSetting>("RegisterPowerSettingNotification"))
            m_notification = subscribe(static_cast<HWND>(*this), &kMonitorPowerOn, DEVICE_NOTIFY_WINDOW_HANDLE);
        LogTrace(L"RegisterPowerSettingNotification returned %d", reinterpret_cast<std::intptr_t>(m_notification));
    }
    return 0;
}

LRESULT CMonitorPowerWatcher::OnPowerBroadcast(WPARAM event, LPARAM data)
{
    LogTrace(L"OnPowerBroadcast nPowerEvent %d nEventData %d", static_cast<int>(event), static_cast<int>(data));
    if (event == kPowerSettingChange && data)
    {
        const auto* setting = reinterpret_cast<const BYTE*>(data);
        PowerSettingHeader header;
        std::memcpy(&header, setting, sizeof header);
        DWORD state = 0;
        if (header.dataLength >= sizeof state)
        {
            std::memcpy(&state, setting + sizeof header, sizeof state);
            m_monitorOff = state == kMonitorOff;
            LogTrace(L"monitoroff = %d", m_monitorOff);
        }
    }
    return 0;
}

void CMonitorPowerWatcher::OnDestroy()
{
    const auto unsubscribe = FindUser32Function<UnregisterPowerSetting>("UnregisterPowerSettingNotification");
    if (m_notification && unsubscribe)
        unsubscribe(std::exchange(m_notification, nullptr));
    Default();
}

} // namespace CorvaneClient
