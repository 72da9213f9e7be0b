#include "sharing/codec/DecodedPlanes.h"

#include "foundation/OSBitmap.h"

#include <algorithm>
#include <cstring>

#include <immintrin.h>

namespace CorvaneClient
{
namespace
{
constexpr int kPixelSize = 4;
constexpr int kStep = 16; // Pixels at a time.
constexpr int kComponents = 3;
constexpr int kColorRows = CDecodedPlanes::kRows / 2;
// The window: a block of 16 columns on either side of those placed at a time.
constexpr int kMargin = 16;
constexpr int kWindow = CDecodedPlanes::kColumns + 2 * kMargin;
constexpr int kWindowColors = kWindow / 2;
// A bitmap of this size or more (a 2160p screen's is 33 MB) does not stay in a processor's shared cache: its pixels
// are streamed past the caches, whole lines of 64 bytes at a time, and its stores do not read each line first. A
// smaller one is read again from the cache when it is painted.
constexpr size_t kLeastStreamedBitmap = size_t{16} << 20;
constexpr uintptr_t kLine = 64;

// The library's fixed point: 16 bits of fraction, and the factors of ITU-R BT.601 rounded to it: 91881 for red from
// Cr, 116130 for blue from Cb, and -22554 and -46802 for green. Those that do not fit a signed 16-bit factor are taken
// as a whole multiple of 65536 and the rest, which comes to the same after the shift.
constexpr int kScaleBits = 16;
constexpr int kCrToRedRest = 91881 - 65536;
constexpr int kCbToBlueRest = 116130 - 2 * 65536;
constexpr int kCbToGreen = -22554;
constexpr int kCrToGreenRest = -46802 + 65536;
constexpr int kHalfOfRounding = 1 << (kScaleBits - 2); // Taken twice.
constexpr int kRounding = 1 << (kScaleBits - 1);
constexpr int kCenter = 128;

__m128i Pair(int first, int second)
{
    return _mm_set1_epi32(static_cast<int>(static_cast<uint32_t>(second) << 16 | static_cast<uint16_t>(first)));
}

// (first x a + second x b) >> 16 for the pairs of lanes of two 16-bit vectors, plus `offset`, in 16-bit lanes.
__m128i Combine(__m128i first, __m128i second, __m128i factors, __m128i offset)
{
    const __m128i low = _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(first, second), factors), offset);
    const __m128i high = _mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(first, second), factors), offset);
    return _mm_packs_epi32(_mm_srai_epi32(low, kScaleBits), _mm_srai_epi32(high, kScaleBits));
}

// Eight pixels: blue, green and red in 16-bit lanes, not yet limited to a byte.
struct Colors
{
    __m128i blue, green, red;
};

Colors Transform(__m128i y, __m128i cb, __m128i cr)
{
    const __m128i center = _mm_set1_epi16(kCenter);
    const __m128i twos = _mm_set1_epi16(2);
    const __m128i zero = _mm_setzero_si128();
    cb = _mm_sub_epi16(cb, center);
    cr = _mm_sub_epi16(cr, center);
    // The rounding is a pair of lanes of 2 times a factor of 16384.
    const __m128i red = Combine(cr, twos, Pair(kCrToRedRest, kHalfOfRounding), zero);
    const __m128i blue = Combine(cb, twos, Pair(kCbToBlueRest, kHalfOfRounding), zero);
    const __m128i green = Combine(cb, cr, Pair(kCbToGreen, kCrToGreenRest), _mm_set1_epi32(kRounding));
    return {_mm_add_epi16(y, _mm_add_epi16(blue, _mm_add_epi16(cb, cb))), _mm_sub_epi16(_mm_add_epi16(y, green), cr),
            _mm_add_epi16(y, _mm_add_epi16(red, cr))};
}

// The library's triangle filter along a row: each colour sample becomes two, 3/4 of itself and 1/4 of the neighbour
// on that side, of sums that already hold 3/4 of the nearer row and 1/4 of the farther. `sums` points at the sum
// before the first of eight.
void Double(const int16_t* sums, __m128i& first, __m128i& second)
{
    const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums));
    const __m128i center = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + 1));
    const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + 2));
    const __m128i three = _mm_add_epi16(center, _mm_add_epi16(center, center));
    const __m128i left = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(three, before), _mm_set1_epi16(8)), 4);
    const __m128i right = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(three, after), _mm_set1_epi16(7)), 4);
    first = _mm_unpacklo_epi16(left, right);
    second = _mm_unpackhi_epi16(left, right);
}

void StoreSixteen(uint8_t* to, const Colors& first, const Colors& second)
{
    const __m128i blue = _mm_packus_epi16(first.blue, second.blue);
    const __m128i green = _mm_packus_epi16(first.green, second.green);
    const __m128i red = _mm_packus_epi16(first.red, second.red);
    const __m128i opaque = _mm_set1_epi8(static_cast<char>(0xFF));
    const __m128i blueGreen[] = {_mm_unpacklo_epi8(blue, green), _mm_unpackhi_epi8(blue, green)};
    const __m128i redOpaque[] = {_mm_unpacklo_epi8(red, opaque), _mm_unpackhi_epi8(red, opaque)};
    __m128i* const out = reinterpret_cast<__m128i*>(to);
    for (int half = 0; half < 2; ++half)
    {
        _mm_storeu_si128(out + 2 * half, _mm_unpacklo_epi16(blueGreen[half], redOpaque[half]));
        _mm_storeu_si128(out + 2 * half + 1, _mm_unpackhi_epi16(blueGreen[half], redOpaque[half]));
    }
}

// The same on 32 pixels at a time, where the processor has 256-bit integer vectors. Their 128-bit halves are unpacked
// and packed each on its own, which keeps the order of the lanes within each half, so that only the doubled colours,
// whose two halves come out crossed, and the pixels as they are stored need their halves put in order.
namespace Wide
{
#define CORVANE_WIDE __attribute__((target("avx2")))

CORVANE_WIDE inline __m256i Pair(int first, int second)
{
    return _mm256_set1_epi32(static_cast<int>(static_cast<uint32_t>(second) << 16 | static_cast<uint16_t>(first)));
}

CORVANE_WIDE inline __m256i Combine(__m256i first, __m256i second, __m256i factors, __m256i offset)
{
    const __m256i low = _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(first, second), factors), offset);
    const __m256i high = _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(first, second), factors), offset);
    return _mm256_packs_epi32(_mm256_srai_epi32(low, kScaleBits), _mm256_srai_epi32(high, kScaleBits));
}

struct Colors
{
    __m256i blue, green, red;
};

CORVANE_WIDE inline Colors Transform(__m256i y, __m256i cb, __m256i cr)
{
    const __m256i center = _mm256_set1_epi16(kCenter);
    const __m256i twos = _mm256_set1_epi16(2);
    const __m256i zero = _mm256_setzero_si256();
    cb = _mm256_sub_epi16(cb, center);
    cr = _mm256_sub_epi16(cr, center);
    const __m256i red = Combine(cr, twos, Pair(kCrToRedRest, kHalfOfRounding), zero);
    const __m256i blue = Combine(cb, twos, Pair(kCbToBlueRest, kHalfOfRounding), zero);
    const __m256i green = Combine(cb, cr, Pair(kCbToGreen, kCrToGreenRest), _mm256_set1_epi32(kRounding));
    return {_mm256_add_epi16(y, _mm256_add_epi16(blue, _mm256_add_epi16(cb, cb))),
            _mm256_sub_epi16(_mm256_add_epi16(y, green), cr), _mm256_add_epi16(y, _mm256_add_epi16(red, cr))};
}

// Sixteen colour samples doubled, as Double() does: the first 16 of the 32 in `first`, the rest in `second`.
CORVANE_WIDE inline void Double(const int16_t* sums, __m256i& first, __m256i& second)
{
    const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sums));
    const __m256i center = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sums + 1));
    const __m256i after = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sums + 2));
    const __m256i three = _mm256_add_epi16(center, _mm256_add_epi16(center, center));
    const __m256i left = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(three, before), _mm256_set1_epi16(8)), 4);
    const __m256i right = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(three, after), _mm256_set1_epi16(7)), 4);
    // Samples 0-3 and 8-11 in the first, 4-7 and 12-15 in the second.
    const __m256i low = _mm256_unpacklo_epi16(left, right);
    const __m256i high = _mm256_unpackhi_epi16(left, right);
    first = _mm256_permute2x128_si256(low, high, 0x20);
    second = _mm256_permute2x128_si256(low, high, 0x31);
}

CORVANE_WIDE inline __m256i LimitToByte(__m256i lanes)
{
    return _mm256_min_epi16(_mm256_max_epi16(lanes, _mm256_setzero_si256()), _mm256_set1_epi16(0xFF));
}

// Sixteen pixels, in order, streamed past the caches or not.
template <bool isStreamed>
CORVANE_WIDE inline void StoreSixteen(uint8_t* to, const Colors& colors)
{
    const __m256i blueGreen =
        _mm256_or_si256(LimitToByte(colors.blue), _mm256_slli_epi16(LimitToByte(colors.green), 8));
    const __m256i redOpaque = _mm256_or_si256(LimitToByte(colors.red), _mm256_set1_epi16(static_cast<int16_t>(0xFF00)));
    // Pixels 0-3 and 8-11, and 4-7 and 12-15.
    const __m256i low = _mm256_unpacklo_epi16(blueGreen, redOpaque);
    const __m256i high = _mm256_unpackhi_epi16(blueGreen, redOpaque);
    __m256i* const out = reinterpret_cast<__m256i*>(to);
    if constexpr (isStreamed)
    {
        _mm256_stream_si256(out, _mm256_permute2x128_si256(low, high, 0x20));
        _mm256_stream_si256(out + 1, _mm256_permute2x128_si256(low, high, 0x31));
    }
    else
    {
        _mm256_storeu_si256(out, _mm256_permute2x128_si256(low, high, 0x20));
        _mm256_storeu_si256(out + 1, _mm256_permute2x128_si256(low, high, 0x31));
    }
}

// Pixels [x, end) of a row, as many as a multiple of 32; `x` moves on and `out` with it.
template <bool isStreamed>
CORVANE_WIDE void PlaceRow(const uint8_t* luminance, const int16_t* cbSums, const int16_t* crSums, int& x, int end,
                           uint8_t*& out)
{
    constexpr int kWideStep = 32;
    for (; x + kWideStep <= end; x += kWideStep, out += kWideStep * kPixelSize)
    {
        const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(luminance + x));
        __m256i cb[2], cr[2];
        Double(cbSums + x / 2, cb[0], cb[1]);
        Double(crSums + x / 2, cr[0], cr[1]);
        StoreSixteen<isStreamed>(out, Transform(_mm256_cvtepu8_epi16(_mm256_castsi256_si128(y)), cb[0], cr[0]));
        StoreSixteen<isStreamed>(out + kWideStep / 2 * kPixelSize,
                                 Transform(_mm256_cvtepu8_epi16(_mm256_extracti128_si256(y, 1)), cb[1], cr[1]));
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

CDecodedPlanes::CDecodedPlanes() : CDecodedPlanes(HasWideVectors()) {}

CDecodedPlanes::CDecodedPlanes(bool isWide) : m_isWide(isWide) {}

bool CDecodedPlanes::CanPlace(const COSBitmap& target, std::span<const CRect> rects, CSize size)
{
    return target.GetBytesPerPixel() == kPixelSize && size.cy == kRows && size.cx % kStep == 0 &&
           std::ranges::all_of(rects, [](const CRect& rect) { return rect.Width() % kStep == 0; });
}

uint8_t*** CDecodedPlanes::Begin(COSBitmap& target, std::span<const CRect> rects, int width)
{
    if (m_samples.empty())
    {
        m_samples.resize(kRows * size_t{kWindow} + 2 * kColorRows * size_t{kWindowColors});
        m_rows[0].resize(kRows);
        for (int row = 0; row < kRows; ++row)
            m_rows[0][row] = m_samples.data() + row * size_t{kWindow};
        uint8_t* colors = m_samples.data() + kRows * size_t{kWindow};
        for (int component = 1; component < kComponents; ++component)
        {
            m_rows[component].resize(kColorRows);
            for (int row = 0; row < kColorRows; ++row, colors += kWindowColors)
                m_rows[component][row] = colors;
        }
        for (int component = 0; component < kComponents; ++component)
            m_components[component] = m_rows[component].data();
        // A sum at either end, and room for a vector beyond.
        for (std::vector<int16_t>& sums : m_sums)
            sums.resize(kWindowColors + 2 + kStep);
    }
    m_target = &target;
    m_isStreamed = m_isWide && target.GetImageSize() >= kLeastStreamedBitmap;
    m_rects = rects;
    m_stripWidth = width;
    m_first = -kMargin;
    m_placed = 0;
    m_rect = 0;
    m_rectX = 0;
    return m_components.data();
}

void CDecodedPlanes::Decoded(int end)
{
    if (end - m_first < kWindow)
        return;
    // The last block of the window is the right neighbour of the columns placed, and the block before it the left
    // neighbour of the next.
    Place(m_placed, end - kMargin);
    m_placed = end - kMargin;
    m_first += kColumns;
    for (int row = 0; row < kRows; ++row)
        std::memmove(m_rows[0][row], m_rows[0][row] + kColumns, 2 * kMargin);
    for (int component = 1; component < kComponents; ++component)
    {
        for (int row = 0; row < kColorRows; ++row)
            std::memmove(m_rows[component][row], m_rows[component][row] + kColumns / 2, kMargin);
    }
}

void CDecodedPlanes::End()
{
    if (m_placed < m_stripWidth)
        Place(m_placed, m_stripWidth);
    // The streamed pixels are in memory before anything else that this thread writes.
    _mm_sfence();
    m_target = nullptr;
    m_rects = {};
}

// For row `row` of pixels, columns [begin, end) of colour in the window: the nearer row of colour is the one that it
// lies on, the farther the one above or below, and the first or the last where there is none. The sum of column c is
// at c + 1.
void CDecodedPlanes::SumColumns(int component, int row, int begin, int end)
{
    const int nearer = row / 2;
    const int farther = std::clamp(row % 2 == 0 ? nearer - 1 : nearer + 1, 0, kColorRows - 1);
    const uint8_t* const nearerRow = m_rows[component][nearer];
    const uint8_t* const fartherRow = m_rows[component][farther];
    int16_t* const sums = m_sums[component - 1].data();
    const __m128i zero = _mm_setzero_si128();
    for (int x = begin; x < end; x += kStep / 2)
    {
        const __m128i nearer =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(nearerRow + x)), zero);
        const __m128i farther =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(fartherRow + x)), zero);
        const __m128i sum = _mm_add_epi16(_mm_add_epi16(nearer, _mm_add_epi16(nearer, nearer)), farther);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + x + 1), sum);
    }
}

void CDecodedPlanes::Place(int begin, int end)
{
    const __m128i zero = _mm_setzero_si128();
    // The colours of the columns, and one on either side, in the window; their columns are multiples of 8.
    const int windowBegin = begin - m_first;
    const int windowEnd = end - m_first;
    const int sumsBegin = std::max(0, windowBegin / 2 - kStep / 2);
    const int sumsEnd = std::min(kWindowColors, windowEnd / 2 + kStep / 2);
    // The sums of the strip's first and last colour stand in for those beyond its ends.
    const int firstSum = -GetFirstColumn(1) + 1;
    const int lastSum = m_stripWidth / 2 - GetFirstColumn(1);
    for (int row = 0; row < kRows; ++row)
    {
        for (int component = 1; component < kComponents; ++component)
        {
            SumColumns(component, row, sumsBegin, sumsEnd);
            std::vector<int16_t>& sums = m_sums[component - 1];
            if (begin == 0)
                sums[firstSum - 1] = sums[firstSum];
            if (end == m_stripWidth)
                sums[lastSum + 1] = sums[lastSum];
        }
        const uint8_t* luminance = m_rows[0][row];
        int stripX = m_rectX;
        for (const CRect& rect : m_rects.subspan(m_rect))
        {
            const int width = rect.Width();
            const int first = std::max(begin, stripX);
            const int last = std::min(end, stripX + width);
            if (first < last)
            {
                uint8_t* out = m_target->GetPixelAddress(rect.left + first - stripX, rect.top + row);
                int x = first - m_first;
                const int stop = last - m_first;
                if (m_isStreamed && reinterpret_cast<uintptr_t>(out) % kLine == 0)
                    Wide::PlaceRow<true>(luminance, m_sums[0].data(), m_sums[1].data(), x, stop, out);
                else if (m_isWide)
                    Wide::PlaceRow<false>(luminance, m_sums[0].data(), m_sums[1].data(), x, stop, out);
                for (; x < stop; x += kStep, out += kStep * kPixelSize)
                {
                    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(luminance + x));
                    __m128i cb[2], cr[2];
                    Double(m_sums[0].data() + x / 2, cb[0], cb[1]);
                    Double(m_sums[1].data() + x / 2, cr[0], cr[1]);
                    StoreSixteen(out, Transform(_mm_unpacklo_epi8(y, zero), cb[0], cr[0]),
                                 Transform(_mm_unpackhi_epi8(y, zero), cb[1], cr[1]));
                }
            }
            stripX += width;
            if (stripX >= end)
                break;
        }
    }
    // The next columns begin in the rectangle that these end in, or in a later one.
    while (m_rect < m_rects.size() && m_rectX + m_rects[m_rect].Width() <= end)
        m_rectX += m_rects[m_rect++].Width();
}
} // namespace CorvaneClient
