#include "foundation/ZipArchive.h"

#include "foundation/Log.h"
#include "foundation/Paths.h"
#include "foundation/StringUtils.h"
#include "framework/Format.h"
#include "framework/Handles.h"

// iowin32.h needs what unzip.h and zip.h declare.
// clang-format off
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <minizip/iowin32.h>
// clang-format on

#include <array>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{
constexpr size_t kBlockSize = 64 * 1024;

struct CZipCloser
{
    void operator()(zipFile zip) const { zipClose(zip, nullptr); }
};
using CZipFile = std::unique_ptr<std::remove_pointer_t<zipFile>, CZipCloser>;

zip_fileinfo StampNow()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    zip_fileinfo info{};
    info.tmz_date.tm_sec = now.wSecond;
    info.tmz_date.tm_min = now.wMinute;
    info.tmz_date.tm_hour = now.wHour;
    info.tmz_date.tm_mday = now.wDay;
    info.tmz_date.tm_mon = now.wMonth - 1;
    info.tmz_date.tm_year = now.wYear; // minizip takes the full year
    return info;
}

bool CopyInto(zipFile zip, const std::wstring& filePath)
{
    const std::unique_ptr<FILE, decltype(&fclose)> file(_wfopen(filePath.c_str(), L"rb"), &fclose);
    if (!file)
        return false;
    std::vector<char> block(kBlockSize);
    while (const size_t read = fread(block.data(), 1, block.size(), file.get()))
    {
        if (zipWriteInFileInZip(zip, block.data(), static_cast<unsigned>(read)) != ZIP_OK)
            return false;
    }
    return !ferror(file.get());
}

bool WriteArchive(const std::wstring& filePath, const std::wstring& archivePath)
{
    zlib_filefunc64_def files{};
    fill_win32_filefunc64W(&files);
    CZipFile zip(zipOpen2_64(archivePath.c_str(), APPEND_STATUS_CREATE, nullptr, &files));
    if (!zip)
        return false;

    const std::string name = WideToAnsi(GetFileNameFromPath(filePath));
    const zip_fileinfo info = StampNow();
    if (zipOpenNewFileInZip(zip.get(), name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_DEFAULT_COMPRESSION) != ZIP_OK)
        return false;
    const bool copied = CopyInto(zip.get(), filePath);
    const bool closedEntry = zipCloseFileInZip(zip.get()) == ZIP_OK;
    return copied && closedEntry && zipClose(zip.release(), nullptr) == ZIP_OK;
}

constexpr int kCaseInsensitive = 2; // as minizip counts

struct ArchiveCloser
{
    void operator()(unzFile archive) const { unzClose(archive); }
};
using Archive = std::unique_ptr<void, ArchiveCloser>;

// minizip takes wide paths through these.
zlib_filefunc64_def WideFileFunctions()
{
    zlib_filefunc64_def functions{};
    fill_win32_filefunc64W(&functions);
    return functions;
}

Archive OpenArchive(const std::wstring& path)
{
    zlib_filefunc64_def functions = WideFileFunctions();
    return Archive(unzOpen2_64(path.c_str(), &functions));
}

// Reads the entry that is open. minizip tells a wrong checksum only when the entry is closed after its last byte.
bool CopyOpenEntry(unzFile archive, HANDLE destination, std::uint64_t expectedBytes, std::wstring& errorText)
{
    std::array<char, kBlockSize> block;
    std::uint64_t total = 0;
    for (;;)
    {
        const int count = unzReadCurrentFile(archive, block.data(), static_cast<unsigned>(block.size()));
        if (count < 0)
        {
            errorText = Format(L"the entry cannot be read (%d)", count);
            return false;
        }
        if (count == 0)
            break;
        total += static_cast<unsigned>(count);
        DWORD written = 0;
        if (total > expectedBytes || !WriteFile(destination, block.data(), count, &written, nullptr) ||
            written != static_cast<DWORD>(count))
        {
            errorText = total > expectedBytes ? L"the entry is longer than it says"
                                              : Format(L"cannot write (%d)", GetLastError());
            return false;
        }
    }
    if (unzCloseCurrentFile(archive) != UNZ_OK || total != expectedBytes)
    {
        errorText = L"the entry is damaged";
        return false;
    }
    return true;
}
} // namespace

bool ZipSingleFile(const std::wstring& filePath, const std::wstring& archivePath)
{
    if (WriteArchive(filePath, archivePath))
        return true;
    LogError(L"Could not pack %s into %s", filePath, archivePath);
    DeleteFileW(archivePath.c_str());
    return false;
}

bool ExtractZipEntry(const std::wstring& archivePath, const std::string& entryName, const std::wstring& destinationPath,
                     std::uint64_t maxBytes, std::wstring& errorText)
{
    const Archive archive = OpenArchive(archivePath);
    if (!archive)
    {
        errorText = L"it is not a zip archive";
        return false;
    }
    unz_file_info64 info{};
    if (unzLocateFile(archive.get(), entryName.c_str(), kCaseInsensitive) != UNZ_OK ||
        unzGetCurrentFileInfo64(archive.get(), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
    {
        errorText = L"it does not hold the file";
        return false;
    }
    if (info.uncompressed_size > maxBytes)
    {
        errorText = Format(L"the file would take %I64u bytes", info.uncompressed_size);
        return false;
    }
    if (unzOpenCurrentFile(archive.get()) != UNZ_OK)
    {
        errorText = L"the file is packed in a way that cannot be read";
        return false;
    }
    bool copied = false;
    {
        const CHandle destination(CreateFileW(destinationPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                              FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!destination)
            errorText = Format(L"cannot create %s (%d)", destinationPath, GetLastError());
        else
            copied = CopyOpenEntry(archive.get(), destination, info.uncompressed_size, errorText);
    }
    if (!copied)
    {
        unzCloseCurrentFile(archive.get());
        DeleteFileW(destinationPath.c_str());
    }
    return copied;
}
