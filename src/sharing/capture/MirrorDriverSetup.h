// Installing the mirror display driver: the steps, which run on the installation thread, and the system calls they
// make. The product passes CMirrorDriverSetup; a test passes steps of its own.
#pragma once

#include <memory>
#include <string>

namespace CorvaneClient
{

// Each failed step has logged why. Used on the installation thread only.
class IMirrorDriverSetup
{
public:
    virtual ~IMirrorDriverSetup() = default;

    // The device-installation library is at hand and the INF file exists.
    virtual bool Prepare(const std::wstring& infPath) = 0;
    // Whether the driver's display device exists already.
    virtual bool FindDevice() = 0;
    virtual bool UpdateDriver(const std::wstring& infPath) = 0;
    // Registers a new display device with the driver's hardware id.
    virtual bool CreateDevice() = 0;
    virtual void RemoveCreatedDevice() = 0;
    // Lets local users read and set the values that attach the driver to the desktop.
    virtual bool GrantLocalUsersAccess() = 0;
};

// The installation thread's procedure. True when the driver is in place.
bool RunMirrorDriverInstallation(IMirrorDriverSetup& setup, const std::wstring& infPath);

// SetupAPI and the device-installation library of this computer.
class CMirrorDriverSetup : public IMirrorDriverSetup
{
public:
    CMirrorDriverSetup();
    ~CMirrorDriverSetup() override;

    bool Prepare(const std::wstring& infPath) override;
    bool FindDevice() override;
    bool UpdateDriver(const std::wstring& infPath) override;
    bool CreateDevice() override;
    void RemoveCreatedDevice() override;
    bool GrantLocalUsersAccess() override;

private:
    struct Handles;
    std::unique_ptr<Handles> m_handles;
};

} // namespace CorvaneClient
