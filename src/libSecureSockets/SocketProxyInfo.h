// Finds the HTTP proxies that the user has set up in other browsers. The system's own settings are left to WinInet.
//
// Any thread may call. The readers block, and may download a script, for which WinInet may show dialogs on `window`.
// Whatever goes wrong only makes the list shorter.
#pragma once

#include "libSecureSockets/Route.h"

#include <vector>

namespace libSecureSockets
{

// Each proxy once, in the order to try them. Scripts are asked about `serverName`.
std::vector<ProxyServer> ReadNetscapeProxyInfo(HWND window, const std::wstring& serverName);
std::vector<ProxyServer> ReadOperaProxyInfo(HWND window, const std::wstring& serverName);

// Takes "host", "host:port" and per-protocol lists with an "http=" entry. Leaves out repeats and nonsense.
std::vector<ProxyServer> ParseProxyString(const std::vector<std::wstring>& proxyStrings);

} // namespace libSecureSockets
