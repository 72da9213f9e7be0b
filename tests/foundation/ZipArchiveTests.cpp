#include "foundation/ZipArchive.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace
{

// Compresses well, and has a byte of every value.
std::string SampleContent()
{
    std::string content;
    for (int i = 0; i < 100000; ++i)
        content += static_cast<char>(i % 256 < 200 ? 'a' : i % 256);
    return content;
}

class ZipArchive : public testing::Test
{
protected:
    std::wstring PackSample()
    {
        EXPECT_TRUE(ZipSingleFile(folder.Write(L"Code.dll", content), archive));
        return archive;
    }

    const CScratchFolder folder;
    const std::string content = SampleContent();
    const std::wstring archive = folder / L"packed.zip";
    const std::wstring destination = folder / L"out\u65E5.dll";
};

TEST_F(ZipArchive, GivesBackThePackedFileByItsNameInAnyCase)
{
    PackSample();
    EXPECT_LT(ReadWholeFile(archive).size(), content.size() / 2);
    std::wstring error;
    ASSERT_TRUE(ExtractZipEntry(archive, "code.DLL", destination, content.size(), error)) << error;
    EXPECT_EQ(ReadWholeFile(destination), content);
}

TEST_F(ZipArchive, RefusesWhatItCannotGiveWholeAndLeavesNothing)
{
    PackSample();
    const std::string packed = ReadWholeFile(archive);
    std::string damaged = packed;
    damaged[damaged.size() / 2] ^= 0x55;
    const std::wstring damagedArchive = folder.Write(L"damaged.zip", damaged);
    const std::wstring cutArchive = folder.Write(L"cut.zip", packed.substr(0, packed.size() / 2));
    const std::wstring plainFile = folder.Write(L"plain.zip", content);

    const struct
    {
        const wchar_t* what;
        std::wstring archive;
        const char* entry;
        std::uint64_t maxBytes;
    } cases[] = {
        {L"too large", archive, "Code.dll", content.size() - 1},
        {L"no such entry", archive, "Other.dll", content.size()},
        {L"damaged", damagedArchive, "Code.dll", content.size()},
        {L"cut off", cutArchive, "Code.dll", content.size()},
        {L"not an archive", plainFile, "Code.dll", content.size()},
        {L"missing", folder / L"none.zip", "Code.dll", content.size()},
    };
    for (const auto& each : cases)
    {
        std::wstring error;
        EXPECT_FALSE(ExtractZipEntry(each.archive, each.entry, destination, each.maxBytes, error)) << each.what;
        EXPECT_FALSE(error.empty()) << each.what;
        EXPECT_EQ(GetFileAttributesW(destination.c_str()), INVALID_FILE_ATTRIBUTES) << each.what;
    }
}

} // namespace
