#pragma once
// Holds the translations of the current user-interface language. Most code needs only LocalizedString.h.
// User-interface thread only.

#include "framework/Win32.h"

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

class IQuelmResourceManager
{
public:
    virtual ~IQuelmResourceManager() = default;

    // The translation of an English text or of a string-table entry; the English text when there is none.
    virtual std::wstring GetString(std::wstring_view english) const = 0;
    virtual std::wstring GetString(UINT stringId) const = 0;

    // The English text whose translation this is; the text itself when it is no translation.
    virtual std::wstring ReverseTranslate(std::wstring_view translation) const = 0;

    // The long form of a date that begins "year-month-day"; empty when it is no date.
    virtual std::wstring FormatDate(std::wstring_view isoDate) const = 0;
    virtual std::wstring FormatDate(UINT stringId) const = 0;

    // Gives a menu text the mnemonic that the language fixes for it ("Exit" becomes "E&xit"), keeping its accelerator.
    // When the language fixes none, empties the text and returns false.
    virtual bool TranslateMenuText(std::wstring& text) const = 0;

    // Translates a menu text and appends its English mnemonic, as East Asian menus do: "Text (&F)\tCtrl+F".
    // The parts are {text}, {text, accelerator} or {text, second label, accelerator}; an empty part ends them.
    virtual std::wstring TranslateWithMnemonicSuffix(std::span<const std::wstring> parts) const = 0;

    // Translates the modifiers of "Ctrl+Shift+S", but not the key.
    virtual std::wstring TranslateAcceleratorText(std::wstring_view accelerator) const = 0;

    // 0 until a language is set.
    virtual LANGID GetLanguageId() const = 0;
};

class CResourceManagerWin32 : public IQuelmResourceManager
{
public:
    // Loads "<languagesFolder>\<locale name>\<fileBaseName>.strings". With the same language as before, the entries
    // are added to those already held. Returns whether the language's folder exists.
    bool Initialize(LANGID languageId, const std::wstring& languagesFolder, const std::wstring& fileBaseName);

    // E_INVALIDARG for a missing or empty file. E_FAIL for one that is cut short; its complete entries still count.
    HRESULT ReadStringsFile(const std::wstring& languageFolder, const std::wstring& fileBaseName, bool keepMaps);

    std::wstring GetString(std::wstring_view english) const override;
    std::wstring GetString(UINT stringId) const override;
    std::wstring ReverseTranslate(std::wstring_view translation) const override;
    std::wstring FormatDate(std::wstring_view isoDate) const override;
    std::wstring FormatDate(UINT stringId) const override;
    bool TranslateMenuText(std::wstring& text) const override;
    std::wstring TranslateWithMnemonicSuffix(std::span<const std::wstring> parts) const override;
    std::wstring TranslateAcceleratorText(std::wstring_view accelerator) const override;
    LANGID GetLanguageId() const override { return m_languageId; }

private:
    using TextMap = std::map<std::wstring, std::wstring, std::less<>>;

    static std::wstring Lookup(const TextMap& map, std::wstring_view text);

    bool SetLanguageFolder(const std::wstring& languagesFolder);
    void ParseHotkeys(std::wstring_view list);

    LANGID m_languageId = 0;
    std::wstring m_languageFolder;
    TextMap m_translations;
    TextMap m_reverseTranslations;
    TextMap m_hotkeyTexts;
};

// The program's manager, created on first use. Do not keep the reference: a change of language replaces the manager.
IQuelmResourceManager& GetResourceManager();

// Initialises the program's manager; see CResourceManagerWin32::Initialize.
bool SetResourceManagerLanguage(LANGID languageId, const std::wstring& languagesFolder,
                                const std::wstring& fileBaseName);

// For the end of the run. A later look-up loads the last language again.
void ReleaseResourceManager();
