// A write-only COM stream into memory that grows as needed.
#pragma once

#include "foundation/StreamBase.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CWriteableBufferStream final : public CStreamBase
{
public:
    STDMETHODIMP Write(const void* data, ULONG count, ULONG* written) override;

    size_t GetSize() const { return m_bytes.size(); }
    // Hands over what was written and leaves the stream empty.
    std::vector<uint8_t> Detach() { return std::exchange(m_bytes, {}); }
    // What was written, up to the first NUL. The stream keeps its content.
    std::string GetText() const;

private:
    std::vector<uint8_t> m_bytes;
};

CComPtr<CWriteableBufferStream> CreateWriteableBufferStream();
