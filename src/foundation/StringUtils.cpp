#include "foundation/StringUtils.h"

#include "framework/Win32.h"

#include <algorithm>
#include <cwchar>

namespace
{
std::wstring ToWide(UINT codePage, std::string_view text)
{
    // No encoding has more UTF-16 units than bytes.
    std::wstring wide(text.size(), L'\0');
    const int size = static_cast<int>(text.size());
    wide.resize(MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), size));
    return wide;
}

std::string ToNarrow(UINT codePage, std::wstring_view text)
{
    const auto convert = [&](char* buffer, int size) {
        return WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), buffer, size, nullptr,
                                   nullptr);
    };
    std::string narrow(convert(nullptr, 0), '\0');
    narrow.resize(convert(narrow.data(), static_cast<int>(narrow.size())));
    return narrow;
}

template <class View>
View WithoutLeading(View text, View characters)
{
    return text.substr(std::min(text.find_first_not_of(characters), text.size()));
}

template <class View>
View WithoutTrailing(View text, View characters)
{
    return text.substr(0, text.find_last_not_of(characters) + 1);
}

template <class Char, class View = std::basic_string_view<Char>>
std::basic_string<Char> Replaced(View text, View from, View to)
{
    std::basic_string<Char> result;
    for (size_t found; !from.empty() && (found = text.find(from)) != View::npos;)
    {
        result.append(text.substr(0, found)).append(to);
        text.remove_prefix(found + from.size());
    }
    result.append(text);
    return result;
}

template <class Char, class View = std::basic_string_view<Char>>
std::vector<std::basic_string<Char>> CutAtAny(View text, View separators)
{
    std::vector<std::basic_string<Char>> pieces;
    for (size_t found; (found = text.find_first_of(separators)) != View::npos;)
    {
        pieces.emplace_back(text.substr(0, found));
        text.remove_prefix(found + 1);
    }
    pieces.emplace_back(text);
    return pieces;
}

template <class String, class View>
String Joined(const std::vector<String>& pieces, View separator)
{
    String result;
    for (size_t i = 0; i < pieces.size(); ++i)
        result.append(i == 0 ? View() : separator).append(pieces[i]);
    return result;
}
} // namespace

std::wstring Utf8ToWide(std::string_view text)
{
    return ToWide(CP_UTF8, text);
}

std::wstring AnsiToWide(std::string_view text)
{
    return ToWide(CP_ACP, text);
}

std::string WideToUtf8(std::wstring_view text)
{
    return ToNarrow(CP_UTF8, text);
}

std::string WideToAnsi(std::wstring_view text)
{
    return ToNarrow(CP_ACP, text);
}

std::wstring Trim(std::wstring_view text, std::wstring_view characters)
{
    return TrimRight(WithoutLeading(text, characters), characters);
}

std::wstring TrimLeft(std::wstring_view text, std::wstring_view characters)
{
    return std::wstring(WithoutLeading(text, characters));
}

std::wstring TrimRight(std::wstring_view text, std::wstring_view characters)
{
    return std::wstring(WithoutTrailing(text, characters));
}

std::string Trim(std::string_view text, std::string_view characters)
{
    return std::string(WithoutTrailing(WithoutLeading(text, characters), characters));
}

std::wstring ToLower(std::wstring_view text)
{
    std::wstring result(text);
    CharLowerBuffW(result.data(), result.size());
    return result;
}

std::wstring ToUpper(std::wstring_view text)
{
    std::wstring result(text);
    CharUpperBuffW(result.data(), result.size());
    return result;
}

std::string ToLower(std::string_view text)
{
    std::string result(text);
    for (char& character : result)
    {
        if (character >= 'A' && character <= 'Z')
            character += 'a' - 'A';
    }
    return result;
}

int CompareNoCase(std::wstring_view left, std::wstring_view right)
{
    return ToLower(left).compare(ToLower(right));
}

bool EqualsNoCase(std::wstring_view left, std::wstring_view right)
{
    return left.size() == right.size() && CompareNoCase(left, right) == 0;
}

bool EqualsNoCase(std::string_view left, std::string_view right)
{
    return left.size() == right.size() && ToLower(left) == ToLower(right);
}

// Nothing starts with an empty prefix, so that an unset prefix never matches everything.
bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix)
{
    return !prefix.empty() && text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::wstring_view text, std::wstring_view suffix)
{
    return text.size() >= suffix.size() && EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

bool ContainsNoCase(std::wstring_view text, std::wstring_view part)
{
    return ToLower(text).find(ToLower(part)) != std::wstring::npos;
}

std::wstring ReplaceAll(std::wstring_view text, std::wstring_view from, std::wstring_view to)
{
    return Replaced<wchar_t>(text, from, to);
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    return Replaced<char>(text, from, to);
}

std::vector<std::wstring> Split(std::wstring_view text, wchar_t separator)
{
    return CutAtAny<wchar_t>(text, std::wstring_view(&separator, 1));
}

std::vector<std::string> Split(std::string_view text, char separator)
{
    return CutAtAny<char>(text, std::string_view(&separator, 1));
}

std::vector<std::wstring> Tokenize(std::wstring_view text, std::wstring_view separators)
{
    std::vector<std::wstring> pieces = CutAtAny<wchar_t>(text, separators);
    std::erase(pieces, std::wstring());
    return pieces;
}

std::wstring Join(const std::vector<std::wstring>& pieces, std::wstring_view separator)
{
    return Joined(pieces, separator);
}

std::string Join(const std::vector<std::string>& pieces, std::string_view separator)
{
    return Joined(pieces, separator);
}

bool HasNonBlankText(std::wstring_view text)
{
    return !WithoutLeading(text, kWhiteSpace).empty();
}

bool IsAllDigits(std::wstring_view text)
{
    const auto isDigit = [](wchar_t character) { return IsCharAlphaNumericW(character) && !IsCharAlphaW(character); };
    return !text.empty() && std::ranges::all_of(text, isDigit);
}

bool IsAllLetters(std::wstring_view text)
{
    return !text.empty() && std::ranges::all_of(text, [](wchar_t character) { return IsCharAlphaW(character); });
}

bool IsInteger(std::wstring_view text)
{
    return IsAllDigits(text.starts_with(L'-') ? text.substr(1) : text);
}

std::wstring IntToString(int number)
{
    return std::to_wstring(number);
}

bool StringToInt(std::wstring_view text, int& number)
{
    if (!IsInteger(text))
        return false;
    number = std::wcstol(std::wstring(text).c_str(), nullptr, 10);
    return true;
}

bool ContainsBlank(std::wstring_view text)
{
    return text.find(L' ') != std::wstring_view::npos;
}

PasswordCheck CheckPasswordCharacters(std::wstring_view password)
{
    return ContainsBlank(password) ? PasswordCheck::ContainsBlank : PasswordCheck::Acceptable;
}
