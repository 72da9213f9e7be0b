// The records that make up a blob of the tiled format, and the coordinates that blobs use.
// Rectangles in a blob count rows in memory order, from the bottom of the picture.
#pragma once

#include "framework/Geometry.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class COSBitmap;

namespace CorvaneClient
{
enum class RecordType : uint32_t
{
    ScreenCodecFrame = 1, // One rectangle, which readers ignore, and a frame of the whole bitmap.
    JpegStrip = 2,        // A count, the rectangles, and their pixels side by side.
    PreservedRects = 3,   // What the frame that follows must not change.
    ChangedRect = 4,      // One rectangle of what that frame does change.
};

struct BlobRecord
{
    RecordType type;
    std::vector<CRect> rects;
    std::span<const uint8_t> data; // Within the blob.
};

void AppendBytes(std::vector<uint8_t>& blob, std::span<const uint8_t> bytes);
void AppendRecord(std::vector<uint8_t>& blob, RecordType type, std::span<const CRect> rects,
                  std::span<const uint8_t> data = {});

// The records that can be applied. A header of an unknown type, or one whose payload would run past the end, is passed
// over and reading goes on right after it; a record that is cut short or names pixels outside the bounds is passed
// over whole.
std::vector<BlobRecord> ReadRecords(std::span<const uint8_t> body, const CRect& bounds);

// From top-down coordinates to memory order, or back.
constexpr CRect FlipRows(const CRect& rect, int height)
{
    return {rect.left, height - rect.bottom, rect.right, height - rect.top};
}

int64_t CountPixels(std::span<const CRect> rects);

CRect GetBounds(const COSBitmap& bitmap);
// False also for an empty or a top-down bitmap.
bool FitsBlobCoordinates(const COSBitmap& bitmap);
bool HaveSameLayout(const COSBitmap& first, const COSBitmap& second);
} // namespace CorvaneClient
