// The plain types that every part of the socket library, and its users, share.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace libSecureSockets
{

class CSocketMessage;

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

inline ByteView AsBytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::string_view AsText(ByteView bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// IP versions, as they are reported to the server. A connection without a socket of its own has none.
inline constexpr int kNoIPVersion = 0;
inline constexpr int kIPv4 = 4;
inline constexpr int kIPv6 = 6;

struct ServerVersion
{
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t build = 0;
    std::uint32_t revision = 0;

    bool operator==(const ServerVersion&) const = default;
};

enum class ReceiveStatus
{
    FrameReceived = 0,
    ConnectionLost = 2, // The link broke. A recovery may follow: SocketClientIsConnected tells.
};

// Takes what a server sends of its own accord. `frame` is null for ConnectionLost and is valid during the call only.
// It runs on a worker thread of the connection, one call at a time. It may post, but it must neither wait for an
// answer on that connection, nor destroy it, nor wait for the thread that owns it.
using ReceiveCallback = std::function<void(ReceiveStatus status, const CSocketMessage* frame)>;

} // namespace libSecureSockets
