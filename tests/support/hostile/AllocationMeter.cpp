/*
 * Replaces the global operator new to add up allocations from all threads, and a meter reports how
 * far those totals grew since its construction; freeing takes nothing off.
 */
#include "support/hostile/AllocationMeter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<std::uint64_t> g_count;
std::atomic<std::uint64_t> g_bytes;
} // namespace

[[gnu::noinline]] void* operator new(std::size_t size)
{
    ++g_count;
    g_bytes += size;
    // malloc(0) may return null, which would end in bad_alloc here, so a request for 0 bytes takes
    // 1.
    if (void* const memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    operator delete(memory);
}

CAllocationMeter::CAllocationMeter() : m_firstCount(g_count), m_firstBytes(g_bytes) {}

std::uint64_t CAllocationMeter::GetCount() const
{
    return g_count - m_firstCount;
}

std::uint64_t CAllocationMeter::GetBytes() const
{
    return g_bytes - m_firstBytes;
}
