#include "desktop_codec/Pictures.h"
#include "sharing/codec/RunLength.h"
#include "sharing/codec/ScreenCodec.h"
#include "sharing/codec/ZlibStreams.h"

#include <gmock/gmock.h>
#include <numeric>
#include <random>
#include <set>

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

// A frame coded again, at another level, inflates to the same stream as the first and decodes to the picture exact.
void ExpectTheSameStreamAndPicture(TsccContext& codec, const COSBitmap& picture, const Bytes& first, const Bytes& again)
{
    CInflater inflater;
    const auto firstStream = inflater.Inflate(first, 10'000'000);
    ASSERT_TRUE(firstStream);
    const Bytes expected(firstStream->begin(), firstStream->end());
    const auto againStream = inflater.Inflate(again, 10'000'000);
    ASSERT_TRUE(againStream);
    EXPECT_TRUE(std::ranges::equal(*againStream, expected));
    BITMAPINFOHEADER coded = MakeTsccHeader(picture, kTsccFourCc);
    coded.biSizeImage = static_cast<DWORD>(again.size());
    Bytes pixels(picture.GetImageSize());
    ASSERT_EQ(TsccDecompress(codec, coded, again.data(), MakeTsccHeader(picture, BI_RGB), pixels.data()),
              TsccResult::Ok);
    EXPECT_TRUE(std::ranges::equal(pixels, std::span(picture.GetBits(), picture.GetImageSize())));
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

// A row of `length` equal pixels and a last one of nines travels as runs of at most 255 and a run of the last: whether
// the equal pixels are read, or known to be zero because they lie outside the area but for their last `inside`.
TEST(RunLength, CodesRunsOfEveryLengthAtEveryDepth)
{
    for (const int pixelSize : {1, 2, 3, 4})
    {
        for (int length = 1; length <= 600; length += length < 80 ? 1 : 37)
        {
            for (const int inside : {length, 0, 1, 2, 17})
            {
                const bool isMasked = inside < length;
                const int width = length + 1;
                Bytes pixels(width * pixelSize, isMasked ? 0 : 7);
                std::fill(pixels.end() - pixelSize, pixels.end(), 9);
                if (isMasked)
                    std::fill(pixels.begin(), pixels.begin() + (length - inside) * pixelSize, 5);
                const CRect area[] = {CRect(length - std::min(inside, length), 0, width, 1)};
                const PixelLayout layout{width, 1, pixelSize, pixels.size()};
                Bytes buffer;
                const auto stream = *WriteRuns({layout, pixels.data(), nullptr, area}, SIZE_MAX, buffer);

                Bytes expected;
                const auto putRun = [&](int count, uint8_t value) {
                    expected.push_back(static_cast<uint8_t>(count));
                    expected.insert(expected.end(), pixelSize, value);
                };
                for (int left = length; left > 0; left -= 255)
                    putRun(std::min(left, 255), isMasked ? 0 : 7);
                putRun(1, 9);
                expected.insert(expected.end(), {0, 1});
                EXPECT_EQ(Bytes(stream.begin(), stream.end()), expected)
                    << pixelSize << " bytes, " << length << " pixels, " << inside << " inside";
            }
        }
    }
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
// A frame against a reference may bring that reference up to date as it codes, into the same frame as without: an
// area too small for the runs to pass the limit has its rows copied as they are written, a larger one once the frame is
// known, and one whose runs do pass it must leave the reference as it was for the literals that take their place.
TEST(ScreenCodec, CopiesTheAreaIntoItsReferenceWhileCodingAgainstIt)
{
    constexpr CSize kSize(640, 480);
    const struct
    {
        CRect area;
        bool isPhotograph;
    } cases[] = {{{0, 100, 640, 200}, false}, {{0, 0, 640, 480}, false}, {{0, 0, 640, 480}, true}};
    const auto before = MakeBitmap(kSize, 24);
    PaintText(*before, {0, 0, 640, 480}, 3);
    for (const auto& [area, isPhotograph] : cases)
    {
        SCOPED_TRACE(testing::Message() << area.Height() << " rows" << (isPhotograph ? " of a photograph" : ""));
        const auto picture = MakeBitmap(kSize, 24);
        picture->CopyFrom(*before);
        if (isPhotograph)
            PaintPhotograph(*picture, {0, 0, 640, 480}, 5, 250);
        else
            PaintText(*picture, {0, 0, 640, 480}, 4);

        const BITMAPINFOHEADER plain = MakeTsccHeader(*picture, BI_RGB);
        // Each with a codec of its own, whose level follows what its streams showed.
        const auto code = [&](COSBitmap& reference, bool copiesIntoIt) {
            const TsccHandle codec = TsccOpen();
            BITMAPINFOHEADER coded = MakeTsccHeader(*picture, kTsccFourCc);
            // The photograph's literals deflate to more than its pixels.
            coded.biSizeImage = static_cast<DWORD>(2 * picture->GetImageSize());
            Bytes frame(coded.biSizeImage);
            DWORD flags = 0;
            EXPECT_EQ(TsccCompress(*codec, coded, frame.data(), plain, picture->GetBits(), flags, reference.GetBits(),
                                   std::array{area}, copiesIntoIt ? reference.GetBits() : nullptr),
                      TsccResult::Ok);
            frame.resize(coded.biSizeImage);
            return frame;
        };
        const Bytes withoutCopy = code(*before, false);
        const auto reference = MakeBitmap(kSize, 24);
        reference->CopyFrom(*before);
        const auto expected = MakeBitmap(kSize, 24);
        expected->CopyFrom(*before);
        expected->CopyRect(*picture, area, area.TopLeft());
        EXPECT_EQ(code(*reference, true), withoutCopy);
        EXPECT_TRUE(
            std::equal(reference->GetBits(), reference->GetBits() + reference->GetImageSize(), expected->GetBits()));
    }
}

// Pieces of every size, whose last blocks end at every bit of a byte, among them some of several blocks and some short
// enough to be stored as they are: all but the last are left open, and joined as they stand.
TEST(DeflatedPieces, JoinIntoOneZlibStreamOfTheirDataInOrder)
{
    std::mt19937 random(7);
    std::vector<Bytes> data;
    for (const size_t size : {1, 40, 60, 300, 5'000, 20'000, 600'000})
    {
        for (int copy = 0; copy < 4; ++copy)
        {
            // Words of a few letters, which deflate as text does.
            Bytes& piece = data.emplace_back();
            while (piece.size() < size)
                piece.push_back(random() % 9 ? static_cast<uint8_t>('a' + random() % 6) : ' ');
        }
    }
    CDeflater deflater(4);
    std::vector<Bytes> deflated;
    std::vector<DeflatedPiece> pieces;
    std::set<size_t> lastBytes;
    Bytes whole;
    for (size_t index = 0; index < data.size(); ++index)
    {
        const Bytes& piece = data[index];
        Bytes& bytes = deflated.emplace_back(piece.size() + 100);
        const bool isLast = index + 1 == data.size();
        const auto raw = isLast ? deflater.DeflateRaw(piece, bytes) : deflater.DeflateOpen(piece, bytes);
        ASSERT_TRUE(raw);
        pieces.push_back({*raw, Adler32(piece), piece.size()});
        whole.insert(whole.end(), piece.begin(), piece.end());
        // An open piece ends with an empty stored block, whose header shares the last byte of the data or not.
        if (!isLast && piece.size() > 64)
        {
            ASSERT_GE(raw->size(), 5u);
            EXPECT_TRUE(std::ranges::equal(raw->last(4), std::array<uint8_t, 4>{0, 0, 0xff, 0xff}));
            lastBytes.insert((*raw)[raw->size() - 5]);
        }
    }
    EXPECT_GT(lastBytes.size(), 2u);

    Bytes joined(whole.size());
    const auto stream = JoinDeflatedPieces(pieces, 4, joined);
    ASSERT_TRUE(stream);
    CInflater inflater;
    const auto inflated = inflater.Inflate(*stream, whole.size());
    ASSERT_TRUE(inflated);
    EXPECT_TRUE(std::ranges::equal(*inflated, whole));
    // Each piece alone, but the last, is a deflate stream without its end.
    for (size_t index = 0; index + 1 < pieces.size(); ++index)
    {
        std::vector<DeflatedPiece> two{pieces[index], pieces.back()};
        Bytes both(pieces[index].bytes.size() + pieces.back().bytes.size() + 6);
        const auto joinedTwo = JoinDeflatedPieces(two, 4, both);
        ASSERT_TRUE(joinedTwo);
        const auto inflatedTwo = inflater.Inflate(*joinedTwo, data[index].size() + data.back().size());
        ASSERT_TRUE(inflatedTwo) << index;
        EXPECT_TRUE(std::ranges::equal(inflatedTwo->first(data[index].size()), data[index]));
    }

    EXPECT_FALSE(JoinDeflatedPieces(pieces, 4, std::span(joined).first(stream->size() - 1)));
    Bytes small(10);
    EXPECT_FALSE(deflater.DeflateOpen(data[20], small));
    EXPECT_FALSE(deflater.DeflateOpen(data[2], std::span(small).first(4)));
}

// The small frames' streams go to the fastest level, whose short inputs use a part of its table only: short and long
// inputs in turn, at the sizes where the part ends, each come back whole, and a short one that follows a long one
// takes nothing of its table.
TEST(Deflater, ShortAndLongInputsInTurnComeBackWhole)
{
    std::mt19937 random(3);
    const auto words = [&](size_t size) {
        Bytes data;
        while (data.size() < size)
            data.push_back(random() % 9 ? static_cast<uint8_t>('a' + random() % 6) : ' ');
        return data;
    };
    CDeflater deflater(1);
    CInflater inflater;
    for (const size_t size : {20'000, 1'348, 4'096, 60'000, 4'097, 30, 4'095, 200'000, 2'000})
    {
        const Bytes data = words(size);
        Bytes bytes(size + 100);
        const auto stream = deflater.Deflate(data, bytes);
        ASSERT_TRUE(stream) << size;
        if (size > 1'000)
        {
            EXPECT_LT(stream->size() * 2, size);
        }
        const auto inflated = inflater.Inflate(*stream, size);
        ASSERT_TRUE(inflated) << size;
        EXPECT_TRUE(std::ranges::equal(*inflated, data)) << size;
    }
}

// A deflater that leaves the positions inside long repeats out of its hash chains, as the steady frames' does at level
// 2 and a key frame's bands at level 1: rows that repeat with a few changes, over many times the window, with repeats
// across each of its ends, come back whole, and deflate nearly as far as at the level's own search, though not to the
// same stream.
TEST(Deflater, LeavingLongRepeatsUnhashedStillComesBackWhole)
{
    std::mt19937 random(5);
    constexpr size_t kRow = 1'536;
    Bytes data(kRow);
    std::ranges::generate(data, [&] { return static_cast<uint8_t>(random() % 4); });
    while (data.size() < 400'000)
    {
        data.insert(data.end(), data.end() - kRow, data.end());
        if (random() % 16 == 0)
            std::generate(data.end() - kRow, data.end(), [&] { return static_cast<uint8_t>(random()); });
        for (int change = 0; change < 6; ++change)
            data[data.size() - 1 - random() % kRow] = static_cast<uint8_t>(random());
    }
    const auto deflate = [&](int level, const DeflationSearch& search) {
        CDeflater deflater(level, search);
        Bytes bytes(data.size());
        const auto stream = deflater.Deflate(data, bytes);
        bytes.resize(stream ? stream->size() : 0);
        CInflater inflater;
        const auto inflated = inflater.Inflate(bytes, data.size());
        EXPECT_TRUE(inflated && std::ranges::equal(*inflated, data)) << level << ", " << search.longestHashedRepeat;
        return bytes;
    };
    for (const int level : {1, 2})
    {
        SCOPED_TRACE(level);
        Bytes hashingAll;
        for (const unsigned longestHashedRepeat : {258u, 0u, 3u, 8u})
        {
            const Bytes stream =
                deflate(level, {.depth = 6, .niceLength = 258, .longestHashedRepeat = longestHashedRepeat});
            ASSERT_FALSE(stream.empty());
            EXPECT_LT(stream.size() * 5, data.size()) << longestHashedRepeat;
            if (longestHashedRepeat == 258)
                hashingAll = stream;
            else
                EXPECT_TRUE(stream != hashingAll) << longestHashedRepeat;
        }
    }
}

// A stream that inflates to far more than its buffer's first size, and again after a small one: the buffer grows, and
// what it held before does not show through. Beyond the limit there is nothing.
TEST(Inflater, GrowsForStreamsThatInflateFarAndKeepsToTheLimit)
{
    CDeflater deflater(4);
    const auto deflate = [&](const Bytes& data) {
        Bytes bytes(data.size() + 100);
        const auto stream = deflater.Deflate(data, bytes);
        bytes.resize(stream ? stream->size() : 0);
        return bytes;
    };
    const Bytes large(3'000'000, 'a');
    Bytes small(5'000);
    std::iota(small.begin(), small.end(), uint8_t{0});
    const Bytes largeStream = deflate(large), smallStream = deflate(small);
    ASSERT_LT(largeStream.size() * 100, large.size());

    CInflater inflater;
    for (const Bytes* data : {&std::as_const(small), &large, &std::as_const(small), &large})
    {
        const auto inflated = inflater.Inflate(data == &large ? largeStream : smallStream, 10'000'000);
        ASSERT_TRUE(inflated);
        EXPECT_TRUE(std::ranges::equal(*inflated, *data));
    }
    EXPECT_FALSE(inflater.Inflate(largeStream, large.size() - 1));
}

// In bands on several cores, a frame without reference holds the same run-length stream as on one thread, also when
// the runs pass the limit and literals take their place.
TEST(ScreenCodec, CodesTheSameStreamOnSeveralCores)
{
    const auto bitmap = MakeBitmap({640, 480}, 24);
    PaintText(*bitmap, {0, 0, 640, 300}, 3);
    PaintPhotograph(*bitmap, {0, 300, 640, 480}, 2, 60);
    const auto photograph = MakeBitmap({640, 480}, 24);
    PaintPhotograph(*photograph, {0, 0, 640, 480}, 5, 250);
    const CRect area[] = {CRect(0, 0, 640, 470), CRect(100, 470, 300, 480)};

    const BITMAPINFOHEADER plain = MakeTsccHeader(*bitmap, BI_RGB);
    const TsccHandle codec = TsccOpen();
    TsccSetQuality(*codec, 4);
    // Bands made ready ahead of their first frame, their room written, code what bands made with it do.
    const TsccHandle prepared = TsccOpen();
    TsccSetQuality(*prepared, 4);
    TsccPrepareOtherCores(*prepared, plain);
    const auto codeWith = [&](TsccContext& context, const COSBitmap& picture, bool usesOtherCores,
                              DWORD room) -> std::optional<Bytes> {
        TsccUseOtherCores(context, usesOtherCores);
        BITMAPINFOHEADER coded = MakeTsccHeader(picture, kTsccFourCc);
        coded.biSizeImage = room;
        Bytes frame(room);
        DWORD flags = 0;
        if (TsccCompress(context, coded, frame.data(), plain, picture.GetBits(), flags, nullptr, area) !=
            TsccResult::Ok)
            return std::nullopt;
        EXPECT_EQ(flags, 0x12u);
        frame.resize(coded.biSizeImage);
        return frame;
    };
    const auto code = [&](const COSBitmap& picture, bool usesOtherCores, DWORD room) {
        return codeWith(*codec, picture, usesOtherCores, room);
    };
    const auto inflate = [](const Bytes& frame) {
        CInflater inflater;
        const auto stream = inflater.Inflate(frame, 10'000'000);
        return stream ? Bytes(stream->begin(), stream->end()) : Bytes();
    };
    for (const COSBitmap* picture : {bitmap.get(), photograph.get()})
    {
        const std::optional<Bytes> alone = code(*picture, false, picture->GetImageSize());
        const std::optional<Bytes> inBands = code(*picture, true, picture->GetImageSize());
        ASSERT_TRUE(alone && inBands);
        EXPECT_EQ(codeWith(*prepared, *picture, true, picture->GetImageSize()), inBands);
        EXPECT_NE(*alone, *inBands);
        EXPECT_EQ(inflate(*inBands), inflate(*alone));
        EXPECT_FALSE(code(*picture, true, static_cast<DWORD>(inBands->size() - 1)));

        BITMAPINFOHEADER coded = MakeTsccHeader(*picture, kTsccFourCc);
        coded.biSizeImage = static_cast<DWORD>(inBands->size());
        Bytes pixels(picture->GetImageSize(), 0xee);
        ASSERT_EQ(TsccDecompress(*codec, coded, inBands->data(), plain, pixels.data()), TsccResult::Ok);
        // Zeros outside the area.
        Bytes expected(picture->GetImageSize());
        for (const CRect& rect : area)
        {
            for (int y = rect.top; y < rect.bottom; ++y)
            {
                const size_t offset = y * picture->GetStride() + rect.left * 3;
                std::copy_n(picture->GetBits() + offset, rect.Width() * 3, &expected[offset]);
            }
        }
        EXPECT_TRUE(pixels == expected);
    }
}

// A frame that expects a miss is written and deflated a piece of rows at a time without reference, each piece into the
// room that those before it left, and whole at the fast level against one: the same stream as a frame coded as usual,
// runs or literals, that decodes the same, and a byte less room than it takes is a miss. A miss stops at the piece that
// leaves no room, and still brings the copy up to date over the whole area.
TEST(ScreenCodec, CodesAFrameThatExpectsAMissIntoTheSameStream)
{
    constexpr CSize kSize(640, 480);
    const auto mixed = MakeBitmap(kSize, 24);
    PaintText(*mixed, {0, 0, 640, 300}, 3);
    PaintPhotograph(*mixed, {0, 300, 640, 480}, 2, 60);
    // Its runs pass the limit, and give way to literals.
    const auto photograph = MakeBitmap(kSize, 24);
    PaintPhotograph(*photograph, {0, 0, 640, 480}, 5, 250);
    const auto reference = MakeBitmap(kSize, 24);
    PaintText(*reference, {0, 0, 640, 480}, 4);
    const CRect area[] = {CRect(0, 0, 640, 470), CRect(100, 470, 300, 480)};
    const struct
    {
        const COSBitmap* picture;
        const COSBitmap* reference;
    } cases[] = {{mixed.get(), nullptr}, {photograph.get(), nullptr}, {mixed.get(), reference.get()}};

    for (const auto& [picture, against] : cases)
    {
        SCOPED_TRACE(testing::Message() << (picture == mixed.get() ? "text and a photograph" : "a photograph")
                                        << (against ? " against a reference" : ""));
        const BITMAPINFOHEADER plain = MakeTsccHeader(*picture, BI_RGB);
        const auto code = [&](bool expectsMiss, size_t room, uint8_t* copy = nullptr) -> std::optional<Bytes> {
            const TsccHandle codec = TsccOpen();
            TsccSetQuality(*codec, 4);
            TsccExpectMiss(*codec, expectsMiss);
            BITMAPINFOHEADER coded = MakeTsccHeader(*picture, kTsccFourCc);
            coded.biSizeImage = static_cast<DWORD>(room);
            Bytes frame(room);
            DWORD flags = 0;
            const TsccResult result = TsccCompress(*codec, coded, frame.data(), plain, picture->GetBits(), flags,
                                                   against ? against->GetBits() : nullptr, area, copy);
            EXPECT_TRUE(result == TsccResult::Ok || result == TsccResult::DoesNotFit);
            if (result != TsccResult::Ok)
                return std::nullopt;
            frame.resize(coded.biSizeImage);
            return frame;
        };
        const auto decode = [&](const Bytes& frame) {
            BITMAPINFOHEADER coded = MakeTsccHeader(*picture, kTsccFourCc);
            coded.biSizeImage = static_cast<DWORD>(frame.size());
            Bytes pixels = against ? Bytes(against->GetBits(), against->GetBits() + against->GetImageSize())
                                   : Bytes(picture->GetImageSize());
            const TsccHandle codec = TsccOpen();
            EXPECT_EQ(TsccDecompress(*codec, coded, frame.data(), plain, pixels.data()), TsccResult::Ok);
            return pixels;
        };
        const auto inflate = [](const Bytes& frame) {
            CInflater inflater;
            const auto stream = inflater.Inflate(frame, 10'000'000);
            return stream ? Bytes(stream->begin(), stream->end()) : Bytes();
        };

        const size_t room = 2 * picture->GetImageSize();
        const std::optional<Bytes> usual = code(false, room);
        const std::optional<Bytes> expectingMiss = code(true, room);
        ASSERT_TRUE(usual && expectingMiss);
        EXPECT_NE(*expectingMiss, *usual);
        EXPECT_EQ(inflate(*expectingMiss), inflate(*usual));
        EXPECT_TRUE(decode(*expectingMiss) == decode(*usual));
        EXPECT_FALSE(code(true, expectingMiss->size() - 1));

        const auto copy = MakeBitmap(kSize, 24);
        copy->CopyFrom(*reference);
        EXPECT_FALSE(code(true, 1000, copy->GetBits()));
        const auto expected = MakeBitmap(kSize, 24);
        expected->CopyFrom(*reference);
        for (const CRect& rect : area)
            expected->CopyRect(*picture, rect, rect.TopLeft());
        EXPECT_TRUE(std::equal(copy->GetBits(), copy->GetBits() + copy->GetImageSize(), expected->GetBits()));
    }
}

// A coder takes a faster level once its streams deflated far, and keeps the slower one where they did not: the same
// picture, coded again, then comes out longer and still inflates to the same stream and decodes exact.
TEST(ScreenCodec, TakesAFasterLevelForStreamsThatDeflatedFar)
{
    const auto flat = MakeBitmap({640, 480}, 32);
    PaintFlat(*flat, {0, 0, 640, 480}, RGB(240, 240, 240));
    for (int top = 0; top < 480; top += 60)
        PaintText(*flat, {0, top, 640, top + 12}, top);
    const auto photograph = MakeBitmap({640, 480}, 32);
    PaintPhotograph(*photograph, {0, 0, 640, 480}, 5, 60);
    const CRect area[] = {CRect(0, 0, 640, 480)};

    for (const auto& [picture, becomesLonger] : {std::pair{flat.get(), true}, std::pair{photograph.get(), false}})
    {
        const BITMAPINFOHEADER plain = MakeTsccHeader(*picture, BI_RGB);
        const TsccHandle codec = TsccOpen();
        TsccSetQuality(*codec, 4);
        const auto code = [&] {
            BITMAPINFOHEADER coded = MakeTsccHeader(*picture, kTsccFourCc);
            coded.biSizeImage = picture->GetImageSize();
            Bytes frame(coded.biSizeImage);
            DWORD flags = 0;
            EXPECT_EQ(TsccCompress(*codec, coded, frame.data(), plain, picture->GetBits(), flags, nullptr, area),
                      TsccResult::Ok);
            frame.resize(coded.biSizeImage);
            return frame;
        };
        const Bytes first = code();
        const Bytes second = code();
        EXPECT_EQ(second.size() > first.size(), becomesLonger) << first.size() << " then " << second.size();
        EXPECT_EQ(code(), second);
        ExpectTheSameStreamAndPicture(*codec, *picture, first, second);
    }
}

// Of a coder's frames that deflate far, those that leave most of their room take the fastest level next, and keep it
// while they leave room; a frame that takes most of its room brings back the slower level. The zlib header tells the
// level: 1 is the fastest, 2 to 5 are fast.
TEST(ScreenCodec, TakesTheFastestLevelWhileFramesThatDeflatedFarLeaveRoom)
{
    const auto picture = MakeBitmap({640, 480}, 32);
    PaintFlat(*picture, {0, 0, 640, 480}, RGB(240, 240, 240));
    for (int top = 0; top < 480; top += 60)
        PaintText(*picture, {0, top, 640, top + 12}, top);
    const CRect area[] = {CRect(0, 0, 640, 480)};
    const BITMAPINFOHEADER plain = MakeTsccHeader(*picture, BI_RGB);
    const TsccHandle codec = TsccOpen();
    TsccSetQuality(*codec, 4);
    const auto code = [&](size_t room) {
        BITMAPINFOHEADER coded = MakeTsccHeader(*picture, kTsccFourCc);
        coded.biSizeImage = static_cast<DWORD>(room);
        Bytes frame(coded.biSizeImage);
        DWORD flags = 0;
        EXPECT_EQ(TsccCompress(*codec, coded, frame.data(), plain, picture->GetBits(), flags, nullptr, area),
                  TsccResult::Ok);
        frame.resize(coded.biSizeImage);
        return frame;
    };
    constexpr uint8_t kFastestHeader = 0x01, kFastHeader = 0x5E;
    const size_t whole = picture->GetImageSize();

    // The first frame, at level 4, deflates far and leaves room, so the next takes the fastest level.
    const Bytes first = code(whole);
    const Bytes fastest = code(whole);
    EXPECT_EQ(fastest[1], kFastestHeader);
    EXPECT_GT(fastest.size(), first.size());
    // Taking most of its room, a frame at the fastest level makes way for level 2.
    EXPECT_EQ(code(fastest.size() * 5 / 4), fastest);
    const Bytes fast = code(whole);
    EXPECT_EQ(fast[1], kFastHeader);
    EXPECT_EQ(code(fast.size() * 3 / 2), fastest);
    // A frame at level 2 that takes most of its room keeps it.
    EXPECT_EQ(code(fast.size() * 3 / 2), fast);
    EXPECT_EQ(code(fast.size() * 3 / 2), fast);
    ExpectTheSameStreamAndPicture(*codec, *picture, first, fastest);
}

// A key frame's bands take the fastest level from the first frame on, whatever the coder's level and whether their
// streams deflate far (a photograph's rows) or not (text): each frame is the one that a coder of the fastest level
// makes, to its zlib header, and it inflates to the same stream and decodes exact.
TEST(ScreenCodec, DeflatesAKeyFramesBandsAtTheFastestLevel)
{
    const auto picture = MakeBitmap({640, 480}, 32);
    PaintPhotograph(*picture, {0, 0, 640, 240}, 7);
    PaintFlat(*picture, {0, 240, 640, 480}, RGB(250, 250, 250));
    for (int top = 240; top < 480; top += 16)
        PaintText(*picture, {0, top, 640, top + 12}, top);
    const CRect area[] = {CRect(0, 0, 640, 480)};
    const BITMAPINFOHEADER plain = MakeTsccHeader(*picture, BI_RGB);
    const auto code = [&](TsccContext& codec) {
        BITMAPINFOHEADER coded = MakeTsccHeader(*picture, kTsccFourCc);
        coded.biSizeImage = picture->GetImageSize();
        Bytes frame(coded.biSizeImage);
        DWORD flags = 0;
        EXPECT_EQ(TsccCompress(codec, coded, frame.data(), plain, picture->GetBits(), flags, nullptr, area),
                  TsccResult::Ok);
        frame.resize(coded.biSizeImage);
        return frame;
    };
    const TsccHandle fastest = TsccOpen();
    TsccSetQuality(*fastest, 1);
    TsccUseOtherCores(*fastest, true);
    const Bytes expected = code(*fastest);
    constexpr uint8_t kFastestHeader = 0x01;
    ASSERT_EQ(expected[1], kFastestHeader);
    for (const int quality : {4, 9})
    {
        SCOPED_TRACE(quality);
        const TsccHandle codec = TsccOpen();
        TsccSetQuality(*codec, quality);
        TsccUseOtherCores(*codec, true);
        const Bytes first = code(*codec);
        EXPECT_EQ(first, expected);
        EXPECT_EQ(code(*codec), expected);
        ExpectTheSameStreamAndPicture(*codec, *picture, first, expected);
    }
}
} // namespace
} // namespace CorvaneClient
