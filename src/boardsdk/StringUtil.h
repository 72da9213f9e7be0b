// Text functions of the board bus. Narrow text is multibyte in the current locale's code page; the wire carries UTF-8.
// A conversion answers nothing when the text cannot be converted exactly.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class CStringUtil
{
public:
    // Of a NUL-terminated text; 0 for none.
    static size_t Length(const wchar_t* text);
    // Copies a NUL-terminated text with its terminator.
    static void Copy(wchar_t* target, const wchar_t* source);
    // Copies at most `limit` units and fills the rest of the `limit` units of the target with zeros.
    static void CopyN(wchar_t* target, const wchar_t* source, size_t limit);

    static std::optional<std::string> WideToAnsi(std::wstring_view text);
    static std::optional<std::wstring> AnsiToWide(std::string_view text);
    static std::optional<std::string> WideToUtf8(std::wstring_view text);
    static std::optional<std::wstring> Utf8ToWide(std::string_view text);
};
