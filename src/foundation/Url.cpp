#include "foundation/Url.h"

#include "foundation/ServerAddress.h"
#include "foundation/StringUtils.h"
#include "framework/Format.h"
#include "registrations/ProductConstants.h"

namespace
{
constexpr size_t kNotFound = std::wstring::npos;
constexpr std::wstring_view kHttpPrefix = L"http://";
constexpr wchar_t kMeetingIdName[] = L"cid";
constexpr std::string_view kSafeCharacters =
    "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz:.?=_-$(){}~";

struct SchemePrefix
{
    UrlScheme scheme;
    std::wstring_view prefix;
};

constexpr SchemePrefix kSchemes[] = {
    {UrlScheme::Http, kHttpPrefix}, {UrlScheme::Https, L"https://"},       {UrlScheme::Ftp, L"ftp://"},
    {UrlScheme::File, L"file://"},  {UrlScheme::Mailto, L"mailto:"},       {UrlScheme::Gopher, L"gopher://"},
    {UrlScheme::Nntp, L"nntp://"},  {UrlScheme::Telnet, L"telnet://"},     {UrlScheme::News, L"news:"},
    {UrlScheme::Wais, L"wais://"},  {UrlScheme::Prospero, L"prospero://"},
};

wchar_t LeadingHexValue(std::wstring digits)
{
    constexpr int kHexadecimal = 16;
    digits = digits.substr(0, digits.find_first_not_of(L"0123456789ABCDEFabcdef"));
    return static_cast<wchar_t>(wcstoul(digits.c_str(), nullptr, kHexadecimal));
}

void StorePair(const std::wstring& pair, std::map<std::wstring, std::wstring>& values)
{
    const size_t equals = pair.find(L'=');
    if (equals != kNotFound && equals != 0)
        values[pair.substr(0, equals)] = UrlDecode(pair.substr(equals + 1));
}

// Takes the text before the separator, and the separator, off the front of rest. Nothing when that text is empty.
std::optional<std::wstring> TakeField(std::wstring& rest, wchar_t separator)
{
    const size_t end = rest.find(separator);
    if (end == kNotFound || end == 0)
        return std::nullopt;
    std::wstring field = rest.substr(0, end);
    rest.erase(0, end + 1);
    return field;
}

// Reads the link up to its first slash and returns what follows.
std::optional<std::wstring> ParseServerOfLink(const std::wstring& url, std::wstring& server, int& port)
{
    std::wstring rest = Trim(url);
    if (rest.starts_with(kHttpPrefix))
        rest.erase(0, kHttpPrefix.size());

    const std::optional<std::wstring> address = TakeField(rest, L'/');
    bool numeric = false;
    std::wstring error;
    if (!address || FAILED(ParseServerAddress(*address, server, port, numeric, error)))
        return std::nullopt;
    return rest;
}
} // namespace

std::wstring UrlEncode(const std::wstring& text)
{
    std::wstring encoded;
    for (const char byte : WideToAnsi(text))
    {
        if (kSafeCharacters.find(byte) != kNotFound)
            encoded += static_cast<wchar_t>(byte);
        else
            encoded += Format(L"%%%02X", static_cast<unsigned char>(byte));
    }
    return encoded;
}

std::wstring UrlDecode(const std::wstring& text)
{
    constexpr size_t kDigitCount = 2;
    std::wstring decoded;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == L'%' && i + kDigitCount < text.size())
        {
            decoded += LeadingHexValue(text.substr(i + 1, kDigitCount));
            i += kDigitCount;
        }
        else
        {
            decoded += text[i];
        }
    }
    return decoded;
}

void ParseUrlQuery(const std::string& url, std::map<std::wstring, std::wstring>& values)
{
    std::wstring rest = AnsiToWide(url);
    if (const size_t mark = rest.find(L'?'); mark != kNotFound)
        rest.erase(0, mark + 1);

    // A doubled "&" ends the splitting: all that follows is the last pair.
    while (const std::optional<std::wstring> pair = TakeField(rest, L'&'))
        StorePair(*pair, values);
    StorePair(rest, values);
}

bool ParseHttpUrl(const std::wstring& url, std::wstring& server, int& port, std::wstring& meetingId, std::wstring& page)
{
    if (url.find(L'?') == kNotFound)
        return ParseHttpUrlPath(url, server, port, meetingId, page);

    std::optional<std::wstring> rest = ParseServerOfLink(url, server, port);
    const std::optional<std::wstring> pageField = rest ? TakeField(*rest, L'?') : std::nullopt;
    if (!pageField)
        return false;
    page = *pageField;

    std::map<std::wstring, std::wstring> values;
    ParseUrlQuery('?' + WideToAnsi(*rest), values);
    if (!values.contains(kMeetingIdName))
        return false;
    meetingId = values[kMeetingIdName];
    return true;
}

bool ParseHttpUrlPath(const std::wstring& url, std::wstring& server, int& port, std::wstring& meetingId,
                      std::wstring& page)
{
    std::optional<std::wstring> rest = ParseServerOfLink(url, server, port);
    const std::optional<std::wstring> meetingField = rest ? TakeField(*rest, L'/') : std::nullopt;
    if (!meetingField)
        return false;
    meetingId = *meetingField;
    page = *rest;
    return !page.empty();
}

std::wstring BuildMeetingUrl(const std::wstring& server, int port, const std::wstring& meetingId,
                             const std::wstring& page, MeetingUrlForm form)
{
    const std::wstring address = port == kNoUrlPort ? server : FormatServerAddress(server, port);
    if (form == MeetingUrlForm::Path)
        return Format(L"http://%s/%s/%s", address, meetingId, page);
    return Format(L"http://%s/%s?%s%s", address, page, kMeetingIdQueryKey, meetingId);
}

UrlScheme GetUrlScheme(const std::wstring& text)
{
    const auto row =
        std::ranges::find_if(kSchemes, [&](const SchemePrefix& known) { return StartsWithNoCase(text, known.prefix); });
    return row == std::end(kSchemes) ? UrlScheme::Unknown : row->scheme;
}

std::wstring GetUrlSchemePrefix(UrlScheme scheme)
{
    // Recognised without the slashes, but written with them.
    if (scheme == UrlScheme::Mailto)
        return L"mailto://";
    const auto row = std::ranges::find(kSchemes, scheme, &SchemePrefix::scheme);
    return std::wstring(row == std::end(kSchemes) ? kHttpPrefix : row->prefix);
}

bool IsCompleteUrl(const std::wstring& text)
{
    const UrlScheme scheme = GetUrlScheme(text);
    return scheme != UrlScheme::Unknown && !EqualsNoCase(text, GetUrlSchemePrefix(scheme));
}

bool NormalizeUrl(std::wstring& text)
{
    text = ReplaceAll(Trim(text), L"\\", L"/");
    if (GetUrlScheme(text) != UrlScheme::Unknown)
        return IsCompleteUrl(text);

    const auto contains = [&](const wchar_t* part) { return text.find(part) != kNotFound; };
    const bool looksLikeAddress = contains(L"/") || contains(L"www.") || contains(L"WWW.");
    if (!looksLikeAddress || contains(L"://"))
        return false;
    text.insert(0, kHttpPrefix);
    return true;
}
