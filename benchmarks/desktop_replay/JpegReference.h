// What a plain JPEG coder makes of the pixels that changed: the rectangles of a frame one below the other, as one image
// at the strips' quality, 50. The figures of the codec against it show what its tiles and records cost.
#pragma once

#include "foundation/OSBitmap.h"

#include <span>
#include <vector>

namespace CorvaneClient
{
class CJpegReference
{
public:
    // Gathers the pixels of the rectangles, which are top-down, for the next Encode.
    void Gather(const COSBitmap& frame, std::span<const CRect> rects);
    // Returns the size of the image.
    size_t Encode();

private:
    std::vector<uint8_t> m_pixels; // Top-down rows of 32-bit pixels.
    std::vector<uint8_t> m_stream;
    int m_width = 0;
    int m_height = 0;
};
} // namespace CorvaneClient
