// The run-length stream inside a screen-codec frame: the commands of BI_RLE8, with pixels of one to four bytes.
#pragma once

#include "framework/Geometry.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace CorvaneClient
{
struct PixelLayout
{
    int width;
    int height;
    int bytesPerPixel;
    size_t stride;
};

struct RunLengthInput
{
    PixelLayout layout;
    const uint8_t* pixels;
    // Null for a frame that stands alone.
    const uint8_t* reference;
    // See TsccCompress.
    std::span<const CRect> area;
    // When given: a bitmap of the same layout, into which the pixels of the area are copied as the rows are written,
    // while they are in the cache. It may be the reference itself.
    uint8_t* copy = nullptr;
};

// Both write into `buffer`, which grows as needed, and return the part of it that holds the stream.
// The first gives up once the stream has passed `limit` bytes; the second does not look for runs of equal pixels.
std::optional<std::span<const uint8_t>> WriteRuns(const RunLengthInput& input, size_t limit,
                                                  std::vector<uint8_t>& buffer);
std::span<const uint8_t> WriteLiterals(const RunLengthInput& input, std::vector<uint8_t>& buffer);
// Of a stream without reference, the bytes that code the rows from `firstRow` up to `endRow`, as either of the two
// above writes them: joined in order, such parts are the whole stream. Gives up once the part has passed `limit` bytes.
std::optional<std::span<const uint8_t>> WriteRowsAlone(const RunLengthInput& input, int firstRow, int endRow,
                                                       bool findsRuns, size_t limit, std::vector<uint8_t>& buffer);

// No sensible stream for this layout is longer.
uint64_t GetMaxStreamSize(const PixelLayout& layout);

// False, with the pixels unchanged, for a stream that is cut short or leaves the picture. The pixels within `preserved`
// are never written; its rectangles are listed as a region lists them (see IsListedAsRegion).
bool ExecuteStream(std::span<const uint8_t> stream, const PixelLayout& layout, uint8_t* pixels,
                   std::span<const CRect> preserved = {});

// Whether rectangles are listed as a region lists them: none empty, in bands from top to bottom that do not overlap,
// each of rectangles of one top and bottom, from left to right and apart.
bool IsListedAsRegion(std::span<const CRect> rects);
} // namespace CorvaneClient
