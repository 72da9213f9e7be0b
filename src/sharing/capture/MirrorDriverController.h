// Owns the connection to the mirror display driver: learns from the master server which version is current, connects
// and disconnects for the capture views, and installs the driver. The application creates it with each state's data.
// User-interface thread.
#pragma once

#include "models/server/MasterServerConnection.h"
#include "models/sharing/MirrorDriverState.h"

#include <functional>
#include <memory>
#include <mutex>

namespace CorvaneClient
{

class CControllerManager;

class CMirrorDriverController
{
public:
    using DriverFactory = std::function<std::unique_ptr<IMirrorDriver>()>;

    // The product's factory makes a CMirrorDriverWrapper.
    CMirrorDriverController(CControllerManager& manager, DriverFactory makeDriver);
    ~CMirrorDriverController();

    // A disconnect replaces the model: look it up again after one.
    CMirrorDriverState& GetModel() { return *m_model; }
    const CMirrorDriverState& GetModel() const { return *m_model; }

    void Connect();
    // Drops the driver objects and makes new ones, so that the next connect looks for the driver afresh.
    void Disconnect();
    void Refresh();

    // From the driver's files in the client's version data folder. True when it is installed.
    bool InstallMirrorDriver();
    void SetState(MirrorDriverInstallState state);

private:
    void Renew();
    void OnMasterServerStateUpdate();

    CControllerManager& m_manager;
    DriverFactory m_makeDriver;
    std::unique_ptr<IMirrorDriver> m_driver;
    std::unique_ptr<CMirrorDriverState> m_model;
    std::mutex m_lock; // between installation and disconnection
    bool m_connecting = false;
    FileVersion m_requiredVersion;
    IMasterServerConnectionStateObserver m_masterServer{this, &CMirrorDriverController::OnMasterServerStateUpdate};
};

// The driver's files, which a failed installation leaves no use for.
void CleanupMirrorDriverFiles(const std::wstring& folder);

} // namespace CorvaneClient
