/*
 * Cuts a GIF into one-frame files by copying byte ranges, leaving the pixels compressed. ParseGif
 * takes the header and its colour table as the head; ReadFrames then walks the blocks behind it,
 * and TakeBlock finds where each one ends. A control block is held back until the next image, and
 * MakeFrame joins both to the head. The spans point into the caller's data, which must stay
 * unchanged during the call, while the returned frames own their bytes.
 */
#include "controls/GifFile.h"

namespace CorvaneClient
{

namespace
{
using Bytes = std::span<const uint8_t>;

constexpr uint8_t kExtensionIntroducer = 0x21;
constexpr uint8_t kImageSeparator = 0x2C;
constexpr uint8_t kTrailer = 0x3B;
constexpr uint8_t kPlainTextLabel = 0x01;
constexpr uint8_t kControlLabel = 0xF9;
constexpr size_t kBytesPerColour = 3;

// Offsets and sizes within the three fixed structures.
namespace Header
{
constexpr size_t kSignatureSize = 6, kWidth = 6, kHeight = 8, kFlags = 10, kBackground = 11, kSize = 13;
}
namespace Image
{
constexpr size_t kLeft = 1, kTop = 3, kWidth = 5, kHeight = 7, kFlags = 9, kSize = 10, kCodeSizeLength = 1;
}
namespace Extension
{
constexpr size_t kLabel = 1, kData = 2, kControlFlags = 3, kControlDelay = 4, kControlSize = 8;
}

// The low byte comes first: 0x2C 0x01 reads as 300. Callers make sure that both bytes exist.
int ReadWord(Bytes bytes, size_t offset)
{
    return MAKEWORD(bytes[offset], bytes[offset + 1]);
}

// The low three bits hold the depth less one: flags 0x91 give 3 << 2 = 12 bytes for 4 colours, and
// 0x87 give 768.
size_t GetColourTableSize(uint8_t flags)
{
    constexpr uint8_t kPresent = 0x80;
    constexpr uint8_t kDepthMask = 0x07;
    return flags & kPresent ? kBytesPerColour << ((flags & kDepthMask) + 1) : 0;
}

// The start of `rest` up to the end of the chain of sub-blocks at `offset`; empty when that is cut short.
Bytes TakeThroughSubBlocks(Bytes rest, size_t offset)
{
    // Each length byte leads to the next: with 02 AA BB 00 at offset 2, the offset goes to 5 and
    // the result is 6 bytes, closing zero included.
    while (offset < rest.size() && rest[offset] != 0)
        offset += rest[offset] + 1;
    return offset < rest.size() ? rest.first(offset + 1) : Bytes();
}

// Empty at the trailer, and for a block that is unknown or cut short.
Bytes TakeBlock(Bytes rest)
{
    if (rest.size() >= Image::kSize && rest.front() == kImageSeparator)
        return TakeThroughSubBlocks(rest,
                                    Image::kSize + GetColourTableSize(rest[Image::kFlags]) + Image::kCodeSizeLength);
    if (!rest.empty() && rest.front() == kExtensionIntroducer)
        return TakeThroughSubBlocks(rest, Extension::kData);
    return {};
}

// Browsers slow very short delays down, and animations are made to look right there.
std::chrono::milliseconds GetDelay(Bytes control)
{
    using Hundredths = std::chrono::duration<int, std::centi>;
    constexpr Hundredths kShortest(5);
    constexpr Hundredths kSubstitute(10);
    // Without a control block the delay counts as 0 and so becomes 100 ms. A delay of 4 does too,
    // while 5 stays at 50 ms.
    const Hundredths delay(control.empty() ? 0 : ReadWord(control, Extension::kControlDelay));
    return delay < kShortest ? kSubstitute : delay;
}

GifDisposal GetDisposal(Bytes control)
{
    constexpr int kShift = 2;
    constexpr int kMask = 0x07;
    return static_cast<GifDisposal>(control.empty() ? 0 : (control[Extension::kControlFlags] >> kShift) & kMask);
}

// Decoders differ on a frame that is smaller than its file's screen, so here it fills the screen.
std::vector<uint8_t> BuildOneFrameFile(Bytes head, Bytes control, Bytes image)
{
    std::vector<uint8_t> file;
    for (const Bytes part : {head, control, image, Bytes(&kTrailer, 1)})
        std::ranges::copy(part, std::back_inserter(file));

    // The image's width and height replace the screen's, and its left and top become 0, or it
    // would lie partly or wholly outside the smaller screen. The real position survives only in
    // the frame's rect.
    std::copy(&image[Image::kWidth], &image[Image::kFlags], &file[Header::kWidth]);
    uint8_t* const descriptor = &file[head.size() + control.size()];
    std::fill(descriptor + Image::kLeft, descriptor + Image::kWidth, 0);
    return file;
}

GifFrame MakeFrame(Bytes head, Bytes control, Bytes image)
{
    const CPoint position(ReadWord(image, Image::kLeft), ReadWord(image, Image::kTop));
    const CSize size(ReadWord(image, Image::kWidth), ReadWord(image, Image::kHeight));
    return {{position, size}, GetDelay(control), GetDisposal(control), BuildOneFrameFile(head, control, image)};
}

std::vector<GifFrame> ReadFrames(Bytes head, Bytes rest)
{
    std::vector<GifFrame> frames;
    // Kept across other extensions, but used up by an image or a plain text block. Only a control
    // block of exactly 8 bytes is taken, because GetDelay and GetDisposal read at fixed offsets.
    Bytes control;
    for (Bytes block; !(block = TakeBlock(rest)).empty(); rest = rest.subspan(block.size()))
    {
        if (block.front() == kImageSeparator)
            frames.push_back(MakeFrame(head, std::exchange(control, {}), block));
        else if (block[Extension::kLabel] == kControlLabel && block.size() == Extension::kControlSize)
            control = block;
        else if (block[Extension::kLabel] == kPlainTextLabel)
            control = {};
    }
    return frames;
}

std::optional<COLORREF> ReadBackground(Bytes head)
{
    // With 4 colours the head has 25 bytes: index 3 starts at 22 and fits, index 4 gives 25 and so
    // no background. Without a table every index falls outside.
    const size_t entry = Header::kSize + head[Header::kBackground] * kBytesPerColour;
    if (entry >= head.size())
        return std::nullopt;
    return RGB(head[entry], head[entry + 1], head[entry + 2]);
}
} // namespace

bool HasGifSignature(Bytes data)
{
    const std::string_view start(reinterpret_cast<const char*>(data.data()),
                                 std::min(data.size(), Header::kSignatureSize));
    return start == "GIF87a" || start == "GIF89a";
}

GifFile ParseGif(Bytes data)
{
    if (!HasGifSignature(data) || data.size() < Header::kSize)
        return {};
    const size_t headSize = Header::kSize + GetColourTableSize(data[Header::kFlags]);
    if (data.size() < headSize)
        return {};

    const Bytes head = data.first(headSize);
    return {{ReadWord(head, Header::kWidth), ReadWord(head, Header::kHeight)},
            ReadBackground(head),
            ReadFrames(head, data.subspan(headSize))};
}

} // namespace CorvaneClient
