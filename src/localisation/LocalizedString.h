#pragma once
// Every text that the user sees is written in English and passed through one of these calls each time it is shown.
// The English text is the key of its translation, and the result where there is none. User-interface thread only.
//
//     LoadLocalizedString(L"Join")
//     LoadLocalizedString(L"&Open", L"context: & denotes a keyboard shortcut")
//     FormatLocalized(L"%s has joined", name)
//     FormatLocalized({L"%d of %d", L"context: page numbers"}, page, count)

#include "framework/Format.h"

#include <string>
#include <string_view>

// The context is a note for the translators, who get it from the source; it does not change the look-up.
std::wstring LoadLocalizedString(std::wstring_view english, std::wstring_view context = {});

// The same for the English text of an entry in the program's string table.
std::wstring LoadLocalizedString(unsigned stringId, std::wstring_view context = {});

// An English format, optionally with a note for the translators.
struct EnglishFormat
{
    EnglishFormat(const wchar_t* format, const wchar_t* /*context*/ = nullptr) : text(format) {}
    const wchar_t* text;
};

// The translation if it has the same placeholders in the same order, else the English format. Translations are
// downloaded, so one must never be used as a format without this check.
std::wstring LoadLocalizedFormat(std::wstring_view english);

template <class... Args>
std::wstring FormatLocalized(EnglishFormat english, const Args&... args)
{
    return Format(LoadLocalizedFormat(english.text).c_str(), args...);
}
