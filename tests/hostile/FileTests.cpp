// What the client downloads: translations in ".strings" files, and zip archives of its components.
#include "foundation/ZipArchive.h"
#include "localisation/StringsFile.h"
#include "support/ScratchFolder.h"
#include "support/hostile/HostileInput.h"

#include <gtest/gtest.h>

namespace
{
TEST(HostileFiles, TheStringsReaderTakesDamagedAndEndlessTranslations)
{
    // The two bytes are the little-endian UTF-16 mark, which matches the wide text that is
    // appended in the memory order of Windows.
    HostileBytes sample = {0xFF, 0xFE};
    const HostileBytes pairs = BytesOf(std::wstring_view(
        L"/* c */ \"%d px\" = \"%d Pixel\";\n\"a \\\"b\\\"\" = \"\\u00e9\\n\"; // end\nkey = value;"));
    sample.insert(sample.end(), pairs.begin(), pairs.end());

    CHostileReader strings("strings file", [](auto bytes) { std::ignore = ParseStringsFile(bytes); });
    // The tokens are UTF-16 units, low byte first. Their lengths are given because a zero byte
    // would otherwise end the string early. The last is 0xD800, half of a surrogate pair.
    strings
        .Tokens({std::string("\"\0", 2), std::string("\\\0", 2), std::string("/\0*\0", 4), std::string("*\0/\0", 4),
                 std::string("\\\0u\0", 4), std::string("=\0", 2), std::string(";\0", 2), "\xFF\xFE", "\xFE\xFF",
                 std::string("\0\xD8", 2)})
        .Everything(sample);
    // The same bytes mean other characters under the other mark: a quote, 22 00, reads as 0x2200
    // when the high byte comes first.
    for (const HostileBytes& bom : {HostileBytes{0xFF, 0xFE}, HostileBytes{0xFE, 0xFF}})
    {
        // Each token is repeated 200,000 times: quotes, comments that open and do not close, a key
        // without an end, and escapes. A reader that recursed per character or rescanned from the
        // start would show it here.
        for (const std::string_view endless : {std::string_view("\"\0", 2), std::string_view("/\0*\0", 4),
                                               std::string_view("x\0", 2), std::string_view("\\\0", 2)})
        {
            HostileBytes input = bom;
            const HostileBytes rest = Repeat(endless, 200000);
            input.insert(input.end(), rest.begin(), rest.end());
            strings.Input(input, "a file of one endless token");
        }
    }
    // One byte after the mark makes the length odd, so the last character is incomplete.
    strings.Input(HostileBytes{0xFF, 0xFE, 0x22}, "half a character");
}

TEST(HostileFiles, TheZipReaderTakesDamagedArchives)
{
    const CScratchFolder folder;
    const std::string content(3000, 'z');
    const std::wstring archive = folder / L"Code.zip";
    // The sample is a real archive from the client's own writer, so the damage starts from
    // something that the reader can open.
    ASSERT_TRUE(ZipSingleFile(folder.Write(L"Code.dll", content), archive));
    const HostileBytes sample = BytesOf(ReadWholeFile(archive));

    const std::wstring input = folder / L"input.zip";
    const std::wstring destination = folder / L"out.dll";
    // The extractor takes a path, not bytes, so each input overwrites the same file before it is
    // read. The outcome and the error text are ignored: a damaged archive may be refused or not.
    CHostileReader zips("zip archive", [&](auto bytes) {
        folder.Write(L"input.zip", {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
        std::wstring error;
        std::ignore = ExtractZipEntry(input, "Code.dll", destination, 1 << 20, error);
    });
    // The archive is small, so a value at every offset is within reach, but each read goes through a file.
    zips.Truncations(sample).DangerousValues(sample).Mutations(sample, HostileRounds() / 3);
}
} // namespace
