#include "sharing/codec/ZlibStreams.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <libdeflate.h>
#include <new>
#include <zlib.h>

namespace CorvaneClient
{
namespace
{
constexpr uint64_t kFirstOutputSize = 64 * 1024;
constexpr uint64_t kLikelyInflation = 16;

// RFC 1950: deflate with a window of 32 KB, and a hint of how hard the deflater tried, as libdeflate gives it.
constexpr unsigned kDeflateWithLargestWindow = 0x78;
constexpr int kFastestHint = 0, kFastHint = 1, kDefaultHint = 2, kSmallestHint = 3;
constexpr int kDefaultLevel = 6;
constexpr unsigned kHeaderCheckDivisor = 31;
constexpr unsigned kLevelHintShift = 6;
constexpr size_t kZlibHeaderSize = 2;
constexpr size_t kChecksumSize = 4;

// RFC 1951: a stored block begins with three bits (not the last block, stored) padded to a whole byte, and then gives
// its length and the length's complement. libdeflate stores inputs of up to 55 bytes itself.
constexpr size_t kStoredBlockHeaderSize = 5;
constexpr size_t kLongestStoredPiece = 64;

std::array<uint8_t, kZlibHeaderSize> MakeZlibHeader(int level)
{
    const int hint = level < 2                ? kFastestHint
                     : level < kDefaultLevel  ? kFastHint
                     : level == kDefaultLevel ? kDefaultHint
                                              : kSmallestHint;
    unsigned header = kDeflateWithLargestWindow << CHAR_BIT | static_cast<unsigned>(hint) << kLevelHintShift;
    header += kHeaderCheckDivisor - header % kHeaderCheckDivisor;
    return {static_cast<uint8_t>(header >> CHAR_BIT), static_cast<uint8_t>(header)};
}
} // namespace

CDeflater::CDeflater(int level, const DeflationSearch& search) : m_compressor(libdeflate_alloc_compressor(level))
{
    if (!m_compressor)
        throw std::bad_alloc();
    if (search.depth != 0)
        libdeflate_set_search(m_compressor.get(), search.depth, search.niceLength, search.longestHashedRepeat);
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

std::optional<std::span<uint8_t>> CDeflater::DeflateRaw(std::span<const uint8_t> input, std::span<uint8_t> output)
{
    const size_t size =
        libdeflate_deflate_compress(m_compressor.get(), input.data(), input.size(), output.data(), output.size());
    if (size == 0)
        return std::nullopt;
    return output.first(size);
}

// libdeflate stores short inputs as they are, and leaves them to us: one stored block, not the last.
std::optional<std::span<uint8_t>> CDeflater::DeflateOpen(std::span<const uint8_t> input, std::span<uint8_t> output)
{
    if (input.size() <= kLongestStoredPiece)
    {
        const size_t size = kStoredBlockHeaderSize + input.size();
        if (size > output.size())
            return std::nullopt;
        const auto length = static_cast<uint16_t>(input.size());
        const std::array<uint8_t, kStoredBlockHeaderSize> header{
            0, static_cast<uint8_t>(length), static_cast<uint8_t>(length >> CHAR_BIT), static_cast<uint8_t>(~length),
            static_cast<uint8_t>(~length >> CHAR_BIT)};
        std::ranges::copy(header, output.begin());
        std::ranges::copy(input, output.begin() + header.size());
        return output.first(size);
    }
    const size_t size =
        libdeflate_deflate_compress_open(m_compressor.get(), input.data(), input.size(), output.data(), output.size());
    if (size == 0)
        return std::nullopt;
    return output.first(size);
}

void CDeflationChoice::Saw(int level, size_t inflatedSize, size_t deflatedSize)
{
    if (m_fastLevel == m_level)
        return;
    // At most 2/13 (15 %) of its length at the slower level, a fifth at the fast one.
    const bool deflatesFar =
        level <= m_fastLevel ? deflatedSize * 5 <= inflatedSize : deflatedSize * 13 <= inflatedSize * 2;
    m_next = deflatesFar ? m_fastLevel : m_level;
}

uint32_t Adler32(std::span<const uint8_t> data)
{
    return libdeflate_adler32(1, data.data(), data.size());
}

std::optional<std::span<uint8_t>> JoinDeflatedPieces(std::span<const DeflatedPiece> pieces, int level,
                                                     std::span<uint8_t> output)
{
    size_t size = 0;
    const auto append = [&](std::span<const uint8_t> bytes) {
        if (bytes.size() > output.size() - size)
            return false;
        std::memcpy(output.data() + size, bytes.data(), bytes.size());
        size += bytes.size();
        return true;
    };
    if (!append(MakeZlibHeader(level)))
        return std::nullopt;
    uLong adler = adler32(0, nullptr, 0);
    for (const DeflatedPiece& piece : pieces)
    {
        adler = adler32_combine(adler, piece.adler, static_cast<z_off_t>(piece.inflatedSize));
        if (!append(piece.bytes))
            return std::nullopt;
    }
    const std::array<uint8_t, kChecksumSize> checksum{static_cast<uint8_t>(adler >> 24),
                                                      static_cast<uint8_t>(adler >> 16),
                                                      static_cast<uint8_t>(adler >> 8), static_cast<uint8_t>(adler)};
    if (!append(checksum))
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

// The stream does not tell its size. A screen's run-length stream deflates to a fifth or a tenth of its size, so the
// buffer starts at sixteen times the input and doubles until it holds the stream, each time inflating it again; it
// keeps its size for the next frames. It is not cleared, nor copied when it grows.
std::optional<std::span<const uint8_t>> CInflater::Inflate(std::span<const uint8_t> input, uint64_t limit)
{
    limit = std::min<uint64_t>(limit, INT_MAX);
    const uint64_t likely = std::clamp<uint64_t>(uint64_t{input.size()} * kLikelyInflation, kFirstOutputSize, limit);
    if (m_outputSize < likely)
        Allocate(static_cast<size_t>(likely));
    while (true)
    {
        // The buffer may have grown beyond this limit for an earlier one.
        const size_t room = static_cast<size_t>(std::min<uint64_t>(m_outputSize, limit));
        size_t size = 0;
        const libdeflate_result result =
            libdeflate_zlib_decompress(m_decompressor.get(), input.data(), input.size(), m_output.get(), room, &size);
        if (result == LIBDEFLATE_SUCCESS)
            return std::span<const uint8_t>(m_output.get(), size);
        if (result != LIBDEFLATE_INSUFFICIENT_SPACE || room >= limit)
            return std::nullopt;
        Allocate(static_cast<size_t>(std::min<uint64_t>(limit, uint64_t{m_outputSize} * 2)));
    }
}

void CInflater::Allocate(size_t size)
{
    m_output.reset();
    m_outputSize = 0;
    m_output.reset(new uint8_t[size]);
    m_outputSize = size;
}
} // namespace CorvaneClient
