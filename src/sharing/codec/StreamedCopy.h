// Copies of pixels into the previous frame that go past the caches. A store into a line that is not in the cache first
// reads it from memory; streamed, the line is written whole without that read, and takes no room in the caches that the
// copying thread's other work needs. A previous frame is read again by the next frame's comparison at the earliest.
#pragma once

#include "foundation/OSBitmap.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <emmintrin.h>

namespace CorvaneClient
{
inline void StreamBytes(uint8_t* to, const uint8_t* from, size_t size)
{
    constexpr size_t kVectorSize = sizeof(__m128i);
    for (; size > 0 && reinterpret_cast<uintptr_t>(to) % kVectorSize != 0; --size)
        *to++ = *from++;
    for (; size >= kVectorSize; size -= kVectorSize, to += kVectorSize, from += kVectorSize)
        _mm_stream_si128(reinterpret_cast<__m128i*>(to), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
    std::memcpy(to, from, size);
}

// A rectangle of a bitmap into the same place of another of the same layout.
inline void StreamRect(COSBitmap& to, const COSBitmap& from, const CRect& rect)
{
    const size_t size = static_cast<size_t>(rect.Width()) * from.GetBytesPerPixel();
    for (int y = rect.top; y < rect.bottom; ++y)
        StreamBytes(to.GetPixelAddress(rect.left, y), from.GetPixelAddress(rect.left, y), size);
}

// Streamed stores are ordered with no others: a thread ends its copies with this before another may read them.
inline void EndStreamedCopies()
{
    _mm_sfence();
}
} // namespace CorvaneClient
