#include "foundation/ShownText.h"

#include "support/LogCapture.h"

#include "framework/Win32.h"

#include <usp10.h>

#include <gtest/gtest.h>

#include <vector>

using namespace std::literals;

TEST(ShownText, KeepsTextsWithinTheBoundAndCutsOthersWithAMarkWithoutSplittingACharacter)
{
    constexpr ShownTextBound kFive = {5, 3};
    constexpr ShownTextBound kThreeLines = {20, 3};
    const struct
    {
        ShownTextBound bound;
        std::wstring text;
        std::wstring shown;
    } cases[] = {
        {kFive, L"", L""},
        {kFive, L"abcde", L"abcde"},
        {kFive, L"abcdef", L"abcd\u2026"},
        {kFive, L"\u4E2D\u6587\u4E2D\u6587\u4E2D\u6587", L"\u4E2D\u6587\u4E2D\u6587\u2026"},
        // A pair that the cut would halve goes whole.
        {kFive, L"abc\U0001F600z", L"abc\u2026"},
        {kFive, L"ab\U0001F600cz", L"ab\U0001F600\u2026"},
        {kFive, L"ab\U0001F600c", L"ab\U0001F600c"},
        // A lone half is kept as it came: it is not the cut's to mend.
        {kFive,
         L"a\xDC00\xD800"
         L"bcd",
         L"a\xDC00\xD800"
         L"b\u2026"},
        {kThreeLines, L"a\nb\nc", L"a\nb\nc"},
        {kThreeLines, L"a\nb\nc\nd", L"a\nb\nc\u2026"},
        {kThreeLines, L"a\r\n\r\n\r\nb", L"a\u2026"},
        {kThreeLines, L"\n\n\n\n", L"\u2026"},
    };
    for (const auto& [bound, text, shown] : cases)
        EXPECT_EQ(BoundShownText(text, bound, L"a test's text"), shown) << testing::PrintToString(text);
}

TEST(ShownText, LogsWhatWasCutAndItsLengthButNotTheText)
{
    const CLogCapture log;
    EXPECT_EQ(BoundShownText(L"Ada Lovelace", kShownName, L"a participant's name"), L"Ada Lovelace");
    EXPECT_EQ(BoundShownText(L"Ada\nLovelace", kShownName, L"a participant's name"), L"Ada\u2026");
    const std::wstring shown =
        BoundShownText(std::wstring(10'000'000, L'x'), kShownMessage, L"an administrator's text");
    EXPECT_EQ(shown.size(), kShownMessage.characters);
    EXPECT_EQ(shown.back(), kCutMark);
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Count(L"Showing a participant's name cut, 3 of its 12 characters"), 1);
    EXPECT_EQ(log.Count(L"Showing an administrator's text cut, 2047 of its 10000000 characters"), 1);
    EXPECT_EQ(log.Count(L"xxx"), 0);
}

namespace
{
// The embedding level at which the system's own bidirectional analysis, the one that edit, rich-edit and DrawText
// lay text out by, puts each character of a left-to-right paragraph.
std::vector<int> BidiLevels(const std::wstring& text)
{
    std::vector<SCRIPT_ITEM> items(text.size() + 1);
    const SCRIPT_CONTROL control{};
    const SCRIPT_STATE state{};
    int count = 0;
    EXPECT_EQ(ScriptItemize(text.c_str(), static_cast<int>(text.size()), static_cast<int>(items.size()), &control,
                            &state, items.data(), &count),
              S_OK);
    std::vector<int> levels(text.size());
    for (int item = 0; item < count; ++item)
    {
        for (int index = items[item].iCharPos; index < items[item + 1].iCharPos; ++index)
            levels[index] = items[item].a.s.uBidiLevel;
    }
    return levels;
}
} // namespace

TEST(ShownText, ClosesTheDirectionsThatItsTextOpensSoThatTheyTurnNothingAfterIt)
{
    constexpr wchar_t kRLE = L'\u202B', kPDF = L'\u202C', kRLO = L'\u202E', kRLI = L'\u2067', kPDI = L'\u2069';
    const std::wstring longName = kRLO + std::wstring(300, L'x');
    const struct
    {
        std::wstring name;
        std::wstring shown;
    } cases[] = {
        {L"Eve"s + kRLO + L"cba", L"Eve"s + kRLO + L"cba" + kPDF},
        {L"Eve"s + kRLE + L"xyz", L"Eve"s + kRLE + L"xyz" + kPDF},
        {kRLI + L"Eve"s, kRLI + L"Eve"s + kPDI},
        {kRLO + L"ab"s + kPDF + L"cd", kRLO + L"ab"s + kPDF + L"cd"},
        // A close that matches nothing is left out, and an isolate's end closes the embeddings within it first.
        {kPDF + L"a"s + kPDI + kRLO + L"b", L"a"s + kRLO + L"b" + kPDF},
        {kRLI + L"a"s + kRLO + L"b" + kPDI + kRLO + L"c",
         kRLI + L"a"s + kRLO + L"b" + kPDF + kPDI + kRLO + L"c" + kPDF},
        {kRLI + L"a"s + kPDF + L"b", kRLI + L"ab"s + kPDI},
        {longName, longName.substr(0, kShownName.characters - 1) + kPDF + kCutMark},
    };
    for (const auto& [name, shown] : cases)
    {
        const std::wstring bounded = BoundShownText(name, kShownName, L"a participant's name");
        EXPECT_EQ(bounded, shown) << testing::PrintToString(name);
        const std::wstring line = bounded + L": hello";
        const std::vector<int> levels = BidiLevels(line);
        EXPECT_EQ(std::vector<int>(levels.begin() + bounded.size(), levels.end()), std::vector<int>(7, 0))
            << testing::PrintToString(name);
    }
    // What the name turns within itself stays turned.
    const std::wstring turned = BoundShownText(L"Eve"s + kRLO + L"cba", kShownName, L"a participant's name");
    EXPECT_EQ(BidiLevels(turned)[4], 1);
}
