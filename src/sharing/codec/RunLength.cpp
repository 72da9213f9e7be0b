#include "sharing/codec/RunLength.h"

#include "sharing/codec/EqualBytes.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <type_traits>

namespace CorvaneClient
{
namespace
{
// A command has two bytes: the length of a run, or the escape and then one of these or the length of a literal.
constexpr uint8_t kEscape = 0;
constexpr uint8_t kEndOfLine = 0;
constexpr uint8_t kEndOfBitmap = 1;
constexpr uint8_t kDelta = 2;
constexpr int kCommandSize = 2;
constexpr int kDeltaSize = 4;

constexpr int kMaxCount = 255;
constexpr int kShortestLiteral = 3;
// So many equal pixels end a literal, and so many unchanged ones a changed stretch.
constexpr int kPixelsWorthACommand = 4;

constexpr int GetLiteralPadding(int count, int bytesPerPixel)
{
    return bytesPerPixel == 1 ? count % 2 : 0;
}

// At worst each pixel has a command of its own, and the row needs an end of line and a move besides.
size_t GetMaxRowSize(const PixelLayout& layout)
{
    return static_cast<size_t>(layout.width) * (layout.bytesPerPixel + kCommandSize) + kCommandSize + kDeltaSize;
}

// Literals are short: a call of the library's memcpy costs more than the copy. So do copies of up to so many bytes.
constexpr size_t kLongestShortCopy = 256;
inline void CopyShort(uint8_t* target, const uint8_t* source, size_t size)
{
    for (; size >= sizeof(__m128i); size -= sizeof(__m128i), target += sizeof(__m128i), source += sizeof(__m128i))
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target), _mm_loadu_si128(reinterpret_cast<const __m128i*>(source)));
    for (; size >= sizeof(uint32_t); size -= sizeof(uint32_t), target += sizeof(uint32_t), source += sizeof(uint32_t))
        std::memcpy(target, source, sizeof(uint32_t));
    while (size-- > 0)
        *target++ = *source++;
}

// The first of `count` positions at which four equal pixels begin, or `count`. Reads `count` + 3 pixels.
template <int PixelSize>
int FindFourEqualPixels(const uint8_t* pixels, int count)
{
    int index = 0;
    if constexpr (PixelSize == 4)
    {
        // A bit for each of 16 pixels that equals the pixel after it; four equal pixels begin where three such bits
        // follow each other, which the 17 pixels read tell for the first 14 positions.
        constexpr int kPixelsPerVector = sizeof(__m128i) / PixelSize;
        constexpr int kVectors = 4;
        constexpr int kPositions = kVectors * kPixelsPerVector - 2;
        for (; index + kPositions <= count; index += kPositions)
        {
            unsigned equalToNext = 0;
            for (int vector = 0; vector < kVectors; ++vector)
            {
                const uint8_t* const first = pixels + (index + vector * kPixelsPerVector) * PixelSize;
                const __m128i equal =
                    _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(first)),
                                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + PixelSize)));
                equalToNext |= static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(equal)))
                               << (vector * kPixelsPerVector);
            }
            const unsigned starts = equalToNext & equalToNext >> 1 & equalToNext >> 2 & ((1u << kPositions) - 1);
            if (starts != 0)
                return index + std::countr_zero(starts);
        }
    }
    for (; index < count; ++index)
    {
        const uint8_t* const pixel = pixels + index * PixelSize;
        if (std::memcmp(pixel, pixel + PixelSize, 3 * PixelSize) == 0)
            return index;
    }
    return count;
}

// How many of `count` pixels equal `pixel`, from the first on. Pixels of 1, 2 and 4 bytes are compared with the pixel
// repeated, 16 bytes at a time, which reads each byte once.
template <int PixelSize>
int CountPixelsEqualTo(const uint8_t* pixel, const uint8_t* pixels, int count)
{
    if constexpr (PixelSize == 3)
    {
        // Each pixel against the one before it, which is equal as long as the stretch lasts.
        return static_cast<int>(CountEqualBytes(pixels - PixelSize, pixels, count * PixelSize) / PixelSize);
    }
    else
    {
        constexpr int kPerVector = sizeof(__m128i) / PixelSize;
        constexpr unsigned kAllEqual = 0xFFFF;
        uint32_t value = 0;
        std::memcpy(&value, pixel, PixelSize);
        const __m128i repeated = PixelSize == 1   ? _mm_set1_epi8(static_cast<char>(value))
                                 : PixelSize == 2 ? _mm_set1_epi16(static_cast<short>(value))
                                                  : _mm_set1_epi32(static_cast<int>(value));
        const auto equalBytes = [&](int index) {
            const __m128i vector = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + index * PixelSize));
            return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(vector, repeated)));
        };
        int index = 0;
        for (; index + 2 * kPerVector <= count && (equalBytes(index) & equalBytes(index + kPerVector)) == kAllEqual;
             index += 2 * kPerVector)
        {
        }
        for (; index + kPerVector <= count; index += kPerVector)
        {
            if (const unsigned equal = equalBytes(index); equal != kAllEqual)
                return index + std::countr_one(equal) / PixelSize;
        }
        while (index < count && std::memcmp(pixels + index * PixelSize, pixel, PixelSize) == 0)
            ++index;
        return index;
    }
}

template <class Action>
auto WithPixelSize(int bytesPerPixel, Action action)
{
    switch (bytesPerPixel)
    {
    case 1:
        return action(std::integral_constant<int, 1>());
    case 2:
        return action(std::integral_constant<int, 2>());
    case 3:
        return action(std::integral_constant<int, 3>());
    default:
        return action(std::integral_constant<int, 4>());
    }
}

template <int PixelSize>
class CStreamWriter
{
public:
    CStreamWriter(const RunLengthInput& input, bool findsRuns, std::vector<uint8_t>& buffer)
        : m_input(input), m_layout(input.layout), m_findsRuns(findsRuns), m_buffer(buffer), m_out(buffer.data())
    {
    }

    std::optional<std::span<const uint8_t>> Write(size_t limit)
    {
        m_likelySize = GetLikelySize(m_layout.height, limit);
        if (!m_input.reference)
            return WriteAllRows(0, m_layout.height, limit) ? std::optional(End()) : std::nullopt;

        // The copy may be the reference itself, which must stay as it was when the stream gives up, to be written
        // again. So its rows are copied as they are written only where the area is too small for the stream to give
        // up, and otherwise once the stream is known.
        m_copiesRows = m_input.copy && GetMaxChangedRowsSize() <= limit;
        if (!WriteChangedRows(limit))
            return std::nullopt;
        if (m_input.copy && !m_copiesRows)
        {
            for (const CRect& rect : m_input.area)
            {
                for (int y = rect.top; y < rect.bottom; ++y)
                    CopyBand(y, std::span(&rect, 1));
            }
        }
        return End();
    }

    std::optional<std::span<const uint8_t>> WriteRows(int first, int end, size_t limit)
    {
        m_likelySize = GetLikelySize(end - first, limit);
        if (!WriteAllRows(first, end, limit))
            return std::nullopt;
        return end == m_layout.height ? End() : std::span(m_buffer).first(GetSize());
    }

private:
    // Narrow pixels are compared with the reference a 32-bit word at a time.
    static constexpr int kGroupSize = sizeof(uint32_t) / PixelSize;

    size_t GetSize() const { return m_out - m_buffer.data(); }

    // Runs that save less than half give up; literals take at most the rows' size and their commands.
    size_t GetLikelySize(int rows, size_t limit) const
    {
        return static_cast<size_t>(std::min<uint64_t>(limit, uint64_t{m_layout.stride} * rows / 2));
    }

    std::span<const uint8_t> End()
    {
        MakeRoom(kCommandSize);
        Put(kEscape, kEndOfBitmap);
        return std::span(m_buffer).first(GetSize());
    }

    // The buffer takes its room at once, as much as the stream is likely to need: grown a little at a time, it was
    // copied and its pages touched anew at each step, which a first frame paid for.
    void MakeRoom(size_t count)
    {
        const size_t size = GetSize();
        if (m_buffer.size() < size + count)
        {
            if (m_buffer.capacity() < size + count)
                m_buffer.reserve(std::max(size + count, m_likelySize));
            m_buffer.resize(size + count);
        }
        m_out = m_buffer.data() + size;
    }

    void Put(int first, int second)
    {
        *m_out++ = static_cast<uint8_t>(first);
        *m_out++ = static_cast<uint8_t>(second);
    }

    // False when the area ends before the row.
    bool SkipToRow(int y)
    {
        while (!m_area.empty() && m_area.front().bottom <= y)
            m_area = m_area.subspan(1);
        return !m_area.empty();
    }

    // The rectangles of the area that cross a row. Rows must be asked for in order.
    std::span<const CRect> GetBand(int y)
    {
        SkipToRow(y);
        return {m_area.begin(), std::ranges::upper_bound(m_area, y, {}, &CRect::top)};
    }

    bool WriteAllRows(int first, int end, size_t limit)
    {
        std::vector<uint8_t> masked(m_layout.stride);
        for (int y = first; y < end; ++y)
        {
            MakeRoom(GetMaxRowSize(m_layout));
            if (y > 0)
                Put(kEscape, kEndOfLine);
            WriteSegment(MaskRow(y, masked), m_layout.width);
            m_zeros.reset();
            if (GetSize() > limit)
                return false;
        }
        return true;
    }

    // Into the copy, the pixels of the rectangles that cross a row. A small change's rows are a few tiles wide, for
    // which the library's memcpy cost more than the copy.
    void CopyBand(int y, std::span<const CRect> band)
    {
        const size_t offset = y * m_layout.stride;
        for (const CRect& rect : band)
        {
            uint8_t* const target = m_input.copy + offset + rect.left * PixelSize;
            const uint8_t* const source = m_input.pixels + offset + rect.left * PixelSize;
            const size_t size = rect.Width() * PixelSize;
            if (size <= kLongestShortCopy)
                CopyShort(target, source, size);
            else
                std::memcpy(target, source, size);
        }
    }

    // The row, with zeros outside the area.
    const uint8_t* MaskRow(int y, std::vector<uint8_t>& masked)
    {
        const uint8_t* const row = m_input.pixels + y * m_layout.stride;
        const std::span<const CRect> band = GetBand(y);
        if (m_input.copy)
            CopyBand(y, band);
        if (!band.empty() && band.front().Width() == m_layout.width)
            return row;
        m_zeros.emplace(band, m_layout.width);
        // Outside the rectangles, the zeros of the row before stay when it had the same ones.
        if (band.data() != m_maskedBand.data() || band.size() != m_maskedBand.size())
        {
            std::ranges::fill(masked, uint8_t{0});
            m_maskedBand = band;
        }
        for (const CRect& rect : band)
            std::memcpy(&masked[rect.left * PixelSize], row + rect.left * PixelSize, rect.Width() * PixelSize);
        return masked.data();
    }

    // Each row of the area takes at most what WriteChangedRows() makes room for.
    uint64_t GetMaxChangedRowsSize() const
    {
        uint64_t rows = 0;
        int coveredEnd = 0;
        for (const CRect& rect : m_input.area)
        {
            rows += std::max<int>(0, rect.bottom - std::max<int>(rect.top, coveredEnd));
            coveredEnd = std::max<int>(coveredEnd, rect.bottom);
        }
        return rows * (GetMaxRowSize(m_layout) + kDeltaSize) + (m_layout.height / kMaxCount + 1) * kDeltaSize;
    }

    bool WriteChangedRows(size_t limit)
    {
        for (int y = 0; SkipToRow(y); ++y)
        {
            y = std::max<int>(y, m_area.front().top);
            const int skippedRows = y - m_cursor.y;
            MakeRoom(GetMaxRowSize(m_layout) + (skippedRows / kMaxCount + 1) * kDeltaSize);
            const std::span<const CRect> band = GetBand(y);
            for (const CRect& rect : band)
                WriteChanges(y, rect.left, rect.right);
            // The row is not read again.
            if (m_copiesRows)
                CopyBand(y, band);
            if (GetSize() > limit)
                return false;
        }
        return true;
    }

    void WriteChanges(int y, int x, int end)
    {
        const uint8_t* const row = m_input.pixels + y * m_layout.stride;
        const uint8_t* const reference = m_input.reference + y * m_layout.stride;
        // The last pixels of a row are compared one by one.
        const int groupsEnd = x + (std::min(end, m_layout.width - 1) - x) / kGroupSize * kGroupSize;
        while (true)
        {
            const int unchanged = CountEqualPixels(row + x * PixelSize, reference + x * PixelSize, end - x);
            if (x + unchanged == end)
                return;
            const int start = x + (x + unchanged < groupsEnd ? unchanged / kGroupSize * kGroupSize : unchanged);

            int equal = 0;
            for (x = start; x < end && equal < kPixelsWorthACommand;)
            {
                const bool isGroup = x < groupsEnd;
                const bool isEqual = isGroup ? AreEqual<kGroupSize>(row + x * PixelSize, reference + x * PixelSize)
                                             : AreEqual<1>(row + x * PixelSize, reference + x * PixelSize);
                const int step = isGroup ? kGroupSize : 1;
                equal = isEqual ? equal + step : 0;
                x += step;
            }
            const bool runsToEndOfRow = x == m_layout.width && equal < kPixelsWorthACommand;
            const int stop = runsToEndOfRow ? x : x - equal;
            MoveTo(start, y);
            WriteSegment(row + start * PixelSize, stop - start);
            m_cursor.x = stop;
        }
    }

    void MoveTo(int x, int y)
    {
        if (x < m_cursor.x)
        {
            Put(kEscape, kEndOfLine);
            m_cursor = CPoint(0, m_cursor.y + 1);
        }
        while (m_cursor != CPoint(x, y))
        {
            const CSize step(std::min<int>(x - m_cursor.x, kMaxCount), std::min<int>(y - m_cursor.y, kMaxCount));
            Put(kEscape, kDelta);
            Put(step.cx, step.cy);
            m_cursor += step;
        }
    }

    // `x` is the column of the first pixel.
    void WriteSegment(const uint8_t* pixels, int count, int x = 0)
    {
        while (count > 0)
        {
            const int most = std::min(count, kMaxCount);
            int length = m_findsRuns ? MeasureRun(pixels, most, m_zeros ? m_zeros->CountFrom(x) : 0) : 1;
            if (length > 1 || most < kShortestLiteral)
                PutRun(pixels, length);
            else
            {
                length = MeasureLiteral(pixels, most);
                PutLiteral(pixels, length);
            }
            pixels += length * PixelSize;
            count -= length;
            x += length;
        }
    }

    // Inside text most runs are short: they are counted here, and only a longer one 16 bytes at a time. The first
    // `knownEqual` pixels are known to be equal without a look.
    static int MeasureRun(const uint8_t* pixels, int most, int knownEqual)
    {
        int length = std::clamp(knownEqual, 1, most);
        while (length < most && length < kPixelsWorthACommand && AreEqual<1>(pixels, pixels + length * PixelSize))
            ++length;
        if (length < kPixelsWorthACommand || length == most)
            return length;
        return length + CountPixelsEqualTo<PixelSize>(pixels, pixels + length * PixelSize, most - length);
    }

    int MeasureLiteral(const uint8_t* pixels, int most) const
    {
        const int longest = std::max(kShortestLiteral, most - (kPixelsWorthACommand - 1));
        if (!m_findsRuns)
            return longest;
        return kShortestLiteral +
               FindFourEqualPixels<PixelSize>(pixels + kShortestLiteral * PixelSize, longest - kShortestLiteral);
    }

    void PutRun(const uint8_t* pixel, int length)
    {
        *m_out++ = static_cast<uint8_t>(length);
        std::memcpy(m_out, pixel, PixelSize);
        m_out += PixelSize;
    }

    void PutLiteral(const uint8_t* pixels, int length)
    {
        Put(kEscape, length);
        CopyShort(m_out, pixels, length * PixelSize);
        m_out += length * PixelSize;
        if (GetLiteralPadding(length, PixelSize) != 0)
            *m_out++ = 0;
    }

    template <int Count>
    static bool AreEqual(const uint8_t* first, const uint8_t* second)
    {
        return std::memcmp(first, second, Count * PixelSize) == 0;
    }

    static int CountEqualPixels(const uint8_t* first, const uint8_t* second, int count)
    {
        return static_cast<int>(CountEqualBytes(first, second, count * PixelSize) / PixelSize);
    }

    // The columns of a row that MaskRow() gave zeros: those outside its band's rectangles, which are listed from left
    // to right. Asked for from left to right, it passes each rectangle once.
    class CKnownZeros
    {
    public:
        CKnownZeros(std::span<const CRect> band, int width) : m_rest(band), m_width(width) {}

        // How many pixels from column `x` on are zero.
        int CountFrom(int x)
        {
            while (!m_rest.empty() && m_rest.front().right <= x)
                m_rest = m_rest.subspan(1);
            return m_rest.empty() ? m_width - x : std::max<int>(0, m_rest.front().left - x);
        }

    private:
        std::span<const CRect> m_rest;
        int m_width;
    };

    const RunLengthInput& m_input;
    const PixelLayout m_layout;
    const bool m_findsRuns;
    bool m_copiesRows = false;                    // With a reference: whether each row is copied once written.
    std::span<const CRect> m_area = m_input.area; // What has not been passed yet.
    std::span<const CRect> m_maskedBand;          // Whose rectangles MaskRow() copied last.
    std::optional<CKnownZeros> m_zeros;           // Of the row being written, when it is masked.
    std::vector<uint8_t>& m_buffer;
    size_t m_likelySize = 0;
    uint8_t* m_out;
    CPoint m_cursor;
};

std::optional<std::span<const uint8_t>> WriteStream(const RunLengthInput& input, bool findsRuns, size_t limit,
                                                    std::vector<uint8_t>& buffer)
{
    return WithPixelSize(input.layout.bytesPerPixel, [&](auto pixelSize) {
        return CStreamWriter<pixelSize>(input, findsRuns, buffer).Write(limit);
    });
}

// Calls paint(x, y, source, count, isRun) for each run and literal, until the stream ends or proves bad. Rows only go
// forward, and within a row so do columns.
template <int PixelSize, class Paint>
bool WalkStream(std::span<const uint8_t> stream, const PixelLayout& layout, Paint paint)
{
    CPoint cursor;
    while (stream.size() >= kCommandSize && cursor.x <= layout.width && cursor.y <= layout.height)
    {
        const bool isRun = stream[0] != kEscape;
        const int code = stream[isRun ? 0 : 1];
        size_t size = kCommandSize;
        if (isRun || code >= kShortestLiteral)
        {
            size = isRun ? 1 + PixelSize : kCommandSize + code * PixelSize + GetLiteralPadding(code, PixelSize);
            if (size > stream.size() || cursor.y == layout.height || code > layout.width - cursor.x)
                return false;
            paint(cursor.x, cursor.y, &stream[isRun ? 1 : kCommandSize], code, isRun);
            cursor.x += code;
        }
        else if (code == kEndOfBitmap)
            return true;
        else if (code == kEndOfLine)
            cursor = CPoint(0, cursor.y + 1);
        else
        {
            size = kDeltaSize;
            if (size > stream.size())
                return false;
            cursor.Offset(stream[kCommandSize], stream[kCommandSize + 1]);
        }
        stream = stream.subspan(size);
    }
    return false;
}

// Runs are often long, and pixels of 1, 2 or 4 bytes go into 16 bytes at a time.
template <int PixelSize>
void FillRun(uint8_t* target, const uint8_t* pixel, int count)
{
    if constexpr (PixelSize != 3)
    {
        using Pixel =
            std::conditional_t<PixelSize == 1, uint8_t, std::conditional_t<PixelSize == 2, uint16_t, uint32_t>>;
        constexpr int kPerVector = sizeof(__m128i) / PixelSize;
        Pixel value;
        std::memcpy(&value, pixel, PixelSize);
        const __m128i vector = PixelSize == 1   ? _mm_set1_epi8(static_cast<char>(value))
                               : PixelSize == 2 ? _mm_set1_epi16(static_cast<short>(value))
                                                : _mm_set1_epi32(static_cast<int>(value));
        for (; count >= kPerVector; count -= kPerVector, target += sizeof(__m128i))
            _mm_storeu_si128(reinterpret_cast<__m128i*>(target), vector);
    }
    for (; count > 0; --count, target += PixelSize)
        std::memcpy(target, pixel, PixelSize);
}

// Paints runs and literals, but none of their pixels within a preserved area, which is listed as a region lists it:
// in bands from top to bottom, each of rectangles of equal top and bottom from left to right. The rows come in order,
// so one cursor over the bands finds a row's rectangles, and a second over them those that a run or literal reaches.
template <int PixelSize>
class CClippedPainter
{
public:
    CClippedPainter(const PixelLayout& layout, uint8_t* pixels, std::span<const CRect> preserved)
        : m_stride(layout.stride), m_pixels(pixels), m_rest(preserved)
    {
    }

    void operator()(int x, int y, const uint8_t* source, int count, bool isRun)
    {
        if (y >= m_bandChange)
            FindBand(y);
        if (m_band.empty())
            return Paint(x, y, source, count, isRun);
        if (y != m_row)
        {
            m_row = y;
            m_next = m_band;
        }
        const int end = x + count;
        while (x < end)
        {
            while (!m_next.empty() && m_next.front().right <= x)
                m_next = m_next.subspan(1);
            const int stop = m_next.empty() ? end : std::min(end, static_cast<int>(m_next.front().left));
            if (x < stop)
            {
                Paint(x, y, source, stop - x, isRun);
                if (!isRun)
                    source += (stop - x) * PixelSize;
                x = stop;
            }
            if (x < end)
            {
                const int skipped = std::min(end, static_cast<int>(m_next.front().right)) - x;
                if (!isRun)
                    source += skipped * PixelSize;
                x += skipped;
            }
        }
    }

private:
    void Paint(int x, int y, const uint8_t* source, int count, bool isRun) const
    {
        uint8_t* const target = m_pixels + y * m_stride + x * PixelSize;
        if (isRun)
            FillRun<PixelSize>(target, source, count);
        else
            CopyShort(target, source, count * PixelSize);
    }

    // The band that crosses row `y`, if any, and the row at which that changes.
    void FindBand(int y)
    {
        while (!m_rest.empty() && m_rest.front().bottom <= y)
            m_rest = m_rest.subspan(1);
        m_row = -1;
        if (m_rest.empty() || m_rest.front().top > y)
        {
            m_band = {};
            m_bandChange = m_rest.empty() ? INT_MAX : m_rest.front().top;
            return;
        }
        const auto bandEnd =
            std::ranges::find_if(m_rest, [&](const CRect& rect) { return rect.top != m_rest.front().top; });
        m_band = {m_rest.begin(), bandEnd};
        m_bandChange = m_band.front().bottom;
    }

    const size_t m_stride;
    uint8_t* const m_pixels;
    std::span<const CRect> m_rest; // The bands from the current one on.
    std::span<const CRect> m_band; // The rectangles that cross the rows before m_bandChange; often none.
    int m_bandChange = INT_MIN;
    int m_row = -1; // Of the last run or literal clipped, whose rectangles from m_next on are left.
    std::span<const CRect> m_next;
};

template <int PixelSize>
bool ExecuteStream(std::span<const uint8_t> stream, const PixelLayout& layout, uint8_t* pixels,
                   std::span<const CRect> preserved)
{
    const bool isValid = WalkStream<PixelSize>(stream, layout, [](auto...) {});
    if (!isValid)
        return false;
    if (!preserved.empty())
        return WalkStream<PixelSize>(stream, layout, CClippedPainter<PixelSize>(layout, pixels, preserved));
    const auto paint = [pixels, stride = layout.stride](int x, int y, const uint8_t* source, int count, bool isRun) {
        uint8_t* const target = pixels + y * stride + x * PixelSize;
        if (!isRun)
        {
            CopyShort(target, source, count * PixelSize);
            return;
        }
        FillRun<PixelSize>(target, source, count);
    };
    return WalkStream<PixelSize>(stream, layout, paint);
}
} // namespace

std::optional<std::span<const uint8_t>> WriteRuns(const RunLengthInput& input, size_t limit,
                                                  std::vector<uint8_t>& buffer)
{
    return WriteStream(input, true, limit, buffer);
}

std::span<const uint8_t> WriteLiterals(const RunLengthInput& input, std::vector<uint8_t>& buffer)
{
    return *WriteStream(input, false, SIZE_MAX, buffer);
}

std::optional<std::span<const uint8_t>> WriteRowsAlone(const RunLengthInput& input, int firstRow, int endRow,
                                                       bool findsRuns, size_t limit, std::vector<uint8_t>& buffer)
{
    return WithPixelSize(input.layout.bytesPerPixel, [&](auto pixelSize) {
        return CStreamWriter<pixelSize>(input, findsRuns, buffer).WriteRows(firstRow, endRow, limit);
    });
}

uint64_t GetMaxStreamSize(const PixelLayout& layout)
{
    return uint64_t{GetMaxRowSize(layout)} * layout.height + kCommandSize;
}

bool IsListedAsRegion(std::span<const CRect> rects)
{
    for (size_t index = 0; index < rects.size(); ++index)
    {
        const CRect& rect = rects[index];
        if (rect.IsRectEmpty())
            return false;
        if (index == 0)
            continue;
        const CRect& before = rects[index - 1];
        const bool continuesBand = rect.top == before.top && rect.bottom == before.bottom && rect.left >= before.right;
        if (!continuesBand && rect.top < before.bottom)
            return false;
    }
    return true;
}

bool ExecuteStream(std::span<const uint8_t> stream, const PixelLayout& layout, uint8_t* pixels,
                   std::span<const CRect> preserved)
{
    return WithPixelSize(layout.bytesPerPixel,
                         [&](auto pixelSize) { return ExecuteStream<pixelSize>(stream, layout, pixels, preserved); });
}
} // namespace CorvaneClient
