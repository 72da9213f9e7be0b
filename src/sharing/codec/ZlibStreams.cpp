#include "sharing/codec/ZlibStreams.h"

#include <algorithm>
#include <climits>
#include <new>

namespace CorvaneClient
{
namespace
{
constexpr uint64_t kFirstOutputSize = 64 * 1024;
}

CDeflater::CDeflater()
{
    if (deflateInit(&m_stream, Z_DEFAULT_COMPRESSION) != Z_OK)
        throw std::bad_alloc();
}

int CDeflater::Deflate(std::span<const uint8_t> input, int level, int strategy, std::span<uint8_t>& output)
{
    if (deflateReset(&m_stream) != Z_OK || deflateParams(&m_stream, level, strategy) != Z_OK)
        return Z_STREAM_ERROR;
    m_stream.next_in = input.data();
    m_stream.avail_in = static_cast<uInt>(input.size());
    m_stream.next_out = output.data();
    m_stream.avail_out = static_cast<uInt>(output.size());

    const int status = deflate(&m_stream, Z_FINISH);
    if (status != Z_STREAM_END)
        return status == Z_OK ? Z_BUF_ERROR : status;
    output = output.first(m_stream.total_out);
    return Z_OK;
}

CInflater::CInflater()
{
    if (inflateInit(&m_stream) != Z_OK)
        throw std::bad_alloc();
}

std::optional<std::span<const uint8_t>> CInflater::Inflate(std::span<const uint8_t> input, uint64_t limit)
{
    limit = std::min<uint64_t>(limit, INT_MAX);
    inflateReset(&m_stream);
    m_stream.next_in = input.data();
    m_stream.avail_in = static_cast<uInt>(input.size());

    int status = Z_OK;
    while (status == Z_OK)
    {
        const size_t used = m_stream.total_out;
        if (used == m_output.size() && used < limit)
            m_output.resize(static_cast<size_t>(std::min(limit, std::max(kFirstOutputSize, uint64_t{used} * 2))));
        m_stream.next_out = m_output.data() + used;
        m_stream.avail_out = static_cast<uInt>(m_output.size() - used);
        status = inflate(&m_stream, Z_NO_FLUSH);
    }
    if (status != Z_STREAM_END || m_stream.total_out > limit)
        return std::nullopt;
    return std::span(m_output).first(m_stream.total_out);
}
} // namespace CorvaneClient
