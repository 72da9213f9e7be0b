// URL text: percent-encoding, meeting links, and the schemes of addresses that people type.
#pragma once

#include <map>
#include <string>

// Percent-encodes the text's bytes in the ANSI code page. "?" and "=" count as safe, "/" and "&" do not.
[[nodiscard]] std::wstring UrlEncode(const std::wstring& text);
// Each %XX becomes the one character of that value: multi-byte sequences are not joined.
[[nodiscard]] std::wstring UrlDecode(const std::wstring& text);
// Adds the pairs after the first "?" (of the whole text when it has none) to values. Only the values are decoded.
void ParseUrlQuery(const std::string& url, std::map<std::wstring, std::wstring>& values);

enum class MeetingUrlForm
{
    Query, // http://server/page?cid=meeting
    Path,  // http://server/meeting/page
};

// Reads a meeting link of either form; "http://" is optional. After a failure, the outputs read so far stay filled.
bool ParseHttpUrl(const std::wstring& url, std::wstring& server, int& port, std::wstring& meetingId,
                  std::wstring& page);
// The same for the path form alone.
bool ParseHttpUrlPath(const std::wstring& url, std::wstring& server, int& port, std::wstring& meetingId,
                      std::wstring& page);

// As the port of BuildMeetingUrl: the server text is used as it stands.
inline constexpr int kNoUrlPort = -1;
std::wstring BuildMeetingUrl(const std::wstring& server, int port, const std::wstring& meetingId,
                             const std::wstring& page, MeetingUrlForm form);

enum class UrlScheme
{
    Http = 0,
    File = 1,
    Mailto = 2,
    Ftp = 3,
    Gopher = 4,
    Nntp = 5,
    Telnet = 6,
    News = 7,
    Wais = 8,
    Unknown = 9,
    Https = 10,
    Prospero = 11,
};

UrlScheme GetUrlScheme(const std::wstring& text);
// "http://" for an unknown scheme.
std::wstring GetUrlSchemePrefix(UrlScheme scheme);
// Whether the text has a known scheme and is more than that scheme's prefix.
bool IsCompleteUrl(const std::wstring& text);
// Trims a typed address, turns its backslashes into slashes and supplies "http://". False when it is no address.
bool NormalizeUrl(std::wstring& text);
