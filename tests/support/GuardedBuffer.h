// Memory between two pages that cannot be touched, so that a stray access crashes the test.
#pragma once

#include "framework/Win32.h"

#include <algorithm>
#include <cstdint>
#include <span>

class CGuardedBuffer
{
public:
    explicit CGuardedBuffer(size_t capacity = 0x10000)
        : m_capacity((capacity + kPageSize - 1) / kPageSize * kPageSize),
          m_memory(static_cast<uint8_t*>(VirtualAlloc(nullptr, m_capacity + 2 * kPageSize, MEM_RESERVE, PAGE_NOACCESS)))
    {
        VirtualAlloc(m_memory + kPageSize, m_capacity, MEM_COMMIT, PAGE_READWRITE);
    }
    CGuardedBuffer(const CGuardedBuffer&) = delete;
    CGuardedBuffer& operator=(const CGuardedBuffer&) = delete;
    ~CGuardedBuffer() { VirtualFree(m_memory, 0, MEM_RELEASE); }

    // The bytes just before the second guard.
    std::span<uint8_t> GetLast(size_t size) { return {m_memory + kPageSize + m_capacity - size, size}; }

    // A copy that ends at that guard.
    std::span<const uint8_t> Place(std::span<const uint8_t> bytes)
    {
        const std::span<uint8_t> copy = GetLast(bytes.size());
        std::ranges::copy(bytes, copy.begin());
        return copy;
    }

private:
    static constexpr size_t kPageSize = 4096;

    size_t m_capacity;
    uint8_t* m_memory;
};
