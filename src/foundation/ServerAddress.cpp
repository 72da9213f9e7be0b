#include "foundation/ServerAddress.h"

#include "foundation/StringUtils.h"
#include "framework/Handles.h"

#include <algorithm>

namespace
{
constexpr wchar_t kNoAddressError[] = L"No address specified";
constexpr int kHighestPort = 65535;

struct ParsedAddress
{
    std::wstring host;
    std::optional<int> port = kDefaultServerPort;
    bool numeric = false;
};

bool IsBracketed(const std::wstring& text)
{
    return text.starts_with(L'[') && text.ends_with(L']');
}

std::wstring WithoutBrackets(const std::wstring& text)
{
    return IsBracketed(text) ? text.substr(1, text.size() - 2) : text;
}

std::wstring WithoutTrailingColon(const std::wstring& text)
{
    return text.ends_with(L':') ? text.substr(0, text.size() - 1) : text;
}

// The port of an address as stored and deployed addresses have always been read: leading white space is skipped, a
// sign and the digits that follow it make the number, and what comes after them is ignored ("host: 81x" names 81).
// Only a value that is no port at all, 0 where there are no digits among them, is refused; a longer run of digits is
// held at a value that is out of range rather than let to wrap around to one that is in it.
std::optional<int> ParsePortAfter(const std::wstring& address, size_t colon)
{
    std::wstring_view text = std::wstring_view(address).substr(colon + 1);
    text.remove_prefix(std::min(text.find_first_not_of(L" \t\n\v\f\r"), text.size()));
    const bool negative = text.starts_with(L'-');
    if (negative || text.starts_with(L'+'))
        text.remove_prefix(1);
    long long value = 0;
    for (const wchar_t digit : text.substr(0, text.find_first_not_of(L"0123456789")))
        value = std::min<long long>(value * 10 + (digit - L'0'), kHighestPort + 1);
    if (negative || value < 1 || value > kHighestPort)
        return std::nullopt;
    return static_cast<int>(value);
}

ParsedAddress ParseBracketedAddress(const std::wstring& address, size_t colon)
{
    const std::wstring host = address.substr(0, colon);
    if (colon + 1 == address.size() || !IsNumericAddress(host))
        return {WithoutTrailingColon(address)};
    return {WithoutBrackets(host), ParsePortAfter(address, colon), true};
}

ParsedAddress ParsePlainAddress(const std::wstring& address)
{
    if (IsNumericAddress(address))
        return {WithoutBrackets(address), kDefaultServerPort, true};

    const size_t colon = address.rfind(L':');
    if (colon == std::wstring::npos || colon == 0 || colon + 1 == address.size())
        return {WithoutTrailingColon(address)};

    const std::wstring host = address.substr(0, colon);
    const bool numeric = IsNumericAddress(host);
    return {numeric ? host : WithoutTrailingColon(host), ParsePortAfter(address, colon), numeric};
}
} // namespace

HRESULT ParseServerAddress(const std::wstring& address, std::wstring& host, int& port, bool& numeric,
                           std::wstring& error)
{
    if (address.empty())
    {
        host.clear();
        port = -1;
        numeric = false;
        error = kNoAddressError;
        return E_FAIL;
    }

    const size_t bracket = address.find(L"]:");
    const ParsedAddress parsed = bracket != std::wstring::npos && bracket > 0
                                     ? ParseBracketedAddress(address, bracket + 1)
                                     : ParsePlainAddress(address);
    if (!parsed.port)
    {
        host.clear();
        port = -1;
        numeric = false;
        error = L"The port in \"" + address + L"\" is not a number from 1 to 65535";
        return E_FAIL;
    }
    host = parsed.host;
    port = *parsed.port;
    numeric = parsed.numeric;
    return S_OK;
}

std::optional<int> ParsePortNumber(std::wstring_view text)
{
    constexpr std::size_t kLongestPort = 5;
    if (text.empty() || text.size() > kLongestPort || text.find_first_not_of(L"0123456789") != text.npos)
        return std::nullopt;
    int port = 0;
    for (const wchar_t digit : text)
        port = port * 10 + (digit - L'0');
    return port >= 1 && port <= kHighestPort ? std::optional(port) : std::nullopt;
}

HRESULT FormatServerAddress(const std::wstring& host, int port, std::wstring& address, std::wstring& error)
{
    address = FormatServerAddress(host, port);
    if (!address.empty())
        return S_OK;
    error = kNoAddressError;
    return E_FAIL;
}

std::wstring FormatServerAddress(const std::wstring& host, int port)
{
    if (host.empty() || port == kDefaultServerPort)
        return host;
    const bool needsBrackets = host.find(L':') != std::wstring::npos && !IsBracketed(host);
    return (needsBrackets ? L'[' + host + L']' : host) + L':' + std::to_wstring(port);
}

bool IsNumericAddress(const std::wstring& text)
{
    // The resolver takes an empty name for the local host, and on some systems accepts brackets with a port.
    const std::wstring literal = WithoutBrackets(text);
    if (literal.empty() || literal.find(L'[') != std::wstring::npos)
        return false;

    addrinfo hints{};
    hints.ai_flags = AI_NUMERICHOST;
    hints.ai_family = IsBracketed(text) ? AF_INET6 : AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;

    // Addresses are also parsed before the application starts Winsock and after it has ended it.
    WSADATA winsock;
    if (WSAStartup(MAKEWORD(2, 0), &winsock) != 0)
        return false;
    const CScopeExit endWinsock([] { WSACleanup(); });

    addrinfo* results = nullptr;
    if (getaddrinfo(WideToAnsi(literal).c_str(), nullptr, &hints, &results) != 0)
        return false;
    freeaddrinfo(results);
    return true;
}
