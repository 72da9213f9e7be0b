/*
 * Packs one file through minizip: the archive is created, one entry is opened, the file is copied
 * in by blocks, then entry and archive are closed. Every step is checked, and a failure in any of
 * them removes the partial archive.
 */
#include "client/shell/ZipArchive.h"

#include "foundation/Paths.h"
#include "foundation/Log.h"
#include "foundation/StringUtils.h"

// iowin32.h needs what zip.h declares.
// clang-format off
#include <minizip/zip.h>
#include <minizip/iowin32.h>
// clang-format on

#include <cstdio>
#include <memory>
#include <vector>

namespace CorvaneClient
{
namespace
{
constexpr size_t kBlockSize = 64 * 1024;

struct CZipCloser
{
    // Serves the early returns, where the result of closing no longer matters.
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
    // SYSTEMTIME counts months from 1, minizip from 0: March is 3 here and 2 there.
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
    // fread gives 0 both at the end of the file and on an error, so the error flag decides; an
    // empty file succeeds.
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
    // Closing writes the archive's directory, so its result counts. release keeps the closer from
    // closing a second time.
    return copied && closedEntry && zipClose(zip.release(), nullptr) == ZIP_OK;
}
} // namespace

bool ZipSingleFile(const std::wstring& filePath, const std::wstring& archivePath)
{
    if (WriteArchive(filePath, archivePath))
        return true;
    LogError(L"Could not pack %s into %s", filePath, archivePath);
    // WriteArchive has returned and closed its handle by now, which lets the file be deleted.
    DeleteFileW(archivePath.c_str());
    return false;
}

} // namespace CorvaneClient
