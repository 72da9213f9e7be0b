#include "controllers/files/FileVersionController.h"

#include "controllers/ControllerManager.h"
#include "controllers/files/FileTransferController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/server/SendMessageToServerController.h"
#include "foundation/FileVersionInfo.h"
#include "foundation/Log.h"
#include "foundation/Paths.h"
#include "foundation/PublisherSignature.h"
#include "foundation/StringUtils.h"
#include "foundation/ZipArchive.h"
#include "protocol/SharingMessages.h"

#include <filesystem>

namespace CorvaneClient
{
namespace
{

// Far more than any component takes, and little enough to refuse an archive that would fill the disk.
constexpr std::uint64_t kMaximumPackedFileBytes = 64 * 1024 * 1024;
constexpr wchar_t kUnpackedSuffix[] = L"._UNPACKED";

} // namespace

CFileVersionController::CFileVersionController(CControllerManager& manager) : m_manager(manager)
{
    m_transfer.Subscribe(manager.GetFileTransferController());
    m_masterServer.Subscribe(manager.GetMasterServerConnectionController()->GetStateModel());
}

void CFileVersionController::MakeFileUpToDate(ComponentFile id)
{
    const FileStatus status = GetUpToDateStatus(id);
    LogTrace(L"Called MakeFileUpToDate for %d. Up-to-date status: %d", id, status);
    if (status == FileStatus::UpToDate)
    {
        RefreshFile(id);
        return;
    }

    IMasterServerConnectionDataModel& master = m_manager.GetMasterServerConnectionController()->GetDataModel();
    m_manager.GetFileTransferController()->StartDownload(
        GetTransferEntry(id), {master.GetConnectedServerName(), master.GetConnectedServerPort(), master.IsUsingProxy(),
                               m_manager.GetMainWindowHandle()});
    if (std::ranges::find(m_pending, id) == m_pending.end())
        m_pending.push_back(id);
}

void CFileVersionController::RefreshFileIfOutOfDate(ComponentFile id)
{
    if (GetUpToDateStatus(id) != FileStatus::UpToDate)
        RefreshFile(id);
}

void CFileVersionController::SettleEndedDownloads()
{
    // Taken off the list first, because observers may ask for files again.
    const auto isUnderWay = [this](ComponentFile id) { return m_transfer->IsRunningOrQueued(GetTransferEntry(id)); };
    const auto tail = std::ranges::stable_partition(m_pending, isUnderWay);
    const std::vector<ComponentFile> ended(tail.begin(), tail.end());
    m_pending.erase(tail.begin(), tail.end());

    const bool cancelled = m_transfer->IsCancelled();
    for (const ComponentFile id : ended)
    {
        if (cancelled)
        {
            MarkDownloadCancelled(id);
            continue;
        }
        if (IsDeliveredPacked(id))
            InstallFromArchive(id);
        else
            DiscardUnlessAskedFor(id, NormalizePath(GetFileFolder(id) + GetFileName(id)));
        RefreshFile(id);
    }
}

void CFileVersionController::InstallFromArchive(ComponentFile id) const
{
    const std::wstring folder = GetFileFolder(id);
    const std::wstring archive = NormalizePath(folder + GetDownloadName(id));
    const std::wstring target = NormalizePath(folder + GetFileName(id));
    const std::wstring unpacked = target + kUnpackedSuffix;
    if (GetFileAttributesW(archive.c_str()) == INVALID_FILE_ATTRIBUTES)
        return; // the download failed, and left nothing

    std::wstring error;
    if (!ExtractZipEntry(archive, WideToAnsi(GetFileName(id)), unpacked, kMaximumPackedFileBytes, error))
        LogError(L"Couldn't unpack %s from %s: %s", GetFileName(id), archive, error);
    else if (!VerifyPublisherSignature(unpacked))
        LogError(L"Refusing %s from the server: it is not signed by the publisher", GetFileName(id));
    else if (!IsAskedFor(id, unpacked))
        LogError(L"Refusing %s from the server: it is another file or another version", GetFileName(id));
    else if (!MoveFileExW(unpacked.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING))
        LogError(L"Couldn't put %s in place. Error: %d", target, GetLastError());
    else
        LogTrace(L"Installed %s from the server", target);
    DeleteFileW(unpacked.c_str());
    DeleteFileW(archive.c_str());
}

// The server could hand out any file of the publisher's under the name, and over plain HTTP anyone on the way could:
// another of its programs, or an older version of this one.
bool CFileVersionController::IsAskedFor(ComponentFile id, const std::wstring& path) const
{
    const std::optional<FileVersion> version = GetExpectedVersion(id);
    return !version || IsFileOfNameAndVersion(path, std::filesystem::path(GetFileName(id)).stem().native(), *version);
}

void CFileVersionController::DiscardUnlessAskedFor(ComponentFile id, const std::wstring& path) const
{
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES && !IsAskedFor(id, path))
    {
        LogError(L"Deleting %s from the server: it is another file or another version", path);
        DeleteFileW(path.c_str());
    }
}

void CFileVersionController::OnMasterServerStateUpdate()
{
    if (m_masterServer->GetConnectionState() != MasterServerState::LoggedIn)
        return;

    // Every login asks the server for its driver version, although no file's version depends on the answer.
    CMirrorDriverVersionMessage reply;
    std::wstring error;
    if (CSendMessageToServerController* send = m_manager.GetSendMessageToServerController())
        send->SendMessageToServer(CMirrorDriverVersionMessage(), reply, error);
    SetExpectedVersions();
}

} // namespace CorvaneClient
