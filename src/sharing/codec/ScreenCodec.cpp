#include "sharing/codec/ScreenCodec.h"

#include "foundation/OSBitmap.h"
#include "sharing/codec/RunLength.h"
#include "sharing/codec/ScreenCodecBands.h"
#include "sharing/codec/UninitializedBytes.h"
#include "sharing/codec/ZlibStreams.h"

#include <algorithm>
#include <cstring>

namespace CorvaneClient
{
namespace
{
// Deflation levels, from the fastest to the smallest.
constexpr int kLeastQuality = 1;
constexpr int kMostQuality = 9;
constexpr int kDefaultQuality = 6;
constexpr size_t kLongestUndeflatedFrame = 10;
// libdeflate clears its hash tables on every call, 192 KB at level 4 and 128 KB at level 1, which costs more than
// deflating a few KB: a typed character's stream of 1.3 KB took 18 µs at level 4 and 13 at level 1, for 1.5 % more
// bytes. So short streams take the fastest level.
constexpr int kShortStreamQuality = CDeflationChoice::kFastestLevel;
constexpr size_t kLongestShortStream = 4096;
// Streams that deflate far (see CDeflationChoice) come here in series, many a second as a page scrolls or a window
// moves, where the bytes add up: level 2, whose frames are 6 to 11 % longer than level 4's and take 0.7 to 0.9 of its
// time, against level 1's 18 to 28 % (a key frame's bands, which come once, take level 1).
constexpr int kFarDeflatingQuality = 2;
// Level 2 searches 6 deep, as its own level does, but takes the longest repeat of those, where the level took the first
// of 10 bytes or more, and leaves the positions inside a repeat of more than 8 bytes out of its hash chains: they are
// copies of earlier ones (a window's rows, a page's lines), which the chains hold already, and hashing each was nearly
// a third of its time. A dragged window's and a scrolled page's streams deflate in 0.7 of level 2's time, and their
// frames come out 0.3 to 0.8 % shorter; searching 12 deep took 1.13 to 1.15 of that time for 1.5 to 3 % fewer bytes.
constexpr DeflationSearch kFarDeflatingSearch{.depth = 6, .niceLength = 258, .longestHashedRepeat = 8};
// Of those, a frame that took at most 3/5 of its room (the budget) takes the fastest level next, with the positions
// inside a repeat of more than 8 bytes unhashed, and keeps it while its frames take at most 2/3: they come out a tenth
// longer than level 2's, in 0.7 to 0.8 of its time. A scrolled page's frames take half of their room; a dragged
// window's three quarters, which a tenth more would bring close to a miss, and a miss sends their tiles as JPEG.
constexpr int kRoomyQuality = CDeflationChoice::kFastestLevel;
constexpr DeflationSearch kRoomySearch{.depth = 1, .niceLength = 1, .longestHashedRepeat = 8};

bool LeavesRoom(int level, size_t deflatedSize, size_t room)
{
    return level == kRoomyQuality ? deflatedSize * 3 <= room * 2 : deflatedSize * 5 <= room * 3;
}

constexpr int kMaxBitsPerPixel = 32;
// A frame that is likely to miss its budget, the flat-looking tiles of a photograph or a video, takes the fastest
// level, whose search leaves the positions inside a repeat of more than 8 bytes unhashed, as the steady frames' does.
// On such tiles it deflates 1 to 10 % longer than level 4, in half its time or less.
constexpr int kLikelyMissQuality = CDeflationChoice::kFastestLevel;
constexpr DeflationSearch kLikelyMissSearch{.depth = 1, .niceLength = 1, .longestHashedRepeat = 8};
// Such a frame is deflated in pieces of about this many bytes of its stream (one without reference written a few rows
// at a time), so that a miss stops at the first piece that leaves no room. No piece refers to another, and each has a
// block of its own.
constexpr size_t kPieceSize = 16 * 1024;
constexpr int kRowsPerWrite = 16;
// The zlib header and checksum around the pieces.
constexpr size_t kZlibFrameSize = 6;
} // namespace

struct TsccContext
{
    int quality = kDefaultQuality;
    // All are made on first use, and kept from frame to frame.
    std::vector<uint8_t> workBuffer;
    std::optional<CDeflater> deflater;
    std::optional<CDeflater> shortStreamDeflater;  // When the quality is above kShortStreamQuality.
    std::optional<CDeflater> farDeflatingDeflater; // When the quality is above kFarDeflatingQuality.
    CDeflationChoice choice{kDefaultQuality, kFarDeflatingQuality};
    bool leavesRoom = false; // Whether the last stream that was not short left room (see kRoomyQuality).
    std::optional<CDeflater> roomyDeflater;
    std::optional<CInflater> inflater;
    bool usesOtherCores = false;
    std::unique_ptr<CScreenCodecBands> bands;
    bool expectsMiss = false;
    std::optional<CDeflater> likelyMissDeflater;
    // A frame's pieces, when it expects a miss.
    std::vector<uint8_t> rowsBuffer;
    std::vector<uint8_t> pieceBuffer;
    CUninitializedBytes piecesBuffer;
};

namespace
{
bool IsPlainBitmap(const BITMAPINFOHEADER& header)
{
    const int bits = header.biBitCount;
    return header.biCompression == BI_RGB && bits >= CHAR_BIT && bits <= kMaxBitsPerPixel && bits % CHAR_BIT == 0 &&
           header.biWidth > 0 && header.biHeight > 0;
}

bool IsCodedFormOf(const BITMAPINFOHEADER& coded, const BITMAPINFOHEADER& plain)
{
    return IsPlainBitmap(plain) && coded.biCompression == kTsccFourCc && coded.biBitCount == plain.biBitCount &&
           coded.biWidth == plain.biWidth && coded.biHeight == plain.biHeight;
}

PixelLayout GetLayout(const BITMAPINFOHEADER& header)
{
    return {header.biWidth, header.biHeight, header.biBitCount / CHAR_BIT,
            static_cast<size_t>(GetDibStride(header.biWidth, header.biBitCount))};
}

size_t GetImageSize(const PixelLayout& layout)
{
    return layout.stride * layout.height;
}

CDeflater& GetLikelyMissDeflater(TsccContext& context)
{
    if (!context.likelyMissDeflater)
        context.likelyMissDeflater.emplace(kLikelyMissQuality, kLikelyMissSearch);
    return *context.likelyMissDeflater;
}

// A stream that expects a miss, deflated a piece at a time into the room that the pieces before it left: libdeflate
// deflates the whole of its input before it tells that the output was too small.
TsccResult DeflateInPieces(TsccContext& context, std::span<const uint8_t> stream, std::span<uint8_t>& frame)
{
    if (frame.size() <= kZlibFrameSize)
        return TsccResult::DoesNotFit;
    CDeflater& deflater = GetLikelyMissDeflater(context);
    context.piecesBuffer.Resize(std::max(context.piecesBuffer.size(), frame.size()));
    const std::span<uint8_t> room = context.piecesBuffer.GetSpan().first(frame.size() - kZlibFrameSize);
    std::vector<DeflatedPiece> pieces;
    size_t deflatedSize = 0;
    for (size_t offset = 0; offset < stream.size(); offset += kPieceSize)
    {
        const std::span<const uint8_t> piece = stream.subspan(offset, std::min(kPieceSize, stream.size() - offset));
        const std::span<uint8_t> out = room.subspan(deflatedSize);
        const bool isLast = offset + piece.size() == stream.size();
        const auto deflated = isLast ? deflater.DeflateRaw(piece, out) : deflater.DeflateOpen(piece, out);
        if (!deflated)
            return TsccResult::DoesNotFit;
        pieces.push_back({*deflated, Adler32(piece), piece.size()});
        deflatedSize += deflated->size();
    }
    const auto joined = JoinDeflatedPieces(pieces, kLikelyMissQuality, frame);
    if (!joined)
        return TsccResult::DoesNotFit;
    frame = *joined;
    return TsccResult::Ok;
}

// Shrinks `frame` to the part that was used.
TsccResult DeflateWhole(TsccContext& context, std::span<const uint8_t> stream, std::span<uint8_t>& frame)
{
    if (stream.size() <= kLongestUndeflatedFrame)
    {
        if (stream.size() > frame.size())
            return TsccResult::DoesNotFit;
        frame = {frame.begin(), std::ranges::copy(stream, frame.begin()).out};
        return TsccResult::Ok;
    }

    // Short streams say little of the frames that follow, nor do those that expect a miss.
    const bool isShort = stream.size() <= kLongestShortStream;
    if (context.expectsMiss && !isShort)
        return DeflateInPieces(context, stream, frame);
    const int chosen = isShort ? std::min(context.quality, kShortStreamQuality) : context.choice.GetLevel();
    const bool isRoomy = !isShort && chosen == kFarDeflatingQuality && context.leavesRoom;
    const int level = isRoomy ? kRoomyQuality : chosen;
    std::optional<CDeflater>& deflater = isRoomy                    ? context.roomyDeflater
                                         : level == context.quality ? context.deflater
                                         : isShort                  ? context.shortStreamDeflater
                                                                    : context.farDeflatingDeflater;
    if (!deflater)
    {
        deflater.emplace(level, isRoomy                                      ? kRoomySearch
                                : &deflater == &context.farDeflatingDeflater ? kFarDeflatingSearch
                                                                             : DeflationSearch());
    }
    const size_t room = frame.size();
    const auto deflated = deflater->Deflate(stream, frame);
    if (!isShort)
        context.leavesRoom = deflated && LeavesRoom(level, deflated->size(), room);
    if (!deflated)
        return TsccResult::DoesNotFit;
    if (!isShort)
        context.choice.Saw(level, stream.size(), deflated->size());
    frame = *deflated;
    return TsccResult::Ok;
}

// Into the copy, the area's rows from `firstRow` on, which the stream did not reach.
void CopyRowsFrom(const RunLengthInput& input, int firstRow)
{
    const size_t pixelSize = input.layout.bytesPerPixel;
    for (const CRect& rect : input.area)
    {
        for (int y = std::max<int>(rect.top, firstRow); y < rect.bottom; ++y)
        {
            const size_t offset = y * input.layout.stride + rect.left * pixelSize;
            std::memcpy(input.copy + offset, input.pixels + offset, rect.Width() * pixelSize);
        }
    }
}

// A frame without reference that expects a miss: its rows are written and deflated a piece at a time, each into the
// room that the pieces before it left, and joined they are the frame. So the first piece that does not fit is a miss,
// and the rows below it are neither written nor deflated. The run-length stream is the one that is written whole: runs
// unless they pass `limit`, else literals. A stream of one piece is deflated whole.
TsccResult EncodeInPieces(TsccContext& context, const RunLengthInput& input, size_t limit, std::span<uint8_t>& frame)
{
    if (frame.size() <= kZlibFrameSize)
        return TsccResult::DoesNotFit;
    CDeflater& deflater = GetLikelyMissDeflater(context);
    context.piecesBuffer.Resize(std::max(context.piecesBuffer.size(), frame.size()));
    const std::span<uint8_t> room = context.piecesBuffer.GetSpan().first(frame.size() - kZlibFrameSize);
    const int height = input.layout.height;
    std::vector<uint8_t>& piece = context.pieceBuffer;
    std::vector<DeflatedPiece> pieces;
    for (const bool findsRuns : {true, false})
    {
        piece.clear();
        pieces.clear();
        size_t streamSize = 0;
        size_t deflatedSize = 0;
        int first = 0;
        while (first < height)
        {
            const int end = std::min(first + kRowsPerWrite, height);
            const size_t left = findsRuns ? limit - std::min(limit, streamSize) : SIZE_MAX;
            const auto rows = WriteRowsAlone(input, first, end, findsRuns, left, context.rowsBuffer);
            if (!rows)
                break;
            piece.insert(piece.end(), rows->begin(), rows->end());
            streamSize += rows->size();
            first = end;
            if (piece.size() < kPieceSize && first < height)
                continue;
            if (pieces.empty() && first == height)
                return DeflateWhole(context, piece, frame);
            const std::span<uint8_t> out = room.subspan(deflatedSize);
            // The last piece ends the stream.
            const auto deflated = first == height ? deflater.DeflateRaw(piece, out) : deflater.DeflateOpen(piece, out);
            if (!deflated)
            {
                if (input.copy)
                    CopyRowsFrom(input, first);
                return TsccResult::DoesNotFit;
            }
            pieces.push_back({*deflated, Adler32(piece), piece.size()});
            deflatedSize += deflated->size();
            piece.clear();
        }
        if (first < height)
            continue;
        const auto joined = JoinDeflatedPieces(pieces, kLikelyMissQuality, frame);
        if (!joined)
            return TsccResult::DoesNotFit;
        frame = *joined;
        return TsccResult::Ok;
    }
    return TsccResult::Failed;
}

// Shrinks `frame` to the part that was used.
TsccResult EncodeFrame(TsccContext& context, const RunLengthInput& input, std::span<uint8_t>& frame)
{
    if (context.usesOtherCores && !input.reference)
    {
        if (!context.bands)
            context.bands = std::make_unique<CScreenCodecBands>();
        if (context.bands->IsWorthBands(input.layout))
            return context.bands->Encode(input, GetImageSize(input.layout) / 2, frame);
    }

    if (context.expectsMiss && !input.reference && input.layout.height >= kRowsPerWrite)
        return EncodeInPieces(context, input, GetImageSize(input.layout) / 2, frame);

    // Where runs save less than half, they only get in the way of deflation.
    const auto runs = WriteRuns(input, GetImageSize(input.layout) / 2, context.workBuffer);
    const std::span<const uint8_t> stream = runs ? *runs : WriteLiterals(input, context.workBuffer);
    return DeflateWhole(context, stream, frame);
}

TsccResult DecodeFrame(TsccContext& context, std::span<const uint8_t> frame, const PixelLayout& layout, uint8_t* pixels,
                       std::span<const CRect> preserved)
{
    std::optional stream = frame;
    if (frame.size() > kLongestUndeflatedFrame)
    {
        if (!context.inflater)
            context.inflater.emplace();
        stream = context.inflater->Inflate(frame, GetMaxStreamSize(layout));
    }
    return stream && ExecuteStream(*stream, layout, pixels, preserved) ? TsccResult::Ok : TsccResult::Failed;
}

template <class Work>
TsccResult FailWithoutMemory(Work work)
{
    try
    {
        return work();
    }
    catch (const std::bad_alloc&)
    {
        return TsccResult::Failed;
    }
}
} // namespace

TsccHandle TsccOpen()
{
    return TsccHandle(std::make_unique<TsccContext>().release());
}

void TsccClose::operator()(TsccContext* context) const
{
    std::default_delete<TsccContext>()(context);
}

TsccResult TsccSetQuality(TsccContext& context, int quality)
{
    if (quality < kLeastQuality || quality > kMostQuality)
        return TsccResult::OutOfRange;
    if (std::exchange(context.quality, quality) != quality)
    {
        context.deflater.reset();
        context.shortStreamDeflater.reset();
        context.farDeflatingDeflater.reset();
        context.choice = CDeflationChoice(quality, kFarDeflatingQuality);
        context.leavesRoom = false;
        context.bands.reset();
    }
    return TsccResult::Ok;
}

void TsccUseOtherCores(TsccContext& context, bool usesOtherCores)
{
    context.usesOtherCores = usesOtherCores;
}

void TsccExpectMiss(TsccContext& context, bool expectsMiss)
{
    context.expectsMiss = expectsMiss;
}

void TsccPrepareOtherCores(TsccContext& context, const BITMAPINFOHEADER& input)
{
    if (!IsPlainBitmap(input))
        return;
    if (!context.bands)
        context.bands = std::make_unique<CScreenCodecBands>();
    if (context.bands->IsWorthBands(GetLayout(input)))
        context.bands->Prepare(GetLayout(input));
}

BITMAPINFOHEADER MakeTsccHeader(const COSBitmap& bitmap, DWORD compression)
{
    return {.biSize = sizeof(BITMAPINFOHEADER),
            .biWidth = bitmap.GetWidth(),
            .biHeight = bitmap.GetHeight(),
            .biPlanes = 1,
            .biBitCount = static_cast<WORD>(bitmap.GetBitsPerPixel()),
            .biCompression = compression};
}

TsccResult TsccCompressBegin(TsccContext& context, const BITMAPINFOHEADER& input, const BITMAPINFOHEADER* output)
{
    if (!(output ? IsCodedFormOf(*output, input) : IsPlainBitmap(input)))
        return TsccResult::BadFormat;
    TsccCompressEnd(context);
    return TsccResult::Ok;
}

void TsccCompressEnd(TsccContext& context)
{
    context.workBuffer = std::vector<uint8_t>();
    context.rowsBuffer = std::vector<uint8_t>();
    context.pieceBuffer = std::vector<uint8_t>();
    context.piecesBuffer = CUninitializedBytes();
    context.likelyMissDeflater.reset();
    context.deflater.reset();
    context.shortStreamDeflater.reset();
    context.farDeflatingDeflater.reset();
    context.roomyDeflater.reset();
    context.choice = CDeflationChoice(context.quality, kFarDeflatingQuality);
    context.leavesRoom = false;
    context.bands.reset();
}

TsccResult TsccDecompressBegin(TsccContext& context, const BITMAPINFOHEADER& coded, BITMAPINFOHEADER& output)
{
    if (!IsCodedFormOf(coded, output))
        return TsccResult::BadFormat;
    if (output.biSizeImage == 0)
        output.biSizeImage = static_cast<DWORD>(GetImageSize(GetLayout(output)));
    TsccDecompressEnd(context);
    return TsccResult::Ok;
}

void TsccDecompressEnd(TsccContext& context)
{
    context.inflater.reset();
}

TsccResult TsccCompress(TsccContext& context, BITMAPINFOHEADER& output, uint8_t* frame, const BITMAPINFOHEADER& input,
                        const uint8_t* pixels, DWORD& frameFlags, const uint8_t* reference, std::span<const CRect> area,
                        uint8_t* copy)
{
    if (!IsCodedFormOf(output, input))
        return TsccResult::BadFormat;

    std::span<uint8_t> room(frame, output.biSizeImage);
    const RunLengthInput source{GetLayout(input), pixels, reference, area, copy};
    const TsccResult result = FailWithoutMemory([&] { return EncodeFrame(context, source, room); });
    if (result == TsccResult::Ok)
    {
        output.biSizeImage = static_cast<DWORD>(room.size());
        frameFlags |= reference ? kTsccCodedFrame : kTsccCodedFrame | kTsccKeyFrame;
    }
    return result;
}

TsccResult TsccDecompress(TsccContext& context, const BITMAPINFOHEADER& coded, const uint8_t* frame,
                          const BITMAPINFOHEADER& output, uint8_t* pixels, std::span<const CRect> preserved)
{
    if (!IsCodedFormOf(coded, output))
        return TsccResult::BadFormat;
    return FailWithoutMemory([&] {
        return DecodeFrame(context, {frame, coded.biSizeImage}, GetLayout(output), pixels, preserved);
    });
}
} // namespace CorvaneClient
