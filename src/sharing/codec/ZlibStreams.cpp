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
constexpr size_t kInflationScratchSize = 256 * 1024;

// RFC 1950: deflate with a window of 32 KB, and a hint of how hard the deflater tried, as libdeflate gives it.
constexpr unsigned kDeflateWithLargestWindow = 0x78;
constexpr int kFastestHint = 0, kFastHint = 1, kDefaultHint = 2, kSmallestHint = 3;
constexpr int kDefaultLevel = 6;
constexpr unsigned kHeaderCheckDivisor = 31;
constexpr unsigned kLevelHintShift = 6;
constexpr size_t kZlibHeaderSize = 2;
constexpr size_t kChecksumSize = 4;

// RFC 1951: a stored block of no bytes, which begins with three bits of zero (not the last block, stored), is padded to
// a whole byte and then gives its length and the length's complement.
constexpr std::array<uint8_t, 4> kEmptyStoredBlockLengths{0x00, 0x00, 0xff, 0xff};
constexpr size_t kBlockHeaderBits = 3;

// What zlib's inflate() tells in data_type after each call with Z_BLOCK.
constexpr int kUnusedBitsMask = 7;
constexpr int kIsInLastBlock = 64;
constexpr int kIsAtBlockBoundary = 128;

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

size_t BytesOfBits(size_t bits)
{
    return (bits + CHAR_BIT - 1) / CHAR_BIT;
}
} // namespace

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

std::optional<std::span<uint8_t>> CDeflater::DeflateRaw(std::span<const uint8_t> input, std::span<uint8_t> output)
{
    const size_t size =
        libdeflate_deflate_compress(m_compressor.get(), input.data(), input.size(), output.data(), output.size());
    if (size == 0)
        return std::nullopt;
    return output.first(size);
}

uint32_t Adler32(std::span<const uint8_t> data)
{
    return libdeflate_adler32(1, data.data(), data.size());
}

// zlib's inflate() stops at every block's end when asked to, and tells where it stands to the bit, which libdeflate
// does not. A piece has a block every few hundred kilobytes, so that stopping costs little. What it inflates to goes
// round in the scratch space: inflate() keeps the window that it refers to itself.
bool MeasureDeflatedPiece(DeflatedPiece& piece, std::vector<uint8_t>& scratch)
{
    scratch.resize(kInflationScratchSize);
    z_stream stream{};
    stream.next_in = const_cast<Bytef*>(piece.bytes.data());
    stream.avail_in = static_cast<uInt>(piece.bytes.size());
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        throw std::bad_alloc();

    bool isMeasured = false;
    size_t blockBit = 0;
    while (stream.total_out <= piece.inflatedSize)
    {
        if (stream.avail_out == 0)
        {
            stream.next_out = scratch.data();
            stream.avail_out = static_cast<uInt>(scratch.size());
        }
        const uInt before = stream.avail_in + stream.avail_out;
        const int result = inflate(&stream, Z_BLOCK);
        if (result != Z_OK || stream.avail_in + stream.avail_out == before)
            break;
        if (!(stream.data_type & kIsAtBlockBoundary))
            continue;
        const size_t bit = size_t{stream.total_in} * CHAR_BIT - (stream.data_type & kUnusedBitsMask);
        if (stream.data_type & kIsInLastBlock)
        {
            piece.lastBlockBit = blockBit;
            piece.endBit = bit;
            isMeasured = stream.total_out == piece.inflatedSize;
            break;
        }
        blockBit = bit;
    }
    inflateEnd(&stream);
    return isMeasured;
}

// Each piece but the last loses the mark of its last block, and is followed by an empty stored block, which ends on a
// whole byte, where the next piece can begin as it was written.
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
    for (size_t index = 0; index < pieces.size(); ++index)
    {
        const DeflatedPiece& piece = pieces[index];
        adler = adler32_combine(adler, piece.adler, static_cast<z_off_t>(piece.inflatedSize));
        if (index + 1 == pieces.size())
        {
            if (!append(piece.bytes))
                return std::nullopt;
            break;
        }
        const size_t start = size;
        if (!append(piece.bytes.first(BytesOfBits(piece.endBit))))
            return std::nullopt;
        output[start + piece.lastBlockBit / CHAR_BIT] &= ~(1u << piece.lastBlockBit % CHAR_BIT);
        const size_t spareBits = BytesOfBits(piece.endBit) * CHAR_BIT - piece.endBit;
        if (spareBits != 0)
            output[size - 1] &= (1u << (CHAR_BIT - spareBits)) - 1;
        // The stored block's header goes into the spare bits, or into a byte of its own.
        if (spareBits < kBlockHeaderBits && !append(std::array<uint8_t, 1>{0}))
            return std::nullopt;
        if (!append(kEmptyStoredBlockLengths))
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
