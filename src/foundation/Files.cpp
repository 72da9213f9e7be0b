#include "foundation/Files.h"

#include "foundation/StringUtils.h"

#include <share.h>
#include <shlobj.h>
#include <shlwapi.h>

bool FileExists(const std::wstring& path)
{
    return !path.empty() && PathFileExistsW(path.c_str());
}

bool IsDirectory(const std::wstring& path)
{
    return PathIsDirectoryW(path.c_str()) != FALSE;
}

int GetFileSize(const std::wstring& path)
{
    const StdioFile file = OpenStdioFile(path, "rb");
    return file && fseek(file.get(), 0, SEEK_END) == 0 ? ftell(file.get()) : -1;
}

StdioFile OpenStdioFile(const std::wstring& path, const char* mode)
{
    return StdioFile(path.empty() ? nullptr : _wfsopen(path.c_str(), AnsiToWide(mode).c_str(), _SH_DENYNO));
}

size_t ReadFileToBuffer(const std::wstring& path, std::vector<uint8_t>& buffer)
{
    buffer.clear();
    if (const StdioFile file = OpenStdioFile(path, "rb"))
    {
        buffer.resize(std::max(GetFileSize(path), 0));
        buffer.resize(fread(buffer.data(), 1, buffer.size(), file.get()));
    }
    return buffer.size();
}

bool DeleteFileForce(const std::wstring& path)
{
    return !FileExists(path) || (SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL) && DeleteFileW(path.c_str()));
}

bool CopyFileTo(const std::wstring& source, const std::wstring& target, bool failIfExists)
{
    return CopyFileW(source.c_str(), target.c_str(), failIfExists);
}

bool MoveFileTo(const std::wstring& source, const std::wstring& target)
{
    return MoveFileW(source.c_str(), target.c_str());
}
