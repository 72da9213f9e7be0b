// A running transport server on a free loopback port, whose authority the client trusts. It keeps Winsock started.
#pragma once

#include "libSecureSockets/SocketClient.h"
#include "server/transport/TransportServer.h"
#include "support/ScratchFile.h"

class CTrustedServer : public CorvaneServer::CTransportServer
{
public:
    // Throws when the server does not start. It replaces any earlier server as the one that is trusted.
    explicit CTrustedServer(CorvaneServer::TransportOptions options = {});
    ~CTrustedServer();

    // For a direct connection or, with `tunnel`, one over HTTP.
    libSecureSockets::ConnectOptions MakeConnectOptions(const std::wstring& processName, bool tunnel = false) const;

private:
    std::optional<CScratchFile> m_authority;
};
