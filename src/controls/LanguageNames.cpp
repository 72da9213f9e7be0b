/*
 * Chooses the text under which a language is listed, from what Windows says is installed.
 * FindInstalledLanguages collects the languages through two nested enumerations, and
 * IsLanguageSupportedByOS looks a locale up in that set. GetLanguageDisplayName then takes the
 * native name for an installed language, and otherwise prefers an English name from a small table.
 */
#include "controls/LanguageNames.h"

#include "framework/Handles.h"
#include "localisation/LocaleNames.h"

#include <set>

namespace CorvaneClient
{

namespace
{
using LanguageSet = std::set<LANGID>;

// These share their language name with another country's variant, so the country is added to tell
// them apart.
constexpr LANGID kNamedWithCountry[] = {
    MAKELANGID(LANG_PORTUGUESE, SUBLANG_PORTUGUESE_BRAZILIAN), MAKELANGID(LANG_PORTUGUESE, SUBLANG_PORTUGUESE),
    MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_UK), MAKELANGID(LANG_SPANISH, SUBLANG_SPANISH_MEXICAN),
    MAKELANGID(LANG_SPANISH, SUBLANG_SPANISH_MODERN)};

constexpr std::pair<LANGID, const wchar_t*> kLatinScriptNames[] = {
    {MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_TRADITIONAL), L"Chinese (Traditional)"},
    {MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED), L"Chinese (Simplified)"},
    {MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT), L"Japanese"},
    {MAKELANGID(LANG_KOREAN, SUBLANG_DEFAULT), L"Korean"},
    {MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT), L"Russian"},
};

// Looked up at run time, because a direct import would keep the program from starting on a Windows
// that lacks the function.
template <class Function>
Function GetKernelFunction(const char* name)
{
    return GetExport<Function>(GetModuleHandleW(L"kernel32.dll"), name);
}

// LANGIDFROMLCID drops the sort order, so 0x00010407 and 0x00000407 both go in as 0x0407, once.
// Returning TRUE keeps the enumeration going.
BOOL CALLBACK AddLocale(LGRPID, LCID locale, LPWSTR, LONG_PTR languages)
{
    reinterpret_cast<LanguageSet*>(languages)->insert(LANGIDFROMLCID(locale));
    return TRUE;
}

BOOL CALLBACK AddLanguageGroup(LGRPID group, LPWSTR, LPWSTR, DWORD, LONG_PTR languages)
{
    if (const auto enumerate = GetKernelFunction<decltype(&EnumLanguageGroupLocalesW)>("EnumLanguageGroupLocalesW"))
        enumerate(AddLocale, group, 0, languages);
    return TRUE;
}

LanguageSet FindInstalledLanguages()
{
    LanguageSet languages;
    if (const auto enumerate = GetKernelFunction<decltype(&EnumSystemLanguageGroupsW)>("EnumSystemLanguageGroupsW"))
        enumerate(AddLanguageGroup, LGRPID_INSTALLED, reinterpret_cast<LONG_PTR>(&languages));
    return languages;
}

std::wstring GetNativeName(LANGID language)
{
    const std::wstring name = GetLocaleText(language, LOCALE_SNATIVELANGNAME);
    if (std::ranges::count(kNamedWithCountry, language) == 0)
        return name;
    return name + L" (" + GetLocaleText(language, LOCALE_SNATIVECTRYNAME) + L")";
}

// Only an exact language identifier matches the table; any other language falls back to its native
// name.
std::wstring GetReadableName(LANGID language)
{
    for (const auto& [id, name] : kLatinScriptNames)
    {
        if (id == language)
            return name;
    }
    return GetNativeName(language);
}
} // namespace

bool IsLanguageSupportedByOS(LCID locale)
{
    if (!IsWindows2000OrLater())
        return false;
    // Filled on the first call and kept until the program ends, so a language group installed
    // meanwhile does not show up.
    static const LanguageSet installed = FindInstalledLanguages();
    return installed.contains(LANGIDFROMLCID(locale));
}

LanguageDisplayName GetLanguageDisplayName(LCID locale)
{
    return GetLanguageDisplayName(locale, IsLanguageSupportedByOS(locale), WindowsVersion::Current());
}

LanguageDisplayName GetLanguageDisplayName(LCID locale, bool installed, const WindowsVersion& windows)
{
    const LANGID language = LANGIDFROMLCID(locale);
    if (installed)
        return {GetNativeName(language)};
    // Here `installed` being false proves nothing, so the name gets no remark and `supported`
    // stays true.
    if (!IsWindows2000OrLater(windows))
        return {GetReadableName(language)};
    return {GetReadableName(language) + L" (not supported by OS)", false};
}

} // namespace CorvaneClient
