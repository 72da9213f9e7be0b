// The desktop images that a presenter sends, read into the viewer's bitmap. Both the blob and the bitmap are guarded.
#include "desktop_codec/Pictures.h"
#include "graphics/Startup.h"
#include "sharing/codec/ImageCompressor.h"
#include "sharing/codec/ImageDecompressor.h"
#include "support/hostile/HostileInput.h"

#include <gtest/gtest.h>

namespace CorvaneClient
{
namespace
{
TEST(HostileDesktopBlobs, TheDecompressorStaysWithinTheBlobAndTheBitmapAtEveryDepthAndFormat)
{
    ULONG_PTR graphics = 0;
    ASSERT_EQ(QDStartup(graphics), S_OK);
    constexpr CSize kSize(64, 32); // whole pages at every depth, so that both ends of the bitmap are guarded
    const CRect bounds(CPoint(), kSize);
    std::uint64_t count = 0;
    for (const int depth : {8, 16, 24, 32})
    {
        for (const ImageFormat format :
             {ImageFormat::RawPixels, ImageFormat::JpegOnly, ImageFormat::TsccOnly, ImageFormat::TiledTsccJpeg})
        {
            const auto source = MakeBitmap(kSize, depth);
            PaintText(*source, bounds, 1);
            PaintPhotograph(*source, {0, 0, 32, 32}, 2, 60);
            CImageCompressor compressor;
            compressor.SetFormat(format);
            compressor.Start(source);
            ASSERT_TRUE(compressor.Compress(CRegion(bounds)));
            const std::span<const uint8_t> blob = compressor.GetCompressedData();
            const HostileBytes sample(blob.begin(), blob.end());

            const auto copy = MakeBitmap(kSize, depth);
            CGuardedBuffer pixels(copy->GetImageSize());
            CImageDecompressor decompressor;
            decompressor.Start(std::make_shared<COSBitmap>(CreateBitmapInfoHeader(kSize.cx, kSize.cy, depth),
                                                           CreateBitmap(1, 1, 1, 1, nullptr),
                                                           pixels.GetLast(copy->GetImageSize()).data()));
            CHostileReader blobs("desktop blob", [&](auto bytes) { decompressor.Decompress(bytes); });
            // Values at every offset of a blob of thousands of bytes would be many: the header and first records
            // get them, and mutations reach the rest.
            blobs.Truncations(sample).DangerousValues(sample, 96).Mutations(sample);
            blobs.Input(Repeat("\x03\xFF\xFF\xFF\x7F", 1000), "records of absurd sizes");
            count += blobs.GetCount();
        }
    }
    std::printf("[ hostile  ] desktop blobs: %llu inputs in all\n", static_cast<unsigned long long>(count));
    QDShutdown(graphics);
}
} // namespace
} // namespace CorvaneClient
