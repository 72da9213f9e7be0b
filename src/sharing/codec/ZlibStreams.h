// Coders of zlib streams (RFC 1950), one whole stream a call. They are made once and reused, because making one costs
// more than a small frame does. The constructors throw std::bad_alloc.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

struct libdeflate_compressor;
struct libdeflate_decompressor;

namespace CorvaneClient
{
// How far a deflater of levels 2 to 9 looks for repeats, in place of its level's own figures; a depth of 0 keeps them.
struct DeflationSearch
{
    unsigned depth = 0;      // The most earlier positions that one position is compared with.
    unsigned niceLength = 0; // A repeat of this many bytes is taken without looking further.
    // The positions inside a longer repeat are not hashed (levels 1 to 4, where level 1 takes only this of the three);
    // at most 258, the longest repeat.
    unsigned longestHashedRepeat = 0;
};

class CDeflater
{
public:
    // Levels run from 1, the fastest, to 12, the smallest.
    explicit CDeflater(int level, const DeflationSearch& search = {});

    // The part of `output` that was used; nothing when the stream does not fit.
    std::optional<std::span<uint8_t>> Deflate(std::span<const uint8_t> input, std::span<uint8_t> output);
    // The same without the zlib header and checksum (RFC 1951): the last piece for JoinDeflatedPieces().
    std::optional<std::span<uint8_t>> DeflateRaw(std::span<const uint8_t> input, std::span<uint8_t> output);
    // A piece that another follows: its last block is not the stream's last, and an empty stored block ends it on a
    // whole byte, where the next piece can begin as it was written.
    std::optional<std::span<uint8_t>> DeflateOpen(std::span<const uint8_t> input, std::span<uint8_t> output);

private:
    struct Free
    {
        void operator()(libdeflate_compressor* compressor) const;
    };
    std::unique_ptr<libdeflate_compressor, Free> m_compressor;
};

// The level for the next of a series of like streams (one coder's frames, or the same rows of the screen from frame to
// frame), from how far the last of them deflated. libdeflate's level 1 takes half the time of level 4 or less, and its
// frames are 4 to 28 % longer. Where a stream deflates to 2/13 of its length or less (flat areas, and rows and glyphs
// that repeat), the frame stays small beside the pixels, and the fast level is worth its bytes; text whose glyphs vary
// deflates to a fifth or more, and keeps the slower level, whose longer search finds more of its repeats. The fast
// level's own streams come out longer, so they keep it up to a fifth.
class CDeflationChoice
{
public:
    static constexpr int kFastestLevel = 1;

    // `level` is the level of streams that do not deflate so far, and of the first; `fastLevel` that of the others.
    explicit CDeflationChoice(int level, int fastLevel = kFastestLevel)
        : m_level(level), m_fastLevel(std::min(level, fastLevel)), m_next(level)
    {
    }

    int GetLevel() const { return m_next; }
    // A stream of `inflatedSize` bytes that deflated to `deflatedSize` at `level`.
    void Saw(int level, size_t inflatedSize, size_t deflatedSize);

private:
    int m_level;
    int m_fastLevel;
    int m_next;
};

// A deflate stream that is to be joined with others: open (CDeflater::DeflateOpen()), but for the last.
struct DeflatedPiece
{
    std::span<const uint8_t> bytes;
    uint32_t adler = 1; // Of what it inflates to (Adler32()).
    size_t inflatedSize = 0;
};

// The checksum of zlib streams.
uint32_t Adler32(std::span<const uint8_t> data);

// One zlib stream that inflates to the pieces' data in order. Nothing when it does not fit into `output`.
std::optional<std::span<uint8_t>> JoinDeflatedPieces(std::span<const DeflatedPiece> pieces, int level,
                                                     std::span<uint8_t> output);

class CInflater
{
public:
    CInflater();

    // Valid until the next call. Nothing when the input is damaged or holds more than `limit` bytes.
    std::optional<std::span<const uint8_t>> Inflate(std::span<const uint8_t> input, uint64_t limit);

private:
    void Allocate(size_t size);

    struct Free
    {
        void operator()(libdeflate_decompressor* decompressor) const;
    };
    std::unique_ptr<libdeflate_decompressor, Free> m_decompressor;
    // Not cleared: only what a stream inflates to is read.
    std::unique_ptr<uint8_t[]> m_output;
    size_t m_outputSize = 0;
};
} // namespace CorvaneClient
