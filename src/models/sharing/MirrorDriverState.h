// The optional mirror display driver: whether it is installed and recent enough, and the connection to it.
#pragma once

#include "foundation/FileVersionInfo.h"
#include "framework/Geometry.h"
#include "models/Observer.h"

#include <optional>
#include <string>

namespace CorvaneClient
{

struct MirrorDriverChange
{
    HBITMAP bitmap = nullptr; // the capture surface; it stays the driver's
    CRect rect;
};

enum class MirrorDriverInstallResult
{
    Installed = 0,
    Failed = 1,
    TimedOut = 2
};

// The driver itself, which screen capture provides.
class IMirrorDriver
{
public:
    virtual ~IMirrorDriver() = default;

    virtual bool Connect() = 0;
    virtual void Disconnect() = 0;
    virtual bool IsConnected() const = 0;
    virtual bool IsInstalled() = 0;

    // Zero when it is not installed.
    virtual FileVersion GetDriverVersion() = 0;

    // Nothing when the screen has not changed.
    virtual std::optional<MirrorDriverChange> GetNextChange() = 0;

    // The capture surface; null when there is none.
    virtual HBITMAP GetCaptureBitmap() const = 0;
    virtual const BITMAPINFO* GetCaptureBitmapInfo() const = 0;
    virtual void* GetCaptureBits() const = 0;

    // Has the driver draw its whole surface from the screen.
    virtual void Refresh() = 0;
    // From the driver's files in the folder. Waits for the installation, but not forever.
    virtual MirrorDriverInstallResult InstallMirrorDriver(const std::wstring& folder) = 0;
};

enum class MirrorDriverInstallState
{
    None = 0,
    Installed = 4,
    Failed = 5 // or timed out
};

enum class MirrorDriverHint
{
    InstallState = 0,
    Connection = 1 // attempted or closed
};

class CMirrorDriverState : public CObservable<MirrorDriverHint>
{
public:
    // The driver outlives the model.
    explicit CMirrorDriverState(IMirrorDriver& driver) : m_driver(driver) {}

    MirrorDriverInstallState GetState() const { return m_state; }
    bool IsConnected() const { return m_driver.IsConnected(); }
    bool IsDriverPresent() const { return m_driver.IsInstalled(); }
    FileVersion GetInstalledDriverVersion() const { return m_driver.GetDriverVersion(); }
    bool IsInstalledDriverCurrent() const { return GetInstalledDriverVersion() >= m_requiredVersion; }

    HBITMAP GetCaptureBitmap() const { return m_driver.GetCaptureBitmap(); }
    const BITMAPINFO* GetCaptureBitmapInfo() const { return m_driver.GetCaptureBitmapInfo(); }
    void* GetCaptureBits() const { return m_driver.GetCaptureBits(); }

    // Takes the next change from the driver.
    std::optional<MirrorDriverChange> CaptureRectangleChanges() const
    {
        return IsConnected() ? m_driver.GetNextChange() : std::nullopt;
    }

    void SetState(MirrorDriverInstallState state) { SetIfChanged(m_state, state); }

    // The version that the server requires. Does not notify.
    void SetDriverVersion(FileVersion version) { m_requiredVersion = version; }

    void Connect()
    {
        m_driver.Connect();
        NotifyObservers(Hint::Connection);
    }

    void Disconnect()
    {
        m_driver.Disconnect();
        NotifyObservers(Hint::Connection);
    }

private:
    IMirrorDriver& m_driver;
    MirrorDriverInstallState m_state = MirrorDriverInstallState::None;
    FileVersion m_requiredVersion;
};

using IMirrorDriverModel = const CMirrorDriverState;
using IMirrorDriverObserver = CObserver<CMirrorDriverState>;

} // namespace CorvaneClient
