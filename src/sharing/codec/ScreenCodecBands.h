// A screen-codec frame without reference, coded on several cores in bands of rows: each band's rows are written and
// deflated apart, and the pieces are joined into the frame's one zlib stream.
//
// The run-length stream is the same to the byte as one thread writes. The deflated stream is a little longer, since
// no band refers to the bytes of another. Everything has ended when Encode() returns.
#pragma once

#include "sharing/codec/CodecWorkers.h"
#include "sharing/codec/RunLength.h"
#include "sharing/codec/ScreenCodec.h"
#include "sharing/codec/UninitializedBytes.h"
#include "sharing/codec/ZlibStreams.h"

#include <optional>
#include <vector>

namespace CorvaneClient
{
class CScreenCodecBands
{
public:
    CScreenCodecBands();

    // Whether a frame of this layout is high enough for two bands or more.
    bool IsWorthBands(const PixelLayout& layout) const;
    // Starts the threads, makes their deflaters and writes the bands' first pages, ahead of a first frame of `layout`.
    void Prepare(const PixelLayout& layout);

    // As the screen codec codes a frame: runs that give up beyond `limit`, else literals; tiny streams undeflated.
    // Shrinks `frame` to the part that was used.
    TsccResult Encode(const RunLengthInput& input, size_t limit, std::span<uint8_t>& frame);

private:
    struct Band
    {
        int firstRow = 0;
        int endRow = 0;
        std::vector<uint8_t> buffer; // The run-length stream of its rows.
        std::optional<std::span<const uint8_t>> stream;
        CUninitializedBytes deflated;
        DeflatedPiece piece;
        bool isDeflated = false;
    };
    // Kept by each thread.
    struct Scratch
    {
        std::optional<CDeflater> deflater;
    };

    size_t CountBands(const PixelLayout& layout) const;
    void PlaceBands(const PixelLayout& layout);
    void WriteBands(const RunLengthInput& input, bool findsRuns, size_t limit, size_t frameRoom);
    void WriteBand(Band& band, const RunLengthInput& input, bool findsRuns, size_t limit, size_t frameRoom,
                   Scratch& scratch) const;
    size_t GetStreamSize() const;

    CCodecWorkers m_workers;
    std::vector<Band> m_bands;
    std::vector<Scratch> m_scratch; // By the number of the worker.
};
} // namespace CorvaneClient
