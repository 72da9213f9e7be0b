/*
 * Converts the service identifier between 16 bytes and 32 hexadecimal digits, and picks the one in
 * use: the registry's value when it parses, otherwise the built-in default. The caller gets an
 * identifier in every case, never an error.
 */
#include "boardsdk/ServiceIdentifier.h"

#include "boardsdk/BoardServiceKeys.h"
#include "foundation/Log.h"
#include "settings/Registry.h"

namespace
{
int HexDigit(wchar_t digit)
{
    if (digit >= L'0' && digit <= L'9')
        return digit - L'0';
    if (digit >= L'a' && digit <= L'f')
        return digit - L'a' + 10;
    if (digit >= L'A' && digit <= L'F')
        return digit - L'A' + 10;
    return -1;
}
} // namespace

// Each byte comes from two digits, the high half first: "5A" gives 5 and 10, and 5 << 4 | 10 is
// 0x5A. Spaces, braces or dashes are refused, by the length or by HexDigit's -1.
std::optional<ServiceIdentifier> ParseServiceIdentifier(std::wstring_view text)
{
    ServiceIdentifier identifier{};
    if (text.size() != identifier.size() * 2)
        return std::nullopt;
    for (size_t i = 0; i < identifier.size(); ++i)
    {
        const int high = HexDigit(text[2 * i]);
        const int low = HexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        identifier[i] = static_cast<uint8_t>(high << 4 | low);
    }
    return identifier;
}

std::wstring FormatServiceIdentifier(const ServiceIdentifier& identifier)
{
    static constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
    std::wstring text;
    for (uint8_t byte : identifier)
    {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

ServiceIdentifier GetBoardServiceIdentifier()
{
    std::wstring text;
    // A failed read selects the default without a log entry; only a text that was read but cannot
    // be parsed is logged.
    if (RegReadString(HKEY_LOCAL_MACHINE, kBoardDriversKey, kServiceIdentifierValue, text) != ERROR_SUCCESS)
        return kDefaultBoardServiceIdentifier;
    if (const std::optional<ServiceIdentifier> identifier = ParseServiceIdentifier(text))
        return *identifier;
    LogWarning(L"The board service identifier \"%s\" is not 32 hexadecimal digits; the default is used", text);
    return kDefaultBoardServiceIdentifier;
}
