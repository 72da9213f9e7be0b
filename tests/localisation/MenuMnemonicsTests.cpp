/*
 * Checks which letter of each menu item gets the underlining ampersand. Tests build a real popup
 * menu from texts, run LocalizeMenu on it and read the texts back, so the menu itself carries
 * input and result.
 */
#include "localisation/MenuMnemonics.h"

#include "localisation/LanguageFixture.h"

namespace
{

using Texts = std::vector<std::wstring>;

HMENU BuildMenu(const Texts& texts)
{
    const HMENU menu = CreatePopupMenu();
    // An empty text stands for a separator and reads back as empty. All items share the id 1, so
    // they can be told apart only by position.
    for (const std::wstring& text : texts)
        AppendMenuW(menu, text.empty() ? MF_SEPARATOR : MF_STRING, 1, text.c_str());
    return menu;
}

Texts ReadMenu(HMENU menu)
{
    Texts texts;
    for (int position = 0; position < GetMenuItemCount(menu); ++position)
    {
        wchar_t text[64] = {};
        GetMenuStringW(menu, position, text, std::size(text), MF_BYPOSITION);
        texts.push_back(text);
    }
    return texts;
}

Texts Localize(const Texts& texts)
{
    const HMENU menu = BuildMenu(texts);
    LocalizeMenu(menu);
    Texts result = ReadMenu(menu);
    DestroyMenu(menu);
    return result;
}

using MenuMnemonics = LanguageFixture;

TEST_F(MenuMnemonics, GiveEachItemALetterOfItsOwn)
{
    // Old marks are dropped first: "Sa&ve" becomes "&Save". S is then taken, so "share" moves on
    // to h, and "Send Mail" prefers the start of its second word. Case makes no difference, and an
    // item whose letters are all taken gets no mark.
    const std::pair<Texts, Texts> cases[] = {
        {{L"Sa&ve", L"", L"&share", L"Send Mail"}, {L"&Save", L"", L"s&hare", L"Send &Mail"}},
        {{L"Xy", L"Exit\tAlt+F4", L"X"}, {L"X&y", L"E&xit\tAlt+F4", L"X"}}, // a fixed letter stays
        {{L"Ab", L"a"}, {L"A&b", L"&a"}},                                   // an assigned one moves
        {{L"Ab", L"Ba", L"ab"}, {L"&Ab", L"&Ba", L"ab"}},
        {{L"Über", L"üben", L"50%", L"?"}, {L"&Über", L"ü&ben", L"50%", L"&?"}},
        {{L"Undo\tTyping\tCtrl+Z", L"1\t2\t3"}, {L"&Undo Typing\tCtrl+Z", L"1\t2\t3"}},
    };
    for (const auto& [texts, expected] : cases)
    {
        EXPECT_EQ(Localize(texts), expected);
        // A second run over the finished texts must change nothing.
        EXPECT_EQ(Localize(expected), expected);
    }
}

TEST_F(MenuMnemonics, AreChosenForEachLevelSeparately)
{
    const HMENU submenu = BuildMenu({L"Fi&nd"});
    const HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), L"File");
    LocalizeMenu(menu);
    // Both levels use F, since a letter has to be unique only within its own menu.
    EXPECT_EQ(ReadMenu(menu), Texts{L"&File"});
    EXPECT_EQ(ReadMenu(submenu), Texts{L"&Find"});
    // Destroys the attached submenu as well.
    DestroyMenu(menu);
}

TEST_F(MenuMnemonics, FollowTheLanguage)
{
    // The entry lists text=marked pairs between commas; "junk" has no equals sign and is passed
    // over. "Exit" gets E here, not the x it has in English.
    UseLanguage(kGerman, LR"("@@HOTKEYS" = "junk,Beenden=Been&den";)");
    EXPECT_EQ(Localize({L"Beenden", L"Exit"}), (Texts{L"Been&den", L"&Exit"}));
    // In Japanese existing marks are removed and none are added.
    UseLanguage(kJapanese, L"");
    EXPECT_EQ(Localize({L"&Open", L"Exit"}), (Texts{L"Open", L"Exit"}));
}

} // namespace
