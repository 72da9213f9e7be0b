// What the mirror display driver's back ends ask of the machine: the display devices and settings, the driver's device
// context and escapes, the registry values that attach it, its monitor service and the installation of its device.
// The product passes CMirrorDriverSystem; a test passes a driver of its own.
#pragma once

#include "foundation/FileVersionInfo.h"
#include "foundation/WindowsVersion.h"
#include "framework/Geometry.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace CorvaneClient
{

struct ScreenMode
{
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
};

class IMirrorDriverSystem
{
public:
    virtual ~IMirrorDriverSystem() = default;

    virtual WindowsVersion GetWindowsVersion() const = 0;
    // Of the primary screen, as its device context reports it.
    virtual ScreenMode GetScreenMode() const = 0;
    // The primary display's current settings.
    virtual bool GetCurrentDisplaySettings(DEVMODEW& mode) const = 0;
    // False past the last device; nothing when the system cannot enumerate display devices at all.
    virtual std::optional<bool> EnumDisplayDevice(DWORD index, DISPLAY_DEVICEW& device) const = 0;
    // ChangeDisplaySettingsExW's result; nothing when the system lacks the function (it has logged why).
    virtual std::optional<LONG> ChangeDisplaySettings(const std::wstring& deviceName, DEVMODEW& mode, DWORD flags) = 0;

    // A device context on the driver's display device, or null.
    virtual HDC CreateDriverDC(const std::wstring& deviceName) = 0;
    virtual void DeleteDriverDC(HDC dc) = 0;
    // ExtEscape's result: positive when the driver answered.
    virtual int Escape(HDC dc, int code, std::span<const std::uint8_t> input, std::span<std::uint8_t> output) = 0;
    // Copies the whole screen into the driver's device, so that it draws a complete frame.
    virtual void CopyScreenTo(HDC dc, int width, int height) = 0;

    // A DWORD under HKEY_LOCAL_MACHINE; the Win32 error code.
    virtual LONG WriteMachineValue(const std::wstring& key, const std::wstring& name, DWORD value) = 0;
    // Starts the driver's monitor service unless it runs already. True when it runs.
    virtual bool StartMonitorService() = 0;
    // The product version of the installed driver file; nothing without one.
    virtual std::optional<FileVersion> GetDriverFileVersion() const = 0;
};

// This computer.
class CMirrorDriverSystem : public IMirrorDriverSystem
{
public:
    WindowsVersion GetWindowsVersion() const override { return WindowsVersion::Current(); }
    ScreenMode GetScreenMode() const override;
    bool GetCurrentDisplaySettings(DEVMODEW& mode) const override;
    std::optional<bool> EnumDisplayDevice(DWORD index, DISPLAY_DEVICEW& device) const override;
    std::optional<LONG> ChangeDisplaySettings(const std::wstring& deviceName, DEVMODEW& mode, DWORD flags) override;
    HDC CreateDriverDC(const std::wstring& deviceName) override;
    void DeleteDriverDC(HDC dc) override;
    int Escape(HDC dc, int code, std::span<const std::uint8_t> input, std::span<std::uint8_t> output) override;
    void CopyScreenTo(HDC dc, int width, int height) override;
    LONG WriteMachineValue(const std::wstring& key, const std::wstring& name, DWORD value) override;
    bool StartMonitorService() override;
    std::optional<FileVersion> GetDriverFileVersion() const override;
};

// The system's text for the error, after the step that failed, as "step : text". Logged as an error.
void LogSystemError(const std::wstring& step, DWORD error);

} // namespace CorvaneClient
