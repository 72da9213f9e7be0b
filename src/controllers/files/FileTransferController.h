// Starts and cancels downloads. Starting waits for the server to tell each file's size.
#pragma once

#include "controllers/Controller.h"
#include "models/files/FileTransferData.h"

namespace CorvaneClient
{

class CFileTransferController : public CController<CFileTransferData>
{
public:
    using CController::CController;

    void StartDownload(const FileTransferEntry& file, const DownloadServer& server);
    void StartMultipleDownload(std::span<const FileTransferEntry> files, const DownloadServer& server);
    using CFileTransferData::CancelDownload;
};

} // namespace CorvaneClient
