// The face of the UDP audio channel, beside SocketClient.h. The channel is not encrypted, and datagrams may be lost or
// overtake each other. It does not reconnect: its owner watches SocketClientIsUDPAlive and turns to TCP.
//
// Any thread may post and ask whether the channel is alive.
#pragma once

#include "foundation/Clock.h"
#include "libSecureSockets/SocketTypes.h"

#include <memory>
#include <string>

namespace libSecureSockets
{

class CUDPSocketClientInterface;

// Returns when the channel's threads have ended. Not to be called from the receive callback.
void SocketClientDestroyUDP(CUDPSocketClientInterface* channel);

struct UDPChannelDeleter
{
    void operator()(CUDPSocketClientInterface* channel) const { SocketClientDestroyUDP(channel); }
};
using UDPChannelHandle = std::unique_ptr<CUDPSocketClientInterface, UDPChannelDeleter>;

struct UDPOptions
{
    // These three are those of the conference connection.
    std::uint32_t clientId = 0;
    int ipVersion = kIPv4;
    std::wstring localAddress{};

    std::wstring serverName{};
    int serverPort = 0;
    ReceiveCallback receiveCallback{};              // Never hears of a lost connection.
    const ISystemFunctions* clock = &SystemClock(); // Has to outlive the channel.
};

// Exchanges hellos with the server. Blocks, for nine seconds on each address that stays silent.
HRESULT SocketClientConnectUDP(const UDPOptions& options, UDPChannelHandle& channel, std::wstring& error);
// Queues a copy and never waits.
void SocketClientPostUDP(CUDPSocketClientInterface& channel, bool priority, ByteView data);
// True while the server's last hello is less than 30 seconds old.
bool SocketClientIsUDPAlive(const CUDPSocketClientInterface& channel);

} // namespace libSecureSockets
