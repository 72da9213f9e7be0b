#pragma once
// "languages.xml", the list of user-interface languages that the Quelm language setup installs. The file is read on
// every call, so a language that is installed while the program runs is seen.

#include "framework/Win32.h"

#include <string>
#include <vector>

struct CLanguageListEntry
{
    LANGID id = 0;
    bool available = false; // the language's own file is installed
    std::wstring name;      // for display
    std::wstring code;      // as "en_US"
};

// The installed list; empty when there is none.
std::wstring GetLanguagesXmlPath();

// One attribute of the first language whose key attribute equals the key, ignoring case; the key itself when there is
// no such language. A list in the current folder is preferred to the installed one.
std::wstring FindLanguageAttribute(const std::wstring& key, const char* keyAttribute, const char* valueAttribute);

// For a language that is not listed, these two give its id as four hexadecimal digits.
std::wstring GetLanguageAttribute(LANGID language, const char* attribute);
std::wstring GetLanguageCode(LANGID language);

// The language's name for a list to choose from.
std::wstring GetLanguageName(LANGID language);

// Every listed language. The languages' files, and the list if none is installed, are in "<folder>\Languages".
std::vector<CLanguageListEntry> ScanLanguages(const std::wstring& folder);

// The languages to offer: the built-in English, then those whose files are installed.
std::vector<CLanguageListEntry> GetAvailableLanguages(const std::wstring& folder);
