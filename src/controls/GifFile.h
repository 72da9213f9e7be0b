// Splits a GIF file into its frames, without decoding their pixels.
#pragma once

#include "framework/Geometry.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace CorvaneClient
{

// What becomes of a frame when its time is up. With any other value it stays.
enum class GifDisposal
{
    Unspecified = 0,
    RestoreBackground = 2,
    RestorePrevious = 3
};

struct GifFrame
{
    CRect rect;
    std::chrono::milliseconds delay{};
    GifDisposal disposal = GifDisposal::Unspecified;
    std::vector<uint8_t> file; // A whole GIF file of this frame's size that holds only this frame.
};

struct GifFile
{
    CSize size;
    std::optional<COLORREF> background;
    std::vector<GifFrame> frames;
};

bool HasGifSignature(std::span<const uint8_t> data);

// The frames up to the first block that is cut short or unknown. Blocks of plain text are passed over.
GifFile ParseGif(std::span<const uint8_t> data);

} // namespace CorvaneClient
