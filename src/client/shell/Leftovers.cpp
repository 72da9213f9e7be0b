#include "client/shell/Leftovers.h"

#include "client/shell/Retry.h"
#include "foundation/Files.h"
#include "foundation/Folders.h"
#include "foundation/Log.h"
#include "foundation/ModulePaths.h"
#include "foundation/UserFolders.h"
#include "registrations/ProductConstants.h"
#include "settings/Version.h"

#include <filesystem>

namespace CorvaneClient
{
namespace
{
constexpr DWORD kDeletePauseMs = 500;
constexpr DWORD kLoaderPauseMs = 250;

void TryAndDeleteFile(const std::wstring& path)
{
    LogTrace(L"TryAndDeleteFile %s", path);
    if (!FileExists(path))
        return;
    LogTrace(L"Found %s. Trying to delete it", path);
    Retry(kDeletePauseMs, [&](int) {
        const BOOL deleted = DeleteFileW(path.c_str());
        LogTrace(L"Delete File '%s' returned %d. GLE %d", path, deleted, GetLastError());
        return deleted;
    });
}

void DeleteTempDownloadFolder(const std::wstring& folder)
{
    LogTrace(L"Found file: %s", folder);
    const std::wstring client = CFilePath(folder).Append(kClientFileName);
    const BOOL clientDeleted = DeleteFileW(client.c_str());
    LogTrace(L"DeleteFile on %s returned %d", client, clientDeleted);
    if (!clientDeleted)
        return;

    std::vector<std::wstring> files;
    ListFiles(folder, L"*.*", files);
    for (const std::wstring& file : files)
    {
        const BOOL deleted = DeleteFileW(file.c_str());
        LogTrace(L"DeleteFile on %s returned %d GLE %d", file, deleted, GetLastError());
    }
    const BOOL removed = RemoveDirectoryW(folder.c_str());
    LogTrace(L"RemoveDirectory on %s returned %d GLE %d", folder, removed, GetLastError());
}
} // namespace

void DeleteLeftoverFiles(const std::wstring& extraFile)
{
    TryAndDeleteFile(CFilePath(GetModuleDirectory()).Append(kClientCopyFileName));
    TryAndDeleteFile(CFilePath(GetCurrentFolder()).Append(kClientCopyFileName));
    if (!extraFile.empty())
        TryAndDeleteFile(extraFile);

    if (std::wstring dataFolder; EnsureVersionDataFolder(dataFolder, kClientVersion))
        DeleteTempDownloadFolders(dataFolder);
}

void DeleteTempDownloadFolders(const std::wstring& dataFolder)
{
    const std::wstring pattern = std::wstring(kTempDownloadPrefix) + L"_*.*";
    std::vector<std::wstring> folders;
    ListSubfolders(dataFolder, pattern, folders, false);
    LogTrace(L"Searching for temp. download directories in %s : %d", dataFolder + pattern, !folders.empty());
    std::ranges::for_each(folders, DeleteTempDownloadFolder);
}

bool TryToDeleteLoader(const std::wstring& path, bool retry)
{
    if (DeleteFileW(path.c_str()))
    {
        LogTrace(L"DeleteCorvaneLoader(): Succeeded in deleting the CorvaneLoader");
        return true;
    }
    if (!FileExists(path))
        return true;

    return retry && Retry(kLoaderPauseMs, [&](int failures) {
               const bool deleted = DeleteFileW(path.c_str());
               if (deleted)
                   LogTrace(L"DeleteCorvaneLoader(): Succeeded in deleting the CorvaneLoader after %d tries", failures);
               else
                   LogTrace(L"DeleteCorvaneLoader() failed (%d): trying again...", GetLastError());
               return deleted;
           });
}

std::wstring GetCurrentFolder()
{
    std::error_code ignored;
    return std::filesystem::current_path(ignored).wstring();
}

} // namespace CorvaneClient
