#include "sharing/codec/JpegStrip.h"

#include "foundation/BufferStream.h"
#include "foundation/OSBitmap.h"
#include "graphics/Bitmap.h"
#include "graphics/ImageFiles.h"
#include "graphics/Startup.h"
#include "sharing/codec/BlobRecords.h"
#include "sharing/codec/JpegHeaders.h"

#include <algorithm>
#include <cstring>

namespace CorvaneClient
{
namespace
{
constexpr ULONG kJpegQuality = 50;
// An encoder may round the image up to whole blocks.
constexpr int64_t kJpegBlockSize = 16;
constexpr int kRgbBits = 32;

Gdiplus::PixelFormat GetPixelFormat(const COSBitmap& bitmap)
{
    constexpr Gdiplus::PixelFormat kFormatsBySize[] = {
        PixelFormatUndefined, PixelFormat8bppIndexed, PixelFormat16bppRGB555, PixelFormat24bppRGB, PixelFormat32bppRGB};
    return kFormatsBySize[bitmap.GetBytesPerPixel()];
}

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

// Runs `access` on the image's pixels, and passes on whether it succeeded.
template <class Access>
bool WithLockedPixels(QDBitmap& image, Gdiplus::ImageLockMode mode, Gdiplus::PixelFormat format, Access access)
{
    Gdiplus::BitmapData pixels{};
    if (FAILED(image.LockBits(RectF(0, 0, image.GetWidth(), image.GetHeight()), mode, format, pixels)))
        return false;
    const bool isDone = access(pixels);
    return SUCCEEDED(image.UnlockBits(pixels)) && isDone;
}

// Calls copy(stripRow, bitmapRow, size) for each row of each rectangle.
template <class Bitmap, class Copy>
bool CopyRows(QDBitmap& image, Gdiplus::ImageLockMode mode, Bitmap& bitmap, std::span<const CRect> rects, Copy copy)
{
    return WithLockedPixels(image, mode, GetPixelFormat(bitmap), [&](const Gdiplus::BitmapData& strip) {
        BYTE* corner = static_cast<BYTE*>(strip.Scan0);
        for (const CRect& rect : rects)
        {
            const size_t size = rect.Width() * bitmap.GetBytesPerPixel();
            for (int row = 0; row < rect.Height(); ++row)
                copy(corner + row * strip.Stride, bitmap.GetPixelAddress(rect.left, rect.top + row), size);
            corner += size;
        }
        return true;
    });
}

bool CopyColorTable(const COSBitmap& source, QDBitmap& image)
{
    struct
    {
        UINT flags = 0;
        UINT count = kColorTableEntries;
        ARGB entries[kColorTableEntries];
    } palette;
    std::ranges::transform(std::span(source.GetBitmapInfo()->bmiColors, kColorTableEntries), palette.entries,
                           [](RGBQUAD c) { return Gdiplus::Color(c.rgbRed, c.rgbGreen, c.rgbBlue).GetValue(); });
    return SUCCEEDED(image.SetPalette(reinterpret_cast<const Gdiplus::ColorPalette*>(&palette)));
}

std::vector<uint8_t> SaveAsJpeg(const QDBitmap& image)
{
    ULONG quality = kJpegQuality;
    const Gdiplus::EncoderParameters parameters{
        1, {{Gdiplus::EncoderQuality, 1, Gdiplus::EncoderParameterValueTypeLong, &quality}}};
    const CComPtr<CWriteableBufferStream> stream = CreateWriteableBufferStream();
    CLSID encoder{};
    if (GetEncoderClsid(kMimeTypeJpeg, encoder) < 0 || FAILED(image.Save(stream, encoder, &parameters)))
        return {};
    return stream->Detach();
}

// GDI finds the nearest colours of the table. Taken for a bottom-up bitmap, the strip is the right way up.
bool DrawWithColorTable(QDBitmap& image, COSBitmap& target, std::span<const CRect> rects)
{
    const CAutoCompatibleDC dc;
    const CAutoSelectObject selection(dc, target.GetHBitmap());
    if (GetCurrentObject(dc, OBJ_BITMAP) != target.GetHBitmap())
        return false;

    return WithLockedPixels(image, Gdiplus::ImageLockModeRead, PixelFormat32bppRGB, [&](const auto& strip) {
        if (strip.Stride <= 0)
            return false;
        int x = 0;
        for (const CRect& rect : rects)
        {
            const DibHeader header = CreateBitmapInfoHeader(strip.Stride / sizeof(RGBQUAD), rect.Height(), kRgbBits);
            const CRect place = FlipRows(rect, target.GetHeight());
            SetDIBitsToDevice(dc, place.left, place.top, place.Width(), place.Height(), x, 0, 0, place.Height(),
                              strip.Scan0, header.AsBitmapInfo(), DIB_RGB_COLORS);
            x += rect.Width();
        }
        return GdiFlush() != FALSE;
    });
}

// Asked before decoding, since a few bytes can announce gigabytes.
bool IsPlausible(CSize announced, CSize needed, const COSBitmap& target)
{
    const int64_t mostPixels = (target.GetWidth() + kJpegBlockSize) * (target.GetHeight() + kJpegBlockSize);
    return announced.cx >= needed.cx && announced.cy >= needed.cy && int64_t{announced.cx} * announced.cy <= mostPixels;
}
} // namespace

std::vector<uint8_t> SaveRectsAsJpeg(const COSBitmap& source, std::span<const CRect> rects)
{
    const std::optional<CSize> size = MeasureStrip(rects);
    if (!QDStarted() || !size || size->cx == 0 || size->cy == 0 ||
        std::ranges::any_of(rects, [&](const CRect& rect) { return rect.Height() != size->cy; }))
        return {};

    const Gdiplus::PixelFormat format = GetPixelFormat(source);
    QDBitmap image(size->cx, size->cy, format);
    if (format == PixelFormat8bppIndexed && !CopyColorTable(source, image))
        return {};
    const auto copy = [](BYTE* stripRow, const BYTE* row, size_t count) { std::memcpy(stripRow, row, count); };
    return CopyRows(image, Gdiplus::ImageLockModeWrite, source, rects, copy) ? SaveAsJpeg(image)
                                                                             : std::vector<uint8_t>();
}

bool LoadRectsFromJpeg(COSBitmap& target, std::span<const CRect> rects, std::span<const uint8_t> jpeg)
{
    const std::optional<CSize> needed = MeasureStrip(rects);
    const std::optional<CSize> announced = ReadJpegSize(jpeg);
    if (!QDStarted() || !needed || !announced || !IsPlausible(*announced, *needed, target))
        return false;
    const std::shared_ptr<QDBitmap> image = QDBitmapFromBytes(jpeg);
    if (!image || CSize(image->GetWidth(), image->GetHeight()) != *announced)
        return false;

    if (GetPixelFormat(target) == PixelFormat8bppIndexed)
        return DrawWithColorTable(*image, target, rects);
    const auto copy = [](const BYTE* stripRow, BYTE* row, size_t count) { std::memcpy(row, stripRow, count); };
    return CopyRows(*image, Gdiplus::ImageLockModeRead, target, rects, copy);
}
} // namespace CorvaneClient
