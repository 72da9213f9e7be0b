#include "desktop_codec/Pictures.h"
#include "desktop_codec/RealScreens.h"
#include "graphics/Startup.h"
#include "sharing/codec/ImageCompressor.h"
#include "sharing/codec/ImageDecompressor.h"
#include "sharing/codec/RunLength.h"

#include <gmock/gmock.h>
#include <libdeflate.h>

namespace CorvaneClient
{
namespace
{
constexpr size_t kFrames = 3;

class RealScreens : public testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(QDStartup(m_graphics), S_OK); }
    void TearDown() override { QDShutdown(m_graphics); }

    // The workload's pictures as the screen of another depth shows them.
    static Workload AtDepth(const Workload& workload, int depth)
    {
        Workload converted{workload.name, {}, workload.changes};
        for (const auto& frame : workload.frames)
        {
            const CRect bounds = GetBounds(*frame);
            converted.frames.push_back(MakeBitmap(bounds.Size(), depth));
            PaintOn(*converted.frames.back(), [&](const CDC& dc) { frame->Draw(dc, bounds); });
        }
        return converted;
    }

    static Workload Load(const char* folder)
    {
        std::optional<Workload> workload = LoadWorkload(folder, kFrames);
        EXPECT_TRUE(workload) << folder;
        return workload.value_or(Workload());
    }

    ULONG_PTR m_graphics = 0;
};

// The area that changed in memory order, listed as a region lists it.
std::vector<CRect> GetArea(const COSBitmap& frame, std::span<const CRect> changes)
{
    CRegion area;
    for (const CRect& rect : changes)
        area.AddRect(FlipRows(rect & GetBounds(frame), frame.GetHeight()));
    return area.GetRects();
}

TEST_F(RealScreens, TheViewerIsExactOutsideTheJpegTilesAtEveryDepth)
{
    for (const char* folder : {"drag", "scrolling"})
    {
        const Workload workload = Load(folder);
        for (const int depth : {8, 16, 24, 32})
        {
            SCOPED_TRACE(testing::Message() << folder << " at " << depth << " bits");
            const Workload screens = AtDepth(workload, depth);
            const CRect bounds = GetBounds(*screens.frames.front());
            const auto screen = MakeBitmap(bounds.Size(), depth);
            const auto copy = MakeBitmap(bounds.Size(), depth);
            CImageCompressor compressor;
            compressor.SetFormat(ImageFormat::TiledTsccJpeg);
            compressor.Start(screen);
            CImageDecompressor decompressor;
            decompressor.Start(copy);
            CJpegArea jpegArea;
            for (size_t index = 0; index < screens.frames.size(); ++index)
            {
                screen->CopyFrom(*screens.frames[index]);
                CRegion changed;
                for (const CRect& rect : screens.changes[index])
                    changed.AddRect(rect);
                ASSERT_TRUE(compressor.Compress(changed)) << index;
                decompressor.Decompress(compressor.GetCompressedData());
                jpegArea.Apply(compressor.GetCompressedData(), bounds, compressor.WasKeyFrame());
                EXPECT_TRUE(jpegArea.IsExactOutside(*screen, *copy)) << index;
            }
        }
    }
}

// The run-length streams must not change by a byte, however the writer is made faster: these are the CRC-32s of the
// streams that its first version wrote, for each frame against the one before it, and for the first one alone.
TEST_F(RealScreens, TheRunLengthStreamsKeepEveryByte)
{
    const std::map<std::pair<std::string, int>, std::array<uint32_t, kFrames>> expected = {
        {{"drag", 8}, {0x735a89a7, 0xf826f829, 0x54f93dc3}},
        {{"drag", 16}, {0x093f55ff, 0x3cc7aeb1, 0x8f8fca2c}},
        {{"drag", 24}, {0xbfd63b93, 0xce69e091, 0xda3e729b}},
        {{"drag", 32}, {0xadfda4fb, 0xe9f6d6f3, 0x91845ef2}},
        {{"scrolling", 8}, {0x130b2d28, 0xc6ed3432, 0x358e8a50}},
        {{"scrolling", 16}, {0x6057d888, 0x78968303, 0x9f67bb96}},
        {{"scrolling", 24}, {0x77473a7c, 0x7dd2dc13, 0x6442aca0}},
        {{"scrolling", 32}, {0x152d60c2, 0x0dfb6610, 0xf7fefe7b}},
    };
    std::map<std::pair<std::string, int>, std::array<uint32_t, kFrames>> found;
    for (const char* folder : {"drag", "scrolling"})
    {
        const Workload workload = Load(folder);
        for (const int depth : {8, 16, 24, 32})
        {
            const Workload screens = AtDepth(workload, depth);
            std::vector<uint8_t> buffer;
            for (size_t index = 0; index < screens.frames.size(); ++index)
            {
                const COSBitmap& frame = *screens.frames[index];
                const std::vector<CRect> area = GetArea(frame, screens.changes[index]);
                const PixelLayout layout{frame.GetWidth(), frame.GetHeight(), frame.GetBytesPerPixel(),
                                         static_cast<size_t>(frame.GetStride())};
                const uint8_t* reference = index > 0 ? screens.frames[index - 1]->GetBits() : nullptr;
                const auto stream = WriteRuns({layout, frame.GetBits(), reference, area}, SIZE_MAX, buffer);
                ASSERT_TRUE(stream);
                found[{folder, depth}][index] = libdeflate_crc32(0, stream->data(), stream->size());
            }
        }
    }
    EXPECT_EQ(found, expected);
}
} // namespace
} // namespace CorvaneClient
