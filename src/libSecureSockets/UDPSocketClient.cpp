#include "libSecureSockets/UDPSocketClient.h"

#include "libSecureSockets/UDPSocketClientInterface.h"

namespace libSecureSockets
{

void SocketClientDestroyUDP(CUDPSocketClientInterface* channel)
{
    std::default_delete<CUDPSocketClientInterface>()(channel);
}

HRESULT SocketClientConnectUDP(const UDPOptions& options, UDPChannelHandle& channel, std::wstring& error)
{
    auto opened = std::make_unique<CUDPSocketClientInterface>(options);
    const bool running = opened->Init(error) && opened->Connect(error) && opened->StartThreads(error);
    channel.reset(running ? opened.release() : nullptr);
    return running ? S_OK : E_FAIL;
}

void SocketClientPostUDP(CUDPSocketClientInterface& channel, bool priority, ByteView data)
{
    channel.Post(priority, data);
}

bool SocketClientIsUDPAlive(const CUDPSocketClientInterface& channel)
{
    return !channel.IsDead();
}

} // namespace libSecureSockets
