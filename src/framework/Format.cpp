/*
 * Formats printf-style text in two passes: the C run-time counts the characters, then writes them
 * into a string of exactly that length. The wide functions share PrintList, which keeps a rejected
 * format apart from an empty text; the narrow one makes both passes itself.
 */
#include "framework/Format.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cwchar>

namespace FormatDetail
{
namespace
{
// The arguments are read twice: to measure the text, then to write it.
std::optional<std::wstring> PrintList(const wchar_t* format, va_list measured, va_list written)
{
    const int size = _vscwprintf(format, measured);
    if (size < 0)
        return std::nullopt;
    std::wstring text(size, L'\0');
    // The count excludes the terminator, which the string already holds behind its end: 42 under
    // %d gives size 2.
    _vsnwprintf(text.data(), text.size(), format, written);
    return text;
}
} // namespace

std::wstring Print(const wchar_t* format, ...)
{
    va_list measured, written;
    va_start(measured, format);
    va_start(written, format);
    std::optional<std::wstring> text = PrintList(format, measured, written);
    va_end(written);
    va_end(measured);
    return text ? std::move(*text) : std::wstring();
}

std::optional<std::wstring> TryPrint(const wchar_t* format, ...)
{
    va_list measured, written;
    va_start(measured, format);
    va_start(written, format);
    std::optional<std::wstring> text = PrintList(format, measured, written);
    va_end(written);
    va_end(measured);
    return text;
}

std::string Print(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    // A rejected format counts -1, which as a length would be enormous; 0 gives an empty text.
    std::string text(std::max(_vscprintf(format, arguments), 0), '\0');
    va_end(arguments);

    va_start(arguments, format);
    _vsnprintf(text.data(), text.size(), format, arguments);
    va_end(arguments);
    return text;
}
} // namespace FormatDetail
