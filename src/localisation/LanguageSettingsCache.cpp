/*
 * Turns a product's stored language setting into a language that is installed. Reload reads the
 * stored id, or else the user's Windows default, fits it to the installed languages and derives
 * the script flags and the handwriting language from the result; the getters then answer from
 * these fields. GetLanguageSettingsCache makes one object per product name on first request and
 * remembers which was requested last.
 */
#include "localisation/LanguageSettingsCache.h"

#include "foundation/StringUtils.h"
#include "localisation/LanguageList.h"
#include "localisation/LocaleNames.h"
#include "registrations/RegistryNames.h"
#include "settings/SettingsLibrary.h"

#include <algorithm>
#include <map>

namespace
{

struct Product
{
    std::wstring_view name;
    const wchar_t* settingsKey;
};

constexpr Product kInkwold = {L"Inkwold", RegistryKey::kInkwoldLanguageSetup};
constexpr Product kBoardSoftware = {L"BoardSW", RegistryKey::kBoardLanguageSetup};
constexpr Product kZorbel = {L"Zorbel", RegistryKey::kZorbelLanguageSetup};
constexpr Product kProducts[] = {kInkwold, kBoardSoftware, kZorbel};

// 0 means that nothing is stored.
LANGID ReadLanguage(const std::wstring& key, const wchar_t* name, LANGID whenUnset = 0)
{
    const auto stored = static_cast<LANGID>(SettingsGetDWORD(SettingsScope::User, key, name, 0));
    return stored != 0 ? stored : whenUnset;
}

std::wstring_view ChooseDefaultProduct()
{
    if (ReadLanguage(kInkwold.settingsKey, RegistryValue::kLanguageID) != 0)
        return kInkwold.name;
    return ReadLanguage(kBoardSoftware.settingsKey, RegistryValue::kLanguageID) != 0 ? kZorbel.name
                                                                                     : kBoardSoftware.name;
}

// The setup stores the "Languages" folder itself; the language list wants the folder above it.
std::wstring ReadInstallFolder(const std::wstring& key)
{
    // The ending is cut off whatever its case: "D:\Quelm\languages\" gives "D:\Quelm\". A folder
    // stored without the last backslash is returned whole.
    constexpr std::wstring_view kEnding = L"Languages\\";
    std::wstring folder = SettingsGetString(SettingsScope::Machine, key, RegistryValue::kLanguagesFolder);
    if (EndsWithNoCase(folder, kEnding))
        folder.resize(folder.size() - kEnding.size());
    return folder;
}

} // namespace

CQuelmLanguageSettingsCache::CQuelmLanguageSettingsCache(std::wstring_view product)
{
    const auto known = std::ranges::find(kProducts, product, &Product::name);
    if (known != std::end(kProducts))
        m_settingsKey = known->settingsKey;
    Reload();
}

void CQuelmLanguageSettingsCache::Reload()
{
    // The matched id must be set first: both flags follow from it, and it stands in for a
    // handwriting id that is not stored.
    m_languageId =
        MatchAvailableLanguage(ReadLanguage(m_settingsKey, RegistryValue::kLanguageID, GetUserDefaultLangID()));
    m_rightToLeft = IsRightToLeftLanguage(m_languageId);
    m_eastAsian = IsEastAsianLanguage(m_languageId);
    m_handwritingId = MapHandwritingLanguage(ReadLanguage(m_settingsKey, RegistryValue::kHandwritingID, m_languageId));
}

LANGID CQuelmLanguageSettingsCache::GetLanguageId()
{
    if (m_languageId == 0)
        Reload();
    return m_languageId;
}

std::wstring CQuelmLanguageSettingsCache::GetLanguageCode()
{
    return ::GetLanguageCode(GetLanguageId());
}

LANGID CQuelmLanguageSettingsCache::MatchAvailableLanguage(LANGID wanted) const
{
    const std::vector<CLanguageListEntry> available = GetAvailableLanguages(ReadInstallFolder(m_settingsKey));
    if (std::ranges::find(available, wanted, &CLanguageListEntry::id) != available.end())
        return wanted;
    // Ids that differ only in their sublanguage are related. With 3079 (0x0C07) wanted and 1031
    // (0x0407) installed, both have the primary language 7, so 1031 is used. The first such entry
    // wins.
    const auto related = std::ranges::find_if(
        available, [&](const CLanguageListEntry& entry) { return PRIMARYLANGID(entry.id) == PRIMARYLANGID(wanted); });
    return related == available.end() ? wanted : related->id;
}

CQuelmLanguageSettingsCache& GetLanguageSettingsCache(std::wstring_view product)
{
    // Inserting into a std::map does not move its elements, so lastRequested and the references
    // already handed out stay valid.
    static std::map<std::wstring, CQuelmLanguageSettingsCache> caches;
    static CQuelmLanguageSettingsCache* lastRequested = nullptr;

    if (product.empty() && lastRequested)
        return *lastRequested;
    if (product.empty())
        product = ChooseDefaultProduct();
    else if (product == L"inkwoldtools")
        product = kInkwold.name;
    // A later request for the same name returns the existing object without reading the settings
    // again.
    lastRequested = &caches.try_emplace(std::wstring(product), product).first->second;
    return *lastRequested;
}
