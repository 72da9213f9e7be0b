// Counts what the program allocates during the meter's life, by replacing the global operator new.
#pragma once

#include <cstddef>
#include <cstdint>

class CAllocationMeter
{
public:
    CAllocationMeter();

    std::uint64_t GetCount() const;
    std::uint64_t GetBytes() const;

private:
    std::uint64_t m_firstCount;
    std::uint64_t m_firstBytes;
};
