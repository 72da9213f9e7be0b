/*
 * Holds the texts of one interface language and builds translated menu, accelerator and date texts
 * from them. SetResourceManagerLanguage stores the language and its location in one shared object
 * and loads the manager; GetResourceManager loads it again from the same settings after a release.
 * Loading reads the strings file into two maps, one for each direction, and only then takes the
 * hotkey list, because that list is itself looked up as a translation.
 */
#include "localisation/ResourceManager.h"

#include "foundation/Files.h"
#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "localisation/LanguageList.h"
#include "localisation/LanguageSettingsCache.h"
#include "localisation/LocaleNames.h"
#include "localisation/PseudoTranslation.h"
#include "localisation/StringsFile.h"

#include <algorithm>
#include <memory>

namespace
{

constexpr wchar_t kStringsExtension[] = L".strings";
constexpr wchar_t kHotkeysKey[] = L"@@HOTKEYS";
constexpr wchar_t kDefaultHotkeys[] = L"Save As=Save &As,Exit=E&xit,Cut=Cu&t";

// The settings outlive the manager: ReleaseResourceManager drops only `manager`, and Load rebuilds
// it from the other three fields.
struct CurrentLanguage
{
    LANGID id = 0;
    std::wstring languagesFolder;
    std::wstring fileBaseName;
    std::unique_ptr<CResourceManagerWin32> manager;

    bool Load()
    {
        if (!manager)
            manager = std::make_unique<CResourceManagerWin32>();
        return manager->Initialize(id, languagesFolder, fileBaseName);
    }
};

CurrentLanguage& Current()
{
    static CurrentLanguage current;
    return current;
}

std::wstring_view LoadStringTableEntry(UINT stringId)
{
    // Without a buffer size, the system hands out a pointer into the resource itself.
    const wchar_t* text = L"";
    // With size 0 the call writes an address into `text`. The string there need not end in a null
    // character, so the returned length must go with it.
    const int length = LoadStringW(GetModuleHandleW(nullptr), stringId, reinterpret_cast<wchar_t*>(&text), 0);
    return length > 0 ? std::wstring_view(text, length) : std::wstring_view();
}

// The interface language, in the user's regional variant where there is one.
LCID ChooseDateLocale()
{
    constexpr LCID kRegionBits = 0x1100;
    const LANGID interfaceLanguage = GetLanguageSettingsCache().GetLanguageId();
    const LCID userLocale = GetUserDefaultLCID();
    const std::wstring interfaceCode = GetLanguageCode(interfaceLanguage);
    const std::wstring userCode = GetLanguageCode(LANGIDFROMLCID(userLocale));

    if (userCode.empty() && EqualsNoCase(interfaceCode, kBuiltInLanguageCode))
        return userLocale;
    const LCID regional = (userLocale & kRegionBits) | interfaceLanguage;
    if (!EqualsNoCase(interfaceCode, userCode) && IsValidLocale(regional, LCID_SUPPORTED))
        return regional;
    return interfaceLanguage;
}

std::wstring MnemonicSuffix(const std::wstring& menuText)
{
    // Takes the letter after the first &, or the first letter of a text without one: "Save &As"
    // gives " (&A)" and "find" gives " (&F)".
    const size_t mark = menuText.find(L'&');
    wchar_t letter[] = {menuText[mark == menuText.npos ? 0 : mark + 1], L'\0'};
    return std::wstring(L" (&") + CharUpperW(letter) + L")";
}

} // namespace

bool CResourceManagerWin32::Initialize(LANGID languageId, const std::wstring& languagesFolder,
                                       const std::wstring& fileBaseName)
{
    InitPseudoTranslation();

    const bool sameLanguage = languageId == m_languageId;
    m_languageId = languageId;
    bool folderExists = false;
    if (!languagesFolder.empty())
    {
        folderExists = SetLanguageFolder(languagesFolder);
        ReadStringsFile(m_languageFolder, fileBaseName, sameLanguage);
    }

    if (!IsPseudoTranslationOn())
    {
        // GetString returns the key itself when the file has no such entry; that is how a missing
        // list is recognised and the default chosen.
        const std::wstring hotkeys = GetString(kHotkeysKey);
        ParseHotkeys(hotkeys == kHotkeysKey ? kDefaultHotkeys : hotkeys);
    }
    return folderExists;
}

bool CResourceManagerWin32::SetLanguageFolder(const std::wstring& languagesFolder)
{
    m_languageFolder = CFilePath(languagesFolder).Append(GetLocaleNameFromLcid(m_languageId));
    return FileExists(m_languageFolder);
}

HRESULT CResourceManagerWin32::ReadStringsFile(const std::wstring& languageFolder, const std::wstring& fileBaseName,
                                               bool keepMaps)
{
    if (!keepMaps)
    {
        // Cleared before the file is opened, so that a missing file leaves no texts of the former
        // language behind.
        m_translations.clear();
        m_reverseTranslations.clear();
    }

    const std::wstring path = CFilePath(languageFolder).Append(fileBaseName + kStringsExtension);
    std::vector<uint8_t> data;
    if (ReadFileToBuffer(path, data) == 0)
        return E_INVALIDARG;

    const StringsFile file = ParseStringsFile(data);
    for (const auto& [english, translation] : file.entries)
    {
        // A repeated key keeps its last translation. Where two English texts share a translation,
        // the reverse map names the later one.
        m_translations[english] = translation;
        m_reverseTranslations[translation] = english;
    }
    if (!file.truncated)
        return S_OK;
    LogWarning(L"The strings file %s is cut short", path);
    return E_FAIL;
}

void CResourceManagerWin32::ParseHotkeys(std::wstring_view list)
{
    m_hotkeyTexts.clear();
    for (const std::wstring& piece : Tokenize(list, L","))
    {
        const size_t equals = piece.find(L'=');
        if (equals != piece.npos)
            m_hotkeyTexts[piece.substr(0, equals)] = piece.substr(equals + 1);
    }
}

std::wstring CResourceManagerWin32::Lookup(const TextMap& map, std::wstring_view text)
{
    const auto entry = map.find(text);
    // An empty translation counts as none, as for a key whose value was cut off in the file. An
    // empty text comes back empty even if the reverse map has an entry for it.
    return text.empty() || entry == map.end() || entry->second.empty() ? std::wstring(text) : entry->second;
}

std::wstring CResourceManagerWin32::GetString(std::wstring_view english) const
{
    return IsPseudoTranslationOn() ? PseudoTranslate(english) : Lookup(m_translations, english);
}

std::wstring CResourceManagerWin32::GetString(UINT stringId) const
{
    return GetString(LoadStringTableEntry(stringId));
}

std::wstring CResourceManagerWin32::ReverseTranslate(std::wstring_view translation) const
{
    return Lookup(m_reverseTranslations, translation);
}

std::wstring CResourceManagerWin32::FormatDate(std::wstring_view isoDate) const
{
    SYSTEMTIME date = {};
    constexpr int kFields = 3;
    // Text after the day is ignored. Three numbers that form no real date, such as month 13, pass
    // here but make GetDateFormatW fail, which gives an empty result.
    if (swscanf(std::wstring(isoDate).c_str(), L"%hu-%hu-%hu", &date.wYear, &date.wMonth, &date.wDay) != kFields)
        return {};

    wchar_t text[256];
    return GetDateFormatW(ChooseDateLocale(), DATE_LONGDATE, &date, nullptr, text, std::size(text)) ? text : L"";
}

std::wstring CResourceManagerWin32::FormatDate(UINT stringId) const
{
    return FormatDate(LoadStringTableEntry(stringId));
}

bool CResourceManagerWin32::TranslateMenuText(std::wstring& text) const
{
    // Only the part before the tab is looked up and replaced: with the default list,
    // "Exit\tAlt+F4" becomes "E&xit\tAlt+F4". Without a tab the label is the whole text.
    const std::wstring label = text.substr(0, text.find(L'\t'));
    const auto entry = m_hotkeyTexts.find(label);
    if (entry == m_hotkeyTexts.end())
    {
        text.clear();
        return false;
    }
    text.replace(0, label.size(), entry->second);
    return true;
}

std::wstring CResourceManagerWin32::TranslateWithMnemonicSuffix(std::span<const std::wstring> parts) const
{
    // Cut at the first empty part, so that parts[0] is not empty below and the number of parts
    // alone selects the layout.
    parts = parts.first(std::ranges::find(parts, L"") - parts.begin());
    if (parts.empty())
        return {};

    std::wstring english = parts[0];
    std::erase(english, L'&');
    const std::wstring label = GetString(english);
    const std::wstring suffix = MnemonicSuffix(parts[0]) + L'\t';
    switch (parts.size())
    {
    case 1:
        return label + suffix;
    case 2:
        return label + suffix + parts[1];
    // {"&Undo", "Typing", "Ctrl+Z"} gives the translation of "Undo", then " Typing (&U)", a tab
    // and "Ctrl+Z". The second label is not translated here.
    case 3:
        return label + L' ' + parts[1] + suffix + parts[2];
    default:
        return label;
    }
}

std::wstring CResourceManagerWin32::TranslateAcceleratorText(std::wstring_view accelerator) const
{
    std::wstring result;
    // "Ctrl+Shift+S" takes two rounds, for "Ctrl" and "Shift". Each round cuts its piece off, so
    // the next search starts behind it; the remaining "S" is appended as it is.
    for (size_t plus = accelerator.find(L'+'); plus != accelerator.npos; plus = accelerator.find(L'+'))
    {
        result += GetString(accelerator.substr(0, plus)) + L'+';
        accelerator.remove_prefix(plus + 1);
    }
    return result.append(accelerator);
}

IQuelmResourceManager& GetResourceManager()
{
    // Before a language is set, this loads with id 0 and an empty folder, so no strings file is
    // read.
    if (!Current().manager)
        Current().Load();
    return *Current().manager;
}

bool SetResourceManagerLanguage(LANGID languageId, const std::wstring& languagesFolder,
                                const std::wstring& fileBaseName)
{
    CurrentLanguage& current = Current();
    // Must come before the new id is stored. Another language gets a fresh manager, which
    // invalidates references handed out earlier; the same language keeps the object, and
    // Initialize adds to its entries.
    if (languageId != current.id)
        current.manager.reset();
    current.id = languageId;
    current.languagesFolder = languagesFolder;
    current.fileBaseName = fileBaseName;
    return current.Load();
}

void ReleaseResourceManager()
{
    Current().manager.reset();
}
