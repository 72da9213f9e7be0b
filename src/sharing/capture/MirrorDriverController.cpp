#include "sharing/capture/MirrorDriverController.h"

#include "controllers/ControllerManager.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/server/SendMessageToServerController.h"
#include "foundation/Log.h"
#include "foundation/UserFolders.h"
#include "protocol/SharingMessages.h"
#include "registrations/ProductConstants.h"
#include "registrations/RegistryNames.h"
#include "settings/Registry.h"
#include "settings/Version.h"
#include "sharing/capture/MirrorDriverNames.h"

namespace CorvaneClient
{
namespace
{

constexpr wchar_t kInstallCountValue[] = L"InstallCount";

FileVersion ToFileVersion(const CMirrorDriverVersionMessage& version)
{
    return {MAKELONG(version.minor, version.major), MAKELONG(version.revision, version.build)};
}

} // namespace

void CleanupMirrorDriverFiles(const std::wstring& folder)
{
    for (const wchar_t* file : MirrorDriverNames::kDriverFiles)
        DeleteFileW((folder + file).c_str());
}

CMirrorDriverController::CMirrorDriverController(CControllerManager& manager, DriverFactory makeDriver)
    : m_manager(manager), m_makeDriver(std::move(makeDriver))
{
    Renew();
    if (const CMasterServerConnectionController* masterServer = m_manager.GetMasterServerConnectionController(false))
        m_masterServer.Subscribe(masterServer->GetStateModel(), NotifyNow::Yes);
}

CMirrorDriverController::~CMirrorDriverController() = default;

void CMirrorDriverController::Renew()
{
    m_model.reset();
    m_driver = m_makeDriver();
    m_model = std::make_unique<CMirrorDriverState>(*m_driver);
    m_model->SetDriverVersion(m_requiredVersion);
}

void CMirrorDriverController::Connect()
{
    m_connecting = true;
    m_model->Connect();
    m_connecting = false;
}

void CMirrorDriverController::Disconnect()
{
    const std::scoped_lock lock(m_lock);
    m_model->Disconnect();
    Renew();
}

void CMirrorDriverController::Refresh()
{
    m_driver->Refresh();
}

void CMirrorDriverController::SetState(MirrorDriverInstallState state)
{
    if (!m_model)
    {
        LogError(L"Failed null pointer check on m_pMirrorDriverState");
        return;
    }
    LogTrace(L"MirrorDriverState exists");
    m_model->SetState(state);
}

bool CMirrorDriverController::InstallMirrorDriver()
{
    const std::scoped_lock lock(m_lock);
    std::wstring folder;
    EnsureVersionDataFolder(folder, kClientVersion);

    MirrorDriverInstallResult result = MirrorDriverInstallResult::Failed;
    if (!m_driver)
        LogError(L"MirrorDriverWrapper doesn't exist");
    else
    {
        LogTrace(L"About to call installmirrordriver %s", folder);
        result = m_driver->InstallMirrorDriver(folder);
        LogTrace(L"installmirrordriver returned %d", result);
    }

    if (result == MirrorDriverInstallResult::Installed && !m_driver->IsInstalled())
    {
        // The files stay: they are what was installed.
        LogError(L"Mirror Driver installation failed even though it reported success.");
        result = MirrorDriverInstallResult::Failed;
    }
    else if (result == MirrorDriverInstallResult::Failed)
    {
        LogError(L"Mirror Driver could not be installed on this system.");
        CleanupMirrorDriverFiles(folder);
        LogTrace(L"called CleanupMirrorDriverFiles");
    }
    else if (result == MirrorDriverInstallResult::TimedOut)
        LogError(L"Mirror Driver installation took too long. Timed Out.");

    if (result == MirrorDriverInstallResult::Installed)
    {
        DWORD count = 0;
        RegReadDWORD(HKEY_LOCAL_MACHINE, RegistryKey::kMirrorDriver, kInstallCountValue, count);
        RegWriteDWORD(HKEY_LOCAL_MACHINE, RegistryKey::kMirrorDriver, kInstallCountValue, count + 1);
        LogNotice(L"Mirror Driver Installation succeeded.");
        SetState(MirrorDriverInstallState::Installed);
    }
    else
        SetState(MirrorDriverInstallState::Failed);
    LogTrace(L"InstallMirrorDriver finished with result %d", result);
    return result == MirrorDriverInstallResult::Installed;
}

// Until the master server answers, any installed driver counts as current.
void CMirrorDriverController::OnMasterServerStateUpdate()
{
    if (m_masterServer->GetConnectionState() != MasterServerState::LoggedIn)
        return;
    CMirrorDriverVersionMessage reply;
    std::wstring error;
    CSendMessageToServerController* send = m_manager.GetSendMessageToServerController();
    if (!send || !send->SendMessageToServer(CMirrorDriverVersionMessage(), reply, error))
        return;
    m_requiredVersion = ToFileVersion(reply);
    m_model->SetDriverVersion(m_requiredVersion);
}

} // namespace CorvaneClient
