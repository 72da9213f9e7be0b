// The rows of a JPEG strip of a 32-bit bitmap as the encoder takes them when it is handed the colours ready made: a
// row of luminance for each row of pixels, and one of each colour for two rows of two, 16 rows at a time, and a few
// hundred columns at a time.
//
// The library does the same in three passes over the strip's whole width, through buffers that for a strip of 30,000
// pixels far outgrow a core's cache; this does it in one, straight from the bitmap, for the columns that the library's
// transform is about to read, which stay in the core's first cache meanwhile. The samples are the library's to the bit:
// its colour transform in its fixed point, and its rounding of the mean of four, whose bias alternates between 1 and 2
// along a row.
#pragma once

#include "framework/Geometry.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class COSBitmap;

namespace CorvaneClient
{
class CYCbCrPlanes
{
public:
    // Rows of luminance that a call of Fill() makes; half as many of each colour.
    static constexpr int kRows = 16;
    // Columns of luminance that a call of Fill() makes at most, and half as many of each colour: 12 KB in all.
    static constexpr int kColumns = 512;

    // With 256-bit vectors where the processor has them, or as said.
    CYCbCrPlanes();
    explicit CYCbCrPlanes(bool isWide);
    // The rows point into the samples, which a move keeps where they are.
    CYCbCrPlanes(const CYCbCrPlanes&) = delete;
    CYCbCrPlanes& operator=(const CYCbCrPlanes&) = delete;
    CYCbCrPlanes(CYCbCrPlanes&&) = default;
    CYCbCrPlanes& operator=(CYCbCrPlanes&&) = default;

    // Whether the strip can be made this way: 32-bit pixels, rectangles as wide as a multiple of 8 pixels, and a
    // strip as wide and as high as a multiple of 16.
    static bool CanMake(const COSBitmap& source, std::span<const CRect> rects, CSize size);

    // Makes the rows of the strip from row `first` on, of its columns from `begin` to `end`, which are multiples of 16
    // at most kColumns apart; the rows begin with column `begin`.
    void Fill(const COSBitmap& source, std::span<const CRect> rects, int first, int begin, int end);

    // The rows of each component as the library's raw input wants them.
    uint8_t*** GetRows() { return m_components.data(); }

private:
    // Columns `x` to `x + width` of a rectangle, into the rows from column `to` on.
    void FillPart(const COSBitmap& source, const CRect& rect, int first, int x, int width, int to);

    std::vector<uint8_t> m_samples;
    std::array<std::array<uint8_t*, kRows>, 3> m_rows{};
    std::array<uint8_t**, 3> m_components{};
    bool m_isWide;
};
} // namespace CorvaneClient
