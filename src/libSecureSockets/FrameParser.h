// Reassembles frames from a TCP byte stream. Used by one thread at a time.
#pragma once

#include "libSecureSockets/SocketMessage.h"

#include <optional>

namespace libSecureSockets
{

class CFrameParser
{
public:
    // Takes a complete frame; false stops the parse as a protocol error.
    using FrameHandler = std::function<bool(CSocketMessageHolder frame)>;

    // Hands over every frame that `chunk` completes. After false the stream is out of step and has to be dropped.
    bool ParseFrames(ByteView chunk, const FrameHandler& onFrame);

private:
    // Moves bytes from `chunk` until `size` of them are collected; false when more are needed.
    bool Collect(ByteView& chunk, std::size_t size);

    std::optional<FrameHeader> m_header; // Set while the payload is being collected.
    Bytes m_collected;
};

} // namespace libSecureSockets
