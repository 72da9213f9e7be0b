#include "foundation/Desktop.h"

#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "framework/Handles.h"

#include <psapi.h>

namespace
{
APPBARDATA DescribeTaskbar()
{
    return {sizeof(APPBARDATA), FindWindowW(L"Shell_TrayWnd", nullptr)};
}

BOOL ApplyWallpaper(std::wstring path)
{
    return SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, path.data(), SPIF_SENDCHANGE);
}
} // namespace

bool IsTaskbarAutoHide()
{
    APPBARDATA taskbar = DescribeTaskbar();
    return taskbar.hWnd && (SHAppBarMessage(ABM_GETSTATE, &taskbar) & ABS_AUTOHIDE);
}

UINT GetTaskbarEdge()
{
    APPBARDATA taskbar = DescribeTaskbar();
    return taskbar.hWnd && SHAppBarMessage(ABM_GETTASKBARPOS, &taskbar) ? taskbar.uEdge : ABE_BOTTOM;
}

bool IsRemoteDesktopDisplayPresent()
{
    constexpr std::wstring_view kRemoteDisplayKey =
        L"\\REGISTRY\\Machine\\System\\CurrentControlSet\\Services\\RDPDD\\Device0";

    DISPLAY_DEVICEW device{sizeof device};
    for (DWORD index = 0; EnumDisplayDevicesW(nullptr, index, &device, 0); ++index)
    {
        if (device.DeviceKey == kRemoteDisplayKey)
            return true;
    }
    return false;
}

std::wstring ReadAndClearDesktopWallpaper()
{
    constexpr UINT kMaxPathLength = 1024;
    wchar_t buffer[kMaxPathLength + 1] = {};
    SystemParametersInfoW(SPI_GETDESKWALLPAPER, kMaxPathLength, buffer, 0);
    const std::wstring path = buffer;
    LogTrace(L"Read desktop wallpaper: %s", path);

    if (!path.empty())
    {
        const BOOL cleared = ApplyWallpaper({});
        LogTrace(L"Clearing wallpaper returned %d. GLE %d", cleared, GetLastError());
    }
    return path;
}

void SetDesktopWallpaper(const std::wstring& path)
{
    ApplyWallpaper(path);
}

void SendKeyDown(WORD virtualKey)
{
    constexpr ULONG_PTR kInjectedMark = 2;
    INPUT input{INPUT_KEYBOARD};
    input.ki = {.wVk = virtualKey, .dwExtraInfo = kInjectedMark};
    SendInput(1, &input, sizeof input);
}

bool IsProcessRunning(const std::wstring& executableName)
{
    constexpr size_t kMaxProcesses = 1024;
    DWORD processIds[kMaxProcesses];
    DWORD bytes = 0;
    if (!EnumProcesses(processIds, sizeof processIds, &bytes))
    {
        LogError(L"Error: FindProcess EnumProcesses failed.");
        return false;
    }
    return std::ranges::any_of(std::span(processIds, bytes / sizeof(DWORD)), [&](DWORD processId) {
        std::wstring name;
        return processId != 0 && GetProcessName(processId, name) && EqualsNoCase(name, executableName);
    });
}

bool GetProcessName(DWORD processId, std::wstring& executableName)
{
    const CHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
    if (!process)
        return false;

    HMODULE executable = nullptr;
    DWORD bytes = 0;
    if (!EnumProcessModules(process, &executable, sizeof executable, &bytes))
    {
        LogError(L"Error: GetProcessName EnumProcessModules failed.");
        return false;
    }

    wchar_t name[MAX_PATH + 1] = {};
    if (!GetModuleBaseNameW(process, executable, name, MAX_PATH))
    {
        LogError(L"Error: GetProcessName GetModuleBaseName failed.");
        return false;
    }
    executableName = name;
    return true;
}
