// The samples of a decoded JPEG strip of 16 rows as the library hands them out raw, a row of luminance for each row of
// pixels and one of each colour for two, and their placing in a 32-bit bitmap in one pass.
//
// The library does the same in two passes over the strip's whole width, through buffers of its own: it doubles the
// colours with its triangle filter, then transforms them. This gives its pixels to the bit: the filter's rounding,
// which alternates between 8 and 7 sixteenths, its colour transform in its fixed point, and 255 in the fourth byte.
// It takes 32 pixels at a time where the processor has 256-bit vectors, and 16 where it has not.
#pragma once

#include "framework/Geometry.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class COSBitmap;

namespace CorvaneClient
{
class CDecodedPlanes
{
public:
    // Rows of luminance in a strip; half as many of each colour.
    static constexpr int kRows = 16;

    // With 256-bit vectors where the processor has them, or as said.
    CDecodedPlanes();
    explicit CDecodedPlanes(bool isWide);

    // Whether a strip of this size can be placed this way: in a 32-bit bitmap, 16 rows high, and as wide as a multiple
    // of 16, in rectangles that are too.
    static bool CanPlace(const COSBitmap& target, std::span<const CRect> rects, CSize size);

    // The rows for the library to fill, for a strip of this width.
    uint8_t*** GetRows(int width);

    // Writes the strip into its rectangles, which lie side by side in it.
    void Place(COSBitmap& target, std::span<const CRect> rects);

private:
    void SumColumns(int component, int row);

    std::vector<uint8_t> m_samples;
    std::array<std::vector<uint8_t*>, 3> m_rows;
    std::array<uint8_t**, 3> m_components{};
    // For each colour: three times the nearer row and once the farther, for a row of pixels, with the first and the
    // last repeated at either end.
    std::array<std::vector<int16_t>, 2> m_sums;
    int m_width = 0;
    bool m_isWide;
};
} // namespace CorvaneClient
