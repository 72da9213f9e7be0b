// Downloads files from a server, one after the other, and tells how far the whole batch has come. It does not tell a
// failed file from a finished one: whoever asked for a file looks at it afterwards.
#pragma once

#include "foundation/Timerable.h"
#include "models/Observer.h"
#include "models/files/DownloadJob.h"

#include <deque>

namespace CorvaneClient
{

// Notifies on progress, at the end of each file and after a cancel.
class CFileTransferData : public CObservable<>, private CTimerable
{
public:
    explicit CFileTransferData(DownloadOpener open) : m_open(std::move(open)) {}
    ~CFileTransferData() override;

    // The remote name; empty when no download is running.
    std::wstring GetCurrentFile() const { return m_job ? m_job->GetFile().remoteFile : std::wstring(); }

    // Of the batch; both are 0 again when it has ended.
    std::uint32_t GetTotalBytes() const { return m_totalBytes; }
    std::uint32_t GetDoneBytes() const { return m_doneBytes; }

    bool IsIdle() const { return !m_job && m_queue.empty(); }
    bool IsCancelled() const { return m_cancelled; }
    bool IsRunningOrQueued(const FileTransferEntry& file) const;

    // Asks the server and waits for it; 0 after a failure.
    std::uint32_t GetFileSize(const std::wstring& remoteFile, const DownloadServer& server) const;

    // The files that are queued already come from this server too.
    void StartDownloadingFile(const FileTransferEntry& file, const DownloadServer& server);
    void StartMultipleFileDownload(std::span<const FileTransferEntry> files, const DownloadServer& server);

    // Ends the running download. The queue stays, and goes on with the next start.
    void CancelDownload();

private:
    void Enqueue(const FileTransferEntry& file, const DownloadServer& server);
    void ContinueMultipleFileDownload();
    void DownloadFile(FileTransferEntry file);
    void OnTimer(int timerId) override;

    const DownloadOpener m_open;
    DownloadServer m_server;
    std::deque<FileTransferEntry> m_queue;
    std::shared_ptr<CDownloadJob> m_job;
    std::uint32_t m_currentReceived = 0; // of the job, as last seen
    std::uint32_t m_totalBytes = 0;
    std::uint32_t m_doneBytes = 0;
    bool m_cancelled = false;
};

using IFileTransferModel = const CFileTransferData;
using IFileTransferObserver = CObserver<CFileTransferData>;

} // namespace CorvaneClient
