#include "sharing/codec/JpegStrip.h"

#include "foundation/OSBitmap.h"
#include "sharing/codec/BlobRecords.h"
#include "sharing/codec/DecodedPlanes.h"
#include "sharing/codec/StreamedCopy.h"
#include "sharing/codec/YCbCrPlanes.h"

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <ranges>

#include <jpeglib.h>
#include <jpegint.h>
#include <jerror.h>
#undef MAX
#undef MIN

namespace CorvaneClient
{
namespace
{
constexpr int kJpegQuality = 50;
// An encoder may round the image up to whole blocks.
constexpr int64_t kJpegBlockSize = 16;
constexpr int kRgbBits = 32;
constexpr int kRgbSize = 3;
constexpr int kRgbxSize = 4;
// A first guess at the size of a stream, which grows when it is too small.
constexpr size_t kLeastStreamSize = 4096;
constexpr size_t kPixelsPerStreamByte = 4;

// Nothing when no JPEG image can be so wide.
std::optional<CSize> MeasureStrip(std::span<const CRect> rects)
{
    CSize size;
    for (const CRect& rect : rects)
    {
        size = {size.cx + rect.Width(), std::max<int>(size.cy, rect.Height())};
        if (size.cx > UINT16_MAX)
            return std::nullopt;
    }
    return size;
}

// Asked before decoding, since a few bytes can announce gigabytes.
bool IsPlausible(CSize announced, CSize needed, const COSBitmap& target)
{
    const int64_t mostPixels = (target.GetWidth() + kJpegBlockSize) * (target.GetHeight() + kJpegBlockSize);
    return announced.cx >= needed.cx && announced.cy >= needed.cy && int64_t{announced.cx} * announced.cy <= mostPixels;
}

// The library reports a fatal error by a jump back to the call that it failed, and warnings not at all: a damaged
// stream still gives a picture, as it would in any viewer.
struct JpegErrors
{
    jpeg_error_mgr manager;
    std::jmp_buf failure;
};

[[noreturn]] void JumpBack(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->failure, 1);
}

void Ignore(j_common_ptr) {}

void UseErrors(jpeg_common_struct& info, JpegErrors& errors)
{
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JumpBack;
    errors.manager.output_message = Ignore;
}

// Each scan of a progressive stream costs a pass over the image, and a few bytes make one; peers write a single scan.
constexpr int kMostScans = 64;

void LimitScans(j_common_ptr info)
{
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMostScans)
        JumpBack(info);
}

// Writes the stream into a vector, which grows by halves.
struct VectorDestination
{
    jpeg_destination_mgr manager;
    std::vector<uint8_t>* stream;
    size_t firstSize;
};

VectorDestination& GetDestination(j_compress_ptr info)
{
    return *reinterpret_cast<VectorDestination*>(info->dest);
}

void ResizeOrFail(j_compress_ptr info, size_t size)
{
    std::vector<uint8_t>& stream = *GetDestination(info).stream;
    const size_t used = stream.size() - GetDestination(info).manager.free_in_buffer;
    bool isResized = true;
    try
    {
        stream.resize(size);
    }
    catch (const std::bad_alloc&)
    {
        isResized = false;
    }
    // Only now, since the jump must not leave a handler.
    if (!isResized)
        ERREXIT(info, JERR_OUT_OF_MEMORY);
    GetDestination(info).manager.next_output_byte = stream.data() + used;
    GetDestination(info).manager.free_in_buffer = stream.size() - used;
}

void BeginStream(j_compress_ptr info)
{
    GetDestination(info).stream->clear();
    ResizeOrFail(info, std::max(GetDestination(info).firstSize, GetDestination(info).stream->capacity()));
}

boolean GrowStream(j_compress_ptr info)
{
    // The library calls this when the whole buffer is full.
    GetDestination(info).manager.free_in_buffer = 0;
    ResizeOrFail(info, GetDestination(info).stream->size() * 3 / 2);
    return TRUE;
}

void EndStream(j_compress_ptr info)
{
    GetDestination(info).stream->resize(GetDestination(info).stream->size() -
                                        GetDestination(info).manager.free_in_buffer);
}

// Pixels in the layouts that the library reads and writes.
RGBQUAD ReadRgb555(const uint8_t* pixel)
{
    const auto widen = [](unsigned value) { return static_cast<BYTE>(value << 3 | value >> 2); };
    const unsigned value = pixel[0] | pixel[1] << 8;
    return {widen(value & 0x1F), widen(value >> 5 & 0x1F), widen(value >> 10 & 0x1F)};
}

void WriteRgb555(const uint8_t* bgr, uint8_t* pixel)
{
    const unsigned value = bgr[0] >> 3 | (bgr[1] >> 3) << 5 | (bgr[2] >> 3) << 10;
    pixel[0] = LOBYTE(value);
    pixel[1] = HIBYTE(value);
}

// One row of the strip, made of the same row of each rectangle.
class CStripRows
{
public:
    CStripRows(const COSBitmap& source, std::span<const CRect> rects, int width)
        : m_source(source), m_rects(rects), m_isCopied(rects.size() > 1 || source.GetBytesPerPixel() < kRgbSize),
          m_row(m_isCopied ? width * GetComponentCount() : 0)
    {
    }

    int GetComponentCount() const { return m_source.GetBytesPerPixel() == kRgbxSize ? kRgbxSize : kRgbSize; }
    J_COLOR_SPACE GetColorSpace() const { return GetComponentCount() == kRgbxSize ? JCS_EXT_BGRX : JCS_EXT_BGR; }

    JSAMPROW GetRow(int index)
    {
        if (!m_isCopied)
            return const_cast<JSAMPROW>(m_source.GetPixelAddress(m_rects[0].left, m_rects[0].top + index));
        uint8_t* out = m_row.data();
        for (const CRect& rect : m_rects)
            out = CopyRow(m_source.GetPixelAddress(rect.left, rect.top + index), rect.Width(), out);
        return m_row.data();
    }

private:
    uint8_t* CopyRow(const uint8_t* in, int width, uint8_t* out) const
    {
        const RGBQUAD* const colors = m_source.GetBitmapInfo()->bmiColors;
        switch (m_source.GetBytesPerPixel())
        {
        case 1:
            for (int x = 0; x < width; ++x, out += kRgbSize)
                std::memcpy(out, &colors[in[x]], kRgbSize);
            return out;
        case 2:
            for (int x = 0; x < width; ++x, in += 2, out += kRgbSize)
            {
                const RGBQUAD color = ReadRgb555(in);
                std::memcpy(out, &color, kRgbSize);
            }
            return out;
        default:
            const size_t size = static_cast<size_t>(width) * m_source.GetBytesPerPixel();
            std::memcpy(out, in, size);
            return out + size;
        }
    }

    const COSBitmap& m_source;
    std::span<const CRect> m_rects;
    bool m_isCopied;
    std::vector<uint8_t> m_row;
};

// Nothing that needs destroying may live here: a failure jumps straight back to the start. `begin` sees the coder
// once it has started, `write` hands the library the rows, and `isRaw` says whether they are ready-made samples.
template <class Begin, class Write>
bool Encode(CSize size, J_COLOR_SPACE colorSpace, int components, bool isRaw, Begin&& begin, Write&& write,
            std::vector<uint8_t>& jpeg)
{
    jpeg_compress_struct info{};
    JpegErrors errors;
    UseErrors(reinterpret_cast<jpeg_common_struct&>(info), errors);
    const size_t firstSize = std::max(kLeastStreamSize, static_cast<size_t>(size.cx * size.cy) / kPixelsPerStreamByte);
    VectorDestination destination{{}, &jpeg, firstSize};
    destination.manager.init_destination = BeginStream;
    destination.manager.empty_output_buffer = GrowStream;
    destination.manager.term_destination = EndStream;
    if (setjmp(errors.failure))
    {
        jpeg_destroy_compress(&info);
        jpeg.clear();
        return false;
    }

    jpeg_create_compress(&info);
    info.dest = &destination.manager;
    info.image_width = size.cx;
    info.image_height = size.cy;
    info.input_components = components;
    info.in_color_space = colorSpace;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kJpegQuality, TRUE);
    // At this quality the fast transform loses a hundredth of a decibel, and saves a sixth of the time.
    info.dct_method = JDCT_IFAST;
    info.raw_data_in = isRaw;
    jpeg_start_compress(&info, TRUE);
    begin(info);
    while (info.next_scanline < info.image_height)
        write(info);
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

bool EncodeRows(CStripRows& rows, CSize size, std::vector<uint8_t>& jpeg)
{
    const auto write = [&](jpeg_compress_struct& info) {
        JSAMPROW row = rows.GetRow(info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    };
    return Encode(
        size, rows.GetColorSpace(), rows.GetComponentCount(), false, [](jpeg_compress_struct&) {}, write, jpeg);
}

// The library takes raw samples a row of blocks at a time, over the strip's whole width, and then transforms them a
// block at a time from left to right: the samples of 30,000 columns (720 KB) outgrew a core's cache between the two.
// So they are made as its transform of each row of blocks reaches them, kColumns at a time, and it reads them from the
// core's first cache. The library does not offer that, but it calls its transform through a table of its modules, in
// the order of the blocks in the stream, a row of a component's blocks of one column of blocks at a time: the one
// entry put in front of it is all that differs, and the stream stays the library's.
using Transform = void (*)(j_compress_ptr, jpeg_component_info*, JSAMPARRAY, JBLOCKROW, JDIMENSION, JDIMENSION,
                           JDIMENSION);

// The rectangles to copy of each of a strip's rectangles, by their index in the strip.
struct StripCopies
{
    COSBitmap* into = nullptr;
    std::vector<std::span<const CRect>> byRect;

    StripCopies(COSBitmap& copy, std::span<const CRect> rects, std::span<const CRect> copies) : into(&copy)
    {
        byRect.reserve(rects.size());
        // In the order of the rectangles, as a strip's copies are made: each rectangle's copies follow each other.
        std::span<const CRect> rest = copies;
        for (const CRect& rect : rects)
        {
            size_t count = 0;
            while (count < rest.size() && (rest[count] & rect) == rest[count])
                ++count;
            byRect.push_back(rest.first(count));
            rest = rest.subspan(count);
        }
        if (!rest.empty())
            into = nullptr;
    }

    // Rows `first` to `first + rows` of the strip, from column `begin` to column `end`.
    void Copy(const COSBitmap& source, std::span<const CRect> rects, int first, int rows, int begin, int end) const
    {
        int left = 0;
        for (size_t index = 0; index < rects.size() && left < end; left += rects[index++].Width())
        {
            const CRect& rect = rects[index];
            const int from = std::max(begin, left);
            const int to = std::min(end, left + rect.Width());
            if (from >= to)
                continue;
            const CRect part(rect.left + from - left, rect.top + first, rect.left + to - left, rect.top + first + rows);
            for (const CRect& piece : byRect[index])
            {
                const CRect copied = piece & part;
                if (!copied.IsRectEmpty())
                    StreamRect(*into, source, copied);
            }
        }
    }

    // All at once, where the samples were not made so.
    void CopyAll(const COSBitmap& source) const
    {
        for (const std::span<const CRect> pieces : byRect)
        {
            for (const CRect& piece : pieces)
                StreamRect(*into, source, piece);
        }
    }
};

struct ColumnsOfSamples
{
    Transform transform;
    CYCbCrPlanes* planes;
    const COSBitmap* source;
    std::span<const CRect> rects;
    int width;
    int first;      // The row of the strip that the rows of blocks begin at.
    int begin, end; // The columns of luminance in the planes.
    const StripCopies* copies;
};

void FillAndTransform(j_compress_ptr info, jpeg_component_info* component, JSAMPARRAY rows, JBLOCKROW blocks,
                      JDIMENSION row, JDIMENSION column, JDIMENSION blockCount)
{
    ColumnsOfSamples& samples = *static_cast<ColumnsOfSamples*>(info->client_data);
    const int scale = component->component_index == 0 ? 1 : 2;
    const int left = static_cast<int>(column) * scale;
    const int right = left + static_cast<int>(blockCount) * DCTSIZE * scale;
    if (left < samples.begin || right > samples.end)
    {
        samples.begin = static_cast<int>(left / kJpegBlockSize * kJpegBlockSize);
        samples.end = std::min(samples.begin + CYCbCrPlanes::kColumns, samples.width);
        samples.planes->Fill(*samples.source, samples.rects, samples.first, samples.begin, samples.end);
        // While the pixels that the samples were made of are in the core's cache.
        if (samples.copies)
            samples.copies->Copy(*samples.source, samples.rects, samples.first, CYCbCrPlanes::kRows, samples.begin,
                                 samples.end);
    }
    samples.transform(info, component, rows, blocks, row, column - samples.begin / scale, blockCount);
}

// The same stream, from colours made in one pass.
bool EncodePlanes(const COSBitmap& source, std::span<const CRect> rects, CSize size, std::vector<uint8_t>& jpeg,
                  CYCbCrPlanes& planes, const StripCopies* copies)
{
    ColumnsOfSamples samples{nullptr, &planes, &source, rects, size.cx, 0, 0, 0, copies};
    const auto begin = [&](jpeg_compress_struct& info) {
        samples.transform = info.fdct->forward_DCT;
        info.fdct->forward_DCT = FillAndTransform;
        info.client_data = &samples;
    };
    const auto write = [&](jpeg_compress_struct& info) {
        samples.first = static_cast<int>(info.next_scanline);
        samples.begin = samples.end = 0;
        jpeg_write_raw_data(&info, planes.GetRows(), CYCbCrPlanes::kRows);
    };
    return Encode(size, JCS_YCbCr, kRgbSize, true, begin, write, jpeg);
}

bool Resize(DecodedJpeg& decoded, size_t size)
{
    try
    {
        decoded.pixels.resize(size);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

// Whether the rectangles lie in bands of one height, one below the other and each band from left to right, as a
// presenter's strips do: then placing them row by row writes what placing them one after the other would.
bool LieInBands(std::span<const CRect> rects)
{
    for (size_t index = 1; index < rects.size(); ++index)
    {
        const CRect& last = rects[index - 1];
        const CRect& rect = rects[index];
        const bool isBeside = rect.top == last.top && rect.left >= last.right;
        if (rect.Height() != last.Height() || !(isBeside || rect.top >= last.bottom))
            return false;
    }
    return true;
}

// Writes row `row` of a decoded strip into the rectangles.
void PlaceRow(COSBitmap& target, std::span<const CRect> rects, int row, const uint8_t* in)
{
    const int pixelSize = target.GetBytesPerPixel();
    const size_t decodedPixelSize = pixelSize == kRgbxSize ? kRgbxSize : kRgbSize;
    for (const CRect& rect : rects)
    {
        if (row < rect.Height())
        {
            uint8_t* out = target.GetPixelAddress(rect.left, rect.top + row);
            if (pixelSize != 2)
                std::memcpy(out, in, static_cast<size_t>(rect.Width()) * pixelSize);
            else
            {
                const uint8_t* pixel = in;
                for (int x = 0; x < rect.Width(); ++x, pixel += kRgbSize, out += 2)
                    WriteRgb555(pixel, out);
            }
        }
        in += rect.Width() * decodedPixelSize;
    }
}

// Whether the stream is the colours of a presenter's strip of tiles: luminance and two colours at half the resolution
// each way, in one row of blocks, as wide as the strip, which CDecodedPlanes can place.
bool IsStripOfPlanes(const jpeg_decompress_struct& info, const COSBitmap& target, std::span<const CRect> rects,
                     CSize needed)
{
    const auto isSampled = [&](int component, int factor) {
        return info.comp_info[component].h_samp_factor == factor && info.comp_info[component].v_samp_factor == factor;
    };
    // One scan of the three components in their order, which the library transforms as it decodes.
    const auto isOneScanInOrder = [&] {
        return !info.inputctl->has_multiple_scans && info.comps_in_scan == kRgbSize &&
               std::ranges::all_of(std::views::iota(0, kRgbSize),
                                   [&](int index) { return info.cur_comp_info[index]->component_index == index; });
    };
    return CDecodedPlanes::CanPlace(target, rects, needed) && info.num_components == kRgbSize &&
           info.jpeg_color_space == JCS_YCbCr && isSampled(0, 2) && isSampled(1, 1) && isSampled(2, 1) &&
           info.image_height == static_cast<JDIMENSION>(needed.cy) &&
           info.image_width == static_cast<JDIMENSION>(needed.cx) && isOneScanInOrder();
}

// The library's inverse transform of a single scan goes from left to right a column of blocks at a time, every
// component's blocks of that column one after the other, through a table of its modules: the one entry put in front of
// it writes the samples into the window of CDecodedPlanes, which places them as they come. The stream and the samples
// stay the library's.
using InverseTransform = void (*)(j_decompress_ptr, jpeg_component_info*, JCOEFPTR, JSAMPARRAY, JDIMENSION);

struct WindowOfSamples
{
    std::array<InverseTransform, kRgbSize> transforms;
    CDecodedPlanes* planes;
};

void TransformIntoWindow(j_decompress_ptr info, jpeg_component_info* component, JCOEFPTR block, JSAMPARRAY rows,
                         JDIMENSION column)
{
    WindowOfSamples& window = *static_cast<WindowOfSamples*>(info->client_data);
    const int index = component->component_index;
    const int first = window.planes->GetFirstColumn(index);
    window.transforms[index](info, component, block, rows, static_cast<JDIMENSION>(static_cast<int>(column) - first));
    // The last component of a column of blocks.
    if (index == kRgbSize - 1)
        window.planes->Decoded(2 * static_cast<int>(column) + DCTSIZE * 2);
}

// Decodes only the rows that the rectangles need. As Encode(), it jumps back on failure.
// With `placeInto`, a stream of one row of blocks is written into its rectangles row by row, through a buffer of one
// row that stays in the cache: all of its entropy-coded data is read before the first row comes out, so that a stream
// that fails still changes nothing. The samples of one scan are placed as they are decoded: such a stream fails, if
// it does, before its data begins. False for `isPlaced` means that the rows are in `decoded`.
bool Decode(std::span<const uint8_t> jpeg, const COSBitmap& target, CSize needed, DecodedJpeg& decoded,
            std::span<const CRect> rects = {}, COSBitmap* placeInto = nullptr, CDecodedPlanes* planes = nullptr,
            bool* isPlaced = nullptr)
{
    jpeg_decompress_struct info{};
    JpegErrors errors;
    UseErrors(reinterpret_cast<jpeg_common_struct&>(info), errors);
    if (setjmp(errors.failure))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }

    jpeg_create_decompress(&info);
    jpeg_progress_mgr progress{LimitScans};
    info.progress = &progress;
    jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    const CSize announced(info.image_width, info.image_height);
    const bool hasRgbx = target.GetBytesPerPixel() == 1 || target.GetBytesPerPixel() == kRgbxSize;
    info.out_color_space = hasRgbx ? JCS_EXT_BGRX : JCS_EXT_BGR;
    decoded.stride = size_t{info.image_width} * (hasRgbx ? kRgbxSize : kRgbSize);
    const bool placesRows = placeInto && info.image_height <= static_cast<JDIMENSION>(info.max_v_samp_factor * DCTSIZE);
    if (!IsPlausible(announced, needed, target))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }

    if (placesRows && planes && IsStripOfPlanes(info, *placeInto, rects, needed))
    {
        // As the library's colours, made in one pass.
        info.raw_data_out = TRUE;
        jpeg_start_decompress(&info);
        WindowOfSamples window{{}, planes};
        for (int component = 0; component < kRgbSize; ++component)
        {
            window.transforms[component] = info.idct->inverse_DCT[component];
            info.idct->inverse_DCT[component] = TransformIntoWindow;
        }
        info.client_data = &window;
        // A damaged stream of one scan gives warnings, which change nothing, and no error once it has begun.
        jpeg_read_raw_data(&info, planes->Begin(*placeInto, rects, static_cast<int>(info.image_width)),
                           CDecodedPlanes::kRows);
        jpeg_destroy_decompress(&info);
        planes->End();
        if (isPlaced)
            *isPlaced = true;
        return true;
    }

    // The planes need no rows of pixels: a fresh viewer's first strips took a cleared row of the strip's width each.
    const int bufferedRows = placesRows ? 1 : needed.cy;
    if (!Resize(decoded, decoded.stride * bufferedRows))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    while (info.output_scanline < static_cast<JDIMENSION>(needed.cy))
    {
        const int index = static_cast<int>(info.output_scanline);
        JSAMPROW row = &decoded.pixels[(placesRows ? 0 : index) * decoded.stride];
        jpeg_read_scanlines(&info, &row, 1);
        if (placesRows)
            PlaceRow(*placeInto, rects, index, row);
    }
    jpeg_destroy_decompress(&info);
    if (isPlaced)
        *isPlaced = placesRows;
    return true;
}

// GDI finds the nearest colours of the table. Taken for a bottom-up bitmap, the strip is the right way up.
bool DrawWithColorTable(const DecodedJpeg& decoded, COSBitmap& target, std::span<const CRect> rects)
{
    const CAutoCompatibleDC dc;
    const CAutoSelectObject selection(dc, target.GetHBitmap());
    if (GetCurrentObject(dc, OBJ_BITMAP) != target.GetHBitmap())
        return false;

    int x = 0;
    for (const CRect& rect : rects)
    {
        const DibHeader header =
            CreateBitmapInfoHeader(static_cast<int>(decoded.stride / kRgbxSize), rect.Height(), kRgbBits);
        const CRect place = FlipRows(rect, target.GetHeight());
        SetDIBitsToDevice(dc, place.left, place.top, place.Width(), place.Height(), x, 0, 0, place.Height(),
                          decoded.pixels.data(), header.AsBitmapInfo(), DIB_RGB_COLORS);
        x += rect.Width();
    }
    return GdiFlush() != FALSE;
}
} // namespace

namespace
{
bool SaveRectsAsJpeg(const COSBitmap& source, std::span<const CRect> rects, std::vector<uint8_t>& jpeg,
                     CYCbCrPlanes& samples, const StripCopies* copies)
{
    jpeg.clear();
    const std::optional<CSize> size = MeasureStrip(rects);
    if (!size || size->cx == 0 || size->cy == 0 ||
        std::ranges::any_of(rects, [&](const CRect& rect) { return rect.Height() != size->cy; }))
        return false;
    if (CYCbCrPlanes::CanMake(source, rects, *size))
        return EncodePlanes(source, rects, *size, jpeg, samples, copies);
    CStripRows rows(source, rects, size->cx);
    return EncodeRows(rows, *size, jpeg);
}
} // namespace

bool SaveRectsAsJpeg(const COSBitmap& source, std::span<const CRect> rects, std::vector<uint8_t>& jpeg,
                     CYCbCrPlanes& samples)
{
    return SaveRectsAsJpeg(source, rects, jpeg, samples, nullptr);
}

bool SaveRectsAsJpeg(const COSBitmap& source, std::span<const CRect> rects, std::vector<uint8_t>& jpeg,
                     CYCbCrPlanes& samples, COSBitmap& copy, std::span<const CRect> copies)
{
    const StripCopies stripCopies(copy, rects, copies);
    if (!stripCopies.into)
    {
        // Copies that lie outside the rectangles, or out of their order.
        for (const CRect& piece : copies)
            copy.CopyRect(source, piece, piece.TopLeft());
        return SaveRectsAsJpeg(source, rects, jpeg, samples, nullptr);
    }
    const bool isCoded = SaveRectsAsJpeg(source, rects, jpeg, samples, &stripCopies);
    // Neither a strip coded from its rows, nor one that failed, has made all its copies.
    if (!isCoded || !CYCbCrPlanes::CanMake(source, rects, *MeasureStrip(rects)))
        stripCopies.CopyAll(source);
    EndStreamedCopies();
    return isCoded;
}

bool SaveRectsAsJpeg(const COSBitmap& source, std::span<const CRect> rects, std::vector<uint8_t>& jpeg)
{
    CYCbCrPlanes samples;
    return SaveRectsAsJpeg(source, rects, jpeg, samples);
}

std::vector<uint8_t> SaveRectsAsJpeg(const COSBitmap& source, std::span<const CRect> rects)
{
    std::vector<uint8_t> jpeg;
    SaveRectsAsJpeg(source, rects, jpeg);
    return jpeg;
}

bool DecodeJpeg(const COSBitmap& target, std::span<const CRect> rects, std::span<const uint8_t> jpeg,
                DecodedJpeg& decoded)
{
    const std::optional<CSize> needed = MeasureStrip(rects);
    return needed && !jpeg.empty() && Decode(jpeg, target, *needed, decoded);
}

bool PlaceDecodedJpeg(COSBitmap& target, std::span<const CRect> rects, const DecodedJpeg& decoded)
{
    const int pixelSize = target.GetBytesPerPixel();
    if (pixelSize == 1)
        return DrawWithColorTable(decoded, target, rects);

    const size_t decodedPixelSize = pixelSize == kRgbxSize ? kRgbxSize : kRgbSize;
    const uint8_t* corner = decoded.pixels.data();
    for (const CRect& rect : rects)
    {
        for (int row = 0; row < rect.Height(); ++row)
        {
            const uint8_t* in = corner + row * decoded.stride;
            uint8_t* out = target.GetPixelAddress(rect.left, rect.top + row);
            if (pixelSize != 2)
                std::memcpy(out, in, static_cast<size_t>(rect.Width()) * pixelSize);
            else
            {
                for (int x = 0; x < rect.Width(); ++x, in += kRgbSize, out += 2)
                    WriteRgb555(in, out);
            }
        }
        corner += rect.Width() * decodedPixelSize;
    }
    return true;
}

bool LoadRectsFromJpeg(COSBitmap& target, std::span<const CRect> rects, std::span<const uint8_t> jpeg,
                       DecodedJpeg& scratch, CDecodedPlanes& samples)
{
    const std::optional<CSize> needed = MeasureStrip(rects);
    if (!needed || jpeg.empty())
        return false;
    // GDI places the rows of an 8-bit bitmap.
    const bool canPlaceRows = target.GetBytesPerPixel() != 1 && LieInBands(rects);
    bool isPlaced = false;
    return Decode(jpeg, target, *needed, scratch, rects, canPlaceRows ? &target : nullptr, &samples, &isPlaced) &&
           (isPlaced || PlaceDecodedJpeg(target, rects, scratch));
}

bool LoadRectsFromJpeg(COSBitmap& target, std::span<const CRect> rects, std::span<const uint8_t> jpeg,
                       DecodedJpeg& scratch)
{
    CDecodedPlanes samples;
    return LoadRectsFromJpeg(target, rects, jpeg, scratch, samples);
}

bool LoadRectsFromJpeg(COSBitmap& target, std::span<const CRect> rects, std::span<const uint8_t> jpeg)
{
    DecodedJpeg scratch;
    return LoadRectsFromJpeg(target, rects, jpeg, scratch);
}
} // namespace CorvaneClient
