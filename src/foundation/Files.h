// Queries and operations on single files. Callable from any thread; failures are told by the result alone.
#pragma once

#include "foundation/Paths.h"
#include "framework/Win32.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

struct StdioFileCloser
{
    void operator()(FILE* file) const { fclose(file); }
};
using StdioFile = std::unique_ptr<FILE, StdioFileCloser>;

// True for folders too.
bool FileExists(const std::wstring& path);
bool IsDirectory(const std::wstring& path);
// In bytes; -1 for a folder and for a file that cannot be opened.
int GetFileSize(const std::wstring& path);

// Takes the modes of fopen and denies others nothing. Null on failure.
StdioFile OpenStdioFile(const std::wstring& path, const char* mode);
// Replaces the buffer by the file's content and returns its size, which is 0 when the file cannot be read.
size_t ReadFileToBuffer(const std::wstring& path, std::vector<uint8_t>& buffer);

// Deletes read-only files too. True when there was nothing to delete.
bool DeleteFileForce(const std::wstring& path);
bool CopyFileTo(const std::wstring& source, const std::wstring& target, bool failIfExists);
bool MoveFileTo(const std::wstring& source, const std::wstring& target);
