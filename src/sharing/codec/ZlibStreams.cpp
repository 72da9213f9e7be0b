#include "sharing/codec/ZlibStreams.h"

#include <algorithm>
#include <climits>
#include <libdeflate.h>
#include <new>

namespace CorvaneClient
{
namespace
{
constexpr uint64_t kFirstOutputSize = 64 * 1024;
}

CDeflater::CDeflater(int level) : m_compressor(libdeflate_alloc_compressor(level))
{
    if (!m_compressor)
        throw std::bad_alloc();
}

void CDeflater::Free::operator()(libdeflate_compressor* compressor) const
{
    libdeflate_free_compressor(compressor);
}

std::optional<std::span<uint8_t>> CDeflater::Deflate(std::span<const uint8_t> input, std::span<uint8_t> output)
{
    const size_t size =
        libdeflate_zlib_compress(m_compressor.get(), input.data(), input.size(), output.data(), output.size());
    if (size == 0)
        return std::nullopt;
    return output.first(size);
}

CInflater::CInflater() : m_decompressor(libdeflate_alloc_decompressor())
{
    if (!m_decompressor)
        throw std::bad_alloc();
}

void CInflater::Free::operator()(libdeflate_decompressor* decompressor) const
{
    libdeflate_free_decompressor(decompressor);
}

// The stream does not tell its size: the buffer grows until it holds it, and keeps its size for the next frames.
std::optional<std::span<const uint8_t>> CInflater::Inflate(std::span<const uint8_t> input, uint64_t limit)
{
    limit = std::min<uint64_t>(limit, INT_MAX);
    while (true)
    {
        if (m_output.empty())
            m_output.resize(static_cast<size_t>(std::min(limit, kFirstOutputSize)));
        size_t size = 0;
        const libdeflate_result result = libdeflate_zlib_decompress(m_decompressor.get(), input.data(), input.size(),
                                                                    m_output.data(), m_output.size(), &size);
        if (result == LIBDEFLATE_SUCCESS)
            return std::span(m_output).first(size);
        if (result != LIBDEFLATE_INSUFFICIENT_SPACE || m_output.size() >= limit)
            return std::nullopt;
        m_output.resize(static_cast<size_t>(std::min<uint64_t>(limit, uint64_t{m_output.size()} * 2)));
    }
}
} // namespace CorvaneClient
