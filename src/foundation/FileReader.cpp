#include "foundation/FileReader.h"

#include "foundation/Log.h"

namespace
{
constexpr int kOpenAttempts = 20;
constexpr DWORD kRetryDelayMs = 100;

int SeekToEnd(FILE* file)
{
    fseek(file, 0, SEEK_END);
    return ftell(file);
}
} // namespace

bool CFileReader::OpenFile(const std::wstring& path, StdioFile& file)
{
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt)
    {
        if (StdioFile opened = OpenStdioFile(path, "rb"))
        {
            file = std::move(opened);
            return true;
        }
        LogError(L"Error trying to open file %s: %d", path, GetLastError());
        Sleep(kRetryDelayMs);
    }
    return false;
}

bool CFileReader::GetFileSize(const std::wstring& path, int& size)
{
    size = 0;
    StdioFile file;
    if (!OpenFile(path, file))
        return false;
    size = SeekToEnd(file.get());
    LogTrace(L"File size of %s is %d bytes", path, size);
    return true;
}

bool CFileReader::ReadFile(const std::wstring& path, int start, int end, std::vector<uint8_t>& buffer)
{
    buffer.clear();
    StdioFile file;
    if (start < 0 || end < start || !OpenFile(path, file))
        return false;

    buffer.resize(std::max(std::min(end, SeekToEnd(file.get())), start) - start);
    fseek(file.get(), start, SEEK_SET);
    buffer.resize(fread(buffer.data(), 1, buffer.size(), file.get()));
    return true;
}
