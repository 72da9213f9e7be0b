#include "foundation/ShownText.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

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
