// The comparison at the bottom of the codec's hot loops.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <emmintrin.h>

namespace CorvaneClient
{
// How many bytes at the start of two ranges are equal. The ranges may overlap.
inline size_t CountEqualBytes(const uint8_t* first, const uint8_t* second, size_t size)
{
    constexpr size_t kVectorSize = sizeof(__m128i);
    constexpr size_t kBlockSize = 4 * kVectorSize;
    constexpr unsigned kAllEqual = 0xFFFF;

    size_t offset = 0;
    const auto compare = [&](size_t vector) {
        return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(first + offset) + vector),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(second + offset) + vector));
    };
    while (size - offset >= kBlockSize &&
           _mm_movemask_epi8(compare(0) & compare(1) & compare(2) & compare(3)) == kAllEqual)
        offset += kBlockSize;
    for (; size - offset >= kVectorSize; offset += kVectorSize)
    {
        if (const unsigned equal = _mm_movemask_epi8(compare(0)); equal != kAllEqual)
            return offset + std::countr_one(equal);
    }
    while (offset < size && first[offset] == second[offset])
        ++offset;
    return offset;
}
} // namespace CorvaneClient
