#include "models/files/FileTransferData.h"

#include "foundation/Log.h"

namespace CorvaneClient
{
namespace
{

constexpr int kPollTimer = 0;
constexpr UINT kPollIntervalMs = 100;

} // namespace

CFileTransferData::~CFileTransferData()
{
    if (m_job)
        m_job->Cancel();
}

bool CFileTransferData::IsRunningOrQueued(const FileTransferEntry& file) const
{
    return (m_job && m_job->GetFile() == file) || std::ranges::find(m_queue, file) != m_queue.end();
}

std::uint32_t CFileTransferData::GetFileSize(const std::wstring& remoteFile, const DownloadServer& server) const
{
    std::wstring error;
    if (const std::unique_ptr<IDownload> download = m_open(server, remoteFile, error))
        return download->GetSize();
    LogError(L"Couldn't make connection to the server to get file size for %s. Error: %s", remoteFile, error);
    return 0;
}

void CFileTransferData::StartDownloadingFile(const FileTransferEntry& file, const DownloadServer& server)
{
    LogTrace(L"StartDownloadingFile %s -> %s, server %s:%d", file.remoteFile, file.localFolder, server.name,
             server.port);
    if (!IsRunningOrQueued(file))
        Enqueue(file, server);
    m_server = server;
    if (!m_job)
        ContinueMultipleFileDownload();
}

void CFileTransferData::StartMultipleFileDownload(std::span<const FileTransferEntry> files,
                                                  const DownloadServer& server)
{
    for (std::size_t i = 0; i < files.size(); ++i)
    {
        LogTrace(L"StartMultipleFileDownload %d/%d %s -> %s, server %s:%d", i + 1, files.size(), files[i].remoteFile,
                 files[i].localFolder, server.name, server.port);
        Enqueue(files[i], server);
    }
    m_server = server;
    if (!m_job)
        ContinueMultipleFileDownload();
}

void CFileTransferData::Enqueue(const FileTransferEntry& file, const DownloadServer& server)
{
    // First, because the connection may run a message loop, in which the batch moves on.
    const std::uint32_t size = GetFileSize(file.remoteFile, server);
    if (IsIdle())
        m_totalBytes = m_doneBytes = 0;
    m_queue.push_back(file);
    m_totalBytes += size;
}

void CFileTransferData::ContinueMultipleFileDownload()
{
    LogTrace(L"ContinueMultipleFileDownload %d files in queue", m_queue.size());
    if (m_queue.empty())
        return;
    DownloadFile(std::move(m_queue.front()));
    m_queue.pop_front();
}

void CFileTransferData::DownloadFile(FileTransferEntry file)
{
    LogTrace(L"DownloadFile %s to %s from %s:%d", file.remoteFile, file.localFolder, m_server.name, m_server.port);
    m_job = std::make_shared<CDownloadJob>(std::move(file), m_server, m_open);
    m_job->StartTransferThread();
    m_currentReceived = 0;
    m_cancelled = false;
    StartTimer(kPollTimer, kPollIntervalMs, true);
}

void CFileTransferData::OnTimer(int)
{
    if (!m_job)
        return;
    const bool over = m_job->IsOver();
    const std::uint32_t received = m_job->GetReceivedBytes();
    const std::uint32_t progress = received - std::exchange(m_currentReceived, received);
    m_doneBytes += progress;

    if (over)
    {
        StopTimer(kPollTimer);
        m_job.reset();
        if (m_queue.empty())
            m_totalBytes = m_doneBytes = 0;
        else
            ContinueMultipleFileDownload();
    }
    if (over || progress != 0)
        NotifyObservers();
}

void CFileTransferData::CancelDownload()
{
    StopTimer(kPollTimer);
    LogTrace(L"Cancelling download of %s", GetCurrentFile());
    if (const auto job = std::exchange(m_job, nullptr))
        job->Cancel();
    SetAndNotify(m_cancelled, true);
}

} // namespace CorvaneClient
