#include "foundation/Folders.h"

#include "foundation/Files.h"
#include "foundation/StringUtils.h"
#include "framework/Handles.h"

namespace
{
constexpr wchar_t kEverything[] = L"*";

enum class EntryKind
{
    File,
    Folder,
};

std::vector<std::wstring> FindEntries(const std::wstring& folder, const std::wstring& pattern, EntryKind kind)
{
    std::vector<std::wstring> paths;
    if (folder.empty())
        return paths;

    const CFilePath base(folder);
    WIN32_FIND_DATAW entry;
    const CFindHandle search(FindFirstFileW(base.Append(pattern).GetText().c_str(), &entry));
    if (!search)
        return paths;

    do
    {
        const std::wstring name = entry.cFileName;
        const bool isFolder = entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
        if (isFolder == (kind == EntryKind::Folder) && name != L"." && name != L"..")
            paths.push_back(base.Append(name));
    } while (FindNextFileW(search, &entry));
    return paths;
}

// Applies the action to every path, and tells whether it succeeded for all.
template <class Action>
bool ApplyToAll(const std::vector<std::wstring>& paths, Action action)
{
    bool succeeded = true;
    for (const std::wstring& path : paths)
        succeeded = action(path) && succeeded;
    return succeeded;
}

bool IsLink(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

void CollectSubfolders(const std::wstring& folder, const std::wstring& pattern, std::vector<std::wstring>& paths,
                       bool recursive)
{
    for (const std::wstring& subfolder : FindEntries(folder, pattern, EntryKind::Folder))
    {
        if (GetFileNameFromPath(subfolder).starts_with(L'.'))
            continue;
        paths.push_back(subfolder);
        if (recursive && !IsLink(subfolder))
            CollectSubfolders(subfolder, pattern, paths, recursive);
    }
}
} // namespace

void ListFiles(const std::wstring& folder, const std::wstring& pattern, std::vector<std::wstring>& paths)
{
    std::ranges::copy(FindEntries(folder, pattern, EntryKind::File), std::back_inserter(paths));
}

void ListSubfolders(const std::wstring& folder, const std::wstring& pattern, std::vector<std::wstring>& paths,
                    bool recursive)
{
    CollectSubfolders(folder, pattern, paths, recursive);
    SortPathsByFileName(paths);
}

bool CreateFolderRecursive(const std::wstring& path)
{
    if (FileExists(path))
        return IsDirectory(path);
    if (std::wstring parent = path; RemoveLastPathComponent(parent))
        CreateFolderRecursive(parent);
    // The folder is there already when the path ends in a backslash, or when another process was quicker.
    return CreateDirectoryW(path.c_str(), nullptr) || IsDirectory(path);
}

HRESULT CopyFolder(const std::wstring& source, const std::wstring& target, bool move)
{
    const CFilePath targetFolder(target);
    const bool intoItself = StartsWithNoCase(targetFolder.GetText() + L'\\', NormalizePath(source) + L'\\');
    if (!FileExists(source) || intoItself || !CreateFolderRecursive(target))
        return E_FAIL;

    const auto targetOf = [&](const std::wstring& path) { return targetFolder.Append(GetFileNameFromPath(path)); };
    const bool filesDone = ApplyToAll(FindEntries(source, kEverything, EntryKind::File), [&](const std::wstring& file) {
        return move ? MoveFileTo(file, targetOf(file)) : CopyFileTo(file, targetOf(file), false);
    });
    const bool foldersDone =
        ApplyToAll(FindEntries(source, kEverything, EntryKind::Folder),
                   [&](const std::wstring& folder) { return SUCCEEDED(CopyFolder(folder, targetOf(folder), move)); });
    return filesDone && foldersDone ? S_OK : E_FAIL;
}

bool RemoveFolder(const std::wstring& path)
{
    return !FileExists(path) || RemoveDirectoryW(path.c_str());
}

bool DeleteMatchingFiles(const std::wstring& folder, const std::wstring& pattern)
{
    return ApplyToAll(FindEntries(folder, pattern, EntryKind::File), DeleteFileForce);
}

bool EmptyFolder(const std::wstring& folder)
{
    const bool foldersGone = ApplyToAll(FindEntries(folder, kEverything, EntryKind::Folder), DeleteFolder);
    return DeleteMatchingFiles(folder, kEverything) && foldersGone;
}

bool DeleteFolder(const std::wstring& folder)
{
    if (!IsLink(folder))
        EmptyFolder(folder);
    return RemoveFolder(folder);
}
