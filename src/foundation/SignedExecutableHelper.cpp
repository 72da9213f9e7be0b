#include "foundation/SignedExecutableHelper.h"

#include "foundation/Log.h"
#include "foundation/StringUtils.h"

#include <bit>
#include <filesystem>
#include <fstream>

namespace
{
constexpr std::string_view kDelimiter = "#CVDATA#";
constexpr std::string_view kPeSignature("PE\0\0", 4);
constexpr size_t kCertificateAlignment = 8;
constexpr char kCannotOpenSource[] = "cannot open source file";
constexpr char kDataNotFound[] = "connection data not found";

static_assert(sizeof(DWORD) == 4 && std::endian::native == std::endian::little,
              "The header fields are copied as they lie in the file");

// From the first byte of the start delimiter to just after the end delimiter.
struct Block
{
    int64_t start;
    int64_t size;
};

// The caller has checked that the value lies within the image.
template <class T>
T ReadAt(const std::string& image, size_t offset)
{
    T value;
    std::memcpy(&value, image.data() + offset, sizeof value);
    return value;
}

template <class T>
void WriteAt(std::string& image, size_t offset, const T& value)
{
    std::memcpy(image.data() + offset, &value, sizeof value);
}

// Negative when the stream has failed.
int64_t GetLength(std::istream& input)
{
    return input.seekg(0, std::ios::end).tellg();
}

std::optional<std::string> ReadRange(std::istream& input, int64_t start, int64_t size)
{
    if (size < 0)
        return std::nullopt;
    std::string bytes(static_cast<size_t>(size), '\0');
    if (!input.seekg(start).read(bytes.data(), bytes.size()))
        return std::nullopt;
    return bytes;
}

// The position of the certificate table's entry in the data directory.
std::optional<size_t> FindSecurityEntry(const std::string& image)
{
    const size_t signature = image.find(kPeSignature);
    if (signature == std::string::npos || image.size() - signature < sizeof(IMAGE_NT_HEADERS64))
        return std::nullopt;

    const bool is64Bit =
        ReadAt<IMAGE_NT_HEADERS32>(image, signature).OptionalHeader.Magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC;
    const size_t directory = is64Bit ? offsetof(IMAGE_NT_HEADERS64, OptionalHeader.DataDirectory)
                                     : offsetof(IMAGE_NT_HEADERS32, OptionalHeader.DataDirectory);
    return signature + directory + IMAGE_DIRECTORY_ENTRY_SECURITY * sizeof(IMAGE_DATA_DIRECTORY);
}

bool IsSigned(const std::string& image, size_t directoryEntry)
{
    const auto table = ReadAt<IMAGE_DATA_DIRECTORY>(image, directoryEntry);
    return table.VirtualAddress != 0 || table.Size != 0;
}

// Nothing when a reader would not get the same data back.
std::optional<std::string> MakeBlock(const std::wstring& data, bool padded)
{
    std::string block = std::string(kDelimiter) + WideToAnsi(data);
    if (block.rfind(kDelimiter) != 0)
        return std::nullopt;
    block += kDelimiter;
    if (padded)
        block.append(kCertificateAlignment - block.size() % kCertificateAlignment, '\0');
    if (std::ssize(block) >= CSignedExecutableHelper::kScanLimit)
        return std::nullopt;
    return block;
}

std::optional<Block> FindBlock(std::istream& input)
{
    const auto findBefore = [&](int64_t limit, int64_t& position) {
        return CSignedExecutableHelper::FindCorvaneDataIdentifierWithReverseScan(input, limit, position, kDelimiter,
                                                                                 CSignedExecutableHelper::kScanLimit);
    };
    int64_t start = 0;
    int64_t end = 0;
    if (!findBefore(GetLength(input), end) || !findBefore(end, start))
        return std::nullopt;
    return Block{start, end + std::ssize(kDelimiter) - start};
}
} // namespace

bool CSignedExecutableHelper::AppendDataToSignedExecutableFromFile(const std::wstring& sourcePath,
                                                                   const std::wstring& destinationPath,
                                                                   const std::wstring& data)
{
    std::ifstream source(std::filesystem::path(sourcePath), std::ios::binary);
    if (!source)
    {
        LogError(
            L"CSignedExecutableHelper::AppendDataToSignedExecutableFromFile - Cannot open source file for read: %s",
            sourcePath);
        Fail(Failure::CannotOpenSource, kCannotOpenSource);
        return ReportFailureOf(__func__);
    }

    // Creating the destination would wipe a source of the same path.
    std::ofstream destination;
    if (!EqualsNoCase(sourcePath, destinationPath))
        destination.open(std::filesystem::path(destinationPath), std::ios::binary);
    if (!destination.is_open())
    {
        LogError(L"CSignedExecutableHelper::AppendDataToSignedExecutableFromFile - Cannot create destination file for "
                 L"write: %s",
                 destinationPath);
        Fail(Failure::CannotCreateDestination, "cannot create output file");
        return ReportFailureOf(__func__);
    }

    int64_t bytesWritten = 0;
    return AppendDataToSignedExecutableFromStream(source, destination, data, bytesWritten) || ReportFailureOf(__func__);
}

bool CSignedExecutableHelper::AppendDataToSignedExecutableFromStream(std::istream& input, std::ostream& output,
                                                                     const std::wstring& data, int64_t& bytesWritten)
{
    bytesWritten = 0;
    std::optional<std::string> image = ReadRange(input, 0, GetLength(input));
    if (!image)
        return FailOnStream(__func__);

    const std::optional<size_t> directoryEntry = FindSecurityEntry(*image);
    if (!directoryEntry)
    {
        LogError(L"CSignedExecutableHelper::AppendDataToSignedExecutableFromStream - Input file is not a valid PE "
                 L"executable");
        return Fail(Failure::NotAnExecutable, "input is not a valid PE executable");
    }

    const bool isSigned = IsSigned(*image, *directoryEntry);
    const std::optional<std::string> block = MakeBlock(data, isSigned);
    if (!block)
    {
        LogError(L"CSignedExecutableHelper::AppendDataToSignedExecutableFromStream - The data could not be read back");
        return Fail(Failure::DataNotReadable, "data is too long or contains the delimiter");
    }
    if (isSigned && !GrowCertificateTable(*image, *directoryEntry, block->size()))
        return false;

    *image += *block;
    if (!output.write(image->data(), image->size()).flush())
        return FailOnStream(__func__);
    bytesWritten = image->size();
    return true;
}

bool CSignedExecutableHelper::GrowCertificateTable(std::string& image, size_t directoryEntry, size_t growth)
{
    // For this directory entry alone, the address is a file offset. The table begins with its own length.
    auto table = ReadAt<IMAGE_DATA_DIRECTORY>(image, directoryEntry);
    if (table.VirtualAddress > image.size() - sizeof table.Size ||
        ReadAt<DWORD>(image, table.VirtualAddress) != table.Size)
    {
        LogError(L"CSignedExecutableHelper::AppendDataToSignedExecutableFromStream - Failed to read certificate table "
                 L"properly, table lengths do not match!");
        return Fail(Failure::BadCertificateTable,
                    "failed to read certificate table properly, table lengths do not match!");
    }
    if (image.size() - table.VirtualAddress != table.Size)
    {
        LogError(L"CSignedExecutableHelper::AppendDataToSignedExecutableFromStream - Certificate table is not located "
                 L"at expected position (end of the file)");
        return Fail(Failure::BadCertificateTable, "certificate table is not located at the end of the file");
    }

    table.Size += growth;
    WriteAt(image, directoryEntry, table);
    WriteAt(image, table.VirtualAddress, table.Size);
    return true;
}

bool CSignedExecutableHelper::ReadAppendedDataFromExecutable(const std::wstring& path, std::wstring& data)
{
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    if (file)
        return ReadAppendedDataFromStream(file, data);

    LogError(L"CSignedExecutableHelper::ReadAppendedDataFromExecutable - Cannot open source file for read: %s", path);
    Fail(Failure::CannotOpenSource, kCannotOpenSource);
    return ReportFailureOf(__func__);
}

bool CSignedExecutableHelper::ReadAppendedDataFromStream(std::istream& input, std::wstring& data)
{
    const std::optional<Block> block = FindBlock(input);
    if (!block)
        return input ? Fail(Failure::DataNotFound, kDataNotFound) : FailOnStream(__func__);

    const int64_t delimiterSize = std::ssize(kDelimiter);
    const std::optional<std::string> bytes =
        ReadRange(input, block->start + delimiterSize, block->size - 2 * delimiterSize);
    if (!bytes)
        return FailOnStream(__func__);
    data = AnsiToWide(*bytes);
    return true;
}

bool CSignedExecutableHelper::RemoveAppendedDataFromExecutable(const std::wstring& path)
{
    constexpr char kOperation[] = "RemoveConnectionDataFromExecutable";
    std::fstream file(std::filesystem::path(path), std::ios::binary | std::ios::in | std::ios::out);
    if (file)
        return RemoveAppendedDataFromStream(file) || ReportFailureOf(kOperation);

    LogError(L"CSignedExecutableHelper::RemoveAppendedDataFromExecutable - Cannot open source file for read/write: %s",
             path);
    Fail(Failure::CannotOpenSource, kCannotOpenSource);
    return ReportFailureOf(kOperation);
}

bool CSignedExecutableHelper::RemoveAppendedDataFromStream(std::iostream& stream)
{
    const std::optional<Block> block = FindBlock(stream);
    if (!block)
    {
        LogError(L"CSignedExecutableHelper::RemoveAppendedDataFromStream - failed to locate Corvane connection data in "
                 L"executable for removal");
        return Fail(Failure::DataNotFound, kDataNotFound);
    }

    const std::string zeros(static_cast<size_t>(block->size), '\0');
    return stream.seekp(block->start).write(zeros.data(), zeros.size()).flush() || FailOnStream(__func__);
}

bool CSignedExecutableHelper::FindCorvaneDataIdentifierWithReverseScan(std::istream& input, int64_t start,
                                                                       int64_t& position, std::string_view delimiter,
                                                                       int scanLimit)
{
    position = -1;
    const int64_t length = GetLength(input);
    if (start < 0 || start > length || scanLimit < 1)
    {
        LogError(L"CSignedExecutableHelper::FindCorvaneDataIdentifierWithReverseScan - Bad input parameters");
        return false;
    }

    const int64_t first = std::max<int64_t>(length - scanLimit, 0) + 1;
    const size_t found = ReadRange(input, first, start - first).value_or("").rfind(delimiter);
    if (found == std::string::npos)
        return false;
    position = first + found;
    return true;
}

bool CSignedExecutableHelper::Fail(Failure failure, const char* reason)
{
    m_lastFailure = failure;
    m_lastReason = reason;
    return false;
}

bool CSignedExecutableHelper::FailOnStream(const char* operation)
{
    LogError(L"CSignedExecutableHelper::%S - Input or output error", operation);
    return Fail(Failure::InputOutput, "input or output error");
}

bool CSignedExecutableHelper::ReportFailureOf(const char* operation) const
{
    fprintf(stderr, "Caught exception: %s in CSignedExecutableHelper::%s\n", m_lastReason, operation);
    return false;
}
