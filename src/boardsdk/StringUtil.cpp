/*
 * Converts between wide and narrow text and copies NUL-terminated wide strings. The public
 * conversions only pick a code page; FromWide and ToWide do the work, each calling Windows once to
 * measure and again to fill a string of that size. An empty optional means that the text was
 * refused, while empty input gives an empty string.
 */
#include "boardsdk/StringUtil.h"

#include "framework/Win32.h"

#include <climits>

namespace
{
// A high unit (D800 to DBFF) must be followed directly by a low one (DC00 to DFFF): D83D DE00
// passes, D83D 0041 and a lone DE00 do not.
bool HasUnpairedSurrogate(std::wstring_view text)
{
    for (size_t i = 0; i < text.size(); ++i)
    {
        const wchar_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF)
        {
            if (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return true;
            // Steps over the low half, which would otherwise be taken for an unpaired one on the
            // next turn.
            ++i;
        }
        else if (unit >= 0xDC00 && unit <= 0xDFFF)
        {
            return true;
        }
    }
    return false;
}

// Windows XP knows no flag that refuses what UTF-8 cannot hold, so the text is checked first.
std::optional<std::string> FromWide(UINT codePage, std::wstring_view text)
{
    // Windows treats a length of 0 as an error, so empty text is answered before the call.
    if (text.empty())
        return std::string();
    if (text.size() > INT_MAX || HasUnpairedSurrogate(text))
        return std::nullopt;
    const int units = static_cast<int>(text.size());
    BOOL usedDefault = FALSE;
    // For CP_UTF8 Windows fails the call when this pointer is not null.
    BOOL* const lossy = codePage == CP_UTF8 ? nullptr : &usedDefault;
    const int length = ::WideCharToMultiByte(codePage, 0, text.data(), units, nullptr, 0, nullptr, lossy);
    if (length <= 0 || usedDefault)
        return std::nullopt;
    std::string result(length, '\0');
    ::WideCharToMultiByte(codePage, 0, text.data(), units, result.data(), length, nullptr, nullptr);
    return result;
}

std::optional<std::wstring> ToWide(UINT codePage, std::string_view text)
{
    if (text.empty())
        return std::wstring();
    if (text.size() > INT_MAX)
        return std::nullopt;
    const int bytes = static_cast<int>(text.size());
    const int length = ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), bytes, nullptr, 0);
    if (length <= 0)
        return std::nullopt;
    std::wstring result(length, L'\0');
    ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), bytes, result.data(), length);
    return result;
}
} // namespace

size_t CStringUtil::Length(const wchar_t* text)
{
    return text ? std::char_traits<wchar_t>::length(text) : 0;
}

void CStringUtil::Copy(wchar_t* target, const wchar_t* source)
{
    if (!target)
        return;
    const size_t length = Length(source);
    std::char_traits<wchar_t>::copy(target, source ? source : L"", length);
    target[length] = L'\0';
}

void CStringUtil::CopyN(wchar_t* target, const wchar_t* source, size_t limit)
{
    if (!target)
        return;
    size_t i = 0;
    for (; source && i < limit && source[i]; ++i)
        target[i] = source[i];
    // Shorter text is padded, but text of `limit` units or more gets no terminator: with a limit
    // of 4, "ab" becomes a, b, 0, 0 and "abcd" fills all four.
    for (; i < limit; ++i)
        target[i] = L'\0';
}

std::optional<std::string> CStringUtil::WideToAnsi(std::wstring_view text)
{
    return FromWide(CP_ACP, text);
}

std::optional<std::wstring> CStringUtil::AnsiToWide(std::string_view text)
{
    return ToWide(CP_ACP, text);
}

std::optional<std::string> CStringUtil::WideToUtf8(std::wstring_view text)
{
    return FromWide(CP_UTF8, text);
}

std::optional<std::wstring> CStringUtil::Utf8ToWide(std::string_view text)
{
    return ToWide(CP_UTF8, text);
}
