#pragma once
// The language that the Quelm language setup stored for one product, fitted to the languages that are installed.
// It reads the settings when it is made and on Reload, never by itself. User-interface thread only.

#include "localisation/GUILang.h"

#include <string_view>

class CQuelmLanguageSettingsCache : public IGUILang
{
public:
    // "Inkwold", "BoardSW" or "Zorbel". Any other product has nothing stored and gets the user's default language.
    explicit CQuelmLanguageSettingsCache(std::wstring_view product);

    bool IsRightToLeft() override { return m_rightToLeft; }
    void Reload() final;
    bool IsEastAsian() override { return m_eastAsian; }
    LANGID GetLanguageId() override;
    std::wstring GetLanguageCode() override;

    LANGID GetHandwritingId() const { return m_handwritingId; }

private:
    LANGID MatchAvailableLanguage(LANGID wanted) const;

    std::wstring m_settingsKey;
    LANGID m_languageId = 0;
    LANGID m_handwritingId = 0;
    bool m_rightToLeft = false;
    bool m_eastAsian = false;
};

// The product's cache, which lives until the program ends. Without a name: the cache that was asked for last, or at
// first that of a product chosen by the languages that are stored.
CQuelmLanguageSettingsCache& GetLanguageSettingsCache(std::wstring_view product = {});
