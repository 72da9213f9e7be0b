// What the sending and the receiving side of webcam video agree on: the layouts of an encoded frame.
// Pictures are bottom-up, with three bytes (blue, green, red) to a pixel; inside a frame their rows are not padded.
#pragma once

#include <cstddef>
#include <cstdint>

namespace CorvaneClient
{

// A stream's id is its sender's participant id. Where several can be meant, this is all of them.
inline constexpr std::uint32_t kAllVideoStreams = 0;

inline constexpr int kVideoBytesPerPixel = 3;
inline constexpr int kVideoBitsPerPixel = 24;
inline constexpr int kMaxVideoSide = 2048;

constexpr bool IsValidVideoSize(std::int64_t width, std::int64_t height)
{
    return width > 0 && width <= kMaxVideoSide && height > 0 && height <= kMaxVideoSide;
}

// Announced when a stream starts.
enum class VideoCodecType : std::uint32_t
{
    LibraryAlternate = 0, // the same as Library
    Library = 1,          // a VideoFrameHeader, then the codec library's payload
    QuarterSize = 2,      // a prefix, then every fourth pixel of every fourth row
    Jpeg = 3              // a prefix, then a JPEG file; only received
};

constexpr bool UsesCodecLibrary(VideoCodecType type)
{
    return type == VideoCodecType::Library || type == VideoCodecType::LibraryAlternate;
}

inline constexpr std::size_t kVideoFramePrefixSize = 4;
inline constexpr int kQuarterSizeStep = 4;

#pragma pack(push, 1)
struct VideoFrameHeader
{
    static constexpr std::uint32_t kKeyFrame = 1;
    static constexpr std::int32_t kMaxPayloadLength = 512000;

    std::uint32_t frameKind = 0; // anything but kKeyFrame builds on the frame before
    std::uint32_t sequenceNumber = 0;
    std::int32_t payloadLength = 0;
    std::uint8_t redFirst = 0; // non-zero: the decoder gives red, green, blue
};
#pragma pack(pop)
static_assert(sizeof(VideoFrameHeader) == 13);

} // namespace CorvaneClient
