// Checks the component files at each login to the master server, and downloads one from there on request. A file that
// comes packed is code: it takes the place of the one installed only when it is whole, its publisher signed it, and
// its version resource gives its name and this client's version, so a failed, cancelled or forged download leaves the
// old file as it was. A file checked by its version resource that comes as it is, and is not the one asked for, is
// deleted.
#pragma once

#include "controllers/Controller.h"
#include "models/files/FileTransferData.h"
#include "models/files/FileVersionData.h"
#include "models/server/MasterServerConnection.h"

namespace CorvaneClient
{

class CFileVersionController : public CController<CFileVersionData>
{
public:
    explicit CFileVersionController(CControllerManager& manager);

    // The model notifies the file's id: at once if it is up to date, else when its download has ended, well or not.
    void MakeFileUpToDate(ComponentFile id);
    void RefreshFileIfOutOfDate(ComponentFile id);

private:
    FileTransferEntry GetTransferEntry(ComponentFile id) const { return {GetDownloadName(id), GetFileFolder(id)}; }
    void SettleEndedDownloads();
    void InstallFromArchive(ComponentFile id) const;
    bool IsAskedFor(ComponentFile id, const std::wstring& path) const;
    void DiscardUnlessAskedFor(ComponentFile id, const std::wstring& path) const;
    void OnMasterServerStateUpdate();

    CControllerManager& m_manager;
    std::vector<ComponentFile> m_pending; // in the order of their downloads
    IFileTransferObserver m_transfer{this, &CFileVersionController::SettleEndedDownloads};
    IMasterServerConnectionStateObserver m_masterServer{this, &CFileVersionController::OnMasterServerStateUpdate};
};

} // namespace CorvaneClient
