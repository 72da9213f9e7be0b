#include "sharing/codec/YCbCrPlanes.h"

#include "foundation/OSBitmap.h"

#include <algorithm>

#include <immintrin.h>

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

// The same on 16 pixels at a time, where the processor has 256-bit integer vectors. Their 128-bit halves are packed
// and unpacked each on its own, so the pixels are loaded with the first eight in the lower half and the next eight in
// the upper, and the results taken back out of both halves.
//
// A 32-bit program has eight vector registers, which the steps above outgrow: here each pixel's bytes are shuffled
// straight into the pairs of 16-bit lanes that the products of the transform take, red and green, and blue and green,
// and the half of blue or red that a colour takes is a product too, of -32768, taken away.
namespace Wide
{
#define CORVANE_WIDE __attribute__((target("avx2")))

CORVANE_WIDE inline __m256i Pair(int first, int second)
{
    return _mm256_set1_epi32(static_cast<int>(static_cast<uint32_t>(second) << 16 | static_cast<uint16_t>(first)));
}

// Eight pixels, as a pair of 16-bit lanes each.
struct Pixels
{
    __m256i redGreen, blueGreen;
};

CORVANE_WIDE inline Pixels Split(__m256i bgrx)
{
    constexpr char kNone = -1;
    const __m256i toRedGreen =
        _mm256_setr_epi8(2, kNone, 1, kNone, 6, kNone, 5, kNone, 10, kNone, 9, kNone, 14, kNone, 13, kNone, 2, kNone, 1,
                         kNone, 6, kNone, 5, kNone, 10, kNone, 9, kNone, 14, kNone, 13, kNone);
    const __m256i toBlueGreen =
        _mm256_setr_epi8(0, kNone, 1, kNone, 4, kNone, 5, kNone, 8, kNone, 9, kNone, 12, kNone, 13, kNone, 0, kNone, 1,
                         kNone, 4, kNone, 5, kNone, 8, kNone, 9, kNone, 12, kNone, 13, kNone);
    return {_mm256_shuffle_epi8(bgrx, toRedGreen), _mm256_shuffle_epi8(bgrx, toBlueGreen)};
}

CORVANE_WIDE inline __m256i Scale(__m256i sum, int offset)
{
    return _mm256_srli_epi32(_mm256_add_epi32(sum, _mm256_set1_epi32(offset)), kScaleBits);
}

// Each in 32-bit lanes.
CORVANE_WIDE inline __m256i GetLuminance(const Pixels& pixels)
{
    return Scale(_mm256_add_epi32(_mm256_madd_epi16(pixels.redGreen, Pair(kRedToY, kGreenToY - kGreenToYPart)),
                                  _mm256_madd_epi16(pixels.blueGreen, Pair(kBlueToY, kGreenToYPart))),
                 kRounding);
}

constexpr int kMinusHalf = -(1 << kHalfShift);

CORVANE_WIDE inline __m256i GetCb(const Pixels& pixels)
{
    return Scale(_mm256_sub_epi32(_mm256_madd_epi16(pixels.redGreen, Pair(kRedToCb, kGreenToCb)),
                                  _mm256_madd_epi16(pixels.blueGreen, Pair(kMinusHalf, 0))),
                 kColorOffset);
}

CORVANE_WIDE inline __m256i GetCr(const Pixels& pixels)
{
    return Scale(_mm256_sub_epi32(_mm256_madd_epi16(pixels.blueGreen, Pair(kBlueToCr, kGreenToCr)),
                                  _mm256_madd_epi16(pixels.redGreen, Pair(kMinusHalf, 0))),
                 kColorOffset);
}

// A row of 16 pixels: its luminance stored, and its colours in 16-bit lanes.
struct Colors
{
    __m256i cb, cr;
};

CORVANE_WIDE inline Colors FillRow(const uint8_t* bgrx, uint8_t* y)
{
    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bgrx));
    const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bgrx) + 1);
    // Pixels 0-3 and 8-11, and 4-7 and 12-15, which the packing puts in order.
    const Pixels low = Split(_mm256_permute2x128_si256(first, second, 0x20));
    const Pixels high = Split(_mm256_permute2x128_si256(first, second, 0x31));
    const __m256i luminance = _mm256_packus_epi32(GetLuminance(low), GetLuminance(high));
    const __m256i bytes = _mm256_packus_epi16(luminance, luminance);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(y), _mm256_castsi256_si128(_mm256_permute4x64_epi64(bytes, 0b1000)));
    return {_mm256_packs_epi32(GetCb(low), GetCb(high)), _mm256_packs_epi32(GetCr(low), GetCr(high))};
}

// The mean of each square of four samples, of two rows of 16, with the library's bias of 1, 2, 1, 2, stored.
CORVANE_WIDE inline void StoreMeans(uint8_t* to, __m256i upper, __m256i lower)
{
    const __m256i sums = _mm256_madd_epi16(_mm256_add_epi16(upper, lower), _mm256_set1_epi16(1));
    const __m256i means = _mm256_srli_epi32(_mm256_add_epi32(sums, _mm256_setr_epi32(1, 2, 1, 2, 1, 2, 1, 2)), 2);
    const __m256i words = _mm256_packs_epi32(means, means);
    const __m256i bytes = _mm256_packus_epi16(words, words);
    const __m256i inOrder = _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 4, 0, 4, 0, 4, 0, 4));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to), _mm256_castsi256_si128(inOrder));
}

// A row of each rectangle, as wide as a multiple of 16.
CORVANE_WIDE void FillPair(const uint8_t* upper, const uint8_t* lower, int width, uint8_t*& upperY, uint8_t*& lowerY,
                           uint8_t*& cb, uint8_t*& cr)
{
    constexpr int kWideStep = 16;
    for (int x = 0; x < width; x += kWideStep)
    {
        const Colors above = FillRow(upper + x * kPixelSize, upperY);
        const Colors below = FillRow(lower + x * kPixelSize, lowerY);
        StoreMeans(cb, above.cb, below.cb);
        StoreMeans(cr, above.cr, below.cr);
        upperY += kWideStep;
        lowerY += kWideStep;
        cb += kWideStep / 2;
        cr += kWideStep / 2;
    }
}
#undef CORVANE_WIDE
} // namespace Wide

bool HasWideVectors()
{
    static const bool hasThem = __builtin_cpu_supports("avx2");
    return hasThem;
}
} // namespace

CYCbCrPlanes::CYCbCrPlanes() : CYCbCrPlanes(HasWideVectors()) {}

CYCbCrPlanes::CYCbCrPlanes(bool isWide)
    : m_samples(kRows * size_t{kColumns} + 2 * (kRows / 2) * size_t{kColumns / 2}), m_isWide(isWide)
{
    for (int row = 0; row < kRows; ++row)
        m_rows[0][row] = m_samples.data() + row * size_t{kColumns};
    uint8_t* colors = m_samples.data() + kRows * size_t{kColumns};
    for (int component = 1; component < kComponents; ++component)
    {
        for (int row = 0; row < kRows / 2; ++row, colors += kColumns / 2)
            m_rows[component][row] = colors;
    }
    for (int component = 0; component < kComponents; ++component)
        m_components[component] = m_rows[component].data();
}

bool CYCbCrPlanes::CanMake(const COSBitmap& source, std::span<const CRect> rects, CSize size)
{
    return source.GetBytesPerPixel() == kPixelSize && size.cx % kBlockSize == 0 && size.cy % kBlockSize == 0 &&
           std::ranges::all_of(rects, [](const CRect& rect) { return rect.Width() % kStep == 0; });
}

void CYCbCrPlanes::Fill(const COSBitmap& source, std::span<const CRect> rects, int first, int begin, int end)
{
    int left = 0;
    for (const CRect& rect : rects)
    {
        const int from = std::max(begin, left);
        const int to = std::min(end, left + rect.Width());
        if (from < to)
            FillPart(source, rect, first, from - left, to - from, from - begin);
        left += rect.Width();
        if (left >= end)
            return;
    }
}

void CYCbCrPlanes::FillPart(const COSBitmap& source, const CRect& rect, int first, int x, int width, int to)
{
    for (int pair = 0; pair < kRows / 2; ++pair)
    {
        uint8_t* upperY = m_rows[0][2 * pair] + to;
        uint8_t* lowerY = m_rows[0][2 * pair + 1] + to;
        uint8_t* cb = m_rows[1][pair] + to / 2;
        uint8_t* cr = m_rows[2][pair] + to / 2;
        const uint8_t* upper = source.GetPixelAddress(rect.left + x, rect.top + first + 2 * pair);
        const uint8_t* lower = source.GetPixelAddress(rect.left + x, rect.top + first + 2 * pair + 1);
        int done = 0;
        if (m_isWide)
        {
            done = width / (2 * kStep) * (2 * kStep);
            Wide::FillPair(upper, lower, done, upperY, lowerY, cb, cr);
        }
        for (; done < width; done += kStep)
        {
            const Pixels above = Load(upper + done * kPixelSize);
            const Pixels below = Load(lower + done * kPixelSize);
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
} // namespace CorvaneClient
