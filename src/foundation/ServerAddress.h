// The client's one definition of a server address text: a host name or literal address, optionally followed by a colon
// and a port. An IPv6 literal that is followed by a port stands in brackets. Callable from any thread; no name is
// looked up.
#pragma once

#include "framework/Win32.h"

#include <optional>
#include <string>
#include <string_view>

// Assumed where an address names no port, and never written out.
inline constexpr int kDefaultServerPort = 80;

// Fails (E_FAIL, host empty, port -1) for an empty address and for a port that is not a number from 1 to 65535,
// with the reason in error. The port is the number at the start of the text after the colon, with white space and a
// sign before it and anything after it ("server: 81x" is port 81). numeric tells whether the host is a literal address.
HRESULT ParseServerAddress(const std::wstring& address, std::wstring& host, int& port, bool& numeric,
                           std::wstring& error);

// Fails (E_FAIL) only for an empty host.
HRESULT FormatServerAddress(const std::wstring& host, int port, std::wstring& address, std::wstring& error);
// The same for callers to whom the empty text says enough.
std::wstring FormatServerAddress(const std::wstring& host, int port);

// The port that a text names: decimal digits alone, of a value from 1 to 65535.
std::optional<int> ParsePortNumber(std::wstring_view text);

// Whether the text is a literal IPv4 or IPv6 address, the latter with or without brackets.
bool IsNumericAddress(const std::wstring& text);
