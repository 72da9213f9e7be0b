// Room for bytes that are written before they are read, and so is not cleared when it is made. A cleared buffer of a
// frame's budget touched every page of it, which a first frame paid for page by page, where the frame writes a tenth.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace CorvaneClient
{
class CUninitializedBytes
{
public:
    // What the room held before is lost when its size changes.
    void Resize(size_t size)
    {
        if (size == m_size)
            return;
        m_bytes.reset();
        m_size = 0;
        m_bytes = std::make_unique_for_overwrite<uint8_t[]>(size);
        m_size = size;
    }

    uint8_t* data() const { return m_bytes.get(); }
    size_t size() const { return m_size; }
    std::span<uint8_t> GetSpan() const { return {m_bytes.get(), m_size}; }

private:
    std::unique_ptr<uint8_t[]> m_bytes;
    size_t m_size = 0;
};
} // namespace CorvaneClient
