/*
 * Removes the marks from a menu and its submenus and then gives each level new ones. On a level,
 * the letters that TranslateMenuText yields are entered first; then an item without a mark takes
 * the first free initial of a word, else any free letter, else one that another item can give up.
 * All steps share m_holders, the record of the level's taken letters, and write their result
 * straight into the menu.
 */
#include "localisation/MenuMnemonics.h"

#include "foundation/StringUtils.h"
#include "localisation/LanguageSettingsCache.h"
#include "localisation/LocaleNames.h"
#include "localisation/PseudoTranslation.h"
#include "localisation/ResourceManager.h"

#include <algorithm>
#include <map>
#include <optional>

namespace
{

constexpr wchar_t kMark = L'&';

constexpr const wchar_t* kZoomLabels[] = {L"50%",  L"75%",  L"100%",  L"125%",  L"150%",  L"200%",  L"300%",
                                          L"% 50", L"% 75", L"% 100", L"% 125", L"% 150", L"% 200", L"% 300"};

std::wstring ReadItemText(HMENU menu, int position)
{
    wchar_t text[256] = {};
    GetMenuStringW(menu, position, text, std::size(text), MF_BYPOSITION);
    return text;
}

void WriteItemText(HMENU menu, int position, std::wstring text)
{
    // Only the text is named in the mask, so the item's id, state and submenu stay as they are.
    // The text is a copy because dwTypeData needs a writable buffer.
    MENUITEMINFOW item = {};
    item.cbSize = sizeof item;
    item.fMask = MIIM_STRING;
    item.dwTypeData = text.data();
    SetMenuItemInfoW(menu, position, TRUE, &item);
}

// Two labels before the accelerator ("Undo\tTyping\tCtrl+Z") are shown as one.
std::wstring ReadJoinedItemText(HMENU menu, int position)
{
    const std::wstring text = ReadItemText(menu, position);
    const std::vector<std::wstring> pieces = Tokenize(text, L"\t");
    return pieces.size() == 3 ? pieces[0] + L' ' + pieces[1] + L'\t' + pieces[2] : text;
}

wchar_t LowerCaseLetter(wchar_t letter)
{
    CharLowerBuffW(&letter, 1);
    return letter;
}

// Zoom factors and table sizes ("3x4") are not expected to get a mnemonic.
bool NeedsMnemonic(const std::wstring& text)
{
    const auto isThisText = [&](const wchar_t* label) {
        return text == label || (IsPseudoTranslationOn() && text == PseudoTranslate(label));
    };
    // The size is tested first, so text[1] is not read from a shorter text. "3x4" is excused,
    // "10x4" is not.
    return std::ranges::none_of(kZoomLabels, isThisText) && !(text.size() == 3 && text[1] == L'x');
}

void ReportMissingMnemonic(const std::wstring& text)
{
    if (NeedsMnemonic(text) && GetLanguageSettingsCache().GetLanguageId() != kPseudoLanguageId)
        OutputDebugStringW((text + L'\n').c_str());
}

void StripMenuMnemonics(HMENU menu)
{
    for (int position = 0; position < GetMenuItemCount(menu); ++position)
    {
        std::wstring text = ReadItemText(menu, position);
        if (text.empty())
            continue;
        if (const size_t mark = text.find(kMark); mark != text.npos)
            WriteItemText(menu, position, text.erase(mark, 1));
        if (const HMENU submenu = GetSubMenu(menu, position))
            StripMenuMnemonics(submenu);
    }
}

// Shares out the letters of one menu level.
class MnemonicAssigner
{
public:
    explicit MnemonicAssigner(HMENU menu) : m_menu(menu) {}

    // The fixed letters come first, so that no earlier item can take one of them.
    void AssignMenuMnemonics()
    {
        const int count = GetMenuItemCount(m_menu);
        for (int position = 0; position < count; ++position)
        {
            const std::wstring text = ReadJoinedItemText(m_menu, position);
            if (text.empty())
                continue;
            ApplyHotkeyMnemonic(position, text);
            // A submenu gets an assigner of its own, since a letter need be unique only among the
            // items of one level.
            if (const HMENU submenu = GetSubMenu(m_menu, position))
                MnemonicAssigner(submenu).AssignMenuMnemonics();
        }
        // The texts are read again, so an item that got a fixed letter now shows its mark and is
        // passed over.
        for (int position = 0; position < count; ++position)
            AssignMnemonic(position, ReadJoinedItemText(m_menu, position));
    }

private:
    void ApplyHotkeyMnemonic(int position, std::wstring text)
    {
        if (!GetResourceManager().TranslateMenuText(text))
            return;
        if (const size_t mark = text.find(kMark); mark != text.npos)
        {
            // A mark at the very end does no harm: text[size()] is the null character, which is
            // then entered. The std::nullopt keeps StealMnemonic from moving the letter.
            m_holders[LowerCaseLetter(text[mark + 1])] = std::nullopt;
            WriteItemText(m_menu, position, text);
        }
    }

    void AssignMnemonic(int position, const std::wstring& text)
    {
        if (text.empty() || text.find(kMark) != text.npos)
            return;
        if (!TryWordInitials(position, text) && !TryAnyLetter(position, text) && !StealMnemonic(position, text))
            ReportMissingMnemonic(text);
    }

    bool TryWordInitials(int position, const std::wstring& text)
    {
        for (size_t index = 0; index < text.size(); ++index)
        {
            // "Save as" offers "s" and then "a".
            if ((index == 0 || text[index - 1] == L' ') && TryMnemonicAt(position, text, index))
                return true;
        }
        return false;
    }

    bool TryAnyLetter(int position, const std::wstring& text)
    {
        for (size_t index = 0; index < text.size(); ++index)
        {
            if (TryMnemonicAt(position, text, index))
                return true;
        }
        return false;
    }

    bool TryMnemonicAt(int position, const std::wstring& text, size_t index)
    {
        const wchar_t letter = LowerCaseLetter(text[index]);
        // emplace tests and claims the letter in one step, inserting nothing if it is taken. The
        // character test must come first, or a space or digit would be claimed.
        if ((!IsCharAlphaW(letter) && letter != L'?') || !m_holders.emplace(letter, position).second)
            return false;
        WriteItemText(m_menu, position, std::wstring(text).insert(index, 1, kMark));
        return true;
    }

    // Frees one of the text's letters by moving the item that holds it to another.
    bool StealMnemonic(int position, const std::wstring& text)
    {
        // Reached only when every usable letter of the text is taken. Say "Ab" holds "a" and the
        // next item is "A": the first becomes "A&b" and gives up "a", and the second becomes "&A".
        for (size_t index = 0; index < text.size(); ++index)
        {
            const auto holder = m_holders.find(LowerCaseLetter(text[index]));
            if (holder != m_holders.end() && holder->second && ReassignMnemonic(*holder->second))
            {
                // The old letter is freed only after the move, so the holder cannot pick it again.
                // Inserting the new letter into the map leaves this iterator valid.
                m_holders.erase(holder);
                return TryMnemonicAt(position, text, index);
            }
        }
        return false;
    }

    bool ReassignMnemonic(int position)
    {
        // The old mark must go before another is inserted. If no letter is free, nothing is
        // written and the menu keeps the old mark. The item does not steal in its turn, so a
        // search moves one item at most.
        std::wstring text = ReadItemText(m_menu, position);
        std::erase(text, kMark);
        return TryAnyLetter(position, text);
    }

    HMENU m_menu;
    // From each taken letter, in lower case, to the position of its item; a fixed letter has none and cannot move.
    std::map<wchar_t, std::optional<int>> m_holders;
};

} // namespace

void LocalizeMenu(HMENU menu)
{
    StripMenuMnemonics(menu);
    // For the East Asian languages the stripping above is all that happens.
    if (!IsEastAsianLanguage(GetResourceManager().GetLanguageId()))
        MnemonicAssigner(menu).AssignMenuMnemonics();
}
