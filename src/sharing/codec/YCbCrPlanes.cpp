#include "sharing/codec/YCbCrPlanes.h"

#include "foundation/OSBitmap.h"

#include <algorithm>

#include <emmintrin.h>

namespace CorvaneClient
{
namespace
{
constexpr int kPixelSize = 4;
constexpr int kStep = 8; // Pixels at a time.
constexpr int kBlockSize = 16;
constexpr int kComponents = 3;

// The library's fixed point: 16 bits of fraction, and the coefficients of ITU-R BT.601 rounded to it. Green's share of
// luminance does not fit a signed 16-bit factor, so it is taken in two parts, as the library's own vector code does.
constexpr int kScaleBits = 16;
constexpr int kRedToY = 19595, kGreenToY = 38470, kBlueToY = 7471;
constexpr int kGreenToYPart = 16384;
constexpr int kRedToCb = -11059, kGreenToCb = -21709;
constexpr int kGreenToCr = -27439, kBlueToCr = -5329;
constexpr int kHalfShift = 15; // Blue's share of Cb and red's of Cr: a half.
constexpr int kRounding = 1 << (kScaleBits - 1);
// The centre of the colour scale, and a rounding that stops just short of a half.
constexpr int kColorOffset = (128 << kScaleBits) + kRounding - 1;

__m128i Pair(int first, int second)
{
    return _mm_set1_epi32(static_cast<int>(static_cast<uint32_t>(second) << 16 | static_cast<uint16_t>(first)));
}

// Eight pixels, each colour in 16-bit lanes.
struct Pixels
{
    __m128i red, green, blue;
};

template <int Shift>
__m128i Channel(__m128i low, __m128i high)
{
    const __m128i mask = _mm_set1_epi32(0xFF);
    return _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(low, Shift), mask),
                           _mm_and_si128(_mm_srli_epi32(high, Shift), mask));
}

Pixels Load(const uint8_t* bgrx)
{
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bgrx));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bgrx) + 1);
    return {Channel<16>(low, high), Channel<8>(low, high), Channel<0>(low, high)};
}

// (first x a + second x b + offset) >> 16 for the pairs of lanes of two 16-bit vectors, and `extra`, already in 32
// bits, added: eight results in 16-bit lanes.
__m128i Combine(__m128i first, __m128i second, __m128i factors, __m128i extraLow, __m128i extraHigh, __m128i offset)
{
    const __m128i low = _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(first, second), factors), extraLow);
    const __m128i high = _mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(first, second), factors), extraHigh);
    return _mm_packs_epi32(_mm_srli_epi32(_mm_add_epi32(low, offset), kScaleBits),
                           _mm_srli_epi32(_mm_add_epi32(high, offset), kScaleBits));
}

__m128i Widen(__m128i lanes, bool isHigh, int shift)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i wide = isHigh ? _mm_unpackhi_epi16(lanes, zero) : _mm_unpacklo_epi16(lanes, zero);
    return _mm_sll_epi32(wide, _mm_cvtsi32_si128(shift));
}

__m128i GetLuminance(const Pixels& pixels)
{
    const __m128i blueAndGreen =
        _mm_madd_epi16(_mm_unpacklo_epi16(pixels.blue, pixels.green), Pair(kBlueToY, kGreenToYPart));
    const __m128i blueAndGreenHigh =
        _mm_madd_epi16(_mm_unpackhi_epi16(pixels.blue, pixels.green), Pair(kBlueToY, kGreenToYPart));
    return Combine(pixels.red, pixels.green, Pair(kRedToY, kGreenToY - kGreenToYPart), blueAndGreen, blueAndGreenHigh,
                   _mm_set1_epi32(kRounding));
}

__m128i GetCb(const Pixels& pixels)
{
    return Combine(pixels.red, pixels.green, Pair(kRedToCb, kGreenToCb), Widen(pixels.blue, false, kHalfShift),
                   Widen(pixels.blue, true, kHalfShift), _mm_set1_epi32(kColorOffset));
}

__m128i GetCr(const Pixels& pixels)
{
    return Combine(pixels.green, pixels.blue, Pair(kGreenToCr, kBlueToCr), Widen(pixels.red, false, kHalfShift),
                   Widen(pixels.red, true, kHalfShift), _mm_set1_epi32(kColorOffset));
}

// The mean of each square of four samples, of two rows of eight, with the library's bias of 1, 2, 1, 2.
__m128i Downsample(__m128i upper, __m128i lower)
{
    const __m128i sums = _mm_madd_epi16(_mm_add_epi16(upper, lower), _mm_set1_epi16(1));
    return _mm_srli_epi32(_mm_add_epi32(sums, _mm_setr_epi32(1, 2, 1, 2)), 2);
}

void StoreEight(uint8_t* to, __m128i lanes)
{
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to), _mm_packus_epi16(lanes, lanes));
}

void StoreFour(uint8_t* to, __m128i lanes)
{
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(lanes, lanes), lanes);
    const int value = _mm_cvtsi128_si32(bytes);
    std::copy_n(reinterpret_cast<const uint8_t*>(&value), 4, to);
}
} // namespace

bool CYCbCrPlanes::CanMake(const COSBitmap& source, std::span<const CRect> rects, CSize size)
{
    return source.GetBytesPerPixel() == kPixelSize && size.cx % kBlockSize == 0 && size.cy % kBlockSize == 0 &&
           std::ranges::all_of(rects, [](const CRect& rect) { return rect.Width() % kStep == 0; });
}

void CYCbCrPlanes::Reserve(int width)
{
    if (width == m_width)
        return;
    m_width = width;
    const size_t colorWidth = width / 2;
    m_samples.resize(kRows * static_cast<size_t>(width) + 2 * (kRows / 2) * colorWidth);
    m_rows[0].resize(kRows);
    for (int row = 0; row < kRows; ++row)
        m_rows[0][row] = m_samples.data() + row * static_cast<size_t>(width);
    uint8_t* colors = m_samples.data() + kRows * static_cast<size_t>(width);
    for (int component = 1; component < kComponents; ++component)
    {
        m_rows[component].resize(kRows / 2);
        for (int row = 0; row < kRows / 2; ++row, colors += colorWidth)
            m_rows[component][row] = colors;
    }
    for (int component = 0; component < kComponents; ++component)
        m_components[component] = m_rows[component].data();
}

void CYCbCrPlanes::Fill(const COSBitmap& source, std::span<const CRect> rects, int width, int first)
{
    Reserve(width);
    for (int pair = 0; pair < kRows / 2; ++pair)
    {
        uint8_t* upperY = m_rows[0][2 * pair];
        uint8_t* lowerY = m_rows[0][2 * pair + 1];
        uint8_t* cb = m_rows[1][pair];
        uint8_t* cr = m_rows[2][pair];
        for (const CRect& rect : rects)
        {
            const uint8_t* upper = source.GetPixelAddress(rect.left, rect.top + first + 2 * pair);
            const uint8_t* lower = source.GetPixelAddress(rect.left, rect.top + first + 2 * pair + 1);
            for (int x = 0; x < rect.Width(); x += kStep)
            {
                const Pixels above = Load(upper + x * kPixelSize);
                const Pixels below = Load(lower + x * kPixelSize);
                StoreEight(upperY, GetLuminance(above));
                StoreEight(lowerY, GetLuminance(below));
                StoreFour(cb, Downsample(GetCb(above), GetCb(below)));
                StoreFour(cr, Downsample(GetCr(above), GetCr(below)));
                upperY += kStep;
                lowerY += kStep;
                cb += kStep / 2;
                cr += kStep / 2;
            }
        }
    }
}
} // namespace CorvaneClient
