#include "client/meetingroom/MeetingRoomBlocks.h"

#include <cwctype>

namespace CorvaneClient
{
namespace
{
constexpr std::size_t kEscapeDigits = 2;
constexpr int kHexBase = 16;

int HexDigitValue(wchar_t character)
{
    if (character >= L'0' && character <= L'9')
        return character - L'0';
    if (character >= L'a' && character <= L'f')
        return character - L'a' + 10;
    if (character >= L'A' && character <= L'F')
        return character - L'A' + 10;
    return -1;
}
} // namespace

BlockRect BlockRect::From(const CRect& rect)
{
    return {static_cast<std::int16_t>(rect.left), static_cast<std::int16_t>(rect.top),
            static_cast<std::int16_t>(rect.Width()), static_cast<std::int16_t>(rect.Height())};
}

CRect BlockRect::ToRect() const
{
    return CRect(left, top, left + width, top + height);
}

std::wstring DecodeMailLinkEscapes(const std::wstring& text)
{
    std::wstring plain;
    plain.reserve(text.size());
    for (std::size_t index = 0; index < text.size(); ++index)
    {
        const bool escape = text[index] == L'%' && index + kEscapeDigits < text.size();
        if (!escape || HexDigitValue(text[index + 1]) < 0)
        {
            plain += text[index];
            continue;
        }
        int code = 0;
        for (std::size_t digit = 1; digit <= kEscapeDigits && HexDigitValue(text[index + digit]) >= 0; ++digit)
            code = code * kHexBase + HexDigitValue(text[index + digit]);
        plain += static_cast<wchar_t>(code);
        index += kEscapeDigits;
    }
    return plain;
}

} // namespace CorvaneClient
