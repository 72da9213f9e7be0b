#include "sharing/codec/ImageCompressor.h"

#include "foundation/Log.h"
#include "foundation/OSBitmap.h"
#include "sharing/codec/BlobRecords.h"
#include "sharing/codec/JpegHeaders.h"
#include "sharing/codec/JpegStrip.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace CorvaneClient
{
namespace
{
// The deflation level. On real screens libdeflate's level 4 makes smaller frames than zlib's level 5, which the format
// was made with, in less than half the time.
constexpr int kScreenCodecQuality = 4;

// A display of 1024 x 768 may take 150 KB a frame, and others in proportion.
constexpr uint64_t kReferenceBudget = 153600;
constexpr uint64_t kReferencePixels = 1024 * 768;
constexpr uint64_t kLeastFrameBudget = 1000;
constexpr uint64_t kLeastTileShare = 5000;
constexpr uint64_t kUntiledPixelsPerByte = 5;
// A frame whose screen-codec tiles all missed the budget with the same pixels is taken to miss it again without being
// coded; but after so many such frames in a row, one is coded all the same.
constexpr int kMostUncodedMisses = 15;

// Below a sixteenth of the tiles, a key frame's screen-codec tiles are not worth bands.
constexpr int kFewScreenCodecTilesShare = 16;

// Where the budget was missed before or the changes are mostly JPEG, and fewer than an eighth of the changed tiles are
// the screen codec's (the flat-looking tiles among a photograph's or a video's), the screen codec's frame is likely to
// miss its budget too.
constexpr size_t kLikelyMissShare = 8;

// Below this many changed tiles, the photographic test takes about as long as waking the workers (some 0.15 µs a tile).
constexpr size_t kLeastChangesForThreads = 2048;
// A key frame's test in two parts: it waits on the frame's memory, and in four the threads waited on each other's
// reads. In the replay the text, web page and office key frames took 0.95 to 0.97 of their CPU time in two, and their
// wall time rose by a tenth to a third of a millisecond.
constexpr size_t kMostClassifyingThreads = 2;
// A frame that is not a key frame takes a worker for each so many pixels of its strips besides the calling thread,
// which takes strips too once its own work is done, and none below: a worker woken for a strip or two codes it more
// slowly than the calling thread, which has just read its pixels, and a 1080p photograph over text or a video took
// some 0.8 of the CPU time with its strips on the calling thread alone. A photograph over 2160p text takes one, a
// frame of 2160p video four, whose wall time stays near that of a 1080p one.
constexpr int64_t kStripPixelsPerHelper = 2'000'000;

size_t GetTiledFrameBudget(const COSBitmap& bitmap)
{
    const uint64_t pixels = static_cast<uint64_t>(bitmap.GetWidth()) * bitmap.GetHeight();
    return static_cast<size_t>(std::max(pixels * kReferenceBudget / kReferencePixels, kLeastFrameBudget));
}
} // namespace

CImageCompressor::CImageCompressor() = default;
CImageCompressor::~CImageCompressor() = default;

void CImageCompressor::Start(std::shared_ptr<COSBitmap> bitmap)
{
    Stop();
    m_bitmap = std::move(bitmap);
    if (!m_bitmap)
        return;

    m_format = m_nextFormat;
    m_forceKeyFrame = true;
    m_hasMissedBudget = false;
    m_framesSinceMissedBudget = 0;
    if (m_format == ImageFormat::TsccOnly)
        StartScreenCodec(m_bitmap->GetImageSize());
    else if (m_format == ImageFormat::TiledTsccJpeg)
    {
        StartScreenCodec(GetTiledFrameBudget(*m_bitmap));
        m_tileset.emplace(*m_bitmap, *m_previousFrame, m_tileSize);
        // The first frame is a key frame, which those who join wait for: its threads are ready before it.
        TsccPrepareOtherCores(*m_screenCodec, MakeTsccHeader(*m_bitmap, BI_RGB));
    }
    if (m_format == ImageFormat::TiledTsccJpeg || m_format == ImageFormat::JpegOnly)
        m_workers.Prepare();
    // The blob keeps its room from frame to frame. A fresh one grew by doubling through its first photograph, copying
    // its records and taking fresh pages at each step: 0.8 ms of the frame, where a warm blob's records took 0.2. It
    // takes the room of a frame's budget now, and its pages are written as it starts, as the previous frame's are.
    m_blob.resize(GetTiledFrameBudget(*m_bitmap));
    m_blob.clear();
}

void CImageCompressor::StartScreenCodec(size_t frameBudget)
{
    m_previousFrame = std::make_unique<COSBitmap>();
    m_previousFrame->Create(m_bitmap->GetWidth(), m_bitmap->GetHeight(), m_bitmap->GetBitsPerPixel());
    // The system gives the bitmap's pages as they are first written, each at the cost of a fault: the first frame
    // writes all of them, a key frame's bands as they code its rows. Written now, as it starts, they cost the start
    // instead. They hold zeros already.
    if (uint8_t* const bits = m_previousFrame->GetBits())
        std::memset(bits, 0, m_previousFrame->GetImageSize());
    m_codedFrame.Resize(frameBudget);
    m_codedHeader = MakeTsccHeader(*m_bitmap, kTsccFourCc);

    m_screenCodec = TsccOpen();
    TsccSetQuality(*m_screenCodec, kScreenCodecQuality);
    const TsccResult result = TsccCompressBegin(*m_screenCodec, MakeTsccHeader(*m_bitmap, BI_RGB), &m_codedHeader);
    if (result != TsccResult::Ok)
        LogError(L"Error starting compressor: %d", result);
}

void CImageCompressor::Stop()
{
    if (m_screenCodec)
        TsccCompressEnd(*m_screenCodec);
    m_screenCodec.reset();
    m_tileset.reset();
    m_previousFrame.reset();
    m_codedFrame = CUninitializedBytes();
    m_blob = std::vector<uint8_t>();
    m_jpegStreams = std::vector<std::vector<uint8_t>>();
    m_format.reset();
}

bool CImageCompressor::Compress(const CRegion& changed)
{
    if (!m_format || !FitsBlobCoordinates(*m_bitmap))
        return false;
    // The bitmap is shared, and its owner may have created it anew.
    const auto hasReference = [this] { return !m_previousFrame || HaveSameLayout(*m_previousFrame, *m_bitmap); };
    if (!hasReference())
        Start(m_bitmap);
    if (!hasReference())
        return false;

    const bool isKeyFrame = m_forceKeyFrame || !m_screenCodec;
    m_blob.assign(1, static_cast<uint8_t>(*m_format));
    const bool isComplete = CompressBody(changed, isKeyFrame);
    m_wasKeyFrame = isKeyFrame && isComplete;
    // Only a key frame brings the viewers what they missed.
    m_forceKeyFrame = !isComplete;
    return m_blob.size() > 1;
}

bool CImageCompressor::CompressBody(const CRegion& changed, bool isKeyFrame)
{
    // Those who join wait for a key frame, whose strips take all the workers. Another frame's take fewer: the threads
    // slow each other down in the memory that they share, and fewer cost less CPU time.
    m_isKeyFrame = isKeyFrame;
    switch (*m_format)
    {
    case ImageFormat::RawPixels:
        AppendBytes(m_blob, {m_bitmap->GetBits(), m_bitmap->GetImageSize()});
        return true;
    case ImageFormat::JpegOnly: {
        const std::vector<std::vector<CRect>> strips{{GetBounds(*m_bitmap)}};
        EncodeJpegStrips(strips, m_jpegStreams);
        AppendBytes(m_blob, m_jpegStreams[0]);
        return m_blob.size() > 1;
    }
    case ImageFormat::TsccOnly:
        return CompressWholeWithScreenCodec(isKeyFrame);
    case ImageFormat::TiledTsccJpeg:
        return CompressTiled(changed, isKeyFrame);
    }
    return false;
}

bool CImageCompressor::CompressWholeWithScreenCodec(bool isKeyFrame)
{
    const CRect bounds = GetBounds(*m_bitmap);
    if (EncodeFrame(std::array{bounds}, !isKeyFrame, m_codedFrame.size()) != TsccResult::Ok)
        return false;
    m_previousFrame->CopyRect(*m_bitmap, bounds, bounds.TopLeft());
    if (GetCodedFrame().size() > kTsccEmptyFrameSize)
        AppendBytes(m_blob, GetCodedFrame());
    return true;
}

bool CImageCompressor::CompressTiled(const CRegion& changed, bool isKeyFrame)
{
    if (isKeyFrame)
        m_tileset->MarkAllChanged();
    else if (!m_tileset->FindChanges(changed))
        return true;

    // A key frame, which those who join wait for, codes its strips while this thread classifies the tiles and tries
    // the screen codec. Another frame, such as a video's, does that first, so that the strips' threads bring the
    // previous frame up to date as they read the tiles, where this thread would read them all again.
    if (isKeyFrame && m_hasMissedBudget && m_tileset->HasOnlyJpegChanges())
        return CompressTiledAsBefore(isKeyFrame);

    const bool hasReturningTile = ClassifyChanges(isKeyFrame) && !isKeyFrame;
    bool hasScreenCodecPart = false;
    const auto codeScreen = [&](bool mayMiss) {
        hasScreenCodecPart = AppendScreenCodecRecords(isKeyFrame, hasReturningTile, mayMiss);
    };
    std::vector<std::vector<CRect>> strips;
    // The strips' threads copy the JPEG tiles into the previous frame as they read them, once nothing reads it any
    // more.
    if (IsBudgetSureToBeMissed())
    {
        m_tileset->MoveChangesToJpeg();
        hasScreenCodecPart = true;
        strips = m_tileset->GetJpegStrips();
        m_tileset->MarkJpegAreaCopied();
        EncodeJpegStrips(
            strips, m_jpegStreams, [&] { m_tileset->UpdatePreviousFrame(); }, {}, strips);
    }
    else if (m_hasMissedBudget || m_tileset->IsMostlyJpeg())
    {
        // Its tiles are likely to go to JPEG again, which changes the strips: they are coded once they are known. So
        // are the few flat-looking tiles of a photograph that appears, which a fresh compressor has not seen miss.
        codeScreen(true);
        strips = m_tileset->GetJpegStrips();
        m_tileset->MarkJpegAreaCopied();
        EncodeJpegStrips(
            strips, m_jpegStreams, [&] { m_tileset->UpdatePreviousFrame(); }, {}, strips);
    }
    else
    {
        // The strips are coded on other cores meanwhile. When its frame does miss the budget, the screen codec sends
        // its tiles to JPEG too, and the strips that this changes are coded again.
        // A key frame does not read the previous frame, so that it is brought up to date meanwhile too: the screen
        // codec copies its area as it codes it, and the strips' threads the JPEG tiles.
        const std::vector<std::vector<CRect>> guessedStrips = m_tileset->GetJpegStrips();
        if (isKeyFrame)
            m_tileset->MarkJpegAreaCopied();
        const auto alongside = [&] {
            codeScreen(false);
            m_tileset->UpdatePreviousFrame();
        };
        EncodeJpegStrips(guessedStrips, m_jpegStreams, alongside, {},
                         isKeyFrame ? std::span<const std::vector<CRect>>(guessedStrips)
                                    : std::span<const std::vector<CRect>>());
        strips = m_tileset->GetJpegStrips();
        if (strips != guessedStrips)
            EncodeChangedJpegStrips(guessedStrips, strips);
    }
    return AppendJpegRecords(strips) && hasScreenCodecPart;
}

// A photograph's key frame: all that changed went to JPEG in the frame before, part of it because the screen codec
// missed its budget, as it is likely to do again. So the strips are coded at once, as if it did, while
// this thread classifies the tiles and tries the screen codec; the strips that the outcome changes are coded again.
bool CImageCompressor::CompressTiledAsBefore(bool isKeyFrame)
{
    const std::vector<std::vector<CRect>> guessedStrips = m_tileset->GetJpegStrips();
    bool hasScreenCodecPart = true;
    const auto alongside = [&] {
        const bool hasReturningTile = m_tileset->ClassifyChanges() && !isKeyFrame;
        if (IsBudgetSureToBeMissed())
            m_tileset->MoveChangesToJpeg();
        else
            hasScreenCodecPart = AppendScreenCodecRecords(isKeyFrame, hasReturningTile, true);
        // Only now: the classification compares tiles with the previous frame.
        m_tileset->UpdatePreviousFrame();
    };
    EncodeJpegStrips(guessedStrips, m_jpegStreams, alongside);
    const std::vector<std::vector<CRect>> strips = m_tileset->GetJpegStrips();
    if (strips != guessedStrips)
        EncodeChangedJpegStrips(guessedStrips, strips);
    return AppendJpegRecords(strips) && hasScreenCodecPart;
}

// A key frame's photographic test reads 5 MB of a 1080p frame, a cache line for each of a tile's samples, and took a
// millisecond on the calling thread before any band began; shared among the workers, it takes a fraction of that.
bool CImageCompressor::ClassifyChanges(bool isKeyFrame)
{
    const size_t changes = m_tileset->CountChanges();
    if (!isKeyFrame || changes < kLeastChangesForThreads)
        return m_tileset->ClassifyChanges();
    const size_t parts = std::min(m_workers.GetHelperCount() + 1, kMostClassifyingThreads);
    std::vector<uint8_t> hasReturningTile(parts);
    m_workers.Run(parts, [&](size_t part, size_t) {
        hasReturningTile[part] = m_tileset->ClassifyChanges(changes * part / parts, changes * (part + 1) / parts);
    });
    return std::ranges::find(hasReturningTile, uint8_t{1}) != hasReturningTile.end();
}

// The flat-looking parts of a photograph cost the screen codec several milliseconds a key frame, only to miss the
// budget and go to JPEG after all.
bool CImageCompressor::IsBudgetSureToBeMissed()
{
    const bool isSure = m_hasMissedBudget && m_framesSinceMissedBudget < kMostUncodedMisses &&
                        m_tileset->HasOnlyTilesThatMissedBudget();
    m_framesSinceMissedBudget = isSure ? m_framesSinceMissedBudget + 1 : 0;
    return isSure;
}

// The viewers' copy of a tile that returns from JPEG is not exact, so it cannot serve as a reference. A frame without
// reference covers the whole bitmap, however, and the viewers must then preserve all that has not changed.
bool CImageCompressor::AppendScreenCodecRecords(bool isKeyFrame, bool hasReturningTile, bool mayMiss)
{
    const std::span<const CRect> area = m_tileset->GetScreenCodecArea();
    // A key frame is waited for by those who join, and is coded without reference, in bands on several cores. The
    // screen codec brings the previous frame up to date as it codes, which saves reading the area again. A key frame
    // of few screen-codec tiles, a photograph's flat-looking parts, is likely to miss the budget, and takes this thread
    // alone: each band would deflate into the whole budget before the miss is known.
    const size_t screenCodecTiles = m_tileset->CountScreenCodecTiles();
    const bool hasFewTiles =
        screenCodecTiles * kFewScreenCodecTilesShare < static_cast<size_t>(m_tileset->GetTileCount());
    TsccUseOtherCores(*m_screenCodec, isKeyFrame && !hasFewTiles);
    TsccExpectMiss(*m_screenCodec, mayMiss && screenCodecTiles * kLikelyMissShare < m_tileset->CountChanges());
    const bool withReference = !isKeyFrame && !hasReturningTile;
    const TsccResult result = EncodeFrame(area, withReference, GetScreenCodecBudget(), true);
    if (result == TsccResult::Ok || result == TsccResult::DoesNotFit)
        m_tileset->MarkScreenCodecAreaCopied();
    m_hasMissedBudget = result == TsccResult::DoesNotFit;
    if (result == TsccResult::DoesNotFit)
    {
        m_tileset->MoveChangesToJpeg();
        return true;
    }
    if (result != TsccResult::Ok)
        return false;
    if (GetCodedFrame().size() <= kTsccEmptyFrameSize)
        return true;

    if (hasReturningTile)
        AppendRecord(m_blob, RecordType::PreservedRects, m_tileset->GetUnchangedArea());
    for (const CRect& rect : area)
        AppendRecord(m_blob, RecordType::ChangedRect, std::array{rect});
    AppendRecord(m_blob, RecordType::ScreenCodecFrame, std::array{GetBounds(*m_bitmap)}, GetCodedFrame());
    return true;
}

void CImageCompressor::EncodeJpegStrips(std::span<const std::vector<CRect>> strips,
                                        std::vector<std::vector<uint8_t>>& streams,
                                        const std::function<void()>& alongside, std::vector<size_t> which,
                                        std::span<const std::vector<CRect>> copies)
{
    // Most small frames have no JPEG tile.
    if (strips.empty())
    {
        if (alongside)
            alongside();
        return;
    }
    if (streams.size() < strips.size())
        streams.resize(strips.size());
    if (which.empty())
    {
        which.resize(strips.size());
        std::iota(which.begin(), which.end(), 0);
    }
    // The largest first, so that the last to end is a small one.
    std::ranges::stable_sort(which, std::greater(), [&](size_t strip) { return CountPixels(strips[strip]); });
    const int64_t pixels = std::accumulate(which.begin(), which.end(), int64_t{0},
                                           [&](int64_t sum, size_t strip) { return sum + CountPixels(strips[strip]); });

    m_stripSamples.resize(m_workers.GetHelperCount() + 1);
    const auto encode = [&](size_t job, size_t worker) {
        const size_t strip = which[job];
        EncodeJpegStrip(strips[strip], streams[strip], worker,
                        copies.empty() ? std::span<const CRect>() : std::span<const CRect>(copies[strip]));
    };
    const size_t mostHelpers = m_isKeyFrame ? SIZE_MAX : static_cast<size_t>(pixels / kStripPixelsPerHelper);
    m_workers.Run(which.size(), encode, alongside, pixels >= kLeastPixelsForThreads, mostHelpers);
}

void CImageCompressor::EncodeChangedJpegStrips(std::span<const std::vector<CRect>> guessed,
                                               std::span<const std::vector<CRect>> strips)
{
    std::vector<std::vector<uint8_t>> streams(strips.size());
    std::vector<bool> isTaken(guessed.size());
    std::vector<size_t> changed;
    for (size_t strip = 0; strip < strips.size(); ++strip)
    {
        size_t same = 0;
        while (same < guessed.size() && (isTaken[same] || guessed[same] != strips[strip]))
            ++same;
        if (same == guessed.size())
            changed.push_back(strip);
        else
        {
            isTaken[same] = true;
            streams[strip] = std::move(m_jpegStreams[same]);
        }
    }
    if (!changed.empty())
        EncodeJpegStrips(strips, streams, {}, std::move(changed));
    m_jpegStreams = std::move(streams);
}

bool CImageCompressor::AppendJpegRecords(std::span<const std::vector<CRect>> strips)
{
    bool isComplete = true;
    for (size_t strip = 0; strip < strips.size(); ++strip)
    {
        const std::vector<uint8_t>& stream = m_jpegStreams[strip];
        if (stream.empty())
            isComplete = false;
        else
            AppendRecord(m_blob, RecordType::JpegStrip, strips[strip], stream);
    }
    return isComplete;
}

TsccResult CImageCompressor::EncodeFrame(std::span<const CRect> area, bool withReference, size_t budget,
                                         bool copiesIntoPreviousFrame)
{
    m_codedHeader.biSizeImage = static_cast<DWORD>(budget);
    DWORD frameFlags = 0;
    return TsccCompress(*m_screenCodec, m_codedHeader, m_codedFrame.data(), MakeTsccHeader(*m_bitmap, BI_RGB),
                        m_bitmap->GetBits(), frameFlags, withReference ? m_previousFrame->GetBits() : nullptr, area,
                        copiesIntoPreviousFrame ? m_previousFrame->GetBits() : nullptr);
}

std::span<const uint8_t> CImageCompressor::GetCodedFrame() const
{
    return m_codedFrame.GetSpan().first(m_codedHeader.biSizeImage);
}

size_t CImageCompressor::GetScreenCodecBudget() const
{
    const uint64_t frameBudget = m_codedFrame.size();
    const int tileCount = m_tileset->GetTileCount();
    const uint64_t share = tileCount > 0 ? frameBudget * m_tileset->CountScreenCodecTiles() / tileCount : 0;
    const uint64_t untiledShare = m_tileset->GetUntiledPixelCount() / kUntiledPixelsPerByte;
    return static_cast<size_t>(std::min(frameBudget, std::max(share, kLeastTileShare) + untiledShare));
}

// The strip data of a record: the JPEG stream of the rectangles side by side, its header abbreviated where the viewers
// allow. Strips are coded on several threads at once, so this reads nothing that changes meanwhile, and writes only the
// stream and the samples of the worker of that number.
void CImageCompressor::EncodeJpegStrip(std::span<const CRect> rects, std::vector<uint8_t>& stream, size_t worker,
                                       std::span<const CRect> copies)
{
    if (copies.empty())
        SaveRectsAsJpeg(*m_bitmap, rects, stream, m_stripSamples[worker]);
    else
        SaveRectsAsJpeg(*m_bitmap, rects, stream, m_stripSamples[worker], *m_previousFrame, copies);
    if (m_abbreviateJpegHeaders)
        AbbreviateJpegHeader(stream);
}
} // namespace CorvaneClient
