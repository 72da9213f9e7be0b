#include "controllers/files/FileVersionController.h"

#include "controllers/ControllerManager.h"
#include "controllers/files/FileTransferController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/server/SendMessageToServerController.h"
#include "foundation/Log.h"
#include "protocol/SharingMessages.h"

namespace CorvaneClient
{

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
            MarkDownloadCancelled(id);
        else
            RefreshFile(id);
    }
}

void CFileVersionController::OnMasterServerStateUpdate()
{
    if (m_masterServer->GetConnectionState() != MasterServerState::LoggedIn)
        return;
    SetExpectedVersions();
}

} // namespace CorvaneClient
