#include "sharing/capture/SharingDownloadController.h"

#include "controllers/ControllerManager.h"
#include "controllers/files/FileTransferController.h"
#include "controllers/files/FileVersionController.h"
#include "controllers/server/ConferenceServerConnectionController.h"
#include "controllers/sharing/SharingSettingsController.h"
#include "foundation/Log.h"
#include "foundation/Paths.h"
#include "foundation/UserFolders.h"
#include "settings/Version.h"
#include "sharing/capture/CaptureServices.h"
#include "sharing/capture/MirrorDriverController.h"
#include "sharing/capture/MirrorDriverNames.h"

#include <shlobj.h>

namespace CorvaneClient
{
namespace
{

constexpr DWORD kVistaMajorVersion = 6;
constexpr const wchar_t* kCodeExtensions[] = {L".dll", L".exe", L".sys"};

struct ComponentName
{
    const wchar_t* file;
    ComponentFile component;
};

constexpr ComponentName kComponents[] = {{L"redrawhooks.dll", ComponentFile::RedrawHooks},
                                         {MirrorDriverNames::kMonitorServiceFile, ComponentFile::MonitorService},
                                         {MirrorDriverNames::kHook16Library, ComponentFile::Hook16},
                                         {MirrorDriverNames::kHook32Library, ComponentFile::Hook32}};

// Code carries its publisher's signature; the driver's INF file and catalogue are data, which the system's driver
// installation checks against the catalogue's own signature.
bool IsCodeFile(const std::wstring& file)
{
    const std::wstring extension = GetFileExtension(file);
    return std::ranges::any_of(kCodeExtensions,
                               [&](const wchar_t* code) { return _wcsicmp(extension.c_str(), code) == 0; });
}

bool IsDriverFile(const std::wstring& file)
{
    return std::ranges::any_of(MirrorDriverNames::kDriverFiles, [&](const wchar_t* name) { return file == name; });
}

std::wstring GetDataFolder()
{
    std::wstring folder;
    EnsureVersionDataFolder(folder, kClientVersion);
    return folder;
}

std::wstring GetSystemFolderWithSlash()
{
    wchar_t folder[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_SYSTEM, nullptr, SHGFP_TYPE_CURRENT, folder)))
        return {};
    return std::wstring(folder) + L'\\';
}

std::optional<FILETIME> GetLastWriteTime(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return std::nullopt;
    return data.ftLastWriteTime;
}

bool IsSameTime(const std::optional<FILETIME>& left, const std::optional<FILETIME>& right)
{
    if (!left || !right)
        return left.has_value() == right.has_value();
    return CompareFileTime(&*left, &*right) == 0;
}

} // namespace

CSharingDownloadController::CSharingDownloadController(CControllerManager& manager,
                                                       CMirrorDriverController& mirrorDriver, Services services)
    : m_manager(manager), m_mirrorDriver(mirrorDriver), m_services(std::move(services))
{
    m_transfer.Subscribe(manager.GetFileTransferController());
}

CSharingDownloadController::~CSharingDownloadController() = default;

// ---- Building the list

bool CSharingDownloadController::IsListed(const std::wstring& file) const
{
    return std::ranges::any_of(m_list, [&](const FileTransferEntry& entry) { return entry.remoteFile == file; });
}

void CSharingDownloadController::AddToList(const std::wstring& file, const std::wstring& folder)
{
    if (IsListed(file))
        return;
    m_list.push_back({file, folder});
    m_previousWrites.push_back(GetLastWriteTime(folder + file));
}

bool CSharingDownloadController::IsCurrent(ComponentFile component) const
{
    const CFileVersionController* versions = m_manager.GetFileVersionController();
    return versions && versions->GetModel().GetUpToDateStatus(component) == FileStatus::UpToDate;
}

void CSharingDownloadController::BuildDownloadList()
{
    const std::wstring dataFolder = GetDataFolder();
    if (!IsCurrent(ComponentFile::RedrawHooks))
        AddToList(L"redrawhooks.dll", dataFolder);

    const WindowsVersion version = m_services.machine.GetWindowsVersion();
    const bool vistaOrLater = IsWindowsNTPlatform(version) && version.major >= kVistaMajorVersion;
    if (vistaOrLater || m_manager.GetApplicationStateModel().GetClientMode() == ClientMode::MeetingRoom)
        return;
    if (IsWindows2000OrLater(version) && !m_services.machine.IsRemoteDesktopSession())
        AddMirrorDriverFiles(dataFolder);
    else if (IsWindows98OrLater(version) && IsWindows9xFamily(version))
        AddWindows98Hooks();
}

void CSharingDownloadController::AddMirrorDriverFiles(const std::wstring& dataFolder)
{
    if (!m_services.machine.IsUserAdministrator())
    {
        LogError(L"This user does not have Administrator Rights so Mirror Driver will not be downloaded");
        return;
    }
    const CSharingSettingsController* settings = m_manager.GetSharingSettingsController();
    const bool usable = settings && settings->GetModel().GetMirrorDriverState() == MirrorDriverUse::Enabled;
    if (!usable)
        return;
    if (!IsCurrent(ComponentFile::MonitorService))
        AddToList(MirrorDriverNames::kMonitorServiceFile, dataFolder);
    const bool anyListed =
        std::ranges::any_of(MirrorDriverNames::kDriverFiles, [&](const wchar_t* file) { return IsListed(file); });
    if (!m_mirrorDriver.GetModel().IsInstalledDriverCurrent() && !anyListed)
    {
        for (const wchar_t* file : MirrorDriverNames::kDriverFiles)
            AddToList(file, dataFolder);
    }
}

void CSharingDownloadController::AddWindows98Hooks()
{
    const std::wstring systemFolder = GetSystemFolderWithSlash();
    if (!IsCurrent(ComponentFile::Hook16))
        AddToList(MirrorDriverNames::kHook16Library, systemFolder);
    if (!IsCurrent(ComponentFile::Hook32))
        AddToList(MirrorDriverNames::kHook32Library, systemFolder);
}

void CSharingDownloadController::StartComponentDownload()
{
    if (m_downloading)
        return; // the running download has this list already
    m_list.clear();
    m_previousWrites.clear();
    BuildDownloadList();
    if (m_list.empty())
    {
        m_model.SetDownloadState(SharingDownloadState::Finished);
        return;
    }
    m_downloading = true;
    m_model.SetDownloadState(SharingDownloadState::Downloading);
    IConferenceServerConnectionDataModel& server = m_manager.GetConferenceServerConnectionController()->GetDataModel();
    m_manager.GetFileTransferController()->StartMultipleDownload(
        m_list,
        {server.GetServerName(), server.GetServerPort(), server.IsUsingProxy(), m_manager.GetMainWindowHandle()});
}

// ---- Following the download

void CSharingDownloadController::OnFileTransferUpdate()
{
    IFileTransferModel& transfer = *m_transfer.GetModel();
    if (!m_downloading || !transfer.GetCurrentFile().empty())
        return;
    if (transfer.IsCancelled())
        OnDownloadCancelled();
    else if (transfer.IsIdle())
        OnDownloadFinished();
}

void CSharingDownloadController::OnDownloadCancelled()
{
    LogTrace(L"The download of the sharing components was cancelled");
    CleanupMirrorDriverFiles(GetDataFolder());
    FinishDownload();
}

void CSharingDownloadController::OnDownloadFinished()
{
    std::vector<std::wstring> kept;
    bool driverComplete = IsListed(MirrorDriverNames::kDisplayLibrary);
    for (const FileTransferEntry& entry : m_list)
    {
        if (KeepIfSigned(entry))
            kept.push_back(entry.remoteFile);
        else if (IsDriverFile(entry.remoteFile))
            driverComplete = false;
    }

    CFileVersionController* versions = m_manager.GetFileVersionController();
    for (const auto& [file, component] : kComponents)
    {
        if (versions && IsListed(file))
            versions->RefreshFileIfOutOfDate(component);
    }
    if (std::ranges::find(kept, MirrorDriverNames::kMonitorServiceFile) != kept.end())
        m_services.installMonitorService();

    if (driverComplete)
    {
        m_model.SetDownloadState(SharingDownloadState::Installing);
        LogTrace(L"About to call mirrordrivercontroller->installmirrordriver");
        m_mirrorDriver.InstallMirrorDriver();
        LogTrace(L"finished call to mirrordrivercontroller->installmirrordriver");
    }
    else if (IsListed(MirrorDriverNames::kDisplayLibrary))
    {
        LogError(L"The mirror driver's files did not all arrive intact; the driver is not installed.");
        CleanupMirrorDriverFiles(GetDataFolder());
    }
    FinishDownload();
}

// A file that did not arrive, or whose signature does not verify, is not used. One that arrived and fails is deleted,
// so that nothing else picks it up; it is fetched again the next time presenting starts.
bool CSharingDownloadController::KeepIfSigned(const FileTransferEntry& entry)
{
    const std::wstring path = entry.localFolder + entry.remoteFile;
    const std::size_t index = static_cast<std::size_t>(&entry - m_list.data());
    const std::optional<FILETIME> written = GetLastWriteTime(path);
    if (!written || IsSameTime(written, m_previousWrites[index]))
    {
        LogError(L"The sharing component %s was not downloaded", entry.remoteFile);
        return false;
    }
    if (!IsCodeFile(entry.remoteFile) || m_services.verifySignature(path))
        return true;
    LogError(L"The sharing component %s is not signed by the publisher, and was deleted", entry.remoteFile);
    DeleteFileW(path.c_str());
    return false;
}

void CSharingDownloadController::FinishDownload()
{
    m_list.clear();
    m_previousWrites.clear();
    m_downloading = false;
    m_model.SetDownloadState(SharingDownloadState::Finished);
}

} // namespace CorvaneClient
