/*
 * Checks how texts are looked up, formatted and shown in another language, through the resource
 * manager that GetResourceManager shares between the calls. Tests hand a language's pairs to the
 * fixture's UseLanguage and then ask for texts, where one without a usable translation comes back
 * as the English it was asked by. Missing files, menu texts, dates and the pseudo translation have
 * tests of their own.
 */
#include "localisation/LanguageFixture.h"
#include "localisation/LanguageSettingsCache.h"
#include "localisation/LocalizedString.h"
#include "localisation/PseudoTranslation.h"

namespace
{

using Translation = LanguageFixture;

TEST_F(Translation, FallsBackToEnglish)
{
    EXPECT_EQ(LoadLocalizedString(L"Join"), L"Join");
    // Leave has an empty translation and the empty key has a text; neither is used, so both come
    // back unchanged below, like the unknown Chat and the differently cased join.
    UseLanguage(kGerman, LR"("Join" = "Beitreten"; "Leave" = ""; "" = "Nichts";)");
    EXPECT_EQ(LoadLocalizedString(L"Join", L"context: a button"), L"Beitreten");
    for (const wchar_t* text : {L"join", L"Leave", L"Chat", L""})
    {
        EXPECT_EQ(LoadLocalizedString(text), text);
        EXPECT_EQ(GetResourceManager().ReverseTranslate(text), text);
    }
    EXPECT_EQ(GetResourceManager().ReverseTranslate(L"Beitreten"), L"Join");

    // The switch to French fails, yet the German texts are gone afterwards: Join reads as English
    // again.
    EXPECT_FALSE(SetResourceManagerLanguage(kFrench, m_folder, L"Localizable"));
    EXPECT_EQ(LoadLocalizedString(L"Join"), L"Join");
}

TEST_F(Translation, AddsToTheSameLanguageAndStartsAfreshForAnother)
{
    UseLanguage(kGerman, L"Yes = Ja;");
    UseLanguage(kGerman, L"No = Nein;");
    EXPECT_EQ(LoadLocalizedString(L"Yes") + LoadLocalizedString(L"No"), L"JaNein");
    // A change of language drops the earlier pairs, so Yes falls back to English while No is
    // French: YesNon.
    UseLanguage(kFrench, L"No = Non;");
    EXPECT_EQ(LoadLocalizedString(L"Yes") + LoadLocalizedString(L"No"), L"YesNon");
    ReleaseResourceManager();
    EXPECT_EQ(LoadLocalizedString(L"No"), L"Non");
}

TEST_F(Translation, ReportsAMissingOrCutFile)
{
    Install(L"empty.strings", std::string());
    // The data ends inside the second value. Reading reports E_FAIL but keeps what came before, so
    // Yes is Ja, and No falls back to English instead of showing Ne.
    Install(L"cut.strings", EncodeUtf16(LR"(Yes = Ja; No = "Ne)"));
    CResourceManagerWin32 manager;
    EXPECT_EQ(manager.ReadStringsFile(m_folder, L"missing", false), E_INVALIDARG);
    EXPECT_EQ(manager.ReadStringsFile(m_folder, L"empty", false), E_INVALIDARG);
    EXPECT_EQ(manager.ReadStringsFile(m_folder, L"cut", false), E_FAIL);
    EXPECT_EQ(manager.GetString(L"Yes") + manager.GetString(L"No"), L"JaNo");
}

TEST_F(Translation, IsAFormatOnlyWithTheEnglishPlaceholders)
{
    // The translation has to carry the same placeholders in the same order, because the arguments
    // are passed for %s and then %d. Swapped, missing, added or altered ones, and a lone percent
    // sign at the end, give the English text; an escaped %% is no placeholder.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"%s hat %d %%", L"Ann hat 3 %"}, {L"%d hat %s", L"Ann has 3"}, {L"%s", L"Ann has 3"},
        {L"%s %d %s", L"Ann has 3"},       {L"%s %d%n", L"Ann has 3"},   {L"%S %d", L"Ann has 3"},
        {L"%s %*d", L"Ann has 3"},         {L"%s %d %", L"Ann has 3"},   {L"%%s %d", L"Ann has 3"},
    };
    for (const auto& [translation, expected] : cases)
    {
        UseLanguage(kGerman, L"\"%s has %d\" = \"" + translation + L"\";");
        EXPECT_EQ(FormatLocalized(L"%s has %d", std::wstring(L"Ann"), 3), expected) << translation;
        EXPECT_EQ(FormatLocalized({L"%s has %d", L"context: a count"}, L"Ann", 3), expected);
    }
}

TEST_F(Translation, OfMenuTextsKeepsTheirKeys)
{
    UseLanguage(kGerman, L"Ctrl = Strg; Shift = Umschalt; Del = Entf; Find = Suchen;");
    const IQuelmResourceManager& manager = GetResourceManager();
    // Del stays although Entf is known for it, while the modifiers before it are translated.
    EXPECT_EQ(manager.TranslateAcceleratorText(L"Ctrl+Shift+Del"), L"Strg+Umschalt+Del");
    EXPECT_EQ(manager.TranslateAcceleratorText(L"Ctrl++"), L"Strg++");

    // The mnemonic letter is put in brackets after the translation, which may not contain it:
    // F&ind gives I, and without an ampersand the first letter serves. The last part is the
    // shortcut and goes behind the tab; the parts before it are translated singly and joined by a
    // space.
    const std::pair<std::vector<std::wstring>, std::wstring> cases[] = {
        {{L"F&ind", L""}, L"Suchen (&I)\t"},
        {{L"Find", L"F3"}, L"Suchen (&F)\tF3"},
        {{L"&Find", L"next", L"F3"}, L"Suchen next (&F)\tF3"},
        {{}, L""},
    };
    for (const auto& [parts, expected] : cases)
        EXPECT_EQ(manager.TranslateWithMnemonicSuffix(parts), expected);
}

TEST_F(Translation, OfADateFollowsTheStoredLanguage)
{
    RegWriteDWORD(HKEY_CURRENT_USER, RegistryKey::kZorbelLanguageSetup, L"LanguageID", kGerman);
    // The registry was written directly, so the cached settings have to be read again before the
    // date can follow them.
    GetLanguageSettingsCache(L"Zorbel").Reload();
    EXPECT_EQ(GetResourceManager().FormatDate(L"2012-10-08T10:00:00"), L"Montag, 8. Oktober 2012");
    EXPECT_EQ(GetResourceManager().FormatDate(L"2012-13-08"), L"");
    EXPECT_EQ(GetResourceManager().FormatDate(L"soon"), L"");
}

TEST(PseudoTranslate, AccentsAndPadsAllButPlaceholders)
{
    EXPECT_EQ(PseudoTranslate(L"xyzxy"), L"{xyzxy}");
    EXPECT_EQ(PseudoTranslate(L"%u No"), L"{%u Ñóó}");
    // Sixteen characters gain two stars at either end, whereas the five of xyzxy above gain just
    // the braces.
    EXPECT_EQ(PseudoTranslate(L"0123456789012345"), L"{**0123456789012345**}");
}

void CALLBACK DismissNotice(HWND, UINT, UINT_PTR, DWORD)
{
    if (const HWND notice = FindWindowW(nullptr, L"<DEBUG ONLY>"))
        EndDialog(notice, IDOK);
}

using PseudoTranslation = LanguageFixture;

TEST_F(PseudoTranslation, NeedsBothSettingsAndIsToggledByTheHotKey)
{
    RegWriteDWORD(HKEY_CURRENT_USER, RegistryKey::kLanguage, L"PseudoTranslation", 1);
    UseLanguage(kGerman, L"No = Nein;");
    EXPECT_EQ(LoadLocalizedString(L"No"), L"Nein");

    RegWriteDWORD(HKEY_CURRENT_USER, RegistryKey::kLanguage, L"EnablePseudoTranslation", 1);
    UseLanguage(kGerman, L"No = Nein;");
    EXPECT_EQ(LoadLocalizedString(L"No"), L"{Ñóó}");

    const HWND listener = FindWindowW(L"Pseudo Hotkey Window", nullptr);
    ASSERT_NE(listener, nullptr);
    // The notice opened by the hot key would hold SendMessageW until it is closed. The timer
    // therefore starts first, and its callback runs from the notice's own message loop.
    const UINT_PTR timer = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, DismissNotice);
    SendMessageW(listener, WM_HOTKEY, 0, 0);
    KillTimer(nullptr, timer);

    // The hot key takes effect without another UseLanguage, and the new choice is written back to
    // the registry.
    EXPECT_EQ(LoadLocalizedString(L"No"), L"Nein");
    DWORD stored = 1;
    RegReadDWORD(HKEY_CURRENT_USER, RegistryKey::kLanguage, L"PseudoTranslation", stored);
    EXPECT_EQ(stored, 0u);
}

} // namespace
