// Conversions between encodings, and the everyday operations on text. Text is UTF-16 unless a name says otherwise.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// What cannot be converted becomes a replacement character.
std::wstring Utf8ToWide(std::string_view text);
std::wstring AnsiToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);
std::string WideToAnsi(std::wstring_view text);

inline constexpr std::wstring_view kWhiteSpace = L" \t\r\n\v\f\u00A0\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007"
                                                 L"\u2008\u2009\u200A\u2028\u2029\u3000";

// Without any of `characters` at the ends.
std::wstring Trim(std::wstring_view text, std::wstring_view characters = kWhiteSpace);
std::wstring TrimLeft(std::wstring_view text, std::wstring_view characters = kWhiteSpace);
std::wstring TrimRight(std::wstring_view text, std::wstring_view characters = kWhiteSpace);
std::string Trim(std::string_view text, std::string_view characters = " \t\r\n\v\f");

// Case is that of all of Unicode for wide text, whatever the user's locale, and of ASCII alone for narrow text.
std::wstring ToLower(std::wstring_view text);
std::wstring ToUpper(std::wstring_view text);
std::string ToLower(std::string_view text);

// Negative, zero or positive: the order of the lower-cased texts by code unit.
int CompareNoCase(std::wstring_view left, std::wstring_view right);
bool EqualsNoCase(std::wstring_view left, std::wstring_view right);
bool EqualsNoCase(std::string_view left, std::string_view right);
bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix);
bool EndsWithNoCase(std::wstring_view text, std::wstring_view suffix);
bool ContainsNoCase(std::wstring_view text, std::wstring_view part);

// For maps, sets and sorting.
struct LessNoCase
{
    using is_transparent = void;
    bool operator()(std::wstring_view left, std::wstring_view right) const { return CompareNoCase(left, right) < 0; }
};

// Replaced text is not searched again. An empty `from` changes nothing.
std::wstring ReplaceAll(std::wstring_view text, std::wstring_view from, std::wstring_view to);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// Cuts at every separator and keeps empty pieces: "a,,b" gives three, and an empty text gives one.
std::vector<std::wstring> Split(std::wstring_view text, wchar_t separator);
std::vector<std::string> Split(std::string_view text, char separator);
// Cuts at any of `separators` and drops empty pieces.
std::vector<std::wstring> Tokenize(std::wstring_view text, std::wstring_view separators);

std::wstring Join(const std::vector<std::wstring>& pieces, std::wstring_view separator);
std::string Join(const std::vector<std::string>& pieces, std::string_view separator);

// All false for an empty text. Letters and digits are what Windows takes for them.
bool HasNonBlankText(std::wstring_view text);
bool IsAllDigits(std::wstring_view text);
bool IsAllLetters(std::wstring_view text);
// Digits, with an optional leading minus sign.
bool IsInteger(std::wstring_view text);

std::wstring IntToString(int number);
// Leaves `number` alone and returns false unless the text IsInteger(). A number out of range becomes the nearest int.
bool StringToInt(std::wstring_view text, int& number);

bool ContainsBlank(std::wstring_view text);

enum class PasswordCheck
{
    Acceptable = 0,
    ContainsBlank = 2,
};

// A meeting's password may not contain blanks.
PasswordCheck CheckPasswordCharacters(std::wstring_view password);
