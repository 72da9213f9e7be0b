// Finds a way to a server. The routes are tried in a fixed order: a direct connection, then the HTTP tunnel through
// the proxy that worked last, by the system's proxy settings, and through the proxies of other browsers. Each is first
// tested under a time-out and only then opened for real.
//
// Both functions block the calling thread and, unless blockUI is set, dispatch its window messages. Several threads may
// run them at once. They return null on failure.
#pragma once

#include "libSecureSockets/SocketClient.h"

namespace libSecureSockets
{

// A registered interface. When the direct route connects but does not register, the other routes get their turn.
SocketClientHandle ConnectAndRegister(ConnectOptions options, std::wstring& error);

// An interface that is connected but not registered. With `bypassProxy` the tunnel uses no proxy at all.
SocketClientHandle ConnectClientToServerInternal(const ConnectOptions& options, bool bypassProxy, std::wstring& error);

} // namespace libSecureSockets
