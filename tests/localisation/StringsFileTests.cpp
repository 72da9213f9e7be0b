/*
 * Flattens what the strings parser returns into one text of key and value pairs, with a closing
 * mark when the data was cut, and compares that text with the expected one. The table is parsed as
 * the fixture encodes it and again with the bytes of each UTF-16 unit swapped. The second test
 * stops one short entry at each byte length from nothing to the whole, so odd sizes and cuts
 * inside an escape occur as well.
 */
#include "localisation/StringsFile.h"

#include "localisation/LanguageFixture.h"

namespace
{

std::wstring Describe(const StringsFile& file)
{
    std::wstring description;
    for (const auto& [key, value] : file.entries)
        description += L"[" + key + L"|" + value + L"]";
    return file.truncated ? description + L"cut" : description;
}

TEST(StringsFile, ReadsTheSamePairsInBothByteOrders)
{
    // A value of 2000 characters comes back as 1023 and the pair after it is still read, so an
    // overlong value is shortened without ending the parse.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"\"Join\" = \"参加\";\r\n\"a b\" = \"x=y; /* z */\";", L"[Join|参加][a b|x=y; /* z */]"},
        {LR"("k" = "\"\\\n\r\t\q";)", L"[k|\"\\\n\r\tq]"},
        {L"\"k\" = \"\\u00e9\\u00C9\\uzz41\";", L"[k|éÉA]"},
        {L"/*/ \"no\" */ ke/**/y // \"no\"\n = va\"l u\"e;", L"[key|val ue]"},
        {L"key = two words; next;", L"[key|two][words|next]"},
        {LR"("empty" = ""; "next" = "kept";)", L"[empty|][next|kept]"},
        {L"k = " + std::wstring(2000, L'x') + L"; a = b", L"[k|" + std::wstring(1023, L'x') + L"][a|b]"},
        {L"", L""},
        {LR"(a = b; "key" = )", L"[a|b][key|]cut"},
        {LR"(a = b; "key" = "half a transl)", L"[a|b][key|]cut"},
        {L"a = b; ke", L"[a|b]cut"},
        {L"a = b; /* open", L"[a|b]cut"},
    };
    for (const auto& [text, expected] : cases)
    {
        std::vector<uint8_t> bytes = EncodeUtf16(text);
        EXPECT_EQ(Describe(ParseStringsFile(bytes)), expected);
        for (size_t index = 0; index < bytes.size(); index += 2)
            std::swap(bytes[index], bytes[index + 1]);
        EXPECT_EQ(Describe(ParseStringsFile(bytes)), expected);
    }
}

TEST(StringsFile, NeverYieldsPartOfATranslationWhereverTheDataStops)
{
    const std::vector<uint8_t> bytes = EncodeUtf16(L"/* c */ \"k\" = \"a\\u00e9\\n\"; // d");
    for (size_t size = 0; size <= bytes.size(); ++size)
    {
        const StringsFile file = ParseStringsFile(std::span(bytes).first(size));
        // The pair may be absent, whole, or empty in a file marked as truncated; a piece such as
        // "a" alone fails.
        for (const auto& [key, value] : file.entries)
            EXPECT_TRUE(key == L"k" && (value == L"aé\n" || (value.empty() && file.truncated))) << size;
    }
}

} // namespace
