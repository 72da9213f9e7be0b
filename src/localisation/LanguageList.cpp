#include "localisation/LanguageList.h"

#include "foundation/Files.h"
#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "foundation/WindowsVersion.h"
#include "foundation/XmlHelpers.h"
#include "localisation/LocaleNames.h"
#include "registrations/RegistryNames.h"
#include "settings/Registry.h"

#include <algorithm>

namespace
{

constexpr wchar_t kListFileName[] = L"languages.xml";
constexpr wchar_t kLanguagesSubfolder[] = L"\\Languages\\";
constexpr char kIdAttribute[] = "ID";
constexpr char kCodeAttribute[] = "Code";

// Where the products that bring the list record their folders, in order of preference.
constexpr std::pair<const wchar_t*, const wchar_t*> kInstallFolderValues[] = {
    {RegistryKey::kLanguageSetup, RegistryValue::kLanguageSetupPath},
    {RegistryKey::kInkwoldInstallInformation, RegistryValue::kInkwoldExePath},
    {RegistryKey::kBoardDriversInstallInformation, RegistryValue::kDriversDirectory},
};

// Languages that are offered in two variants, which only the country tells apart.
constexpr LANGID kNativeNamesWithCountry[] = {1033, 2057, 1046, 2070, 2058, 3082};
constexpr LANGID kLegacyNamesWithCountry[] = {1033, 2057, 1046, 2070, 1028, 2052, 1044};

class ListFile
{
public:
    bool Load(const std::wstring& path)
    {
        if (!FileExists(path))
            return false;
        m_document.Clear();
        if (FAILED(XmlParseFile(m_document, path)))
        {
            LogWarning(L"The language list %s cannot be read", path);
            return false;
        }
        m_languages = XmlGetChildElements(XmlRootElement(&m_document));
        return true;
    }

    const XmlElements& Languages() const { return m_languages; }

private:
    TiXmlDocument m_document;
    XmlElements m_languages;
};

std::wstring ReadAttribute(const TiXmlElement* language, const char* name)
{
    return XmlGetStringAttributeOrDefault(language, name, L"");
}

std::wstring GetNativeName(LANGID language)
{
    const std::wstring name = GetLocaleText(language, LOCALE_SNATIVELANGNAME);
    if (name.empty())
        return GetLanguageAttribute(language, "NativeName");
    const std::wstring country = GetLocaleText(language, LOCALE_SNATIVECTRYNAME);
    if (country.empty() || std::ranges::count(kNativeNamesWithCountry, language) == 0)
        return name;
    return name + L" (" + country + L")";
}

// Systems without Unicode can show a name only in their own language.
std::wstring GetLegacyName(LANGID language)
{
    std::wstring name = GetLocaleText(language, LOCALE_SLANGUAGE | LOCALE_USE_CP_ACP);
    if (name.empty())
    {
        const bool isEnglish =
            language == MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US) || language == kBuiltInLanguageId;
        return isEnglish ? L"English (United States)" : GetLanguageAttribute(language, "EnglishName");
    }
    const size_t open = name.find(L'(');
    const size_t close = name.find(L')', open);
    if (close != name.npos && std::ranges::count(kLegacyNamesWithCountry, language) == 0)
        name.erase(open, close - open + 1);
    return name;
}

} // namespace

std::wstring GetLanguagesXmlPath()
{
    for (const auto& [key, value] : kInstallFolderValues)
    {
        std::wstring folder;
        RegReadString(HKEY_LOCAL_MACHINE, key, value, folder);
        const std::wstring path = folder + kLanguagesSubfolder + kListFileName;
        if (!folder.empty() && FileExists(path))
            return path;
    }
    return {};
}

std::wstring FindLanguageAttribute(const std::wstring& key, const char* keyAttribute, const char* valueAttribute)
{
    ListFile list;
    if (!list.Load(kListFileName))
        list.Load(GetLanguagesXmlPath());
    for (const TiXmlElement* language : list.Languages())
    {
        if (EqualsNoCase(ReadAttribute(language, keyAttribute), key))
            return ReadAttribute(language, valueAttribute);
    }
    return key;
}

std::wstring GetLanguageAttribute(LANGID language, const char* attribute)
{
    return FindLanguageAttribute(Format(L"%04X", language), kIdAttribute, attribute);
}

std::wstring GetLanguageCode(LANGID language)
{
    return GetLanguageAttribute(language, kCodeAttribute);
}

std::wstring GetLanguageName(LANGID language)
{
    return IsWindowsNT4OrLater() ? GetNativeName(language) : GetLegacyName(language);
}

std::vector<CLanguageListEntry> ScanLanguages(const std::wstring& folder)
{
    const std::wstring languagesFolder = folder + kLanguagesSubfolder;
    const std::wstring installedList = GetLanguagesXmlPath();
    ListFile list;
    list.Load(installedList.empty() ? languagesFolder + kListFileName : installedList);

    std::vector<CLanguageListEntry> entries;
    for (const TiXmlElement* language : list.Languages())
    {
        const auto id = static_cast<LANGID>(std::wcstoul(ReadAttribute(language, kIdAttribute).c_str(), nullptr, 16));
        const std::wstring code = ReadAttribute(language, kCodeAttribute);
        if (id != 0)
            entries.push_back({id, FileExists(languagesFolder + code + L".xml"), GetLanguageName(id), code});
    }
    return entries;
}

std::vector<CLanguageListEntry> GetAvailableLanguages(const std::wstring& folder)
{
    std::vector<CLanguageListEntry> entries = {{kBuiltInLanguageId, true, L"English(US)", kBuiltInLanguageCode}};
    std::ranges::copy_if(ScanLanguages(folder), std::back_inserter(entries), &CLanguageListEntry::available);
    return entries;
}
