// The client's access to the mirror display driver: the back end that suits the system (the driver on Windows 2000
// and later, the screen-change hook library on Windows 98 and ME), and the driver's installation. It belongs to the
// mirror-driver controller's model. User-interface thread.
#pragma once

#include "models/sharing/MirrorDriverState.h"
#include "sharing/capture/MirrorDriverScreenCapture.h"
#include "sharing/capture/MirrorDriverSetup.h"

#include <chrono>
#include <functional>
#include <memory>

namespace CorvaneClient
{

class IMirrorDriverSystem;

class CMirrorDriverWrapper : public IMirrorDriver
{
public:
    using SetupFactory = std::function<std::shared_ptr<IMirrorDriverSetup>()>;
    static constexpr std::chrono::milliseconds kInstallLimit{180000};
    static constexpr std::chrono::milliseconds kInstallPoll{200};

    // The system outlives the wrapper. The product's factory makes a CMirrorDriverSetup.
    CMirrorDriverWrapper(IMirrorDriverSystem& system, SetupFactory makeSetup,
                         std::chrono::milliseconds installLimit = kInstallLimit);
    ~CMirrorDriverWrapper() override;

    bool Connect() override;
    void Disconnect() override;
    bool IsConnected() const override { return m_connected; }
    bool IsInstalled() override;
    FileVersion GetDriverVersion() override;
    std::optional<MirrorDriverChange> GetNextChange() override;
    HBITMAP GetCaptureBitmap() const override { return m_backEnd->GetSurface(); }
    const BITMAPINFO* GetCaptureBitmapInfo() const override { return m_backEnd->GetSurfaceInfo(); }
    void* GetCaptureBits() const override { return m_backEnd->GetSurfaceBits(); }
    void Refresh() override { m_backEnd->Refresh(); }
    // Waits for the installation thread, at most the wrapper's limit; a thread that runs longer finishes on its own.
    MirrorDriverInstallResult InstallMirrorDriver(const std::wstring& folder) override;

private:
    bool IsNewerSystem() const;
    bool FindWithHookLibrary();
    bool ConnectBackEnd();

    IMirrorDriverSystem& m_system;
    SetupFactory m_makeSetup;
    std::chrono::milliseconds m_installLimit;
    bool m_connected = false;
    bool m_installed = false; // once found, for good
    std::unique_ptr<CMirrorDriverScreenCapture> m_backEnd;
};

} // namespace CorvaneClient
