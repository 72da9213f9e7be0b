#include "sharing/capture/MirrorDriverWrapper.h"

#include "foundation/Log.h"
#include "foundation/Thread.h"
#include "sharing/capture/MirrorDriverNames.h"
#include "sharing/capture/MirrorDriverSystem.h"
#include "sharing/capture/Win98MirrorDriver.h"
#include "sharing/capture/WinMirrorDriver.h"

#include <future>
#include <thread>

namespace CorvaneClient
{

CMirrorDriverWrapper::CMirrorDriverWrapper(IMirrorDriverSystem& system, SetupFactory makeSetup,
                                           std::chrono::milliseconds installLimit)
    : m_system(system), m_makeSetup(std::move(makeSetup)), m_installLimit(installLimit)
{
    if (IsNewerSystem())
        m_backEnd = std::make_unique<CWinMirrorDriver>(system);
    else
    {
        m_backEnd = std::make_unique<CWin98MirrorDriver>();
        FindWithHookLibrary();
    }
}

CMirrorDriverWrapper::~CMirrorDriverWrapper() = default;

bool CMirrorDriverWrapper::IsNewerSystem() const
{
    return IsWindows2000OrLater(m_system.GetWindowsVersion());
}

bool CMirrorDriverWrapper::FindWithHookLibrary()
{
    const bool found = m_backEnd->GetQuelmMirrorDriverInfo();
    if (found)
        LogTrace(L"Succeeded Call to GetQuelmMirrorDriverInfo");
    else
        LogError(L"Failed Call to GetQuelmMirrorDriverInfo");
    return found;
}

bool CMirrorDriverWrapper::Connect()
{
    LogTrace(L"CMirrorDriverWrapper::Connect");
    if (m_connected)
        return true;
    if (!IsNewerSystem())
        FindWithHookLibrary();

    if (!ConnectBackEnd())
    {
        LogError(L"Error Connecting to Mirror Driver.");
        LogTrace(L"Retrying mirror driver connection");
        if (!ConnectBackEnd())
        {
            m_connected = false;
            LogError(L"Second try to connect to mirror driver failed");
            return false;
        }
        LogTrace(L"Second try to connect to mirror driver succeeded");
    }
    m_connected = true;
    return true;
}

bool CMirrorDriverWrapper::ConnectBackEnd()
{
    const bool connected = m_backEnd->ConnectWithQuelmMirrorDriver();
    if (connected)
        LogNotice(L"Connected to Mirror Driver");
    return connected;
}

void CMirrorDriverWrapper::Disconnect()
{
    if (!m_connected)
        return;
    m_backEnd->Disconnect();
    LogTrace(L"Disconnectecd from Mirror Driver");
    m_connected = false;
}

bool CMirrorDriverWrapper::IsInstalled()
{
    if (!m_installed)
    {
        m_installed = IsNewerSystem() ? static_cast<CWinMirrorDriver&>(*m_backEnd).EnumerateDisplayDevices()
                                      : m_backEnd->GetQuelmMirrorDriverInfo();
    }
    return m_installed;
}

FileVersion CMirrorDriverWrapper::GetDriverVersion()
{
    return IsInstalled() ? m_system.GetDriverFileVersion().value_or(FileVersion{}) : FileVersion{};
}

std::optional<MirrorDriverChange> CMirrorDriverWrapper::GetNextChange()
{
    if (!m_connected)
        return std::nullopt;
    MirrorDriverChange change;
    if (!m_backEnd->CaptureRectangleChanges(change.bitmap, change.rect, false))
        return std::nullopt;
    return change;
}

MirrorDriverInstallResult CMirrorDriverWrapper::InstallMirrorDriver(const std::wstring& folder)
{
    const std::wstring infPath = folder + MirrorDriverNames::kInfFile;
    auto outcome = std::make_shared<std::promise<bool>>();
    std::future<bool> result = outcome->get_future();
    std::thread worker;
    try
    {
        // The thread owns what it uses, so that it can outlive a caller who stopped waiting.
        worker = std::thread([setup = m_makeSetup(), infPath, outcome] {
            SetThreadName(GetCurrentThreadId(), "ProcInstallMirrorDriver");
            outcome->set_value(RunMirrorDriverInstallation(*setup, infPath));
        });
    }
    catch (const std::system_error&)
    {
        LogError(L"AfxBeginThread(ProcInstallMirrorDriver) failed");
        return MirrorDriverInstallResult::Failed;
    }
    LogTrace(L"InstallMirrorDriver thread starting");

    const auto start = std::chrono::steady_clock::now();
    while (result.wait_for(kInstallPoll) != std::future_status::ready)
    {
        if (std::chrono::steady_clock::now() - start >= m_installLimit)
        {
            worker.detach();
            LogError(L"InstallMirrorDriver thread timed out, setting thread to auto delete");
            return MirrorDriverInstallResult::TimedOut;
        }
    }
    worker.join();
    const MirrorDriverInstallResult installed =
        result.get() ? MirrorDriverInstallResult::Installed : MirrorDriverInstallResult::Failed;
    LogTrace(L"InstallMirrorDriver thread completed with result %d", installed);
    return installed;
}

} // namespace CorvaneClient
