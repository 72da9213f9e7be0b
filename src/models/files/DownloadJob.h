// Downloads one file on a thread of its own. The file is written beside its target, and takes its place only when it is
// complete. The thread keeps the job alive, so the owner may let go of it at any time.
#pragma once

#include "models/files/Download.h"

#include <atomic>
#include <chrono>
#include <future>

namespace CorvaneClient
{

struct FileTransferEntry
{
    std::wstring remoteFile; // the name on the server; its subfolders, with either slash, are made in localFolder
    std::wstring localFolder;

    bool operator==(const FileTransferEntry&) const = default;

    // Nothing when the name could lead out of the folder.
    std::optional<std::wstring> GetLocalPath() const;
};

class CDownloadJob : public std::enable_shared_from_this<CDownloadJob>
{
public:
    CDownloadJob(FileTransferEntry file, DownloadServer server, DownloadOpener open);

    void StartTransferThread();

    const FileTransferEntry& GetFile() const { return m_file; }
    std::uint32_t GetReceivedBytes() const { return m_receivedBytes; }

    // Whether it has ended, well or not.
    bool IsOver() const { return WaitUntilOver({}); }

    // Takes effect after the block that is being read; waits a short while for that.
    void Cancel();

private:
    bool WaitUntilOver(std::chrono::milliseconds limit) const;
    void FileTransferProc();
    bool Transfer();
    bool Receive(IDownload& download, HANDLE file);

    const FileTransferEntry m_file;
    const DownloadServer m_server;
    const DownloadOpener m_open;
    std::atomic<std::uint32_t> m_receivedBytes = 0;
    std::atomic<bool> m_cancelRequested = false;
    std::promise<void> m_end;
    const std::future<void> m_ended = m_end.get_future();
};

} // namespace CorvaneClient
