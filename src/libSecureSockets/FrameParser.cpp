#include "libSecureSockets/FrameParser.h"

#include "foundation/Log.h"

namespace libSecureSockets
{
namespace
{

bool CheckHeader(const FrameHeader& header)
{
    if (!header.HasValidKind())
        LogError(L"Invalid message type= %d.", header.kind);
    else if (!header.HasValidDataType())
        LogError(L"Invalid data type= %d.", header.dataType);
    else if (!header.HasValidPayloadSize())
        LogError(L"Invalid data size= %d.", header.payloadSize);
    else
        return true;
    return false;
}

} // namespace

bool CFrameParser::ParseFrames(ByteView chunk, const FrameHandler& onFrame)
{
    for (;;)
    {
        if (!m_header)
        {
            if (!Collect(chunk, kFrameHeaderSize))
                return true;
            const FrameHeader header = FrameHeader::Read(ByteView(m_collected).first<kFrameHeaderSize>());
            m_collected.clear();
            if (!CheckHeader(header))
                return false;
            m_header = header;
        }
        if (!Collect(chunk, m_header->payloadSize))
            return true;

        auto frame = std::make_shared<CSocketMessage>(*m_header, m_collected);
        m_header.reset();
        m_collected.clear();
        if (!onFrame(std::move(frame)))
            return false;
    }
}

bool CFrameParser::Collect(ByteView& chunk, std::size_t size)
{
    const ByteView taken = chunk.first(std::min(chunk.size(), size - m_collected.size()));
    m_collected.insert(m_collected.end(), taken.begin(), taken.end());
    chunk = chunk.subspan(taken.size());
    return m_collected.size() == size;
}

} // namespace libSecureSockets
