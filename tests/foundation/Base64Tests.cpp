/*
 * Encodes and decodes short texts against known results, then goes through files. Decoding is
 * lenient about padding and leftovers but refuses foreign characters.
 */
#include "foundation/Base64.h"
#include "support/ScratchFile.h"

#include <gtest/gtest.h>

namespace
{
std::vector<uint8_t> Bytes(std::string_view text)
{
    return {text.begin(), text.end()};
}
} // namespace

TEST(Base64, MatchesTheStandard)
{
    for (const auto& [plain, encoded] :
         {std::pair("f", "Zg=="), {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {"\xFB\xFF\xBF", "+/+/"}})
    {
        EXPECT_EQ(Base64Encode(Bytes(plain)), encoded);
        EXPECT_EQ(Base64Decode(encoded), Bytes(plain));
    }
}

TEST(Base64, DecodesWhatPeersSend)
{
    EXPECT_EQ(Base64Decode("+ YWJj"), Bytes("abc"));
    // Padding ends a group and not the text: `YQ==` gives `a` and decoding goes on with `abc`.
    EXPECT_EQ(Base64Decode("YQ==YWJj"), Bytes("aabc"));
    EXPECT_EQ(Base64Decode("YWJjY"), Bytes("abc"));
    EXPECT_EQ(Base64Decode("YQ=j"), Bytes("a"));
    // The view stops after `+ YWJjYW`, inside a longer literal. Reading past its end would
    // complete the second group and give `abcabc`.
    EXPECT_EQ(Base64Decode(std::string_view("+ YWJjYWJj").substr(0, 8)), Bytes("abc"));
}

TEST(Base64, RefusesMalformedText)
{
    for (const char* text : {"", "+ ", "YW\nj", "=WJj", "Y===", "YWJ\xE9", "YQ=!"})
        EXPECT_FALSE(Base64Decode(text)) << text;
}

TEST(Base64, GoesThroughFilesAndLeavesNoneAfterAnError)
{
    const CScratchFile file;
    std::string text;
    EXPECT_EQ(Base64DecodeToFile(file.Path(), "YQ=="), S_OK);
    EXPECT_EQ(ReadFileAsBase64(file.Path(), text, "data:;base64,"), S_OK);
    EXPECT_EQ(text, "data:;base64,YQ==");
    EXPECT_TRUE(FAILED(ReadFileAsBase64(std::filesystem::temp_directory_path(), text, "")));

    EXPECT_EQ(Base64DecodeToFile(file.Path(), "YQ"), S_OK);
    EXPECT_TRUE(file.Exists() && file.Content().empty());
    // The bad character comes in the third group, after six good bytes, and the file left by the
    // previous call must be gone as well.
    EXPECT_EQ(Base64DecodeToFile(file.Path(), "YWJjYWJjY!Jj"), E_FAIL);
    EXPECT_FALSE(file.Exists());
}
