/*
 * Checks the layout, copying, scaling, grey conversion and drawing of bitmaps by reading their
 * pixel memory directly. Most tests number the pixels from 1, so that a result shows where each
 * pixel came from. Areas that do not fit must be refused with the pixels unchanged.
 */
#include "foundation/OSBitmap.h"

#include <gmock/gmock.h>

#include <numeric>

using testing::ElementsAre;

namespace
{
// 32 bits deep, the pixels numbered from 1 in memory order.
struct CNumberedBitmap : COSBitmap
{
    CNumberedBitmap(int width, int height)
    {
        Create(width, height, 32);
        std::iota(First(), First() + width * height, 1);
    }

    uint32_t* First() { return reinterpret_cast<uint32_t*>(GetBits()); }
    std::vector<uint32_t> Pixels() { return {First(), First() + GetWidth() * GetHeight()}; }
};
} // namespace

TEST(Bitmap, PadsRowsToFourBytes)
{
    COSBitmap bitmap;
    // Ten pixels of 24 bits take 30 bytes and are padded to 32, while 100 of them take 300, which
    // is a multiple of four already.
    for (const auto& [width, depth, stride] : {std::tuple(100, 24, 300), {10, 24, 32}, {3, 8, 4}, {3, 16, 8}})
    {
        ASSERT_TRUE(bitmap.Create(width, 2, depth));
        EXPECT_EQ(bitmap.GetStride(), stride);
        EXPECT_EQ(bitmap.GetImageSize(), 2u * stride);
    }
}

TEST(Bitmap, IsEmptyAfterAnImpossibleSize)
{
    // The last two sizes overflow 32 bits: 0x40000001 pixels of four bytes wrap to 4, and 65536 by
    // 65536 bytes wrap to 0.
    for (const auto& [width, height, depth] :
         {std::tuple(1, 1, 12), {1, 1, 40}, {0, 1, 8}, {1, -1, 8}, {0x40000001, 1, 32}, {65536, 65536, 8}})
    {
        // Starting with a valid picture shows that a failed `Create` also gives up the old one.
        CNumberedBitmap bitmap(1, 1);
        EXPECT_FALSE(bitmap.Create(width, height, depth));
        EXPECT_TRUE(bitmap.GetWidth() == 0 && bitmap.GetImageSize() == 0 && !bitmap.GetBits() && !bitmap.Free());
    }
}

TEST(Bitmap, CopiesOverlappingAreasInEitherDirection)
{
    CNumberedBitmap bitmap(2, 3);
    // The rectangle is the target and the point is the source corner. Rows 0 and 1 move down by
    // one, so copying from the top would overwrite row 1 before it is read and give 1, 2 three
    // times.
    EXPECT_TRUE(bitmap.CopyRect(bitmap, {0, 1, 2, 3}, {0, 0}));
    EXPECT_THAT(bitmap.Pixels(), ElementsAre(1, 2, 1, 2, 3, 4));
    EXPECT_TRUE(bitmap.CopyRect(bitmap, {0, 0, 1, 2}, {1, 1}));
    EXPECT_TRUE(bitmap.ClearRect({1, 2, 2, 3}));
    EXPECT_THAT(bitmap.Pixels(), ElementsAre(2, 2, 4, 2, 3, 0));
}

TEST(Bitmap, RefusesAreasThatDoNotFit)
{
    CNumberedBitmap bitmap(2, 2);
    // In the last rectangle, right minus left overflows to a positive width, so comparing the
    // difference alone would let it through.
    for (const CRect rect : {CRect(2, 0, 0, 2), {0, 2, 2, 0}, {-1, 0, 1, 1}, {0, 0, 3, 1}, {2, 0, INT_MIN, 1}})
        EXPECT_FALSE(bitmap.ClearRect(rect) || bitmap.CopyRect(bitmap, rect, {0, 0}));
    EXPECT_FALSE(bitmap.CopyRect(bitmap, {0, 0, 2, 2}, {INT_MAX, 0}));

    COSBitmap shallow;
    shallow.Create(2, 2, 8);
    EXPECT_FALSE(bitmap.CopyRect(shallow, {0, 0, 2, 2}, {0, 0}) || bitmap.StretchFrom(shallow));
    EXPECT_THAT(bitmap.Pixels(), ElementsAre(1, 2, 3, 4));
}

TEST(Bitmap, StretchesByNearestNeighbour)
{
    CNumberedBitmap small(2, 1);
    CNumberedBitmap large(4, 2);
    small.StretchFrom(large);
    // Four columns shrink to two by taking columns 0 and 2 of the first row, without averaging.
    EXPECT_THAT(small.Pixels(), ElementsAre(1, 3));
    large.StretchFrom(small);
    EXPECT_THAT(large.Pixels(), ElementsAre(1, 1, 3, 3, 1, 1, 3, 3));
    small.CopyFrom(large);
    EXPECT_EQ(small.Pixels(), large.Pixels());
}

TEST(Bitmap, TurnsGreyAtEveryDepth)
{
    // Multiplying by 1057, which is 1 + 32 + 1024, puts the same level into all three five-bit
    // channels. In the 32-bit case the top byte, 0xAB, must survive.
    const std::tuple<int, uint32_t, uint32_t> cases[] = {
        {8, 248, 235},
        {8, 255, 255},
        {16, 0x7C00, 10 * 1057},
        {24, 0xFF0000, 0x4D4D4D},
        {24, 0x00FF00, 0x969696},
        {32, 0xAB0000FF, 0xAB1C1C1C},
    };
    for (const auto& [depth, color, grey] : cases)
    {
        COSBitmap bitmap;
        bitmap.Create(1, 2, depth);
        // At width 1 a row is four bytes at each of these depths, so a 32-bit access stays within
        // the last row.
        auto& pixel = *reinterpret_cast<uint32_t*>(bitmap.GetPixelAddress(0, 1));
        pixel = color;
        bitmap.ConvertToGrey();
        EXPECT_EQ(pixel, grey) << depth;
    }
}

TEST(Bitmap, DrawsIndexedPicturesInTheStandardColors)
{
    CNumberedBitmap target(3, 1);
    const CAutoCompatibleDC dc;
    const CAutoSelectObject selection(dc, target.GetHBitmap());

    COSBitmap indexed;
    indexed.Create(1, 1, 8);
    *indexed.GetBits() = 9;
    indexed.Draw(dc, {0, 0, 1, 1});

    // GDI may batch drawing calls, so they have to be flushed before the pixel memory is read.
    GdiFlush();
    EXPECT_THAT(target.Pixels(), ElementsAre(0xA6CAF0, 2, 3));
}
