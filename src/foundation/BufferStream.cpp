#include "foundation/BufferStream.h"

#include <algorithm>

STDMETHODIMP CWriteableBufferStream::Write(const void* data, ULONG count, ULONG* written)
{
    if (!data && count != 0)
        return STG_E_INVALIDPOINTER;

    // The caller may be an image encoder of Windows, through which no exception may unwind.
    try
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), bytes, bytes + count);
    }
    catch (const std::exception&)
    {
        return E_OUTOFMEMORY;
    }
    if (written)
        *written = count;
    return S_OK;
}

std::string CWriteableBufferStream::GetText() const
{
    return {m_bytes.begin(), std::ranges::find(m_bytes, 0)};
}

CComPtr<CWriteableBufferStream> CreateWriteableBufferStream()
{
    return MakeStream<CWriteableBufferStream>();
}
