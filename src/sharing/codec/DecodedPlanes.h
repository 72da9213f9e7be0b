// The samples of a decoded JPEG strip of 16 rows as the library hands them out raw, a row of luminance for each row of
// pixels and one of each colour for two, and their placing in a 32-bit bitmap in one pass, kColumns at a time.
//
// The library hands out a strip's samples over its whole width, and a strip of 30,000 columns has 720 KB of them: a
// fresh viewer's threads wrote their pages for the first time, and they outgrew a core's cache before they were placed.
// So the library's transform writes them into a window a little wider than kColumns, which is placed and moved on as
// the transform reaches its end.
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
    // Columns of luminance placed at a time.
    static constexpr int kColumns = 512;

    // With 256-bit vectors where the processor has them, or as said.
    CDecodedPlanes();
    explicit CDecodedPlanes(bool isWide);

    // Whether a strip of this size can be placed this way: in a 32-bit bitmap, 16 rows high, and as wide as a multiple
    // of 16, in rectangles that are too.
    static bool CanPlace(const COSBitmap& target, std::span<const CRect> rects, CSize size);

    // Begins a strip of this width, for the rectangles that lie side by side in it: the rows for the library to fill,
    // where column c of a component goes to column c - GetFirstColumn() of its rows. Target and rectangles are kept
    // until the strip ends.
    uint8_t*** Begin(COSBitmap& target, std::span<const CRect> rects, int width);
    int GetFirstColumn(int component) const { return component == 0 ? m_first : m_first / 2; }
    // Every component's samples are in, up to column `end` of luminance: places what the window holds once it is full,
    // and moves it on.
    void Decoded(int end);
    // Places the rest, once the strip is in.
    void End();

private:
    void SumColumns(int component, int row, int begin, int end);
    // Columns [begin, end) of the strip, which the window holds with a column of colour on either side.
    void Place(int begin, int end);

    COSBitmap* m_target = nullptr;
    std::span<const CRect> m_rects;
    int m_stripWidth = 0;
    int m_first = 0;   // The strip's column of luminance that the window begins at.
    int m_placed = 0;  // The columns of the strip placed so far.
    size_t m_rect = 0; // The rectangle that they end in, and the strip's column that it begins at.
    int m_rectX = 0;

    std::vector<uint8_t> m_samples;
    std::array<std::vector<uint8_t*>, 3> m_rows;
    std::array<uint8_t**, 3> m_components{};
    // For each colour: three times the nearer row and once the farther, for a row of pixels, with the first and the
    // last repeated at either end.
    std::array<std::vector<int16_t>, 2> m_sums;
    bool m_isWide;
    bool m_isStreamed = false; // For the current strip's bitmap.
};
} // namespace CorvaneClient
