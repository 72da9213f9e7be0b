#include "sharing/codec/BlobRecords.h"

#include "foundation/Log.h"
#include "foundation/OSBitmap.h"

#include <algorithm>
#include <cstring>

namespace CorvaneClient
{
namespace
{
// Little-endian on the wire, as in memory.
struct RecordHeader
{
    uint32_t payloadSize;
    RecordType type;
};

struct BlobRect
{
    uint16_t left, top, right, bottom;
};

using RectCount = uint32_t;

template <class Value>
void Append(std::vector<uint8_t>& blob, const Value& value)
{
    AppendBytes(blob, {reinterpret_cast<const uint8_t*>(&value), sizeof value});
}

template <class Value>
std::optional<Value> Take(std::span<const uint8_t>& bytes)
{
    if (bytes.size() < sizeof(Value))
        return std::nullopt;
    Value value;
    std::memcpy(&value, bytes.data(), sizeof value);
    bytes = bytes.subspan(sizeof value);
    return value;
}

std::optional<RectCount> TakeRectCount(RecordType type, std::span<const uint8_t>& payload)
{
    if (type == RecordType::JpegStrip)
        return Take<RectCount>(payload);
    return type == RecordType::PreservedRects ? static_cast<RectCount>(payload.size() / sizeof(BlobRect)) : 1;
}

std::optional<BlobRecord> ReadRecord(RecordType type, std::span<const uint8_t> payload, const CRect& bounds)
{
    const std::optional<RectCount> count = TakeRectCount(type, payload);
    if (!count)
        return std::nullopt;

    BlobRecord record{type};
    for (RectCount index = 0; index < *count; ++index)
    {
        const std::optional<BlobRect> rect = Take<BlobRect>(payload);
        if (!rect)
            return std::nullopt;
        const bool isInside = rect->left <= rect->right && rect->right <= bounds.right && rect->top <= rect->bottom &&
                              rect->bottom <= bounds.bottom;
        if (!isInside && type != RecordType::ScreenCodecFrame)
            return std::nullopt;
        record.rects.emplace_back(rect->left, rect->top, rect->right, rect->bottom);
    }
    record.data = payload;
    return record;
}
} // namespace

void AppendBytes(std::vector<uint8_t>& blob, std::span<const uint8_t> bytes)
{
    const size_t offset = blob.size();
    blob.resize(offset + bytes.size());
    std::ranges::copy(bytes, blob.data() + offset);
}

void AppendRecord(std::vector<uint8_t>& blob, RecordType type, std::span<const CRect> rects,
                  std::span<const uint8_t> data)
{
    const bool hasCount = type == RecordType::JpegStrip;
    const size_t payloadSize = (hasCount ? sizeof(RectCount) : 0) + rects.size() * sizeof(BlobRect) + data.size();
    Append(blob, RecordHeader{static_cast<uint32_t>(payloadSize), type});
    if (hasCount)
        Append(blob, static_cast<RectCount>(rects.size()));
    for (const CRect& rect : rects)
    {
        Append(blob, BlobRect{static_cast<uint16_t>(rect.left), static_cast<uint16_t>(rect.top),
                              static_cast<uint16_t>(rect.right), static_cast<uint16_t>(rect.bottom)});
    }
    AppendBytes(blob, data);
}

std::vector<BlobRecord> ReadRecords(std::span<const uint8_t> body, const CRect& bounds)
{
    std::vector<BlobRecord> records;
    int passedOver = 0;
    // A header needs something after it to be read.
    while (body.size() > sizeof(RecordHeader))
    {
        const RecordHeader header = *Take<RecordHeader>(body);
        const bool isKnown = header.type >= RecordType::ScreenCodecFrame && header.type <= RecordType::ChangedRect;
        if (!isKnown || header.payloadSize > body.size())
        {
            // Peers read on right after such a header, so what follows it is the next record.
            ++passedOver;
            continue;
        }
        const std::span<const uint8_t> payload = body.first(header.payloadSize);
        body = body.subspan(payload.size());
        if (std::optional<BlobRecord> record = ReadRecord(header.type, payload, bounds))
            records.push_back(std::move(*record));
        else
            ++passedOver;
    }
    if (passedOver > 0)
        LogWarning(L"%d records of a desktop image were passed over: unknown, cut short or outside the picture",
                   passedOver);
    return records;
}

int64_t CountPixels(std::span<const CRect> rects)
{
    int64_t count = 0;
    for (const CRect& rect : rects)
        count += int64_t{rect.Width()} * rect.Height();
    return count;
}

CRect GetBounds(const COSBitmap& bitmap)
{
    return {0, 0, bitmap.GetWidth(), bitmap.GetHeight()};
}

bool FitsBlobCoordinates(const COSBitmap& bitmap)
{
    return !GetBounds(bitmap).IsRectEmpty() && bitmap.GetWidth() <= UINT16_MAX && bitmap.GetHeight() <= UINT16_MAX;
}

bool HaveSameLayout(const COSBitmap& first, const COSBitmap& second)
{
    return GetBounds(first) == GetBounds(second) && first.GetBitsPerPixel() == second.GetBitsPerPixel();
}
} // namespace CorvaneClient
