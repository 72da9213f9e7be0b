#include "controllers/files/FileTransferController.h"

#include "foundation/Log.h"

namespace CorvaneClient
{

void CFileTransferController::StartDownload(const FileTransferEntry& file, const DownloadServer& server)
{
    LogTrace(L"Starting download of file %s to directory %s from server %s port %d", file.remoteFile, file.localFolder,
             server.name, server.port);
    StartDownloadingFile(file, server);
}

void CFileTransferController::StartMultipleDownload(std::span<const FileTransferEntry> files,
                                                    const DownloadServer& server)
{
    LogTrace(L"Starting download of multiple files from server %s port %d", server.name, server.port);
    StartMultipleFileDownload(files, server);
}

} // namespace CorvaneClient
