/*
 * Shortens a JPEG stream by swapping a well-known header for five bytes, and puts the header back
 * before decoding. Two complete headers are built in memory on first use, from constant tables,
 * and kept with the place of the picture's dimensions in them. Abbreviating compares a stream with
 * the first header only, while restoring accepts the number of either. A stream that doesn't match
 * passes through both directions unchanged. Apart from that, the size of a complete JPEG can be
 * read by walking its segments, without decoding it.
 */
#include "sharing/codec/JpegHeaders.h"

#include "sharing/codec/BlobRecords.h"

#include <algorithm>
#include <array>

namespace CorvaneClient
{
namespace
{
using Bytes = std::vector<uint8_t>;

constexpr uint8_t kMarkerPrefix = 0xFF;
constexpr uint8_t kBaselineFrame = 0xC0;
constexpr uint8_t kProgressiveFrame = 0xC2;
constexpr uint8_t kHuffmanTable = 0xC4;
constexpr uint8_t kStartOfImage = 0xD8;
constexpr uint8_t kQuantisationTable = 0xDB;
constexpr uint8_t kJfifApplication = 0xE0;
constexpr uint8_t kResourcesApplication = 0xED;

constexpr size_t kMarkerSize = 2;
constexpr size_t kWordSize = 2;
// Height and width follow the frame header's marker, length and precision.
constexpr size_t kDimensionsInFrameHeader = kMarkerSize + kWordSize + 1;
constexpr size_t kDimensionsSize = 2 * kWordSize;
// The short form is the header's number, the height and the width.
constexpr size_t kShortFormSize = 1 + kDimensionsSize;
// The first byte tells the two forms apart: a complete JPEG starts with 0xFF, so a header number
// must never be that value.
constexpr uint8_t kFirstHeader = 1;
constexpr uint8_t kSecondHeader = 2;

// clang-format off
// The tables of ITU-T T.81, Annex K; those for quantisation in zig-zag order.
using QuantisationTable = std::array<uint8_t, 64>;
constexpr QuantisationTable kLuminance = {
    16, 11, 12, 14, 12, 10, 16, 14, 13, 14, 18, 17, 16, 19, 24, 40, 26, 24, 22, 22, 24, 49, 35, 37, 29, 40, 58, 51, 61,
    60, 57, 51, 56, 55, 64, 72, 92, 78, 64, 68, 87, 69, 55, 56, 80, 109, 81, 87, 95, 98, 103, 104, 103, 62, 77, 113,
    121, 112, 100, 120, 92, 101, 103, 99};
constexpr QuantisationTable kChrominance = {
    17, 18, 18, 24, 21, 24, 47, 26, 26, 47, 99, 66, 56, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99};

// Each has its class and number, the count of codes of each length, and the values.
constexpr uint8_t kLuminanceDc[] = {
    0x00, 0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0,
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr uint8_t kChrominanceDc[] = {
    0x01, 0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0,
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr uint8_t kLuminanceAc[] = {
    0x10, 0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 125,
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07, 0x22, 0x71,
    0x14, 0x32, 0x81, 0x91, 0xA1, 0x08, 0x23, 0x42, 0xB1, 0xC1, 0x15, 0x52, 0xD1, 0xF0, 0x24, 0x33, 0x62, 0x72,
    0x82, 0x09, 0x0A, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x34, 0x35, 0x36, 0x37,
    0x38, 0x39, 0x3A, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59,
    0x5A, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x83,
    0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0xA2, 0xA3,
    0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xC2, 0xC3,
    0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xE1, 0xE2,
    0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA};
constexpr uint8_t kChrominanceAc[] = {
    0x11, 0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 119,
    0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61, 0x71, 0x13, 0x22,
    0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xA1, 0xB1, 0xC1, 0x09, 0x23, 0x33, 0x52, 0xF0, 0x15, 0x62, 0x72, 0xD1,
    0x0A, 0x16, 0x24, 0x34, 0xE1, 0x25, 0xF1, 0x17, 0x18, 0x19, 0x1A, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x35, 0x36,
    0x37, 0x38, 0x39, 0x3A, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58,
    0x59, 0x5A, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A,
    0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A,
    0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA,
    0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA,
    0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA};

// Version 1.01, the unit and the two densities, and no thumbnail.
constexpr uint8_t kJfifAt96Dpi[] = {'J', 'F', 'I', 'F', 0, 1, 1, 1, 0, 96, 0, 96, 0, 0};
constexpr uint8_t kJfifWithoutUnit[] = {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
// One resource, number 0x0404, without name or content.
constexpr char kEmptyResources[] = "Photoshop 3.0\0" "8BIM" "\x04\x04" "\0\0" "\0\0\0\0";
// Eight bits, room for height and width, and three components, of which the two for colour have half the resolution.
constexpr uint8_t kFrameHeader[] = {8, 0, 0, 0, 0, 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1};
// clang-format on

struct StoredHeader
{
    // Height and width are zero in here; WithDimensions() fills them in on a copy.
    Bytes bytes;
    // Counted from the start of `bytes`. In the first header, 2 bytes of start marker, 18 of JFIF
    // and twice 69 of quantisation tables come before the frame header, so this is 158 + 5 = 163.
    size_t dimensionsOffset;
};

// The length is stored high byte first and counts its own two bytes but not the marker: 14 bytes
// of JFIF content give FF E0 00 10. Content must stay below 64 KB to fit the word.
void AppendSegment(Bytes& header, uint8_t marker, std::span<const uint8_t> content)
{
    const size_t length = kWordSize + content.size();
    AppendBytes(header, std::array{kMarkerPrefix, marker, HIBYTE(length), LOBYTE(length)});
    AppendBytes(header, content);
}

void AppendQuantisationTable(Bytes& header, uint8_t number, const QuantisationTable& table, int percent)
{
    Bytes content{number};
    // Rounds to the nearest whole number: 16 at 60 percent is 1010 / 100 = 10, at 40 percent 690 /
    // 100 = 6. With these tables and percentages the results lie between 4 and 73, so none becomes
    // zero or overflows the byte.
    for (const int entry : table)
        content.push_back(static_cast<uint8_t>((entry * percent + 50) / 100));
    AppendSegment(header, kQuantisationTable, content);
}

// A stored header stops `missingBytes` short of the end of its last table.
StoredHeader BuildHeader(std::span<const uint8_t> jfif, std::span<const uint8_t> resources, int percent,
                         size_t missingBytes)
{
    Bytes header{kMarkerPrefix, kStartOfImage};
    AppendSegment(header, kJfifApplication, jfif);
    if (!resources.empty())
        AppendSegment(header, kResourcesApplication, resources);
    AppendQuantisationTable(header, 0, kLuminance, percent);
    AppendQuantisationTable(header, 1, kChrominance, percent);
    // Has to be taken before the frame header is appended, while the header's size is still the
    // position of that segment's marker.
    const size_t dimensionsOffset = header.size() + kDimensionsInFrameHeader;
    AppendSegment(header, kBaselineFrame, kFrameHeader);
    // The order is part of the format, as the header is compared byte for byte. The table that
    // comes last is also the one that loses its final bytes below.
    const std::span<const uint8_t> huffmanTables[] = {kLuminanceDc, kLuminanceAc, kChrominanceDc, kChrominanceAc};
    for (const std::span<const uint8_t> table : huffmanTables)
        AppendSegment(header, kHuffmanTable, table);
    // The bytes cut off here travel at the start of the strip's remaining data. The last table's
    // length still counts them, so the header is only valid once that data follows it.
    header.resize(header.size() - missingBytes);
    return {std::move(header), dimensionsOffset};
}

// Both headers are built on the first call, whichever is asked for, and are only read afterwards.
// The initialisation of local statics is thread-safe, which matters because strips are restored on
// several threads. Any number but the first yields the second header, so callers check the number
// beforehand.
const StoredHeader& GetStoredHeader(uint8_t number)
{
    // Leaves out the zero that ends the string literal, which would otherwise lengthen the segment
    // by a byte.
    const std::span resources(reinterpret_cast<const uint8_t*>(kEmptyResources), sizeof kEmptyResources - 1);
    static const StoredHeader first = BuildHeader(kJfifAt96Dpi, {}, /*percent*/ 60, /*missingBytes*/ 1);
    static const StoredHeader second = BuildHeader(kJfifWithoutUnit, resources, /*percent*/ 40, /*missingBytes*/ 2);
    return number == kFirstHeader ? first : second;
}

// `dimensions` holds four bytes, height before width, as they stand in a JPEG. The stored header
// is shared and stays untouched.
Bytes WithDimensions(const StoredHeader& header, std::span<const uint8_t> dimensions)
{
    Bytes bytes = header.bytes;
    std::ranges::copy(dimensions, &bytes[header.dimensionsOffset]);
    return bytes;
}

// JPEG words have their high byte first, whereas MAKEWORD takes the low one first: 07 80 reads as
// 1920.
int ReadWord(std::span<const uint8_t> bytes, size_t offset)
{
    return MAKEWORD(bytes[offset + 1], bytes[offset]);
}
} // namespace

// Leaves the stream as it is unless its header equals the stored one in everything but the
// dimensions, since restoring could not bring back any other difference.
void AbbreviateJpegHeader(Bytes& jpeg)
{
    const StoredHeader& header = GetStoredHeader(kFirstHeader);
    const std::span<const uint8_t> stream = jpeg;
    if (stream.size() < header.bytes.size())
        return;
    const std::span<const uint8_t> dimensions = stream.subspan(header.dimensionsOffset, kDimensionsSize);
    // The stream's own dimensions are put into the stored header first, so that they can't cause a
    // mismatch.
    if (!std::ranges::equal(stream.first(header.bytes.size()), WithDimensions(header, dimensions)))
        return;

    // Built in a buffer of its own, because `dimensions` and `stream` still point into `jpeg`. A
    // strip 1920 wide and 1080 high starts with 01 04 38 07 80, then FA, the table byte that the
    // stored header lacks.
    Bytes strip{kFirstHeader};
    AppendBytes(strip, dimensions);
    AppendBytes(strip, stream.subspan(header.bytes.size()));
    jpeg = std::move(strip);
}

// Data that doesn't start with a header number is returned as a plain copy. An empty result means
// that the strip was empty or too short to hold its dimensions.
Bytes RestoreJpegHeader(std::span<const uint8_t> strip)
{
    if (strip.empty() || (strip.front() != kFirstHeader && strip.front() != kSecondHeader))
        return {strip.begin(), strip.end()};
    if (strip.size() < kShortFormSize)
        return {};

    Bytes jpeg = WithDimensions(GetStoredHeader(strip.front()), strip.subspan(1, kDimensionsSize));
    AppendBytes(jpeg, strip.subspan(kShortFormSize));
    return jpeg;
}

// Returns nothing when the data doesn't start as a JPEG, or when the chain of segments breaks off
// before a frame header.
std::optional<CSize> ReadJpegSize(std::span<const uint8_t> jpeg)
{
    if (jpeg.size() < kMarkerSize || jpeg[0] != kMarkerPrefix || jpeg[1] != kStartOfImage)
        return std::nullopt;

    jpeg = jpeg.subspan(kMarkerSize);
    // Requiring nine bytes on each pass keeps the reads of the length and both dimensions within
    // the data.
    while (jpeg.size() >= kDimensionsInFrameHeader + kDimensionsSize && jpeg[0] == kMarkerPrefix)
    {
        const uint8_t marker = jpeg[1];
        // The frame header stores the height first, while CSize takes the width first.
        if (marker >= kBaselineFrame && marker <= kProgressiveFrame)
            return CSize(ReadWord(jpeg, kDimensionsInFrameHeader + kWordSize),
                         ReadWord(jpeg, kDimensionsInFrameHeader));
        // Any marker may be preceded by fill bytes.
        const size_t size = marker == kMarkerPrefix ? 1 : kMarkerSize + ReadWord(jpeg, kMarkerSize);
        // A segment may claim more bytes than are left; the rest is then empty and the loop ends.
        // Each pass skips at least one byte, even where a length is zero, so the loop can't hang
        // on damaged data.
        jpeg = jpeg.subspan(std::min(size, jpeg.size()));
    }
    return std::nullopt;
}
} // namespace CorvaneClient
