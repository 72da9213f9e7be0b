#include "framework/Format.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cwchar>

namespace FormatDetail
{
std::wstring Print(const wchar_t* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::wstring text(std::max(_vscwprintf(format, arguments), 0), L'\0');
    va_end(arguments);

    va_start(arguments, format);
    _vsnwprintf(text.data(), text.size(), format, arguments);
    va_end(arguments);
    return text;
}

std::string Print(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string text(std::max(_vscprintf(format, arguments), 0), '\0');
    va_end(arguments);

    va_start(arguments, format);
    _vsnprintf(text.data(), text.size(), format, arguments);
    va_end(arguments);
    return text;
}
} // namespace FormatDetail
