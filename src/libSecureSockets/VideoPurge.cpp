#include "libSecureSockets/VideoPurge.h"

#include "libSecureSockets/SocketMessage.h"
#include "protocol/VideoMessages.h"

namespace libSecureSockets
{

bool CVideoPurge::ShouldDrop(ByteView message)
{
    CorvaneClient::CConferenceMessage header;
    m_ended = m_ended || !header.Decode(message);
    if (m_ended || header.typeId != CorvaneClient::MessageType::VideoData)
        return false;

    CorvaneClient::CVideoDataMessage video;
    m_ended = !video.Decode(message);
    m_dropping = m_dropping || video.blockIndex == 0;
    return m_dropping && !m_ended;
}

bool CVideoPurge::ShouldDrop(const CSocketMessage& frame)
{
    if (frame.GetKind() != FrameKind::Post)
        return false;
    if (frame.GetDataType() == DataType::ClientUpdate)
        return ShouldDrop(frame.GetPayload());
    return frame.GetDataType() == DataType::ClientUpdate2 && ShouldDrop(SocketMessageGetUpdateData(frame).data);
}

} // namespace libSecureSockets
