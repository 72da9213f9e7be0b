// Decides which queued conference messages a new key frame makes useless: all video from the first frame of which
// nothing has been sent. One object serves one walk through a queue, in sending order.
#pragma once

#include "libSecureSockets/SocketTypes.h"

namespace libSecureSockets
{

class CVideoPurge
{
public:
    // From a message that does not decode onwards, everything stays.
    bool ShouldDrop(ByteView message);
    // Frames that are not posts of a conference message stay.
    bool ShouldDrop(const CSocketMessage& frame);

private:
    bool m_dropping = false;
    bool m_ended = false;
};

} // namespace libSecureSockets
