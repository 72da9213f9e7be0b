#include "foundation/ZipArchives.h"

#include "foundation/Files.h"
#include "foundation/Paths.h"
#include "foundation/StringUtils.h"
#include "framework/Format.h"
#include "framework/Handles.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>
// It needs the declarations of the two above.
#include <minizip/iowin32.h>

#include <array>
#include <memory>
#include <vector>

namespace
{

constexpr int kCaseInsensitive = 2; // as minizip counts
constexpr std::size_t kBlockBytes = 64 * 1024;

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
    std::array<char, kBlockBytes> block;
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

bool Pack(const std::wstring& filePath, const std::wstring& archivePath, std::wstring& errorText)
{
    std::vector<std::uint8_t> content;
    if (ReadFileToBuffer(filePath, content) == 0 && GetFileSize(filePath) != 0)
    {
        errorText = Format(L"cannot read %s", filePath);
        return false;
    }
    zlib_filefunc64_def functions = WideFileFunctions();
    const zipFile archive = zipOpen2_64(archivePath.c_str(), APPEND_STATUS_CREATE, nullptr, &functions);
    if (!archive)
    {
        errorText = Format(L"cannot create %s", archivePath);
        return false;
    }
    const std::string name = WideToUtf8(GetFileNameFromPath(filePath));
    const zip_fileinfo info{};
    const bool written =
        zipOpenNewFileInZip64(archive, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, content.size() >= 0xffffffffu) == ZIP_OK &&
        zipWriteInFileInZip(archive, content.data(), static_cast<unsigned>(content.size())) == ZIP_OK &&
        zipCloseFileInZip(archive) == ZIP_OK;
    if (zipClose(archive, nullptr) != ZIP_OK || !written)
    {
        errorText = Format(L"cannot write %s", archivePath);
        return false;
    }
    return true;
}

} // namespace

bool PackFileInZip(const std::wstring& filePath, const std::wstring& archivePath, std::wstring& errorText)
{
    if (Pack(filePath, archivePath, errorText))
        return true;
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
