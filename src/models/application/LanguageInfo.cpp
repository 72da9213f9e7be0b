#include "models/application/LanguageInfo.h"

#include "foundation/Log.h"

#include <algorithm>

namespace CorvaneClient
{

namespace
{

constexpr wchar_t kEnglish[] = L"English";
constexpr wchar_t kSimplifiedChinese[] = L"Chinese";
constexpr wchar_t kTraditionalChinese[] = L"Chinese (Traditional)";

constexpr LanguageEntry kLanguages[] = {
    {kEnglish, 4105, LANG_ENGLISH, 4, 1000},
    {L"English (UK)", 2057, LANG_ENGLISH, 2, 2057},
    {kSimplifiedChinese, 2052, LANG_CHINESE, 2, 2052},
    {kTraditionalChinese, 1028, LANG_CHINESE, 1, 1028},
    {L"Czech", 1029, LANG_CZECH, 1, 1029},
    {L"Danish", 1030, LANG_DANISH, 1, 1030},
    {L"Dutch", 1043, LANG_DUTCH, 1, 1043},
    {L"French", 1036, LANG_FRENCH, 1, 1036},
    {L"German", 1031, LANG_GERMAN, 1, 1031},
    {L"Italian", 1040, LANG_ITALIAN, 1, 1040},
    {L"Japanese", 1041, LANG_JAPANESE, 1, 1041},
    {L"Korean", 1042, LANG_KOREAN, 1, 1042},
    {L"Norwegian", 1044, LANG_NORWEGIAN, 1, 1044},
    {L"Polish", 1045, LANG_POLISH, 1, 1045},
    {L"Portuguese", 2070, LANG_PORTUGUESE, 1, 2070},
    {L"Portuguese (Brazil)", 1046, LANG_PORTUGUESE, 1, 1046},
    {L"Spanish", 3082, LANG_SPANISH, 1, 3082},
    {L"Spanish (Mexico)", 2058, LANG_SPANISH, 2, 2058},
    {L"Swedish", 1053, LANG_SWEDISH, 1, 1053},
    {L"Turkish", 1055, LANG_TURKISH, 1, 1055},
    {L"Russian", 1049, LANG_RUSSIAN, 1, 1049},
};

template <class Value, class Field>
const LanguageEntry* Find(const Value& value, Field LanguageEntry::*field)
{
    const auto found = std::ranges::find(kLanguages, value, field);
    return found != std::end(kLanguages) ? found : nullptr;
}

const LanguageEntry* FindByName(std::wstring_view name)
{
    const auto found = std::ranges::find_if(kLanguages, [&](const LanguageEntry& entry) { return entry.name == name; });
    return found != std::end(kLanguages) ? found : nullptr;
}

int IndexOf(const LanguageEntry* language)
{
    return language ? static_cast<int>(language - kLanguages) : -1;
}

// Each Chinese record weighed is logged with the region asked for: a region of neither script then shows in the log.
const LanguageEntry* MatchChinese(WORD sub)
{
    for (const LanguageEntry& record : kLanguages)
    {
        if (record.primary != LANG_CHINESE)
            continue;
        LogTrace(L"Found chinese");
        LogTrace(L"HIBYTE: %d", sub);
        LogTrace(L"SubLang: %u", record.sub);
        if (sub == SUBLANG_CHINESE_TRADITIONAL || sub == SUBLANG_CHINESE_HONGKONG)
            return FindByName(kTraditionalChinese);
        if (sub == SUBLANG_CHINESE_SIMPLIFIED || sub == SUBLANG_CHINESE_SINGAPORE)
            return FindByName(kSimplifiedChinese);
    }
    return nullptr;
}

// The region matters only for Chinese; otherwise the first language of the family is taken.
const LanguageEntry* MatchSystemLanguage(LANGID id)
{
    const WORD primary = LOBYTE(id);
    return primary == LANG_CHINESE ? MatchChinese(SUBLANGID(id)) : Find(primary, &LanguageEntry::primary);
}

} // namespace

std::span<const LanguageEntry> CLanguageInfo::GetLanguages()
{
    return kLanguages;
}

int CLanguageInfo::GetEnglishIndex()
{
    return IndexOf(FindByName(kEnglish));
}

bool CLanguageInfo::IsNonLatinLanguage(std::wstring_view name)
{
    return name == kSimplifiedChinese || name == kTraditionalChinese || name == L"Japanese" || name == L"Korean" ||
           name == L"Russian";
}

int CLanguageInfo::IsLanguageListed(LANGID id)
{
    return IndexOf(Find(id, &LanguageEntry::id));
}

int CLanguageInfo::GetLanguageIndex() const
{
    return IndexOf(m_current);
}

void CLanguageInfo::SelectLanguageByName(std::wstring_view name)
{
    MakeCurrent(name);
    NotifyObservers(Hint::Selected);
}

void CLanguageInfo::ChooseLanguage(const std::wstring& name)
{
    if (name == m_storedName)
        return;
    MakeCurrent(name);
    SetStoredLanguageName(name);
    NotifyObservers(Hint::Chosen);
}

void CLanguageInfo::SelectLanguageByIndex(int index)
{
    if (index >= 0 && index < std::ssize(kLanguages))
        ChooseLanguage(kLanguages[index].name);
}

bool CLanguageInfo::SelectSystemLanguage(LANGID id)
{
    const LanguageEntry* match = MatchSystemLanguage(id);
    SelectLanguageByName(match ? match->name : kEnglish);
    return match != nullptr;
}

bool CLanguageInfo::SelectSystemLanguageName(LANGID id)
{
    const LanguageEntry* match = MatchSystemLanguage(id);
    if (!match)
    {
        SetStoredLanguageName(kEnglish);
        return false;
    }
    MakeCurrent(match->name);
    SetStoredLanguageName(match->name);
    NotifyObservers(Hint::Selected);
    return true;
}

void CLanguageInfo::MakeCurrent(std::wstring_view name)
{
    if (const LanguageEntry* language = FindByName(name))
    {
        m_current = language;
        LogTrace(L"Assigning Primary: %u, Sub: %u", language->primary, language->sub);
    }
}

} // namespace CorvaneClient
