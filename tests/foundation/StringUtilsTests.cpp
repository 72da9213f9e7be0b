#include "foundation/StringUtils.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using namespace std::literals;

TEST(Strings, ConvertBetweenEncodingsWithoutStoppingAtNul)
{
    const auto wide = L"\u00E9\0\U0001F600"s;
    const auto utf8 = "\xC3\xA9\0\xF0\x9F\x98\x80"s;
    EXPECT_EQ(WideToUtf8(wide), utf8);
    EXPECT_EQ(Utf8ToWide(utf8), wide);
    EXPECT_EQ(Utf8ToWide("a\xC3"), L"a\uFFFD");
    EXPECT_EQ(AnsiToWide(WideToAnsi(L"plain")), L"plain");
    EXPECT_EQ(WideToUtf8(Utf8ToWide("")), "");
}

TEST(Strings, TrimReplaceSplitAndJoin)
{
    EXPECT_EQ(Trim(L" \ta b\r\n"), L"a b");
    EXPECT_EQ(Trim(L"   "), L"");
    EXPECT_EQ(ReplaceAll(L"aaa", L"a", L"aa"), L"aaaaaa");
    EXPECT_EQ(ReplaceAll(L"a", L"", L"b"), L"a");
    EXPECT_THAT(Split(L"a,,b,", L','), ElementsAre(L"a", L"", L"b", L""));
    EXPECT_THAT(Tokenize(L",a;,b,", L",;"), ElementsAre(L"a", L"b"));
    EXPECT_EQ(Join(Split(",a,", ','), "; "), "; a; ");
}

TEST(Strings, CompareWithoutCaseBeyondAscii)
{
    EXPECT_TRUE(EqualsNoCase(L"\u00C9cole \u0416", L"\u00E9COLE \u0436"));
    EXPECT_LT(CompareNoCase(L"adam", L"Eve"), 0);
    EXPECT_TRUE(EndsWithNoCase(L"Setup.EXE", L".exe"));
    EXPECT_FALSE(EndsWithNoCase(L"exe", L".exe") || StartsWithNoCase(L"ht", L"http"));
    EXPECT_FALSE(StartsWithNoCase(L"http", L"") || StartsWithNoCase(L"", L""));
}

TEST(Strings, OnlyWholeIntegersConvert)
{
    for (const wchar_t* text : {L"", L"-", L"+5", L"12a", L" 1", L"1.5"})
    {
        int number = 7;
        EXPECT_FALSE(StringToInt(text, number)) << text;
        EXPECT_EQ(number, 7);
    }
    int number = 0;
    EXPECT_TRUE(StringToInt(L"-45", number));
    EXPECT_EQ(number, -45);
    EXPECT_TRUE(StringToInt(L"99999999999", number));
    EXPECT_EQ(number, INT_MAX);
}

TEST(Strings, Classify)
{
    EXPECT_FALSE(HasNonBlankText(L"   "));
    EXPECT_TRUE(IsAllLetters(L"\u00C9cole"));
    EXPECT_FALSE(IsAllLetters(L"a1"));
    EXPECT_EQ(CheckPasswordCharacters(L"a b"), PasswordCheck::ContainsBlank);
    EXPECT_EQ(CheckPasswordCharacters(L"a\tb"), PasswordCheck::Acceptable);
}
