/*
 * Keeps an image in a DIB section, whose pixels the program can reach directly, and copies,
 * scales, greys and draws it. Adopt sets the header, section, bits and stride together and Free
 * resets them together; m_bits is null while there is no image. Copying and clearing a rectangle
 * begin with a check by Encloses, since the row operations after it write straight to memory.
 */
#include "foundation/OSBitmap.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <vector>

namespace
{
constexpr int kIndexedBits = 8;
constexpr int kHighColorBits = 16;
constexpr int kTrueColorBits = 24;
constexpr int kMaxBits = 32;

BYTE Luminance(int red, int green, int blue)
{
    // The weights add up to 100 and the 50 rounds to the nearest value: pure red gives (7650 + 50)
    // / 100 = 77, and white stays 255.
    return static_cast<BYTE>((30 * red + 59 * green + 11 * blue + 50) / 100);
}

BYTE StandardGreyIndex(const RGBQUAD& color)
{
    // The greys of the standard colour table, one for each band of luminance.
    constexpr BYTE kGreyIndices[] = {0, 17, 18, 235, 247, 238, 255};
    constexpr int kBandWidth = 40;
    // The highest luminance, 255, gives 255 / 40 = 6, the last entry, so the index stays in range.
    // A middle grey of 128 falls into band 3 and becomes 235.
    return kGreyIndices[Luminance(color.rgbRed, color.rgbGreen, color.rgbBlue) / kBandWidth];
}

void GreyHighColorPixel(BYTE* bytes)
{
    constexpr int kFieldBits = 5;
    constexpr int kFieldMask = (1 << kFieldBits) - 1;
    // Multiplying by this (1 + 32 + 1024 = 1057) repeats a value in the three colour fields.
    // Fields of 10, 20 and 30 have the average 20, and the pixel becomes 20 * 1057 = 21140, with
    // the top bit clear.
    constexpr int kInEveryField = 1 | 1 << kFieldBits | 1 << 2 * kFieldBits;

    WORD& pixel = *reinterpret_cast<WORD*>(bytes);
    const int sum = (pixel & kFieldMask) + (pixel >> kFieldBits & kFieldMask) + (pixel >> 2 * kFieldBits & kFieldMask);
    pixel = static_cast<WORD>(sum / 3 * kInEveryField);
}

void GreyTrueColorPixel(BYTE* pixel)
{
    // The bytes lie in the order blue, green, red. The luminance is calculated before any of them
    // is overwritten, and a fourth byte is left alone.
    pixel[0] = pixel[1] = pixel[2] = Luminance(pixel[2], pixel[1], pixel[0]);
}

int Scale(int position, int sourceLength, int destinationLength)
{
    // Rounds down, so a position below the destination length lands below the source length: from
    // 100 to 30 pixels, the last position 29 reads 96. The product is taken in 64 bits so that it
    // cannot overflow.
    return static_cast<int>(int64_t{position} * sourceLength / destinationLength);
}
} // namespace

COSBitmap::COSBitmap(const DibHeader& header, HBITMAP section, void* bits)
{
    Adopt(header, section, bits);
}

void COSBitmap::Adopt(const DibHeader& header, HBITMAP section, void* bits)
{
    // Wrapped before the check, so that the handle has an owner on the early return too.
    CBitmap owned(section);
    if (!section || !bits)
        return;
    m_header = header;
    m_section = std::move(owned);
    m_bits = static_cast<BYTE*>(bits);
    m_stride = static_cast<int>(GetDibStride(GetWidth(), GetBitsPerPixel()));
}

bool COSBitmap::Create(int width, int height, int bitsPerPixel)
{
    // The old image goes first, so a failed call leaves the bitmap empty.
    Free();
    const bool isDepthValid = bitsPerPixel > 0 && bitsPerPixel <= kMaxBits && bitsPerPixel % CHAR_BIT == 0;
    // Only depths of 8, 16, 24 and 32 bits pass. Dividing INT_MAX by the height tests the image
    // size without multiplying, which could overflow.
    if (width <= 0 || height <= 0 || !isDepthValid || GetDibStride(width, bitsPerPixel) > INT_MAX / height)
        return false;

    const DibHeader header = CreateBitmapInfoHeader(width, height, bitsPerPixel);
    void* bits = nullptr;
    const HBITMAP section = CreateDIBSection(nullptr, header.AsBitmapInfo(), DIB_RGB_COLORS, &bits, nullptr, 0);
    Adopt(header, section, bits);
    return m_bits != nullptr;
}

bool COSBitmap::Free()
{
    m_header = {};
    m_section.Reset();
    m_stride = 0;
    return std::exchange(m_bits, nullptr) != nullptr;
}

bool COSBitmap::CopyFrom(const COSBitmap& other)
{
    // Create would free the very bits that are to be copied.
    if (&other == this)
        return m_bits != nullptr;
    // Create takes positive sizes only, so a source without an image gives false and leaves this
    // bitmap empty.
    if (!Create(other.GetWidth(), other.GetHeight(), other.GetBitsPerPixel()))
        return false;
    std::memcpy(m_bits, other.m_bits, GetImageSize());
    return true;
}

bool COSBitmap::StretchFrom(const COSBitmap& source)
{
    const auto isUsable = [](const COSBitmap& bitmap) {
        return bitmap.GetWidth() > 0 && bitmap.GetHeight() > 0 && bitmap.GetBitsPerPixel() == kMaxBits;
    };
    // Pixels are copied below as whole 32-bit values, so both bitmaps must have that depth.
    if (!isUsable(source) || !isUsable(*this))
        return false;

    // The source column for each x is the same in every row, so it is worked out once.
    std::vector<int> sourceColumns(GetWidth());
    for (int x = 0; x < GetWidth(); ++x)
        sourceColumns[x] = Scale(x, source.GetWidth(), GetWidth());

    for (int y = 0; y < GetHeight(); ++y)
    {
        const int sourceY = Scale(y, source.GetHeight(), GetHeight());
        const auto* from = reinterpret_cast<const uint32_t*>(source.GetPixelAddress(0, sourceY));
        auto* to = reinterpret_cast<uint32_t*>(GetPixelAddress(0, y));
        std::ranges::transform(sourceColumns, to, [from](int column) { return from[column]; });
    }
    return true;
}

bool COSBitmap::Encloses(CPoint topLeft, int64_t width, int64_t height) const
{
    // The sums are taken in 64 bits, so large coordinates cannot wrap round and pass. Without an
    // image even an empty rectangle is refused.
    return m_bits && topLeft.x >= 0 && topLeft.y >= 0 && width >= 0 && height >= 0 && topLeft.x + width <= GetWidth() &&
           topLeft.y + height <= GetRowCount();
}

bool COSBitmap::Encloses(const CRect& rect) const
{
    return Encloses(rect.TopLeft(), int64_t{rect.right} - rect.left, int64_t{rect.bottom} - rect.top);
}

bool COSBitmap::CopyRect(const COSBitmap& source, const CRect& destination, CPoint sourceTopLeft)
{
    if (source.GetBitsPerPixel() != GetBitsPerPixel() || !Encloses(destination) ||
        !source.Encloses(sourceTopLeft, destination.Width(), destination.Height()))
        return false;

    // Within one bitmap, a row must be read before it is overwritten.
    const bool lastRowFirst = source.m_bits == m_bits && sourceTopLeft.y < destination.top;
    const size_t rowSize = destination.Width() * GetBytesPerPixel();
    for (int step = 0; step < destination.Height(); ++step)
    {
        const int y = lastRowFirst ? destination.Height() - 1 - step : step;
        // The order of rows covers a move downwards; memmove covers an overlap within one row.
        std::memmove(GetPixelAddress(destination.left, destination.top + y),
                     source.GetPixelAddress(sourceTopLeft.x, sourceTopLeft.y + y), rowSize);
    }
    return true;
}

bool COSBitmap::ClearRect(const CRect& rect)
{
    if (!Encloses(rect))
        return false;
    for (int y = rect.top; y < rect.bottom; ++y)
        std::memset(GetPixelAddress(rect.left, y), 0, rect.Width() * GetBytesPerPixel());
    return true;
}

template <class Action>
void COSBitmap::ForEachPixel(Action action)
{
    const int step = GetBytesPerPixel();
    for (int y = 0; y < GetRowCount(); ++y)
    {
        // The end is that of the pixels, not of the stride, so padding after them is not touched.
        BYTE* const end = GetPixelAddress(GetWidth(), y);
        for (BYTE* pixel = GetPixelAddress(0, y); pixel != end; pixel += step)
            action(pixel);
    }
}

void COSBitmap::ConvertToGrey()
{
    const int depth = GetBitsPerPixel();
    // With another value, such as BI_BITFIELDS, the colours may lie elsewhere in the pixel, so
    // 16-bit and 32-bit images are then left unchanged.
    const bool hasStandardLayout = m_header.bmiHeader.biCompression == BI_RGB;
    if (depth == kIndexedBits)
    {
        // The colour table stays as it is: each pixel's index is exchanged for that of a grey,
        // looked up in a table made once for the image.
        std::array<BYTE, kColorTableEntries> greys;
        std::ranges::transform(m_header.bmiColors, greys.begin(), StandardGreyIndex);
        ForEachPixel([&greys](BYTE* pixel) { *pixel = greys[*pixel]; });
    }
    else if (depth == kHighColorBits && hasStandardLayout)
        ForEachPixel([](BYTE* pixel) { GreyHighColorPixel(pixel); });
    else if (depth == kTrueColorBits || (depth == kMaxBits && hasStandardLayout))
        ForEachPixel([](BYTE* pixel) { GreyTrueColorPixel(pixel); });
}

int COSBitmap::Draw(HDC dc, const CRect& destination) const
{
    if (!m_bits)
        return 0;
    return StretchDIBits(dc, destination.left, destination.top, destination.Width(), destination.Height(), 0, 0,
                         GetWidth(), GetRowCount(), m_bits, GetBitmapInfo(), DIB_RGB_COLORS, SRCCOPY);
}

// A bottom-up bitmap's source rectangle is measured from its lower-left corner.
int COSBitmap::Draw(HDC dc, const CRect& destination, const CRect& source) const
{
    if (!m_bits)
        return 0;
    // With 100 rows, a source from 10 to 30 starts 100 - 30 = 70 rows above the lower edge.
    const int sourceTop = GetHeight() > 0 ? GetRowCount() - source.bottom : source.top;
    return StretchDIBits(dc, destination.left, destination.top, destination.Width(), destination.Height(), source.left,
                         sourceTop, source.Width(), source.Height(), m_bits, GetBitmapInfo(), DIB_RGB_COLORS, SRCCOPY);
}
