/*
 * Answers questions about a Windows language id from constant tables and from the system's locale
 * data. The code and folder-name functions look in a table of exceptions first and ask Windows
 * only where it has no row, whereas the help code and the handwriting language come from their
 * tables alone. The table searches compare the whole id, sublanguage included; the script tests
 * look at the primary language or at the locale's font signature.
 */
#include "localisation/LocaleNames.h"

#include "foundation/WindowsVersion.h"

#include <algorithm>
#include <span>

namespace
{

struct LanguageCode
{
    LANGID language;
    const wchar_t* code;
};

// Where some versions of Windows give no code, or another one than our folders use.
constexpr LanguageCode kFixedLanguageCodes[] = {
    {13, L"he"},   {1025, L"ar"}, {1028, L"zh"}, {2052, L"zh"}, {1041, L"ja"}, {1042, L"ko"},
    {1044, L"nb"}, {1084, L"gd"}, {1106, L"cy"}, {1110, L"gl"}, {2108, L"ga"}, {kPseudoLanguageId, L"ff"},
};
// Only ids whose whole name is fixed stand here. For the others a fixed code still counts: 1041
// has no row, so its name starts with the "ja" from the table above.
constexpr LanguageCode kFixedLocaleNames[] = {
    {1028, L"zh_TW"}, {1044, L"nb_NO"}, {1084, L"gd_GB"}, {2052, L"zh_CN"}, {2108, L"ga_IE"},
};

// Several ids may share a code, as 1034 and 3082 share "es", but an id needs a single row, since a
// search stops at the first match.
constexpr LanguageCode kHelpLanguageCodes[] = {
    {1025, L"ar_SA"},  {1026, L"bg"},     {1027, L"ca"},     {1028, L"zh_TW"},  {1029, L"cs"},     {1030, L"da"},
    {1031, L"de"},     {1032, L"el"},     {1033, L"en_US"},  {1034, L"es"},     {1035, L"fi"},     {1036, L"fr"},
    {1037, L"he"},     {1038, L"hu"},     {1039, L"is"},     {1040, L"it"},     {1041, L"ja"},     {1042, L"ko"},
    {1043, L"nl"},     {1044, L"no"},     {1045, L"pl"},     {1046, L"pt_BR"},  {1048, L"ro"},     {1049, L"ru"},
    {1050, L"hr"},     {1052, L"sq"},     {1053, L"sv"},     {1054, L"th"},     {1055, L"tr"},     {1056, L"ur"},
    {1057, L"in"},     {1058, L"uk"},     {1059, L"be"},     {1061, L"et"},     {1062, L"lv"},     {1063, L"lt"},
    {1065, L"fa"},     {1066, L"vi"},     {1069, L"eu"},     {1071, L"mk"},     {1078, L"af"},     {1080, L"fo"},
    {1081, L"hi"},     {1086, L"ms"},     {1112, L"mt"},     {2049, L"ar_IQ"},  {2052, L"zh_CN"},  {2055, L"de_CH"},
    {2057, L"en_GB"},  {2058, L"es_MX"},  {2060, L"fr_BE"},  {2064, L"it_CH"},  {2066, L"ko"},     {2067, L"nl_BE"},
    {2068, L"no"},     {2070, L"pt_PT"},  {2074, L"sr"},     {2077, L"sv_FI"},  {3073, L"ar_EG"},  {3076, L"zh_HK"},
    {3079, L"de_AT"},  {3081, L"en_AU"},  {3082, L"es"},     {3084, L"fr_CA"},  {3098, L"sr"},     {4097, L"ar_LY"},
    {4100, L"zh_SG"},  {4103, L"de_LU"},  {4105, L"en_CA"},  {4106, L"es_GT"},  {4108, L"fr_CH"},  {5121, L"ar_DZ"},
    {5127, L"de_LI"},  {5129, L"en_NZ"},  {5130, L"es_CR"},  {5132, L"fr_LU"},  {6145, L"ar_MA"},  {6153, L"en_IE"},
    {6154, L"es_PA"},  {7169, L"ar_TN"},  {7177, L"en_ZA"},  {7178, L"es_DO"},  {8193, L"ar_OM"},  {8201, L"en_JM"},
    {8202, L"es_VE"},  {9217, L"ar_YE"},  {9225, L"en"},     {9226, L"es_CO"},  {10241, L"ar_SY"}, {10249, L"en_BZ"},
    {10250, L"es_PE"}, {11265, L"ar_JO"}, {11273, L"en_TT"}, {11274, L"es_AR"}, {12289, L"ar_LB"}, {12298, L"es_EC"},
    {13313, L"ar_KW"}, {13322, L"es_CL"}, {14337, L"ar_AE"}, {14346, L"es_UY"}, {15361, L"ar_BH"}, {15370, L"es_PY"},
    {16385, L"ar_QA"}, {16394, L"es_BO"}, {17418, L"es_SV"}, {18442, L"es_HN"}, {19466, L"es_NI"}, {20490, L"es_PR"},
};

struct Recogniser
{
    LANGID language;
    LANGID recogniser;
};

constexpr Recogniser kRecognisers[] = {
    {1028, 1028}, {2052, 2052},                                           // Chinese
    {1043, 1043},                                                         // Dutch
    {2057, 2057},                                                         // British English
    {1036, 1036},                                                         // French
    {1031, 1031}, {1030, 1031}, {1035, 1031}, {1044, 1031}, {1053, 1031}, // German, also for the Nordic languages
    {1040, 1040},                                                         // Italian
    {1041, 1041},                                                         // Japanese
    {1042, 1042},                                                         // Korean
    {2070, 2070}, {1046, 2070},                                           // Portuguese
    {3082, 3082}, {2058, 3082}, {1027, 3082}, {1069, 3082}, {1110, 3082}, // Spanish, also for Catalan, Basque, Galician
};

// Null when the table has no row for the id, which tells the caller to fall back.
const wchar_t* FindCode(std::span<const LanguageCode> table, LANGID language)
{
    const auto row = std::ranges::find(table, language, &LanguageCode::language);
    return row == table.end() ? nullptr : row->code;
}

} // namespace

std::wstring GetLocaleText(LANGID language, LCTYPE type)
{
    wchar_t text[256];
    // GetLocaleInfoW returns 0 when it fails, and the buffer, which has no initial value, is then
    // not read.
    return GetLocaleInfoW(language, type, text, std::size(text)) ? text : L"";
}

std::wstring GetLanguageCodeFromLcid(LANGID language)
{
    if (const wchar_t* code = FindCode(kFixedLanguageCodes, language))
        return code;
    return GetLocaleText(language, LOCALE_SISO639LANGNAME);
}

std::wstring GetLocaleNameFromLcid(LANGID language)
{
    if (const wchar_t* name = FindCode(kFixedLocaleNames, language))
        return name;
    // For 1031 this joins "de", "_" and "DE". Both texts are empty if Windows does not know the
    // id, which leaves only "_".
    return GetLanguageCodeFromLcid(language) + L'_' + GetLocaleText(language, LOCALE_SISO3166CTRYNAME);
}

std::wstring GetSupportedLanguageCode(LANGID language)
{
    const wchar_t* code = FindCode(kHelpLanguageCodes, language);
    return code ? code : L"";
}

bool IsEastAsianLanguage(LANGID language)
{
    // The low byte is enough here: 1041 is 0x0411 and gives 0x11, Japanese; 2052 is 0x0804 and
    // gives 4, Chinese.
    const BYTE primary = LOBYTE(language);
    return primary == LANG_CHINESE || primary == LANG_JAPANESE || primary == LANG_KOREAN;
}

bool IsRightToLeftLanguage(LANGID language)
{
    if (!IsWindowsXPOrLater())
    {
        // Without the sublanguage, one comparison covers every regional form of Arabic.
        const WORD primary = PRIMARYLANGID(language);
        return primary == LANG_ARABIC || primary == LANG_HEBREW || primary == LANG_FARSI;
    }

    // Each element of lsUsb holds 32 bits, so bit 123 is bit 123 - 96 = 27 of element 3.
    constexpr DWORD kRightToLeftLayout = 1 << 27; // bit 123 of the Unicode subsets
    LOCALESIGNATURE signature = {};
    // The size is counted in characters, not bytes. If the call fails, the signature stays zero
    // and the language counts as left-to-right.
    GetLocaleInfoW(language, LOCALE_FONTSIGNATURE, reinterpret_cast<wchar_t*>(&signature),
                   sizeof signature / sizeof(wchar_t));
    return (signature.lsUsb[3] & kRightToLeftLayout) != 0;
}

LANGID MapHandwritingLanguage(LANGID language)
{
    // The match is exact: 1053 has a row and gives 1031, while 3079 has none and gives the
    // built-in 4105.
    const auto row = std::ranges::find(kRecognisers, language, &Recogniser::language);
    return row == std::end(kRecognisers) ? kBuiltInLanguageId : row->recogniser;
}
