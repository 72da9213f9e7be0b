// Listing, creating, copying and deleting folders. Callable from any thread. An operation on many entries goes on
// after one of them fails, and then reports the failure.
#pragma once

#include "framework/Win32.h"

#include <string>
#include <vector>

// Appends the full paths of the matching files, unsorted.
void ListFiles(const std::wstring& folder, const std::wstring& pattern, std::vector<std::wstring>& paths);
// Appends the full paths of the matching folders whose names do not begin with a dot, and sorts the list by name.
void ListSubfolders(const std::wstring& folder, const std::wstring& pattern, std::vector<std::wstring>& paths,
                    bool recursive);

bool CreateFolderRecursive(const std::wstring& path);
// Moving leaves the emptied source folders in place.
HRESULT CopyFolder(const std::wstring& source, const std::wstring& target, bool move);

// The deletions are true when there was nothing to delete. A link to a folder is removed, never followed.

// Removes an empty folder.
bool RemoveFolder(const std::wstring& path);
bool DeleteMatchingFiles(const std::wstring& folder, const std::wstring& pattern);
// Deletes all that is in the folder.
bool EmptyFolder(const std::wstring& folder);
// Deletes the folder with all that is in it.
bool DeleteFolder(const std::wstring& folder);
