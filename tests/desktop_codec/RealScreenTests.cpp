/*
 * Runs the codec over recorded screens at four colour depths. One test sends each frame through a
 * compressor and a decompressor and compares the two bitmaps outside the area that JPEG painted;
 * the other takes CRC-32s of the run-length writers' output and compares them with fixed tables.
 * Both load their frames through the fixture, convert them with AtDepth and walk them in order,
 * since a later frame is coded against the one before it.
 */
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
// Also the length of each row in the CRC tables: LoadWorkload returns at most this many frames,
// which keeps the frame index inside the arrays. With fewer, the entries left at zero would not
// match the tables.
constexpr size_t kFrames = 3;

class RealScreens : public testing::Test
{
protected:
    // Runs before the test's body, so graphics is up when Load decodes the pictures.
    void SetUp() override { ASSERT_EQ(QDStartup(m_graphics), S_OK); }
    void TearDown() override { QDShutdown(m_graphics); }

    static Workload Load(const char* folder)
    {
        // ASSERT macros return from the function without a value and can't be used here, so a
        // missing folder is recorded as a failure and an empty workload returned.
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
    // Clipped while still top-down, then turned over, because the bitmaps hold their bottom row
    // first: in a frame of 600 rows, rows 0 to 10 become 590 to 600.
    for (const CRect& rect : changes)
        area.AddRect(FlipRows(rect & GetBounds(frame), frame.GetHeight()));
    return area.GetRects();
}

// `screen` plays the presenter and `copy` the viewer. Both live through all frames of a depth, so
// an error in one frame's update stays visible in the comparisons after it, unless it is painted
// over.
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
                // The compressor was started on this bitmap and Compress is given only a region,
                // so the new picture has to be copied into the same object before the call.
                screen->CopyFrom(*screens.frames[index]);
                // Handed over top-down as recorded, unlike the area that GetArea makes for the
                // run-length writers.
                CRegion changed;
                for (const CRect& rect : screens.changes[index])
                    changed.AddRect(rect);
                // Stops the test on failure, as the later frames build on this one.
                ASSERT_TRUE(compressor.Compress(changed)) << index;
                decompressor.Decompress(compressor.GetCompressedData());
                // Has to see every blob in order, since the area carries over: a tile that JPEG
                // painted in frame 1 and that frame 2 leaves alone is still inexact after frame 2.
                jpegArea.Apply(compressor.GetCompressedData(), bounds, compressor.WasKeyFrame());
                EXPECT_TRUE(jpegArea.IsExactOutside(*screen, *copy)) << index;
            }
        }
    }
}

// The run-length streams must not change by a byte, however the writer is made faster: these are the CRC-32s of the
// streams that its first version wrote, for each frame against the one before it, and for the first one alone. The
// second table holds those of the later frames alone over the area that changed, with zeros elsewhere, as the codec
// writes a frame in which a tile returns from JPEG, also when it writes such a frame in bands of rows on several cores;
// the third those of the streams without runs, written in place of the first when that is too long.
TEST_F(RealScreens, TheRunLengthStreamsKeepEveryByte)
{
    using Crcs = std::map<std::pair<std::string, int>, std::array<uint32_t, kFrames>>;
    const Crcs expected = {
        {{"drag", 8}, {0x735a89a7, 0xf826f829, 0x54f93dc3}},
        {{"drag", 16}, {0x093f55ff, 0x3cc7aeb1, 0x8f8fca2c}},
        {{"drag", 24}, {0xbfd63b93, 0xce69e091, 0xda3e729b}},
        {{"drag", 32}, {0xadfda4fb, 0xe9f6d6f3, 0x91845ef2}},
        {{"scrolling", 8}, {0x130b2d28, 0xc6ed3432, 0x358e8a50}},
        {{"scrolling", 16}, {0x6057d888, 0x78968303, 0x9f67bb96}},
        {{"scrolling", 24}, {0x77473a7c, 0x7dd2dc13, 0x6442aca0}},
        {{"scrolling", 32}, {0x152d60c2, 0x0dfb6610, 0xf7fefe7b}},
    };
    // The first column is no CRC: the loop enters 0 for the first frame, whose stream without
    // reference is already in the table above.
    const Crcs expectedAlone = {
        {{"drag", 8}, {0x00000000, 0xee09fa66, 0x266794bb}},
        {{"drag", 16}, {0x00000000, 0xf84e8ba3, 0xf1cab4ef}},
        {{"drag", 24}, {0x00000000, 0x43dd5e31, 0x18af5ed7}},
        {{"drag", 32}, {0x00000000, 0x12efc119, 0x75a3f9af}},
        {{"scrolling", 8}, {0x00000000, 0xae569d42, 0xe4c03d4c}},
        {{"scrolling", 16}, {0x00000000, 0x136731f6, 0x0f5da179}},
        {{"scrolling", 24}, {0x00000000, 0x6546193c, 0xb0bbe457}},
        {{"scrolling", 32}, {0x00000000, 0xa4207548, 0xb67bf22a}},
    };
    const Crcs expectedLiterals = {
        {{"drag", 8}, {0x223b4634, 0x84e59c51, 0x3509733f}},
        {{"drag", 16}, {0xbc8557ff, 0xce4fcbc7, 0x6d0c04ca}},
        {{"drag", 24}, {0x7001444a, 0xbec625bd, 0x5c6ca701}},
        {{"drag", 32}, {0x9b06d531, 0xa73cf9c4, 0xfef4fe92}},
        {{"scrolling", 8}, {0x10003d87, 0x4ce82f96, 0xfb3fbf24}},
        {{"scrolling", 16}, {0x06360d80, 0x6696add7, 0xa877a086}},
        {{"scrolling", 24}, {0x41f5ffee, 0xcd500de9, 0x10a8d4f5}},
        {{"scrolling", 32}, {0x6f98f6b8, 0x7362cd09, 0xd446f13f}},
    };
    Crcs found, foundAlone, foundInBands, foundLiterals;
    for (const char* folder : {"drag", "scrolling"})
    {
        const Workload workload = Load(folder);
        for (const int depth : {8, 16, 24, 32})
        {
            const Workload screens = AtDepth(workload, depth);
            std::vector<uint8_t> buffer;
            // The CRC is taken at once, because the next call gets the same buffer. SIZE_MAX sets
            // no limit on the runs, so they are not given up for being too long. A failed writer
            // yields 0 besides the recorded failure.
            const auto crcOf = [&](const COSBitmap& frame, const uint8_t* reference, std::span<const CRect> area,
                                   bool findsRuns) {
                const PixelLayout layout{frame.GetWidth(), frame.GetHeight(), frame.GetBytesPerPixel(),
                                         static_cast<size_t>(frame.GetStride())};
                const RunLengthInput input{layout, frame.GetBits(), reference, area};
                const auto stream = findsRuns ? WriteRuns(input, SIZE_MAX, buffer) : WriteLiterals(input, buffer);
                EXPECT_TRUE(stream);
                return stream ? libdeflate_crc32(0, stream->data(), stream->size()) : 0;
            };
            // Codes the frame without reference in three bands and carries the CRC from one to the
            // next, which gives the CRC of the bands joined in order.
            const auto crcOfBands = [&](const COSBitmap& frame, std::span<const CRect> area) {
                const PixelLayout layout{frame.GetWidth(), frame.GetHeight(), frame.GetBytesPerPixel(),
                                         static_cast<size_t>(frame.GetStride())};
                constexpr int kBands = 3;
                uint32_t crc = 0;
                for (int band = 0; band < kBands; ++band)
                {
                    // Multiplying before dividing lets each band begin where the last one ended
                    // and the final one end at the height: 1000 rows split at 333 and 666.
                    const auto stream =
                        WriteRowsAlone({layout, frame.GetBits(), nullptr, area}, layout.height * band / kBands,
                                       layout.height * (band + 1) / kBands, true, SIZE_MAX, buffer);
                    EXPECT_TRUE(stream);
                    crc = stream ? libdeflate_crc32(crc, stream->data(), stream->size()) : 0;
                }
                return crc;
            };
            for (size_t index = 0; index < screens.frames.size(); ++index)
            {
                const COSBitmap& frame = *screens.frames[index];
                const std::vector<CRect> area = GetArea(frame, screens.changes[index]);
                // The first frame has nothing before it and is coded without reference.
                const uint8_t* reference = index > 0 ? screens.frames[index - 1]->GetBits() : nullptr;
                found[{folder, depth}][index] = crcOf(frame, reference, area, true);
                foundAlone[{folder, depth}][index] = index > 0 ? crcOf(frame, nullptr, area, true) : 0;
                foundInBands[{folder, depth}][index] = index > 0 ? crcOfBands(frame, area) : 0;
                // Takes the same reference and area as the first table's streams, so only the
                // search for runs differs.
                foundLiterals[{folder, depth}][index] = crcOf(frame, reference, area, false);
            }
        }
    }
    EXPECT_EQ(found, expected);
    EXPECT_EQ(foundAlone, expectedAlone);
    // Checked against the table of the undivided streams: cutting a frame into bands must not
    // change the bytes.
    EXPECT_EQ(foundInBands, expectedAlone);
    EXPECT_EQ(foundLiterals, expectedLiterals);
}
} // namespace
} // namespace CorvaneClient
