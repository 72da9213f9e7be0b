#include "desktop_codec/Pictures.h"
#include "sharing/codec/RunLength.h"
#include "sharing/codec/ScreenCodec.h"

#include <gmock/gmock.h>

namespace CorvaneClient
{
namespace
{
using Bytes = std::vector<uint8_t>;

// The stream for rows without padding.
Bytes WriteStream(CSize size, int pixelSize, const Bytes& pixels, const uint8_t* reference = nullptr)
{
    const CRect area[] = {CRect(CPoint(), size)};
    const PixelLayout layout{size.cx, size.cy, pixelSize, static_cast<size_t>(size.cx * pixelSize)};
    Bytes buffer;
    const auto stream = *WriteRuns({layout, pixels.data(), reference, area}, SIZE_MAX, buffer);
    return {stream.begin(), stream.end()};
}

// The stream for a black picture in which the first byte of some pixels becomes 9.
Bytes WriteChanges(int pixelSize, std::initializer_list<CPoint> changes)
{
    constexpr CSize kSize(400, 300);
    const Bytes reference(kSize.cx * kSize.cy * pixelSize);
    Bytes pixels = reference;
    for (const CPoint point : changes)
        pixels[(point.y * kSize.cx + point.x) * pixelSize] = 9;
    return WriteStream(kSize, pixelSize, pixels, reference.data());
}

TEST(RunLength, CodesRunsAndLiterals)
{
    EXPECT_EQ(WriteStream({8, 2}, 1, Bytes(16, 7)), (Bytes{8, 7, 0, 0, 8, 7, 0, 1}));
    EXPECT_EQ(WriteStream({256, 1}, 1, Bytes(256, 7)), (Bytes{255, 7, 1, 7, 0, 1}));
    EXPECT_EQ(WriteStream({3, 1}, 1, {1, 2, 3}), (Bytes{0, 3, 1, 2, 3, 0, 0, 1}));
    EXPECT_EQ(WriteStream({3, 1}, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}), (Bytes{0, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1}));
    EXPECT_EQ(WriteStream({5, 1}, 1, {1, 2, 3, 4, 5}), (Bytes{0, 3, 1, 2, 3, 0, 1, 4, 1, 5, 0, 1}));
    EXPECT_EQ(WriteStream({9, 1}, 1, {1, 2, 3, 4, 5, 5, 5, 5, 5}), (Bytes{0, 4, 1, 2, 3, 4, 5, 5, 0, 1}));
}

TEST(RunLength, MovesOverUnchangedPixels)
{
    EXPECT_EQ(WriteChanges(4, {}), (Bytes{0, 1}));
    EXPECT_EQ(WriteChanges(4, {{300, 10}}), (Bytes{0, 2, 255, 10, 0, 2, 45, 0, 1, 9, 0, 0, 0, 0, 1}));
    EXPECT_EQ(WriteChanges(2, {{1, 260}}), (Bytes{0, 2, 0, 255, 0, 2, 0, 5, 1, 0, 0, 1, 9, 0, 0, 1}));
    EXPECT_EQ(WriteChanges(1, {{7, 0}}), (Bytes{0, 2, 4, 0, 3, 0, 1, 9, 0, 1}));
    EXPECT_EQ(WriteChanges(3, {{5, 0}, {2, 1}}), (Bytes{0, 2, 5, 0, 1, 9, 0, 0, 0, 0, 0, 2, 2, 0, 1, 9, 0, 0, 0, 1}));
    // Four unchanged pixels part two stretches, but fewer at the end of the row stay in theirs.
    EXPECT_EQ(WriteChanges(3, {{0, 0}, {5, 0}}), (Bytes{1, 9, 0, 0, 0, 2, 4, 0, 1, 9, 0, 0, 0, 1}));
    EXPECT_EQ(WriteChanges(1, {{398, 0}}), (Bytes{0, 2, 255, 0, 0, 2, 143, 0, 1, 9, 1, 0, 0, 1}));
}

TEST(RunLength, RefusesAStreamThatLeavesThePictureBeforeWritingAnything)
{
    const Bytes streams[] = {
        {},
        {1, 9},
        {1, 9, 4, 9, 0, 1},
        {1, 9, 0, 4, 1, 2, 3, 4, 0, 1},
        {1, 9, 0, 3, 1, 2},
        {1, 9, 0, 0, 0, 0, 1, 9, 0, 1},
        {1, 9, 0, 2, 4, 0, 0, 1},
        {1, 9, 0, 2, 0, 3, 0, 1},
        {1, 9, 0, 2, 0},
    };
    for (const Bytes& stream : streams)
    {
        Bytes pixels(8);
        EXPECT_FALSE(ExecuteStream(stream, {4, 2, 1, 4}, pixels.data())) << testing::PrintToString(stream);
        EXPECT_EQ(pixels, Bytes(8));
    }
}

TEST(ScreenCodec, ChecksQualityHeadersAndRoom)
{
    const auto bitmap = MakeBitmap({64, 64}, 24);
    PaintPhotograph(*bitmap, {0, 0, 64, 64}, 1);
    const BITMAPINFOHEADER plain = MakeTsccHeader(*bitmap, BI_RGB);
    BITMAPINFOHEADER coded = MakeTsccHeader(*bitmap, kTsccFourCc);
    const TsccHandle codec = TsccOpen();

    EXPECT_EQ(TsccSetQuality(*codec, 0), TsccResult::OutOfRange);
    EXPECT_EQ(TsccSetQuality(*codec, 10), TsccResult::OutOfRange);
    EXPECT_EQ(TsccCompressBegin(*codec, plain, &plain), TsccResult::BadFormat);
    BITMAPINFOHEADER output = MakeTsccHeader(*MakeBitmap({64, 63}, 24), BI_RGB);
    EXPECT_EQ(TsccDecompressBegin(*codec, coded, output), TsccResult::BadFormat);

    Bytes frame(20'000);
    DWORD flags = 0;
    const auto compress = [&](DWORD room) {
        coded.biSizeImage = room;
        return TsccCompress(*codec, coded, frame.data(), plain, bitmap->GetBits(), flags, nullptr,
                            std::array{CRect(0, 0, 64, 64)});
    };
    EXPECT_EQ(compress(1000), TsccResult::DoesNotFit);
    ASSERT_EQ(compress(frame.size()), TsccResult::Ok);
    EXPECT_EQ(flags, 0x12u);

    Bytes pixels(bitmap->GetImageSize());
    EXPECT_EQ(TsccDecompress(*codec, coded, frame.data(), plain, pixels.data()), TsccResult::Ok);
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), bitmap->GetBits()));
}
} // namespace
} // namespace CorvaneClient
