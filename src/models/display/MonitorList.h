// The machine's monitors as Windows reports them, behind an interface so that a test can plug in others.
#pragma once

#include "framework/Geometry.h"

#include <string>
#include <vector>

namespace CorvaneClient
{

struct MonitorInfo
{
    static constexpr int kUnknownDepth = -1;

    CRect monitorRect; // in virtual-screen coordinates
    CRect workRect;    // without the task bars
    std::wstring name; // of the device
    HMONITOR handle = nullptr;
    bool primary = false;
    bool shared = false;
    int depth = 0; // bits per pixel
};

class IMonitorList
{
public:
    virtual ~IMonitorList() = default;

    // Includes the pseudo-monitors of mirror drivers.
    virtual std::vector<MonitorInfo> EnumerateMonitors() const = 0;
    virtual std::vector<std::wstring> GetMirrorDeviceNames() const = 0;
};

class CSystemMonitorList : public IMonitorList
{
public:
    std::vector<MonitorInfo> EnumerateMonitors() const override;
    std::vector<std::wstring> GetMirrorDeviceNames() const override;
};

} // namespace CorvaneClient
