// printf-style formatting with Microsoft's meaning of the string conversions, which all of the product's texts assume:
// %s is a string of the format's own width, %S one of the other width, %hs always narrow and %ls always wide.
// Windows XP knows neither %lld nor %zu: write %I64d and %Iu.
#pragma once

#include <optional>
#include <string>
#include <type_traits>

namespace FormatDetail
{
std::wstring Print(const wchar_t* format, ...);
std::optional<std::wstring> TryPrint(const wchar_t* format, ...);
std::string Print(const char* format, ...);

template <class Char>
const Char* Argument(const std::basic_string<Char>& text)
{
    return text.c_str();
}

template <class Value>
requires std::is_scalar_v<Value>
auto Argument(Value value)
{
    if constexpr (std::is_enum_v<Value>)
        return static_cast<std::underlying_type_t<Value>>(value);
    else
        return value;
}
} // namespace FormatDetail

/// The arguments are numbers, enumerators, pointers, C strings, std::wstring or std::string.
template <class... Arguments>
std::wstring Format(const wchar_t* format, const Arguments&... arguments)
{
    return FormatDetail::Print(format, FormatDetail::Argument(arguments)...);
}

// Nothing when the C run-time rejects the format, such as one whose text would be longer than it can count. Format
// gives an empty text then.
template <class... Arguments>
std::optional<std::wstring> TryFormat(const wchar_t* format, const Arguments&... arguments)
{
    return FormatDetail::TryPrint(format, FormatDetail::Argument(arguments)...);
}

template <class... Arguments>
std::wstring Format(const std::wstring& format, const Arguments&... arguments)
{
    return Format(format.c_str(), arguments...);
}

template <class... Arguments>
std::string FormatNarrow(const char* format, const Arguments&... arguments)
{
    return FormatDetail::Print(format, FormatDetail::Argument(arguments)...);
}
