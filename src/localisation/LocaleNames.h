#pragma once
// What follows from a Windows language id alone: its codes, its script and its handwriting recogniser.
// Any thread may call these functions.

#include "framework/Win32.h"

#include <string>

// The English that is written in the code. It has the id of Canadian English in every Quelm product's settings.
inline constexpr LANGID kBuiltInLanguageId = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_CAN);
inline constexpr wchar_t kBuiltInLanguageCode[] = L"en_US";

// The language setup's id for a pseudo-translation.
inline constexpr LANGID kPseudoLanguageId = 0xFFFF;

// One of the system's LOCALE_S... texts; empty when it has none.
std::wstring GetLocaleText(LANGID language, LCTYPE type);

// "de"; empty for an unknown id.
std::wstring GetLanguageCodeFromLcid(LANGID language);

// "de_DE", the name of the language's folder; "_" for an unknown id.
std::wstring GetLocaleNameFromLcid(LANGID language);

// The online help's code for the language; empty when the help does not know it.
std::wstring GetSupportedLanguageCode(LANGID language);

// Chinese, Japanese or Korean.
bool IsEastAsianLanguage(LANGID language);

bool IsRightToLeftLanguage(LANGID language);

// The nearest language that has a handwriting recogniser.
LANGID MapHandwritingLanguage(LANGID language);
