#include "desktop_codec/Pictures.h"
#include "graphics/Bitmap.h"
#include "graphics/Startup.h"
#include "sharing/codec/BlobRecords.h"
#include "sharing/codec/ImageCompressor.h"
#include "sharing/codec/ImageDecompressor.h"
#include "sharing/codec/JpegHeaders.h"
#include "sharing/codec/JpegStrip.h"
#include "sharing/codec/DecodedPlanes.h"
#include "sharing/codec/YCbCrPlanes.h"
#include "sharing/codec/ZlibStreams.h"
#include "support/GuardedBuffer.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include <jpeglib.h>

namespace CorvaneClient
{
namespace
{
using Bytes = std::vector<uint8_t>;
using Rects = std::vector<CRect>;
using enum RecordType;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;

constexpr int kDepths[] = {8, 16, 24, 32};
// In the mean, for each colour of a pixel.
constexpr double kJpegError = 20;

Bytes PixelsOf(const COSBitmap& bitmap)
{
    return {bitmap.GetBits(), bitmap.GetBits() + bitmap.GetImageSize()};
}

Bytes Join(std::initializer_list<Bytes> pieces)
{
    Bytes joined;
    for (const Bytes& piece : pieces)
        AppendBytes(joined, piece);
    return joined;
}

// A presenter and a viewer.
class ImageCodec : public testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(QDStartup(m_graphics), S_OK); }
    void TearDown() override { QDShutdown(m_graphics); }

    void Start(CSize size, int depth, ImageFormat format = ImageFormat::TiledTsccJpeg)
    {
        m_bounds = CRect(CPoint(), size);
        m_source = MakeBitmap(size, depth);
        m_copy = MakeBitmap(size, depth);
        m_compressor.SetFormat(format);
        m_compressor.Start(m_source);
        m_decompressor.Start(m_copy);
        PaintText(*m_source, m_bounds, 0);
    }

    // Empty when there was nothing to send.
    Bytes Send(const CRect& changed)
    {
        const Bytes before = PixelsOf(*m_source);
        const bool hasBlob = m_compressor.Compress(CRegion(changed));
        EXPECT_TRUE(PixelsOf(*m_source) == before);
        if (!hasBlob)
            return {};
        const std::span<const uint8_t> blob = m_compressor.GetCompressedData();
        m_decompressor.Decompress(blob);
        return {blob.begin(), blob.end()};
    }

    std::vector<RecordType> TypesIn(const Bytes& blob) const
    {
        std::vector<RecordType> types;
        if (blob.empty())
            return types;
        for (const BlobRecord& record : ReadRecords(std::span(blob).subspan(1), m_bounds))
            types.push_back(record.type);
        return types;
    }

    bool IsExact() const { return PixelsOf(*m_copy) == PixelsOf(*m_source); }

    // The compressor codes strips on several cores.
    void ExpectStripsAsOneThreadCodesThem(const Bytes& blob) const
    {
        for (const BlobRecord& record : ReadRecords(std::span(blob).subspan(1), m_bounds))
        {
            if (record.type == JpegStrip)
            {
                EXPECT_TRUE(std::ranges::equal(record.data, SaveRectsAsJpeg(*m_source, record.rects)));
            }
        }
    }

    Bytes ColorsIn(const COSBitmap& bitmap, const CRect& rect) const
    {
        const auto colors = MakeBitmap(rect.Size(), 24);
        PaintOn(*colors, [&](const CDC& dc) { bitmap.Draw(dc, m_bounds - rect.TopLeft()); });
        return PixelsOf(*colors);
    }

    double GetError(const CRect& rect) const
    {
        const Bytes source = ColorsIn(*m_source, rect);
        const Bytes copy = ColorsIn(*m_copy, rect);
        double sum = 0;
        for (size_t index = 0; index < source.size(); ++index)
            sum += std::abs(source[index] - copy[index]);
        return sum / source.size();
    }

    ULONG_PTR m_graphics = 0;
    CRect m_bounds;
    std::shared_ptr<COSBitmap> m_source;
    std::shared_ptr<COSBitmap> m_copy;
    CImageCompressor m_compressor;
    CImageDecompressor m_decompressor;
};

TEST_F(ImageCodec, TextArrivesExactlyAtEveryDepthSizeAndTileSize)
{
    const std::pair<CSize, int> cases[] = {{{320, 240}, 16}, {{333, 211}, 16}, {{301, 203}, 0}, {{97, 61}, 7},
                                           {{1, 300}, 16},   {{300, 3}, 16},   {{5, 5}, 16},    {{23, 19}, 1}};
    std::mt19937 random(1);
    for (const int depth : kDepths)
    {
        for (const auto& [size, tileSize] : cases)
        {
            SCOPED_TRACE(testing::Message() << size.cx << " x " << size.cy << " x " << depth);
            m_compressor.SetTileSize(tileSize);
            Start(size, depth);
            Send(CRect());
            ASSERT_TRUE(IsExact() && m_compressor.WasKeyFrame() && m_decompressor.HasDecoded());
            for (unsigned frame = 1; frame < 25; ++frame)
            {
                const CRect rect(CPoint(random() % size.cx, random() % size.cy) - CSize(20, 10), CSize(90, 40));
                PaintText(*m_source, rect, frame);
                Send(rect);
                ASSERT_TRUE(IsExact() && !m_compressor.WasKeyFrame()) << frame;
            }
        }
    }
}

TEST_F(ImageCodec, WritesRecordsBottomUpAndReportsThemTopDown)
{
    Start({40, 40}, 8);
    Send(m_bounds);
    EXPECT_EQ(Send(m_bounds), Bytes());

    std::fill_n(m_source->GetPixelAddress(16, 1), 4, 77);
    EXPECT_EQ(Send(m_bounds), Join({{3},
                                    {8, 0, 0, 0, 4, 0, 0, 0, 16, 0, 0, 0, 32, 0, 16, 0},
                                    {16, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 40, 0, 40, 0},
                                    {0, 2, 16, 1, 4, 77, 0, 1}}));
    EXPECT_EQ(m_decompressor.GetUpdatedRegion().GetRects(), Rects{CRect(16, 24, 32, 40)});

    m_compressor.ForceKeyFrame();
    EXPECT_THAT(TypesIn(Send(CRect())), ElementsAre(ChangedRect, ScreenCodecFrame));
    EXPECT_TRUE(m_compressor.WasKeyFrame());
}

TEST_F(ImageCodec, APhotographTravelsAsJpegAndTheRestIsPreservedWhenItTurnsFlat)
{
    constexpr CRect kPhotograph(32, 38, 160, 134);
    constexpr CRect kHalf(32, 38, 96, 134);
    constexpr CRect kOtherHalf(96, 38, 160, 134);
    for (const int depth : kDepths)
    {
        SCOPED_TRACE(depth);
        Start({203, 150}, depth);
        Send(m_bounds);
        PaintPhotograph(*m_source, kPhotograph, 1, depth == 8 ? 110 : 24);
        EXPECT_THAT(TypesIn(Send(m_bounds)), Contains(JpegStrip));
        EXPECT_THAT(GetError(kPhotograph), testing::AllOf(testing::Gt(0), testing::Lt(depth == 8 ? 33 : kJpegError)));
        EXPECT_EQ(m_decompressor.GetUpdatedRegion().GetRects(), Rects{kPhotograph});

        const Bytes lossy = ColorsIn(*m_copy, kOtherHalf);
        PaintFlat(*m_source, kHalf, RGB(0, 0, 0));
        EXPECT_THAT(TypesIn(Send(m_bounds)), ElementsAre(PreservedRects, ChangedRect, ScreenCodecFrame));
        EXPECT_FALSE(m_compressor.WasKeyFrame());
        EXPECT_TRUE(ColorsIn(*m_copy, kOtherHalf) == lossy);

        PaintText(*m_source, kOtherHalf, 2);
        Send(kOtherHalf);
        EXPECT_TRUE(IsExact());
    }
}

TEST_F(ImageCodec, ALargePhotographIsSplitAndTheUntiledStripsFollow)
{
    // The limit is 1935 tiles, which the 30th row of 65 passes.
    Start({1040 + 15, 512 + 15}, 32);
    PaintPhotograph(*m_source, m_bounds, 1);
    const Bytes blob = Send(m_bounds);
    const auto records = ReadRecords(std::span(blob).subspan(1), m_bounds);
    ASSERT_THAT(TypesIn(blob), ElementsAre(ScreenCodecFrame, JpegStrip, JpegStrip, JpegStrip, JpegStrip));
    EXPECT_EQ(records[1].rects.size(), 30u);
    EXPECT_EQ(records[3].rects, Rects{CRect(1040, 0, 1055, 512)});
    EXPECT_EQ(records[4].rects, Rects{CRect(0, 512, 1055, 527)});
    EXPECT_LT(GetError(m_bounds), kJpegError);
    ExpectStripsAsOneThreadCodesThem(blob);
}

// Text in the tiles, and photographs in the strips beside and below them in memory (painted from the top): the strips
// are found JPEG after the screen codec has ended the frame, and the frame after that, which changes a few tiles, still
// knows them.
TEST_F(ImageCodec, AKeyFrameOfTextSendsThePhotographsOfItsUntiledStrips)
{
    constexpr CRect kTiles(0, 11, 320, 251);
    constexpr CRect kRightStrip(320, 11, 335, 251);
    constexpr CRect kBottomStrip(0, 0, 335, 11);
    Start({335, 251}, 32);
    PaintPhotograph(*m_source, kRightStrip, 1);
    PaintPhotograph(*m_source, kBottomStrip, 2);
    m_compressor.ForceKeyFrame();
    const Bytes blob = Send(m_bounds);
    ASSERT_TRUE(m_compressor.WasKeyFrame());
    Rects strips;
    for (const BlobRecord& record : ReadRecords(std::span(blob).subspan(1), m_bounds))
    {
        if (record.type == JpegStrip)
            strips.insert(strips.end(), record.rects.begin(), record.rects.end());
    }
    EXPECT_THAT(strips, testing::UnorderedElementsAre(CRect(320, 0, 335, 240), CRect(0, 240, 335, 251)));
    EXPECT_LT(GetError(kRightStrip), kJpegError);
    EXPECT_LT(GetError(kBottomStrip), kJpegError);

    PaintText(*m_source, CRect(16, 16, 64, 48), 3);
    EXPECT_THAT(TypesIn(Send(CRect(16, 16, 64, 48))), Not(Contains(JpegStrip)));
    EXPECT_TRUE(ColorsIn(*m_copy, kTiles) == ColorsIn(*m_source, kTiles));
}

TEST_F(ImageCodec, PlacesStripsAndFramesInTheOrderOfTheirRecords)
{
    Start({128, 128}, 32);
    const auto strip = [&](unsigned seed) {
        PaintPhotograph(*m_source, m_bounds, seed);
        const Bytes jpeg = SaveRectsAsJpeg(*m_source, std::array{m_bounds});
        Bytes record{0, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 128, 0, 128, 0};
        AppendBytes(record, jpeg);
        const uint32_t length = static_cast<uint32_t>(record.size() - 8);
        std::memcpy(record.data(), &length, sizeof length);
        return std::pair(record, ColorsIn(*m_source, m_bounds));
    };
    const auto [first, firstColors] = strip(1);
    const auto [second, secondColors] = strip(2);
    // A run of one pixel, 1, 2, 3, 4, at the start of the bitmap.
    const Bytes frame{15, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 128, 0, 128, 0, 1, 1, 2, 3, 4, 0, 1};

    const auto errorAgainst = [&](const Bytes& colors) {
        const Bytes copy = ColorsIn(*m_copy, m_bounds);
        double sum = 0;
        for (size_t index = 0; index < colors.size(); ++index)
            sum += std::abs(colors[index] - copy[index]);
        return sum / colors.size();
    };
    for (const auto& [blob, colors] :
         {std::pair(Join({{3}, first, second}), secondColors), std::pair(Join({{3}, second, first}), firstColors),
          std::pair(Join({{3}, second, frame, first}), firstColors)})
    {
        m_decompressor.Decompress(blob);
        EXPECT_TRUE(m_decompressor.HasDecoded());
        EXPECT_LT(errorAgainst(colors), kJpegError);
    }
    m_decompressor.Decompress(Join({{3}, second, first, frame}));
    EXPECT_EQ(Bytes(m_copy->GetBits(), m_copy->GetBits() + 4), (Bytes{1, 2, 3, 4}));
    EXPECT_LT(errorAgainst(firstColors), kJpegError);
}

// Strips that lie apart at the end of a blob, as a presenter writes them, are each placed by the thread that decoded
// them; one that does not decode still leaves its rectangles as they were.
TEST_F(ImageCodec, StripsThatLieApartArePlacedAsTheyAreDecodedAndADamagedOneChangesNothing)
{
    Start({256, 256}, 32);
    PaintPhotograph(*m_source, m_bounds, 1);
    const Rects lower{CRect(0, 0, 256, 64), CRect(0, 64, 256, 128)};
    const Rects upper{CRect(0, 128, 256, 256)};
    Bytes damaged = SaveRectsAsJpeg(*m_source, upper);
    damaged[0] = 0x00;
    Bytes blob{3};
    AppendRecord(blob, ChangedRect, std::array{CRect(0, 0, 16, 16)});
    AppendRecord(blob, JpegStrip, lower, SaveRectsAsJpeg(*m_source, lower));
    AppendRecord(blob, JpegStrip, upper, damaged);
    std::fill_n(m_copy->GetBits(), m_copy->GetImageSize(), 7);

    m_decompressor.Decompress(blob);
    EXPECT_LT(GetError(CRect(0, 128, 256, 256)), kJpegError);
    EXPECT_EQ(Bytes(m_copy->GetPixelAddress(0, 128), m_copy->GetBits() + m_copy->GetImageSize()),
              Bytes(m_copy->GetImageSize() / 2, 7));
    EXPECT_EQ(m_decompressor.GetUpdatedRegion().GetRects(), Rects{m_bounds});
}

// Rectangles of one strip that overlap are placed one after the other, the later over the earlier, also where a strip
// of rectangles in bands would go into the bitmap row by row.
TEST_F(ImageCodec, OverlappingRectanglesOfAStripArePlacedInTheirOrder)
{
    Start({16, 24}, 32);
    const auto picture = MakeBitmap({32, 16}, 32);
    PaintFlat(*picture, CRect(0, 0, 16, 16), RGB(0, 0, 0));
    PaintFlat(*picture, CRect(16, 0, 32, 16), RGB(255, 255, 255));
    Bytes blob{3};
    AppendRecord(blob, JpegStrip, Rects{CRect(0, 0, 16, 16), CRect(0, 8, 16, 24)},
                 SaveRectsAsJpeg(*picture, std::array{CRect(0, 0, 32, 16)}));

    m_decompressor.Decompress(blob);
    for (int y = 0; y < 24; ++y)
        EXPECT_EQ(*m_copy->GetPixelAddress(8, y) > 128, y >= 8) << y;
}

TEST_F(ImageCodec, NineColoursAreNoPhotographButGoToJpegOverBudget)
{
    Start({320, 240}, 32);
    Send(m_bounds);
    std::mt19937 random(1);
    const auto speckle = [&](int width, int height) {
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
                std::fill_n(m_source->GetPixelAddress(x, y), 3, 100 + random() % 9);
        }
    };
    speckle(32, 32);
    EXPECT_THAT(TypesIn(Send(m_bounds)), Not(Contains(JpegStrip)));
    const CRect photograph(0, 0, 320, 128), text(0, 128, 320, 240);
    for (const bool isKeyFrame : {false, true})
    {
        // The second time, the strips are coded once the screen codec has missed its budget again.
        for (int round = 0; round < 2; ++round)
        {
            speckle(320, 240);
            const Bytes overBudget = Send(m_bounds);
            EXPECT_THAT(TypesIn(overBudget), ElementsAre(JpegStrip));
            ExpectStripsAsOneThreadCodesThem(overBudget);
        }
        EXPECT_LT(GetError(m_bounds), kJpegError);

        // All that changed is JPEG now. A key frame's strips are coded at once, as if the screen codec missed the
        // budget again, and where it does not, coded again without the tiles that it took; another frame's strips are
        // coded once the screen codec's tiles are known.
        PaintPhotograph(*m_source, photograph, 1);
        PaintText(*m_source, text, 1);
        if (isKeyFrame)
            m_compressor.ForceKeyFrame();
        const Bytes mixed = Send(isKeyFrame ? CRect() : m_bounds);
        const std::vector<RecordType> records =
            isKeyFrame ? std::vector{ChangedRect, ScreenCodecFrame, JpegStrip}
                       : std::vector{PreservedRects, ChangedRect, ScreenCodecFrame, JpegStrip};
        EXPECT_EQ(TypesIn(mixed), records) << isKeyFrame;
        ExpectStripsAsOneThreadCodesThem(mixed);
        EXPECT_EQ(ColorsIn(*m_copy, text), ColorsIn(*m_source, text));
    }

    PaintText(*m_source, m_bounds, 1);
    Send(m_bounds);
    EXPECT_TRUE(IsExact());
}

// After the first, the key frames are not tried with the screen codec, save one in a while.
TEST_F(ImageCodec, KeyFramesOfAPictureThatMissedTheBudgetAreTheSameUntilItChanges)
{
    Start({320, 240}, 32);
    std::mt19937 random(1);
    for (int y = 0; y < 240; ++y)
    {
        for (int x = 0; x < 320; ++x)
            std::fill_n(m_source->GetPixelAddress(x, y), 3, 100 + random() % 9);
    }
    const Bytes first = Send(m_bounds);
    ASSERT_THAT(TypesIn(first), ElementsAre(JpegStrip));
    for (int frame = 0; frame < 40; ++frame)
    {
        m_compressor.ForceKeyFrame();
        ASSERT_EQ(Send(CRect()), first) << frame;
        ASSERT_TRUE(m_compressor.WasKeyFrame());
    }

    // Tiles that missed it with other pixels are tried again.
    const CRect text(0, 0, 320, 112);
    PaintText(*m_source, text, 1);
    EXPECT_THAT(TypesIn(Send(text)), Contains(ScreenCodecFrame));
    EXPECT_EQ(ColorsIn(*m_copy, text), ColorsIn(*m_source, text));
}

TEST_F(ImageCodec, AKeyFrameBringsThePreviousFrameUpToDateUnderEachOfItsPhotographs)
{
    // Two photographs apart, a few tiles each, which the threads copy into the previous frame together.
    const Rects photographs{CRect(16, 16, 80, 64), CRect(160, 128, 240, 176)};
    Start({320, 240}, 32);
    Send(m_bounds);
    for (const CRect& photograph : photographs)
        PaintPhotograph(*m_source, photograph, 1);
    m_compressor.ForceKeyFrame();
    EXPECT_THAT(TypesIn(Send(CRect())), Contains(JpegStrip));
    ASSERT_TRUE(m_compressor.WasKeyFrame());

    // The text as it was before the key frame is a change against it.
    PaintText(*m_source, m_bounds, 0);
    Send(m_bounds);
    EXPECT_TRUE(IsExact());
}

// The strips' threads bring the previous frame up to date as they code, on each path of a frame of JPEG tiles. A tile
// that it missed would be taken for unchanged when its pixels of the frame before come back, and the viewer would keep
// the frame's: the pictures alternate.
TEST_F(ImageCodec, EveryFrameOfJpegTilesBringsThePreviousFrameUpToDate)
{
    // Large enough that the previous frame's update of all its tiles goes past the caches.
    const CSize size(1024, 512);
    const CRect photograph(0, 0, 1024, 288), speckled(0, 288, 640, 512), text(640, 288, 1024, 512);
    // A photograph, text that stays, and tiles of nine colours, which the screen codec tries and which miss its budget;
    // or text alone.
    const auto paint = [&](unsigned picture) {
        if (picture == 0)
        {
            PaintText(*m_source, m_bounds, 0);
            return;
        }
        PaintPhotograph(*m_source, photograph, picture);
        PaintText(*m_source, text, 1);
        std::mt19937 random(picture);
        const CRect rows = FlipRows(speckled, m_source->GetHeight());
        for (int y = rows.top; y < rows.bottom; ++y)
        {
            for (int x = rows.left; x < rows.right; ++x)
                std::fill_n(m_source->GetPixelAddress(x, y), 3, 100 + random() % 9);
        }
    };
    struct Frame
    {
        unsigned picture;
        bool isKeyFrame;
        const char* path;
    };
    // Each frame after the first is followed by a change back to the picture before it.
    const Frame frames[] = {
        {1, false, "a change to JPEG, coded after the screen codec missed"},
        {2, false, "a change of JPEG tiles, coded after the missed tiles are tried again"},
        {1, false, "the same"},
        {2, true, "a key frame, coded beside the bands"},
        {1, false, "a change after it"},
        {2, true, "a key frame of JPEG tiles"},
        {1, false, "a change after it"},
        {1, true, "the same key frame"},
        {1, true, "a key frame sure to miss the budget"},
        {2, false, "a change after it"},
        {0, false, "text in place of JPEG tiles"},
        {2, false, "JPEG tiles in place of text"},
        {0, false, "text again"},
    };
    Start(size, 32);
    Send(m_bounds);
    for (const Frame& frame : frames)
    {
        paint(frame.picture);
        if (frame.isKeyFrame)
            m_compressor.ForceKeyFrame();
        Send(frame.isKeyFrame ? CRect() : m_bounds);
        // The mean error of each square of 16 pixels, in rows of 3 bytes a pixel.
        const Bytes source = ColorsIn(*m_source, m_bounds), copy = ColorsIn(*m_copy, m_bounds);
        const size_t rowSize = size.cx * 3;
        for (int y = 0; y < size.cy; y += 16)
        {
            for (int x = 0; x < size.cx; x += 16)
            {
                double sum = 0;
                for (int row = y; row < y + 16; ++row)
                {
                    for (size_t byte = row * rowSize + x * 3; byte < row * rowSize + (x + 16) * 3; ++byte)
                        sum += std::abs(source[byte] - copy[byte]);
                }
                ASSERT_LT(sum / (16 * 16 * 3), kJpegError) << frame.path << " " << x << "," << y;
            }
        }
    }
}

TEST_F(ImageCodec, AKeyFrameFollowsAStripThatCannotBeCoded)
{
    // The right strip, a pixel wide, is higher than a JPEG image may be.
    Start({17, 65535}, 32);
    Send(m_bounds);
    PaintPhotograph(*m_source, m_bounds, 1);
    const Bytes blob = Send(m_bounds);
    EXPECT_THAT(TypesIn(blob), Contains(JpegStrip));
    EXPECT_THAT(ReadRecords(std::span(blob).subspan(1), m_bounds),
                Not(Contains(testing::Field(&BlobRecord::rects, Rects{CRect(16, 0, 17, 65520)}))));

    PaintFlat(*m_source, CRect(16, 15, 17, 65535), RGB(0, 0, 0));
    Send(CRect());
    EXPECT_TRUE(m_compressor.WasKeyFrame());
    EXPECT_LT(GetError(m_bounds), kJpegError);
}

// A strip's thread copies the pixels of the rectangles that it is given into the previous frame as it codes them: those
// and no others, whether the samples are made as the library's transform reaches them (32 bits, whole blocks) or not.
TEST_F(ImageCodec, AStripCopiesTheRectanglesItIsGivenAsItCodesThem)
{
    struct Case
    {
        int depth;
        int height;
    };
    for (const auto [depth, height] : {Case{32, 32}, Case{32, 24}, Case{24, 32}, Case{16, 32}})
    {
        Start({1200, 64}, depth);
        PaintPhotograph(*m_source, m_bounds, 1);
        // Wider than the samples' parts of columns, and the copies of each rectangle in pieces.
        const Rects rects{CRect(0, 0, 640, height), CRect(656, 8, 1184, 8 + height)};
        const Rects copies{CRect(0, 0, 16, height), CRect(48, 0, 600, height), CRect(656, 8, 1184, 8 + height)};
        const auto copy = MakeBitmap(m_bounds.Size(), depth);
        Bytes jpeg;
        CYCbCrPlanes samples;
        ASSERT_TRUE(SaveRectsAsJpeg(*m_source, rects, jpeg, samples, *copy, copies)) << depth << " " << height;
        EXPECT_EQ(jpeg, SaveRectsAsJpeg(*m_source, rects)) << depth << " " << height;

        const auto expected = MakeBitmap(m_bounds.Size(), depth);
        for (const CRect& piece : copies)
            expected->CopyRect(*m_source, piece, piece.TopLeft());
        EXPECT_TRUE(PixelsOf(*copy) == PixelsOf(*expected)) << depth << " " << height;
    }
}

TEST_F(ImageCodec, StripsAreBaselineJfifAtQualityFiftyWithColourAtHalfResolution)
{
    for (const int depth : kDepths)
    {
        Start({96, 32}, depth);
        PaintPhotograph(*m_source, m_bounds, 1);
        const Rects rects{CRect(0, 0, 32, 16), CRect(64, 16, 96, 32)};
        const Bytes jpeg = SaveRectsAsJpeg(*m_source, rects);

        // The markers that a stream begins with, each with its content.
        std::vector<std::pair<uint8_t, Bytes>> segments;
        for (size_t offset = 2; offset + 4 <= jpeg.size() && jpeg[offset] == 0xFF && jpeg[offset + 1] != 0xDA;)
        {
            const size_t length = jpeg[offset + 2] << 8 | jpeg[offset + 3];
            segments.emplace_back(jpeg[offset + 1], Bytes(&jpeg[offset + 4], &jpeg[offset + 2 + length]));
            offset += 2 + length;
        }
        ASSERT_GE(segments.size(), 4u);
        EXPECT_EQ(Bytes(jpeg.begin(), jpeg.begin() + 2), (Bytes{0xFF, 0xD8}));
        EXPECT_EQ(segments[0].first, 0xE0);
        EXPECT_EQ(Bytes(segments[0].second.begin(), segments[0].second.begin() + 5), (Bytes{'J', 'F', 'I', 'F', 0}));
        // Quality 50 takes the tables of ITU-T T.81, Annex K, as they stand; they begin so in zig-zag order.
        EXPECT_EQ(segments[1].first, 0xDB);
        EXPECT_EQ(segments[2].first, 0xDB);
        EXPECT_EQ(Bytes(segments[1].second.begin(), segments[1].second.begin() + 9),
                  (Bytes{0, 16, 11, 12, 14, 12, 10, 16, 14}));
        EXPECT_EQ(Bytes(segments[2].second.begin(), segments[2].second.begin() + 9),
                  (Bytes{1, 17, 18, 18, 24, 21, 24, 47, 26}));
        // Baseline, 16 rows of 64 pixels, luminance at 2 x 2 and both colours at 1 x 1.
        EXPECT_EQ(segments[3], std::pair(uint8_t{0xC0}, Bytes{8, 0, 16, 0, 64, 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1}));

        // Another decoder reads it as well.
        const std::shared_ptr<QDBitmap> decoded = QDBitmapFromBytes(jpeg);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(CSize(decoded->GetWidth(), decoded->GetHeight()), CSize(64, 16));
    }
}

enum class JpegKind
{
    Strip,       // as the codec writes its strips
    Progressive, // as another program may write a picture
};

// The library's own coding of rows of BGRX pixels, colours converted by the library itself.
Bytes SaveWithTheLibrary(int width, int height, const std::function<const BYTE*(int)>& rowAt, JpegKind kind)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* stream = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &stream, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    if (kind == JpegKind::Progressive)
        jpeg_simple_progression(&info);
    else
    {
        jpeg_set_quality(&info, 50, TRUE);
        info.dct_method = JDCT_IFAST;
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW row = const_cast<JSAMPROW>(rowAt(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes jpeg(stream, stream + size);
    std::free(stream);
    return jpeg;
}

// What the library writes for the pixels of the strip, set side by side, when it converts their colours itself.
Bytes SaveAsTheLibraryDoes(const COSBitmap& source, std::span<const CRect> rects)
{
    int width = 0;
    for (const CRect& rect : rects)
        width += rect.Width();
    const int height = rects.front().Height();
    Bytes pixels;
    for (int row = 0; row < height; ++row)
    {
        for (const CRect& rect : rects)
        {
            const BYTE* from = source.GetPixelAddress(rect.left, rect.top + row);
            pixels.insert(pixels.end(), from, from + rect.Width() * 4);
        }
    }
    return SaveWithTheLibrary(
        width, height, [&](int row) { return &pixels[static_cast<size_t>(row) * width * 4]; }, JpegKind::Strip);
}

// The colours of 32-bit strips are made in one pass over the pixels, and must be the library's to the bit: every value
// of every byte, and photographs, in strips of one rectangle and of several, of the sizes that take the library's way
// too.
TEST_F(ImageCodec, StripsAreTheStreamsThatTheLibraryWritesForTheirPixels)
{
    Start({256, 64}, 32);
    std::mt19937 random(7);
    for (int y = 0; y < 32; ++y)
    {
        for (int x = 0; x < 256; ++x)
            std::generate_n(m_source->GetPixelAddress(x, y), 4, [&] { return static_cast<BYTE>(random()); });
    }
    PaintPhotograph(*m_source, CRect(0, 0, 256, 32), 2);
    // The colours are made a part of the strip's columns at a time: the widest strips here have rectangles that go
    // across the parts' edges, by a multiple of 16 columns and by one of 8.
    const Rects acrossParts{CRect(0, 0, 200, 16), CRect(0, 16, 256, 32), CRect(0, 32, 256, 48), CRect(8, 48, 256, 64),
                            CRect(192, 0, 256, 16)};
    const Rects endingInAShortPart{CRect(0, 0, 256, 16),  CRect(0, 16, 256, 32),  CRect(0, 32, 256, 48),
                                   CRect(8, 48, 256, 64), CRect(128, 0, 136, 16), CRect(0, 16, 256, 32)};
    for (const Rects& rects : {Rects{CRect(0, 0, 256, 64)}, Rects{CRect(8, 0, 32, 32), CRect(96, 0, 104, 32)},
                               Rects{CRect(0, 16, 48, 48), CRect(48, 32, 64, 64), CRect(192, 0, 256, 32)},
                               Rects{CRect(3, 5, 40, 30)}, Rects{CRect(0, 0, 16, 8)}, acrossParts, endingInAShortPart})
    {
        EXPECT_EQ(SaveRectsAsJpeg(*m_source, rects), SaveAsTheLibraryDoes(*m_source, rects)) << rects.front().left;
    }
    // A worker's samples, which it keeps from one strip to the next, serve narrower and wider strips in turn.
    CYCbCrPlanes kept;
    for (const Rects& rects : {Rects{CRect(0, 0, 256, 32)}, Rects{CRect(16, 0, 48, 16)},
                               Rects{CRect(0, 16, 128, 32), CRect(128, 32, 256, 48), CRect(0, 48, 64, 64)}})
    {
        Bytes jpeg;
        ASSERT_TRUE(SaveRectsAsJpeg(*m_source, rects, jpeg, kept));
        EXPECT_EQ(jpeg, SaveAsTheLibraryDoes(*m_source, rects)) << rects.front().right;
    }

    // The processor's wider vectors make the same samples as the narrower ones, which the encoder takes elsewhere.
    const Rects rects{CRect(8, 0, 40, 32), CRect(96, 0, 152, 32), CRect(160, 32, 168, 64)};
    constexpr int kWidth = 96;
    CYCbCrPlanes narrow(false), wide(true);
    for (const int first : {0, 16})
    {
        narrow.Fill(*m_source, rects, first, 0, kWidth);
        wide.Fill(*m_source, rects, first, 0, kWidth);
        for (int component = 0; component < 3; ++component)
        {
            const int rows = component == 0 ? CYCbCrPlanes::kRows : CYCbCrPlanes::kRows / 2;
            const int width = component == 0 ? kWidth : kWidth / 2;
            for (int row = 0; row < rows; ++row)
            {
                EXPECT_TRUE(std::equal(narrow.GetRows()[component][row], narrow.GetRows()[component][row] + width,
                                       wide.GetRows()[component][row]))
                    << first << " " << component << " " << row;
            }
        }
    }
}

// A strip of 16 rows that goes straight into a 32-bit bitmap has its colours made in one pass, which must give the
// library's pixels to the bit: photographs, and noise, whose colours reach both ends of every scale.
TEST_F(ImageCodec, StripsPlacedInOnePassAreThePixelsThatTheLibraryMakes)
{
    Start({256, 64}, 32);
    PaintPhotograph(*m_source, CRect(0, 0, 256, 32), 3);
    PaintPhotograph(*m_source, CRect(0, 32, 256, 64), 5);
    std::mt19937 random(2);
    for (int y = 0; y < 32; ++y)
    {
        for (int x = 0; x < 256; ++x)
        {
            const uint32_t value = random() & 0xFFFFFF;
            std::memcpy(m_source->GetPixelAddress(x, y), &value, 3);
        }
    }
    // Kept from one strip to the next, and first made for a wider one.
    CDecodedPlanes kept;
    {
        const Rects wide{CRect(0, 0, 256, 16), CRect(0, 16, 256, 32)};
        const auto bitmap = MakeBitmap({256, 64}, 32);
        DecodedJpeg scratch;
        ASSERT_TRUE(LoadRectsFromJpeg(*bitmap, wide, SaveRectsAsJpeg(*m_source, wide), scratch, kept));
    }
    // With rectangles that the wider vectors take whole, and some that leave 16 pixels to the narrower ones.
    const Rects cases[] = {{CRect(0, 0, 256, 16)},
                           {CRect(0, 32, 256, 48)},
                           {CRect(16, 0, 48, 16), CRect(96, 0, 256, 16), CRect(0, 16, 64, 32), CRect(0, 48, 32, 64)},
                           {CRect(0, 0, 48, 16), CRect(64, 0, 80, 16), CRect(96, 0, 256, 16), CRect(0, 32, 16, 48)},
                           // Wider than the samples placed at a time: a rectangle across their edge, and an end
                           // before the next edge, just after one, and on one.
                           {CRect(16, 0, 256, 16), CRect(0, 16, 256, 32), CRect(0, 32, 256, 48), CRect(0, 48, 208, 64)},
                           {CRect(0, 0, 256, 16), CRect(0, 16, 256, 32), CRect(0, 48, 16, 64)},
                           {CRect(0, 0, 256, 16), CRect(0, 16, 256, 32), CRect(0, 32, 256, 48), CRect(0, 48, 256, 64)}};
    for (const Rects& rects : cases)
    {
        const Bytes jpeg = SaveRectsAsJpeg(*m_source, rects);
        const auto inOnePass = MakeBitmap({256, 64}, 32);
        const auto byTheLibrary = MakeBitmap({256, 64}, 32);
        DecodedJpeg scratch, decoded;
        ASSERT_TRUE(LoadRectsFromJpeg(*inOnePass, rects, jpeg, scratch));
        ASSERT_TRUE(DecodeJpeg(*byTheLibrary, rects, jpeg, decoded));
        ASSERT_TRUE(PlaceDecodedJpeg(*byTheLibrary, rects, decoded));
        EXPECT_TRUE(PixelsOf(*inOnePass) == PixelsOf(*byTheLibrary)) << &rects - cases;
        EXPECT_TRUE(scratch.pixels.size() < decoded.pixels.size()) << "the strip had a buffer of its own";

        // Through samples that a viewer's thread keeps, which served other strips before.
        const auto throughKept = MakeBitmap({256, 64}, 32);
        ASSERT_TRUE(LoadRectsFromJpeg(*throughKept, rects, jpeg, scratch, kept));
        EXPECT_TRUE(PixelsOf(*throughKept) == PixelsOf(*byTheLibrary)) << &rects - cases;

        // The narrower vectors, which a processor without the wider ones takes, give the same pixels.
        CDecodedPlanes narrow(false);
        const auto throughNarrow = MakeBitmap({256, 64}, 32);
        ASSERT_TRUE(LoadRectsFromJpeg(*throughNarrow, rects, jpeg, scratch, narrow));
        EXPECT_TRUE(PixelsOf(*throughNarrow) == PixelsOf(*byTheLibrary)) << &rects - cases;
    }

    // A bitmap too large for the caches, whose pixels are streamed past them.
    const Rects rects = cases[4];
    const Bytes jpeg = SaveRectsAsJpeg(*m_source, rects);
    const auto streamed = MakeBitmap({4096, 1024}, 32);
    const auto byTheLibrary = MakeBitmap({4096, 1024}, 32);
    DecodedJpeg scratch, decoded;
    ASSERT_TRUE(LoadRectsFromJpeg(*streamed, rects, jpeg, scratch, kept));
    ASSERT_TRUE(DecodeJpeg(*byTheLibrary, rects, jpeg, decoded));
    ASSERT_TRUE(PlaceDecodedJpeg(*byTheLibrary, rects, decoded));
    EXPECT_TRUE(PixelsOf(*streamed) == PixelsOf(*byTheLibrary));
}

// A frame of runs and literals for a picture 16 pixels wide and 6 rows high, in memory order, as another peer may
// write it. A literal's pixels count up from its first value.
Bytes WriteCrossingStream(int pixelSize)
{
    Bytes stream;
    const auto run = [&](int count, uint8_t value) {
        stream.push_back(static_cast<uint8_t>(count));
        stream.insert(stream.end(), pixelSize, value);
    };
    const auto literal = [&](int count, uint8_t first) {
        stream.insert(stream.end(), {0, static_cast<uint8_t>(count)});
        for (int index = 0; index < count; ++index)
            stream.insert(stream.end(), pixelSize, static_cast<uint8_t>(first + index));
        if (pixelSize == 1 && count % 2 != 0)
            stream.push_back(0);
    };
    const auto command = [&](std::initializer_list<uint8_t> bytes) { stream.insert(stream.end(), bytes); };
    const auto endOfLine = [&] { command({0, 0}); };
    run(16, 0xA1);
    endOfLine();
    literal(6, 0x10), literal(5, 0x20), run(5, 0xB2);
    endOfLine();
    command({0, 2, 3, 0}), run(3, 0xC3);
    endOfLine();
    run(16, 0xD4);
    endOfLine();
    literal(4, 0x30);
    endOfLine();
    run(12, 0xE5), literal(4, 0x40);
    command({0, 1});
    return stream;
}

// A frame after preserved rectangles, which covers them with other pixels, paints only outside them: runs and literals
// that begin or end within one, pass over several in a row, or lie within one whole, at every depth, whether the
// rectangles come as a presenter lists them or overlap and out of order. A stream that proves bad changes nothing.
TEST_F(ImageCodec, AFrameAfterPreservedRectanglesPaintsOnlyOutsideThem)
{
    constexpr CSize kSize(16, 6);
    // Rows in memory order, as in all rectangles of a blob.
    const Rects asRegion{{2, 0, 5, 3}, {7, 0, 9, 3}, {12, 0, 14, 3}, {0, 3, 16, 5}, {10, 5, 16, 6}};
    const Rects overlapping{{0, 3, 16, 5}, {12, 0, 14, 3}, {2, 0, 5, 3},   {7, 0, 9, 2},
                            {7, 1, 9, 3},  {11, 4, 13, 6}, {10, 5, 16, 6}, {3, 1, 3, 6}};
    const struct
    {
        const char* name;
        const Rects& preserved;
        bool isCutShort;
    } cases[] = {
        {"as a region lists them", asRegion, false},
        {"overlapping, out of order and one empty", overlapping, false},
        {"a stream cut short", asRegion, true},
    };
    for (const int depth : kDepths)
    {
        Start(kSize, depth);
        const Bytes stream = WriteCrossingStream(depth / 8);
        // Without its end of bitmap.
        const Bytes cutShort(stream.begin(), stream.end() - 2);
        const auto deflate = [](const Bytes& data) {
            Bytes room(data.size() + 64);
            room.resize(CDeflater(6).Deflate(data, room)->size());
            return room;
        };
        const Bytes frame = deflate(stream);
        const Bytes cutFrame = deflate(cutShort);
        Bytes before(m_copy->GetImageSize());
        for (size_t index = 0; index < before.size(); ++index)
            before[index] = static_cast<uint8_t>(index * 7 + 1);
        const auto decode = [&](const Rects& preserved, std::span<const uint8_t> frameData) {
            std::ranges::copy(before, m_copy->GetBits());
            Bytes blob{static_cast<uint8_t>(ImageFormat::TiledTsccJpeg)};
            if (!preserved.empty())
                AppendRecord(blob, PreservedRects, preserved);
            AppendRecord(blob, ScreenCodecFrame, std::array{m_bounds}, frameData);
            m_decompressor.Start(m_copy);
            m_decompressor.Decompress(blob);
            return PixelsOf(*m_copy);
        };
        const Bytes painted = decode({}, frame);
        ASSERT_NE(painted, before);

        for (const auto& [name, preserved, isCutShort] : cases)
        {
            SCOPED_TRACE(testing::Message() << depth << " bits, " << name);
            const Bytes result = decode(preserved, isCutShort ? cutFrame : frame);
            if (isCutShort)
            {
                EXPECT_EQ(result, before);
                continue;
            }
            Bytes expected = painted;
            for (int y = 0; y < kSize.cy; ++y)
            {
                for (int x = 0; x < kSize.cx; ++x)
                {
                    const bool isPreserved =
                        std::ranges::any_of(preserved, [&](const CRect& rect) { return rect.PtInRect(CPoint(x, y)); });
                    const size_t offset = m_copy->GetPixelAddress(x, y) - m_copy->GetBits();
                    if (isPreserved)
                        std::copy_n(&before[offset], depth / 8, &expected[offset]);
                }
            }
            EXPECT_EQ(result, expected);
        }
    }
}

TEST_F(ImageCodec, FollowsABitmapThatIsCreatedAnew)
{
    Start({64, 64}, 32);
    Send(m_bounds);
    m_source->Create(200, 100, 16);
    PaintText(*m_source, {0, 0, 200, 100}, 1);
    ASSERT_TRUE(m_compressor.Compress(CRegion()));
    m_copy = MakeBitmap({200, 100}, 16);
    m_decompressor.DecompressInto(m_copy, m_compressor.GetCompressedData());
    EXPECT_TRUE(IsExact());
}

TEST_F(ImageCodec, TheWholePictureFormatsDecode)
{
    for (const ImageFormat format : {ImageFormat::RawPixels, ImageFormat::JpegOnly, ImageFormat::TsccOnly})
    {
        const bool isLossy = format == ImageFormat::JpegOnly;
        const bool hasReference = format == ImageFormat::TsccOnly;
        Start({101, 70}, 24, format);
        Send(CRect());
        PaintPhotograph(*m_source, {0, 0, 80, 50}, 1);
        EXPECT_EQ(Send(CRect()).at(0), static_cast<uint8_t>(format));
        EXPECT_LE(GetError(m_bounds), isLossy ? kJpegError : 0);
        EXPECT_EQ(m_decompressor.GetUpdatedRegion().GetRects(), Rects{m_bounds});
        EXPECT_EQ(m_compressor.WasKeyFrame(), !hasReference);
        EXPECT_EQ(Send(m_bounds).empty(), hasReference);
    }
}

TEST_F(ImageCodec, BothAbbreviatedHeadersDecode)
{
    // One block whose luminance has a DC coefficient of 63. The headers scale that by 10 and by 6.
    const Bytes scan{0xFF, 0xDA, 0, 12,   3,    1,    0x00, 2,    0x11, 3,   0x11,
                     0,    63,   0, 0xEF, 0xE8, 0xA2, 0x8A, 0x00, 0xFF, 0xD9};
    const Bytes first = Join({{1, 0, 8, 0, 16, 0xFA}, scan});
    const Bytes second = Join({{2, 0, 8, 0, 16, 0xF9, 0xFA}, scan});
    for (const auto& [strip, growth, grey] : {std::tuple(first, 603u, 207), std::tuple(second, 632u, 175)})
    {
        Start({16, 8}, 24);
        m_decompressor.Decompress(Join({{1}, strip}));
        EXPECT_TRUE(PixelsOf(*m_copy) == Bytes(16 * 8 * 3, grey)) << int{*m_copy->GetBits()};

        Bytes jpeg = RestoreJpegHeader(strip);
        EXPECT_EQ(jpeg.size(), strip.size() + growth);
        const Bytes whole = jpeg;
        AbbreviateJpegHeader(jpeg);
        EXPECT_EQ(jpeg, strip == first ? strip : whole);
    }
}

// A blob that does not fit changes nothing, but counts as applied: the blobs that follow go on from the picture.
TEST_F(ImageCodec, AWholePictureThatDoesNotFitLeavesThePictureAndStillCountsAsApplied)
{
    Start({16, 16}, 8);
    const Bytes blobs[] = {
        {5, 0},
        Bytes(256, 0),
        Bytes(258, 0),
        {1, 1, 0, 16},
        Join({{1}, SaveRectsAsJpeg(*m_source, std::array{CRect(0, 0, 16, 15)})}),
        Join({{1}, SaveRectsAsJpeg(*MakeBitmap({99, 99}, 24), std::array{CRect(0, 0, 99, 99)})}),
        Bytes(20, 2),
    };
    m_decompressor.Decompress({});
    EXPECT_FALSE(m_decompressor.HasDecoded()) << "an empty blob has no format";
    for (const Bytes& blob : blobs)
    {
        m_decompressor.Start(m_copy);
        m_decompressor.Decompress(blob);
        EXPECT_TRUE(m_decompressor.HasDecoded()) << &blob - blobs;
        EXPECT_EQ(PixelsOf(*m_copy), Bytes(256)) << &blob - blobs;
    }
}

// Each record that cannot be applied is passed over, and the others are applied. After a header of an unknown type
// or one whose payload would run past the end, reading goes on right after the header.
TEST_F(ImageCodec, PassesOverTheRecordsThatCannotBeAppliedAndAppliesTheRest)
{
    Start({16, 16}, 8);
    // A frame that paints the first pixel 9.
    const Bytes frame{12, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 16, 0, 16, 0, 1, 9, 0, 1};
    const std::pair<const char*, Bytes> cases[] = {
        {"longer than the blob", Join({{3}, {0xF8, 0xFF, 0xFF, 0xFF, 4, 0, 0, 0}, frame})},
        {"a changed rectangle cut short", Join({{3}, {4, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0}, frame})},
        {"a rectangle outside", Join({{3}, {8, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 17, 0, 16, 0}, frame})},
        {"a count too large", Join({{3}, frame, {4, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0x20}})},
        {"a strip that does not decode",
         Join({{3}, frame, {17, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 4, 0, 4, 0}, Bytes(5, 0xFF)})},
        {"an unknown type, whose payload is read as records", Join({{3}, {20, 0, 0, 0, 7, 0, 0, 0}, frame})},
        {"a header alone at the end", Join({{3}, frame, {0, 0, 0, 0, 4, 0, 0, 0}})},
    };
    for (const auto& [name, blob] : cases)
    {
        m_decompressor.Start(m_copy);
        std::fill_n(m_copy->GetBits(), m_copy->GetImageSize(), 0);
        m_decompressor.Decompress(blob);
        EXPECT_TRUE(m_decompressor.HasDecoded()) << name;
        EXPECT_EQ(*m_copy->GetBits(), 9) << name;
    }
}

// One bad strip of a first key frame must not leave the viewer waiting for another key frame.
TEST_F(ImageCodec, AKeyFrameWithADamagedStripShowsTheRestAndTheNextFramesFollow)
{
    constexpr CRect kPhotograph(0, 0, 128, 64);
    constexpr CRect kText(0, 64, 128, 128);
    Start({128, 128}, 32);
    PaintPhotograph(*m_source, kPhotograph, 1);
    ASSERT_TRUE(m_compressor.Compress(CRegion(m_bounds)));
    const std::span<const uint8_t> sent = m_compressor.GetCompressedData();
    Bytes blob(sent.begin(), sent.end());
    ASSERT_THAT(TypesIn(blob), Contains(JpegStrip));

    // The JPEG data of the first strip loses its start-of-image mark; its length stays right.
    const auto records = ReadRecords(std::span(blob).subspan(1), m_bounds);
    const auto strip = std::ranges::find(records, JpegStrip, &BlobRecord::type);
    blob[strip->data.data() - blob.data()] = 0x00;
    m_decompressor.Decompress(blob);
    EXPECT_TRUE(m_decompressor.HasDecoded());
    EXPECT_EQ(ColorsIn(*m_copy, kText), ColorsIn(*m_source, kText));

    PaintText(*m_source, kText, 2);
    Send(kText);
    EXPECT_EQ(ColorsIn(*m_copy, kText), ColorsIn(*m_source, kText));
}

// As another program may write it.
Bytes SaveAsProgressiveJpeg(const COSBitmap& bitmap)
{
    return SaveWithTheLibrary(
        bitmap.GetWidth(), bitmap.GetHeight(), [&](int row) { return bitmap.GetPixelAddress(0, row); },
        JpegKind::Progressive);
}

TEST_F(ImageCodec, ReadsAProgressiveStripButNotOneOfEndlessScans)
{
    Start({64, 48}, 32);
    PaintPhotograph(*m_source, m_bounds, 1);
    const Bytes progressive = SaveAsProgressiveJpeg(*m_source);
    m_decompressor.Decompress(Join({{1}, progressive}));
    EXPECT_TRUE(m_decompressor.HasDecoded());
    EXPECT_LT(GetError(m_bounds), kJpegError);

    // Each copy of the last scan, which refines what is there already, costs another pass over the picture.
    const Bytes ending{0xFF, 0xD9};
    const auto lastScan = std::ranges::find_end(progressive, Bytes{0xFF, 0xDA}).begin();
    Bytes endless(progressive.begin(), progressive.end() - ending.size());
    for (int copy = 0; copy < 100; ++copy)
        endless.insert(endless.end(), lastScan, progressive.end() - ending.size());
    AppendBytes(endless, ending);
    Start({64, 48}, 32);
    m_decompressor.Decompress(Join({{1}, endless}));
    EXPECT_TRUE(m_decompressor.HasDecoded()) << "as after any blob, so that the next ones are applied";
    EXPECT_EQ(PixelsOf(*m_copy), Bytes(m_copy->GetImageSize()));
}

TEST_F(ImageCodec, MutatedBlobsStayWithinTheBlobAndTheBitmap)
{
    constexpr CSize kSize(128, 32); // Whole pages at every depth, so that both ends are guarded.
    std::mt19937 random(1);
    for (const int depth : kDepths)
    {
        Start(kSize, depth);
        std::vector<Bytes> blobs{Send(m_bounds)};
        PaintPhotograph(*m_source, {0, 0, 64, 32}, 1, 110);
        blobs.push_back(Send(m_bounds));
        PaintText(*m_source, {0, 0, 32, 32}, 1);
        blobs.push_back(Send(m_bounds));
        blobs.push_back({2, 0, 2, 120, 31, 8, 1, 0, 1, 0, 1});

        CGuardedBuffer input;
        CGuardedBuffer pixels(m_copy->GetImageSize());
        const DibHeader header = CreateBitmapInfoHeader(kSize.cx, kSize.cy, depth);
        m_decompressor.Start(std::make_shared<COSBitmap>(header, CreateBitmap(1, 1, 1, 1, nullptr),
                                                         pixels.GetLast(m_copy->GetImageSize()).data()));
        for (int round = 0; round < 2000; ++round)
        {
            Bytes blob = blobs[round % blobs.size()];
            const size_t reach = random() % 2 ? blob.size() : std::min<size_t>(blob.size(), 64);
            for (int count = 1 + random() % 3; count > 0; --count)
                blob[random() % reach] = random() % 2 ? random() : random() % 5 - 1;
            if (random() % 4 == 0)
                blob.resize(random() % blob.size());
            m_decompressor.Decompress(input.Place(blob));
        }
    }
}
} // namespace
} // namespace CorvaneClient
