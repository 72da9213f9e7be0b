// The client's one definition of a server address text: a host name or literal address, optionally followed by a colon
// and a port. An IPv6 literal that is followed by a port stands in brackets. Callable from any thread; no name is
// looked up.
#pragma once

#include "framework/Win32.h"

#include <string>

// Assumed where an address names no port, and never written out.
inline constexpr int kDefaultServerPort = 80;

// Fails (E_FAIL, port -1) only for an empty address. The port is not range-checked; one without digits is 0.
// numeric tells whether the host is a literal address.
HRESULT ParseServerAddress(const std::wstring& address, std::wstring& host, int& port, bool& numeric,
                           std::wstring& error);

// Fails (E_FAIL) only for an empty host.
HRESULT FormatServerAddress(const std::wstring& host, int port, std::wstring& address, std::wstring& error);
// The same for callers to whom the empty text says enough.
std::wstring FormatServerAddress(const std::wstring& host, int port);

// Whether the text is a literal IPv4 or IPv6 address, the latter with or without brackets.
bool IsNumericAddress(const std::wstring& text);
