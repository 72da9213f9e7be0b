#include "models/files/DownloadJob.h"

#include "foundation/Folders.h"
#include "foundation/Log.h"
#include "foundation/Paths.h"
#include "foundation/Thread.h"

#include <algorithm>
#include <array>
#include <ranges>
#include <thread>

namespace CorvaneClient
{
namespace
{

constexpr std::uint32_t kBlockSize = 10000;
constexpr std::chrono::seconds kCancelWait{2};
constexpr wchar_t kTemporarySuffix[] = L"._TEMP";

// Windows drops dots and spaces from the end of a name, so refusing them there also refuses every spelling of "..".
bool IsPlainName(std::wstring_view name)
{
    const auto isReserved = [](wchar_t c) {
        return c < L' ' || std::wstring_view(L"<>:\"|?*").find(c) != std::wstring_view::npos;
    };
    return !name.empty() && !name.ends_with(L'.') && !name.ends_with(L' ') && std::ranges::none_of(name, isReserved);
}

} // namespace

std::optional<std::wstring> FileTransferEntry::GetLocalPath() const
{
    std::wstring relative = remoteFile;
    std::ranges::replace(relative, L'/', L'\\');
    if (relative.empty() || localFolder.empty())
        return std::nullopt;
    for (const auto name : std::views::split(relative, L'\\'))
    {
        if (!IsPlainName({name.begin(), name.end()}))
            return std::nullopt;
    }
    return localFolder + (localFolder.ends_with(L'\\') ? relative : L'\\' + relative);
}

CDownloadJob::CDownloadJob(FileTransferEntry file, DownloadServer server, DownloadOpener open)
    : m_file(std::move(file)), m_server(std::move(server)), m_open(std::move(open))
{
}

void CDownloadJob::StartTransferThread()
{
    LogTrace(L"File transfer thread started for %s", m_file.remoteFile);
    std::thread(&CDownloadJob::FileTransferProc, shared_from_this()).detach();
}

void CDownloadJob::Cancel()
{
    m_cancelRequested = true;
    WaitUntilOver(kCancelWait);
}

bool CDownloadJob::WaitUntilOver(std::chrono::milliseconds limit) const
{
    return m_ended.wait_for(limit) == std::future_status::ready;
}

void CDownloadJob::FileTransferProc()
{
    SetThreadName(GetCurrentThreadId(), "FileTransferProc");
    if (!Transfer() && !m_cancelRequested)
        LogTrace(L"Error downloading %s", m_file.remoteFile);
    m_end.set_value();
}

bool CDownloadJob::Transfer()
{
    const std::optional<std::wstring> target = m_file.GetLocalPath();
    if (!target)
    {
        LogError(L"Refusing to download %s, which is not a file of the folder %s", m_file.remoteFile,
                 m_file.localFolder);
        return false;
    }

    std::wstring error;
    const std::unique_ptr<IDownload> download = m_open(m_server, m_file.remoteFile, error);
    if (!download)
    {
        LogError(L"Couldn't make connection to the server to download file %s. Error: %s", m_file.remoteFile, error);
        return false;
    }
    if (!CreateFolderRecursive(GetParentFolder(*target)))
    {
        LogError(L"Couldn't create directory %s to put files. Error: %d", m_file.localFolder, GetLastError());
        return false;
    }

    // Not shared, because a cancelled job for the same file may still be running.
    const std::wstring temporary = *target + kTemporarySuffix;
    CHandle file(
        CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
    {
        LogError(L"Couldn't open file %s to write to. Error: %d", temporary, GetLastError());
        return false;
    }
    const bool complete = Receive(*download, file);
    file = {};

    if (complete && MoveFileExW(temporary.c_str(), target->c_str(), MOVEFILE_REPLACE_EXISTING))
        return true;
    DeleteFileW(temporary.c_str());
    return false;
}

bool CDownloadJob::Receive(IDownload& download, HANDLE file)
{
    std::array<std::uint8_t, kBlockSize> block;
    const std::uint32_t size = download.GetSize();
    while (m_receivedBytes < size && !m_cancelRequested)
    {
        const std::uint32_t received = m_receivedBytes;
        std::wstring error = L"The file ends before its announced size.";
        const auto count = static_cast<DWORD>(
            download.Read(std::span(block).first(std::min(kBlockSize, size - received)), error).value_or(0));
        if (count == 0)
        {
            LogError(L"Data download error for file at position %d: %s", received, error);
            return false;
        }
        DWORD written = 0;
        if (!WriteFile(file, block.data(), count, &written, nullptr) || written != count)
        {
            LogError(L"Couldn't write the download of %s. Error: %d", m_file.remoteFile, GetLastError());
            return false;
        }
        m_receivedBytes += count;
    }
    return !m_cancelRequested;
}

} // namespace CorvaneClient
