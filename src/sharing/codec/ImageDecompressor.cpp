#include "sharing/codec/ImageDecompressor.h"

#include "foundation/Log.h"
#include "foundation/OSBitmap.h"
#include "sharing/codec/BlobRecords.h"
#include "sharing/codec/JpegHeaders.h"
#include "sharing/codec/JpegStrip.h"
#include "sharing/codec/RunLength.h"

#include <algorithm>

namespace CorvaneClient
{
namespace
{
// By halves, since adding thousands of rectangles one by one takes quadratic time.
CRegion Unite(std::span<const CRect> rects)
{
    if (rects.size() <= 1)
        return CRegion(rects.empty() ? CRect() : rects.front());
    const size_t half = rects.size() / 2;
    CRegion region = Unite(rects.first(half));
    region.Union(Unite(rects.subspan(half)));
    return region;
}

CRect GetBoundingBox(std::span<const CRect> rects)
{
    CRect box = rects.empty() ? CRect() : rects.front();
    for (const CRect& rect : rects)
        box |= rect;
    return box;
}

// More strips than this are placed one after the other, without asking whether they overlap.
constexpr size_t kMostStripsPlacedAtOnce = 64;
// A blob's strips take a worker for each so many pixels of them, one at least, besides the calling thread: the threads
// slow each other down in the memory that they share, and fewer cost less CPU time. A 1080p photograph or video takes
// one, a 2160p photograph four, whose wall time stays well inside a frame's interval. Key frames take the same: all
// seven took a tenth more CPU time for 2 ms less wall time of a 1080p photograph's.
constexpr int64_t kStripPixelsPerHelper = 2'000'000;

// Whether each strip can be placed as soon as it is decoded, on the thread that decoded it: when the strips are the
// last records, as a presenter writes them, lie apart, and follow no screen-codec frame, which would be applied
// meanwhile. An 8-bit bitmap takes GDI, on this thread.
bool CanPlaceAtOnce(std::span<const BlobRecord> records, std::span<const size_t> strips, const COSBitmap& target)
{
    const auto isFrame = [](const BlobRecord& record) { return record.type == RecordType::ScreenCodecFrame; };
    if (target.GetBytesPerPixel() == 1 || strips.empty() || strips.size() > kMostStripsPlacedAtOnce ||
        strips.back() - strips.front() + 1 != strips.size() || strips.back() + 1 != records.size() ||
        std::ranges::any_of(records.first(strips.front()), isFrame))
        return false;
    std::vector<CRect> boxes;
    for (const size_t strip : strips)
        boxes.push_back(GetBoundingBox(records[strip].rects));
    for (size_t first = 0; first < boxes.size(); ++first)
    {
        for (size_t second = first + 1; second < boxes.size(); ++second)
        {
            if (!(boxes[first] & boxes[second]).IsRectEmpty())
                return false;
        }
    }
    return true;
}
} // namespace

CImageDecompressor::CImageDecompressor() = default;
CImageDecompressor::~CImageDecompressor() = default;

void CImageDecompressor::Start(std::shared_ptr<COSBitmap> bitmap)
{
    Stop();
    SetTarget(std::move(bitmap));
    // The first frame is a key frame, whose strips the threads decode.
    m_workers.Prepare();
}

void CImageDecompressor::Stop()
{
    if (m_screenCodec)
        TsccDecompressEnd(*m_screenCodec);
    m_screenCodec.reset();
    m_decodedStrips = std::vector<DecodedJpeg>();
    m_stripSamples = std::vector<CDecodedPlanes>();
}

void CImageDecompressor::SetTarget(std::shared_ptr<COSBitmap> bitmap)
{
    m_target = std::move(bitmap);
    m_hasDecoded = false;
    if (!m_screenCodec)
        m_screenCodec = TsccOpen();
}

void CImageDecompressor::DecompressInto(std::shared_ptr<COSBitmap> bitmap, std::span<const uint8_t> blob)
{
    SetTarget(std::move(bitmap));
    Decompress(blob);
}

void CImageDecompressor::Decompress(std::span<const uint8_t> blob)
{
    const bool isReady = m_screenCodec && m_target && FitsBlobCoordinates(*m_target);
    if (!isReady || blob.empty())
        return LogError(L"A desktop image of %u bytes could not be decoded", static_cast<unsigned>(blob.size()));
    // Also when a part of the blob failed: what did decode is shown, and the blobs that follow build on it. Otherwise
    // one bad strip of a first key frame would keep the viewer waiting for the presenter's next key frame.
    m_hasDecoded = true;
    if (!DecodeBody(static_cast<ImageFormat>(blob.front()), blob.subspan(1)))
        LogError(L"A desktop image of %u bytes was not decoded whole", static_cast<unsigned>(blob.size()));
}

bool CImageDecompressor::DecodeBody(ImageFormat format, std::span<const uint8_t> body)
{
    const CRect bounds = GetBounds(*m_target);
    switch (format)
    {
    case ImageFormat::RawPixels:
        m_updatedRegion = CRegion(bounds);
        return DecodeRawPixels(body);
    case ImageFormat::JpegOnly:
        m_updatedRegion = CRegion(bounds);
        return DecodeJpegStrip(body, std::array{bounds});
    case ImageFormat::TsccOnly:
        if (body.empty())
            return true;
        m_updatedRegion = CRegion(bounds);
        return DecodeFrame(body);
    case ImageFormat::TiledTsccJpeg:
        return DecodeRecords(body);
    }
    return false;
}

bool CImageDecompressor::DecodeRawPixels(std::span<const uint8_t> pixels)
{
    if (pixels.size() != m_target->GetImageSize())
        return false;
    std::ranges::copy(pixels, m_target->GetBits());
    return true;
}

bool CImageDecompressor::DecodeRecords(std::span<const uint8_t> body)
{
    m_updatedRegion.SetEmpty();
    const std::vector<BlobRecord> records = ReadRecords(body, GetBounds(*m_target));

    // The strips are decoded on other cores while the records before the first of them are applied here, and then
    // everything is placed in the order of the records, unless the order cannot matter.
    std::vector<size_t> strips;
    int64_t stripPixels = 0;
    for (size_t index = 0; index < records.size(); ++index)
    {
        if (records[index].type != RecordType::JpegStrip)
            continue;
        strips.push_back(index);
        stripPixels += CountPixels(records[index].rects);
    }
    if (m_decodedStrips.size() < strips.size())
        m_decodedStrips.resize(strips.size());
    // Placed while it is still in the cache, where nothing else is placed meanwhile.
    const bool placesAtOnce = CanPlaceAtOnce(records, strips, *m_target);
    std::vector<char> isDecoded(strips.size());
    m_stripSamples.resize(m_workers.GetHelperCount() + 1);
    const auto decode = [&](size_t strip, size_t worker) {
        const BlobRecord& record = records[strips[strip]];
        DecodedJpeg& decoded = m_decodedStrips[strip];
        const std::vector<uint8_t> jpeg = RestoreJpegHeader(record.data);
        isDecoded[strip] = placesAtOnce
                               ? LoadRectsFromJpeg(*m_target, record.rects, jpeg, decoded, m_stripSamples[worker])
                               : DecodeJpeg(*m_target, record.rects, jpeg, decoded);
    };

    // A damaged frame or strip does not keep the others from being shown.
    bool isComplete = true;
    std::vector<CRect> preserved;
    std::vector<CRect> updated;
    const size_t firstStrip = strips.empty() ? records.size() : strips.front();
    m_workers.Run(
        strips.size(), decode,
        [&] {
            for (size_t index = 0; index < firstStrip; ++index)
                isComplete &= DecodeRecord(records[index], preserved, updated);
        },
        stripPixels >= kLeastPixelsForThreads,
        static_cast<size_t>(std::max<int64_t>(1, stripPixels / kStripPixelsPerHelper)));
    for (size_t index = firstStrip, strip = 0; index < records.size(); ++index)
    {
        const BlobRecord& record = records[index];
        if (record.type != RecordType::JpegStrip)
            isComplete &= DecodeRecord(record, preserved, updated);
        else
        {
            for (const CRect& rect : record.rects)
                updated.push_back(FlipRows(rect, m_target->GetHeight()));
            isComplete &=
                isDecoded[strip] && (placesAtOnce || PlaceDecodedJpeg(*m_target, record.rects, m_decodedStrips[strip]));
            ++strip;
        }
    }
    m_updatedRegion = Unite(updated);
    return isComplete;
}

// Any record but a JPEG strip.
bool CImageDecompressor::DecodeRecord(const BlobRecord& record, std::vector<CRect>& preserved,
                                      std::vector<CRect>& updated)
{
    if (record.type == RecordType::PreservedRects)
        preserved.insert(preserved.end(), record.rects.begin(), record.rects.end());
    else if (record.type == RecordType::ScreenCodecFrame)
    {
        // A presenter lists the area as a region does; another peer's list is made so first.
        if (IsListedAsRegion(preserved))
            return DecodeFrame(record.data, preserved);
        return DecodeFrame(record.data, Unite(preserved).GetRects());
    }
    else
    {
        for (const CRect& rect : record.rects)
            updated.push_back(FlipRows(rect, m_target->GetHeight()));
    }
    return true;
}

// Leaves the pixels within `preserved` as they are, which the frame covers with zeros or old pixels.
bool CImageDecompressor::DecodeFrame(std::span<const uint8_t> frame, std::span<const CRect> preserved)
{
    BITMAPINFOHEADER codedHeader = MakeTsccHeader(*m_target, kTsccFourCc);
    codedHeader.biSizeImage = static_cast<DWORD>(frame.size());
    const BITMAPINFOHEADER targetHeader = MakeTsccHeader(*m_target, BI_RGB);
    return TsccDecompress(*m_screenCodec, codedHeader, frame.data(), targetHeader, m_target->GetBits(), preserved) ==
           TsccResult::Ok;
}

bool CImageDecompressor::DecodeJpegStrip(std::span<const uint8_t> strip, std::span<const CRect> rects)
{
    return LoadRectsFromJpeg(*m_target, rects, RestoreJpegHeader(strip));
}
} // namespace CorvaneClient
