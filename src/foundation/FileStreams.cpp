#include "foundation/FileStreams.h"

#include "foundation/StreamBase.h"

#include <algorithm>
#include <optional>

namespace
{
constexpr ULONG kCopyChunkSize = 20000;

CHandle Open(const std::wstring& path, DWORD access, DWORD disposition)
{
    return CHandle(CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Null when the file cannot be opened or positioned.
CHandle OpenForReading(const std::wstring& path, int64_t position = 0)
{
    CHandle file = Open(path, GENERIC_READ, OPEN_EXISTING);
    if (file && !SetFilePointerEx(file, {.QuadPart = position}, nullptr, FILE_BEGIN))
        file.Reset();
    return file;
}

std::optional<int64_t> SizeOf(HANDLE file)
{
    LARGE_INTEGER size = {};
    return GetFileSizeEx(file, &size) ? std::optional(size.QuadPart) : std::nullopt;
}

HRESULT ReadFrom(HANDLE file, void* buffer, ULONG count, ULONG* read)
{
    if (!file || !buffer || !read || !ReadFile(file, buffer, count, read, nullptr))
        return E_FAIL;
    return *read > 0 ? S_OK : S_FALSE;
}

class CReadableStreamOnFile final : public CStreamBase
{
public:
    CReadableStreamOnFile(std::wstring path, int64_t size, int64_t position)
        : m_path(std::move(path)), m_size(size), m_position(position)
    {
    }

    STDMETHODIMP Read(void* buffer, ULONG count, ULONG* read) override
    {
        const HRESULT result = ReadFrom(OpenForReading(m_path, m_position), buffer, count, read);
        if (SUCCEEDED(result))
            m_position += *read;
        return result;
    }

    STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override
    {
        if (origin > STREAM_SEEK_END)
            return STG_E_INVALIDFUNCTION;

        const int64_t base = origin == STREAM_SEEK_SET ? 0 : origin == STREAM_SEEK_CUR ? m_position : m_size;
        if (move.QuadPart < -base || move.QuadPart > m_size - base)
        {
            m_position = m_size + 1; // So that reads give nothing until the next good seek.
            return STG_E_INVALIDFUNCTION;
        }
        m_position = base + move.QuadPart;
        if (newPosition)
            newPosition->QuadPart = m_position;
        return OpenForReading(m_path, m_position) ? S_OK : E_UNEXPECTED;
    }

    // Does not move this stream's position.
    STDMETHODIMP CopyTo(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER*, ULARGE_INTEGER* totalWritten) override
    {
        const CHandle file = OpenForReading(m_path, m_position);
        std::vector<uint8_t> chunk(kCopyChunkSize);
        uint64_t total = 0;
        for (uint64_t remaining = count.QuadPart; remaining > 0;)
        {
            ULONG read = 0;
            ULONG written = 0;
            const auto wanted = static_cast<ULONG>(std::min<uint64_t>(remaining, kCopyChunkSize));
            if (!target || ReadFrom(file, chunk.data(), wanted, &read) != S_OK)
                return E_FAIL;
            if (const HRESULT result = target->Write(chunk.data(), read, &written); FAILED(result))
                return result;
            remaining -= read;
            total += written;
        }
        if (totalWritten)
            totalWritten->QuadPart = total;
        return S_OK;
    }

    STDMETHODIMP Stat(STATSTG* status, DWORD flags) override
    {
        if (!status)
            return STG_E_INVALIDPOINTER;
        *status = {};
        status->type = STGTY_STREAM;
        status->cbSize.QuadPart = m_size;
        if (flags & STATFLAG_NONAME)
            return S_OK;

        status->pwcsName = static_cast<wchar_t*>(CoTaskMemAlloc(sizeof(wchar_t)));
        if (!status->pwcsName)
            return E_OUTOFMEMORY;
        *status->pwcsName = L'\0';
        return S_OK;
    }

    STDMETHODIMP Clone(IStream** clone) override
    {
        if (!clone)
            return STG_E_INVALIDPOINTER;
        *clone = MakeStream<CReadableStreamOnFile>(m_path, m_size, m_position).Detach();
        return S_OK;
    }

private:
    std::wstring m_path;
    int64_t m_size;
    int64_t m_position;
};

class CWritableFileStream final : public CStreamBase
{
public:
    explicit CWritableFileStream(CHandle file) : m_file(std::move(file)) {}

    STDMETHODIMP Read(void* buffer, ULONG count, ULONG* read) override { return ReadFrom(m_file, buffer, count, read); }

    STDMETHODIMP Write(const void* data, ULONG count, ULONG* written) override
    {
        DWORD done = 0;
        if (count != 0)
            WriteFile(m_file, data, count, &done, nullptr);
        if (written)
            *written = done;
        return done == count ? S_OK : E_FAIL;
    }

    STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override
    {
        const DWORD method = origin == STREAM_SEEK_CUR   ? FILE_CURRENT
                             : origin == STREAM_SEEK_END ? FILE_END
                                                         : FILE_BEGIN;
        LARGE_INTEGER position = {};
        if (!SetFilePointerEx(m_file, move, &position, method))
            return E_FAIL;
        if (newPosition)
            newPosition->QuadPart = position.QuadPart;
        return S_OK;
    }

private:
    CHandle m_file;
};
} // namespace

CComPtr<IStream> CreateReadableStreamOnFile(const std::wstring& path, int64_t startPosition)
{
    const std::optional<int64_t> size = SizeOf(OpenForReading(path));
    if (!size)
        return {};
    return MakeStream<CReadableStreamOnFile>(path, *size, startPosition);
}

CComPtr<IStream> CreateWritableFileStream(const std::wstring& path)
{
    CHandle file = Open(path, GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
    if (!file)
        return {};
    return MakeStream<CWritableFileStream>(std::move(file));
}

HRESULT WriteBufferToFile(const std::wstring& path, std::span<const uint8_t> bytes)
{
    if (bytes.empty())
        return E_INVALIDARG;
    const CComPtr<IStream> file = CreateWritableFileStream(path);
    return file && SUCCEEDED(file->Write(bytes.data(), bytes.size(), nullptr)) ? S_OK : E_INVALIDARG;
}

HRESULT ReadWholeFile(const std::wstring& path, std::vector<uint8_t>& bytes)
{
    const CHandle file = OpenForReading(path);
    if (!file)
        return E_INVALIDARG;
    const std::optional<int64_t> size = SizeOf(file);
    if (!size || *size > static_cast<int64_t>(bytes.max_size()))
        return E_UNEXPECTED;

    bytes.resize(static_cast<size_t>(*size));
    ULONG read = 0;
    ReadFrom(file, bytes.data(), bytes.size(), &read);
    return read == bytes.size() ? S_OK : E_UNEXPECTED;
}

HRESULT ReadWholeFile(const std::wstring& path, std::string& text, std::string_view prefix)
{
    std::vector<uint8_t> bytes;
    const HRESULT result = ReadWholeFile(path, bytes);
    if (SUCCEEDED(result))
        text = std::string(prefix).append(bytes.begin(), std::ranges::find(bytes, 0));
    return result;
}
