// One way of reaching a server: a TCP connection of our own, or the HTTP tunnel with or without a proxy.
#pragma once

#include "framework/Win32.h"

#include <string>

namespace libSecureSockets
{

struct ProxyServer
{
    std::wstring host{};
    int port = 0;

    bool operator==(const ProxyServer&) const = default;
};

struct Route
{
    HWND ownerWindow = nullptr; // Owns the proxy authentication dialog.
    std::wstring serverHost{};
    int serverPort = -1;
    bool useHTTPTunnel = false;
    ProxyServer proxy{};      // Without a host the tunnel follows the system's proxy settings...
    bool bypassProxy = false; // ...or, when this is set, uses no proxy at all.
};

} // namespace libSecureSockets
