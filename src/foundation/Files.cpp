#include "foundation/Files.h"

#include "foundation/StringUtils.h"

#include <imagehlp.h>
#include <share.h>
#include <shlobj.h>
#include <shlwapi.h>

namespace
{
int64_t ToTicks(const FILETIME& time)
{
    return static_cast<int64_t>(ULARGE_INTEGER{{time.dwLowDateTime, time.dwHighDateTime}}.QuadPart);
}
} // namespace

bool FileExists(const std::wstring& path)
{
    return !path.empty() && PathFileExistsW(path.c_str());
}

bool IsDirectory(const std::wstring& path)
{
    return PathIsDirectoryW(path.c_str()) != FALSE;
}

bool IsExecutableFile(const std::wstring& path)
{
    return !IsDirectory(path) && PathIsExe(path.c_str());
}

bool IsFileWritable(const std::wstring& path)
{
    return !FileExists(path) || (GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY) == 0;
}

int GetFileSize(const std::wstring& path)
{
    const StdioFile file = OpenStdioFile(path, "rb");
    return file && fseek(file.get(), 0, SEEK_END) == 0 ? ftell(file.get()) : -1;
}

int GetFileAgeInDays(const std::wstring& path)
{
    constexpr int64_t kTicksPerDay = 24LL * 60 * 60 * 10'000'000;

    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return static_cast<int>((ToTicks(now) - ToTicks(data.ftLastWriteTime)) / kTicksPerDay);
}

DWORD GetFileCheckSum(const std::wstring& path)
{
    DWORD stored = 0;
    DWORD computed = 0;
    const DWORD result = MapFileAndCheckSumW(const_cast<wchar_t*>(path.c_str()), &stored, &computed);
    return result == CHECKSUM_SUCCESS ? computed : 0;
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

bool CopyFileToFolder(const std::wstring& file, const CFilePath& folder, bool failIfExists)
{
    return CopyFileTo(file, folder.Append(GetFileNameFromPath(file)), failIfExists);
}
