#include "sharing/capture/MirrorDriverSystem.h"

#include "foundation/Log.h"
#include "framework/Gdi.h"
#include "framework/Handles.h"
#include "sharing/capture/MirrorDriverNames.h"
#include "settings/Registry.h"

#include <algorithm>

namespace CorvaneClient
{
namespace
{

using ServiceHandle = CScopedHandle<SC_HANDLE, ::CloseServiceHandle>;
using EnumDisplayDevicesFunction = BOOL(WINAPI*)(LPCWSTR, DWORD, PDISPLAY_DEVICEW, DWORD);
using ChangeDisplaySettingsExFunction = LONG(WINAPI*)(LPCWSTR, LPDEVMODEW, HWND, DWORD, LPVOID);

constexpr DWORD kMinServiceWaitMs = 1000;
constexpr DWORD kMaxServiceWaitMs = 10000;
constexpr DWORD kServiceWaitDivisor = 10; // of the service's own hint

HMODULE User32()
{
    return GetModuleHandleW(L"USER32");
}

// A tenth of the service's hint, within bounds.
DWORD GetServicePollInterval(const SERVICE_STATUS& status)
{
    return std::clamp(status.dwWaitHint / kServiceWaitDivisor, kMinServiceWaitMs, kMaxServiceWaitMs);
}

// Waits while the service starts, for as long as it makes progress within its own hint.
bool WaitWhileServiceStarts(SC_HANDLE service, SERVICE_STATUS& status)
{
    DWORD startTick = GetTickCount();
    DWORD checkPoint = status.dwCheckPoint;
    while (status.dwCurrentState == SERVICE_START_PENDING)
    {
        Sleep(GetServicePollInterval(status));
        if (!QueryServiceStatus(service, &status))
        {
            LogSystemError(L"QueryServiceStatus", GetLastError());
            return false;
        }
        if (status.dwCheckPoint > checkPoint)
        {
            startTick = GetTickCount();
            checkPoint = status.dwCheckPoint;
        }
        else if (GetTickCount() - startTick > status.dwWaitHint)
            break;
    }
    return true;
}

} // namespace

void LogSystemError(const std::wstring& step, DWORD error)
{
    wchar_t* text = nullptr;
    constexpr DWORD kFlags =
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    FormatMessageW(kFlags, nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    const CLocalMemory<wchar_t> owned(text);
    std::wstring description = text ? text : L"";
    while (!description.empty() && (description.back() == L'\n' || description.back() == L'\r'))
        description.pop_back();
    LogError(L"%s : %s", step, description);
    LogTrace(L"SetErrorMessage dwErr %d message %s", error, step);
}

ScreenMode CMirrorDriverSystem::GetScreenMode() const
{
    const CAutoScreenDC screen;
    return {GetDeviceCaps(screen, HORZRES), GetDeviceCaps(screen, VERTRES), GetDeviceCaps(screen, BITSPIXEL)};
}

bool CMirrorDriverSystem::GetCurrentDisplaySettings(DEVMODEW& mode) const
{
    mode.dmSize = sizeof mode;
    return EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode) != FALSE;
}

std::optional<bool> CMirrorDriverSystem::EnumDisplayDevice(DWORD index, DISPLAY_DEVICEW& device) const
{
    const auto enumerate = GetExport<EnumDisplayDevicesFunction>(User32(), "EnumDisplayDevicesW");
    if (!enumerate)
        return std::nullopt;
    device.cb = sizeof device;
    return enumerate(nullptr, index, &device, 0) != FALSE;
}

std::optional<LONG> CMirrorDriverSystem::ChangeDisplaySettings(const std::wstring& deviceName, DEVMODEW& mode,
                                                               DWORD flags)
{
    const HMODULE user32 = User32();
    if (!user32)
    {
        LogError(L"CWinMirrorDriver::ActivateSettings: LoadLibrary returned NULL.");
        return std::nullopt;
    }
    const auto change = GetExport<ChangeDisplaySettingsExFunction>(user32, "ChangeDisplaySettingsExW");
    if (!change)
    {
        LogError(L"CWinMirrorDriver::ActivateSettings: GetProcAddress returned NULL.");
        return std::nullopt;
    }
    return change(deviceName.c_str(), &mode, nullptr, flags, nullptr);
}

HDC CMirrorDriverSystem::CreateDriverDC(const std::wstring& deviceName)
{
    return CreateDCW(L"DISPLAY", deviceName.c_str(), nullptr, nullptr);
}

void CMirrorDriverSystem::DeleteDriverDC(HDC dc)
{
    DeleteDC(dc);
}

int CMirrorDriverSystem::Escape(HDC dc, int code, std::span<const std::uint8_t> input, std::span<std::uint8_t> output)
{
    return ExtEscape(dc, code, static_cast<int>(input.size()), reinterpret_cast<LPCSTR>(input.data()),
                     static_cast<int>(output.size()), reinterpret_cast<LPSTR>(output.data()));
}

void CMirrorDriverSystem::CopyScreenTo(HDC dc, int width, int height)
{
    const CAutoScreenDC screen;
    BitBlt(dc, 0, 0, width, height, screen, 0, 0, SRCCOPY);
}

LONG CMirrorDriverSystem::WriteMachineValue(const std::wstring& key, const std::wstring& name, DWORD value)
{
    return RegWriteDWORD(HKEY_LOCAL_MACHINE, key, name, value);
}

bool CMirrorDriverSystem::StartMonitorService()
{
    const ServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
    if (!manager)
    {
        LogSystemError(L"OpenSCManager", GetLastError());
        return false;
    }
    const ServiceHandle service(
        OpenServiceW(manager, MirrorDriverNames::kMonitorServiceName, SERVICE_START | SERVICE_QUERY_STATUS));
    if (!service)
    {
        LogSystemError(L"OpenService", GetLastError());
        return false;
    }
    SERVICE_STATUS status{};
    if (!QueryServiceStatus(service, &status))
    {
        LogSystemError(L"QueryServiceStatus", GetLastError());
        return false;
    }
    if (status.dwCurrentState == SERVICE_RUNNING)
        return true;
    if (!StartServiceW(service, 0, nullptr))
    {
        LogSystemError(L"StartService", GetLastError());
        return false;
    }
    if (!QueryServiceStatus(service, &status) || !WaitWhileServiceStarts(service, status))
        return false;
    if (status.dwCurrentState == SERVICE_RUNNING)
        return true;
    LogError(L"CWinMirrorDriver::MonitorServiceControlCould not start the Monitor Service! Error = 0x%X.",
             GetLastError());
    return false;
}

std::optional<FileVersion> CMirrorDriverSystem::GetDriverFileVersion() const
{
    wchar_t folder[MAX_PATH] = {};
    if (!GetSystemDirectoryW(folder, MAX_PATH))
        return std::nullopt;
    return GetFileProductVersion(std::wstring(folder) + L"\\drivers\\" + MirrorDriverNames::kDriverFile);
}

} // namespace CorvaneClient
