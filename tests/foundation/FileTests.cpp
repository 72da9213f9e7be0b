/*
 * Checks path handling on plain text, and file and folder operations in scratch folders on the
 * real file system. Failures are provoked by holding a file open without sharing, which makes
 * other attempts to open it fail. The folder tests expect work to go on past such a file and the
 * failure to be reported at the end. The last test covers the statistics collector, which is
 * shared by the whole process and therefore has to be destroyed before and after.
 */
#include "foundation/FileReader.h"
#include "foundation/StatCollector.h"
#include "framework/Handles.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"

using testing::ElementsAre;

namespace
{
using TextPairs = std::initializer_list<std::pair<const wchar_t*, const wchar_t*>>;

CHandle HoldExclusively(const std::wstring& path)
{
    // Share mode 0 keeps others from opening the file for as long as the returned handle lives, so
    // callers must hold on to it. The file has to exist already.
    return CHandle(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
}
} // namespace

TEST(Paths, HaveOneNormalForm)
{
    // Just one trailing separator is removed, even from a drive root: `C:\` becomes `C:`, and `a`
    // with two backslashes keeps one.
    for (const auto& [text, normal] : TextPairs{{L"C:/dir/", L"C:\\dir"},
                                                {L"C:\\", L"C:"},
                                                {L"a\\\\", L"a\\"},
                                                {L"\\\\?\\C:\\x", L"C:\\x"},
                                                {L"ab:cd", L"ab:cd"},
                                                {L"long:", L"long:"}})
        EXPECT_EQ(NormalizePath(text), normal);

    std::wstring path;
    EXPECT_FALSE(FileUrlToPath(path, L"file://"));
    EXPECT_TRUE(FileUrlToPath(path, L"see file://C:/dir/name"));
    EXPECT_EQ(path, L"C:\\dir\\name");
}

TEST(Paths, OnlyTheLastComponentHasAnExtension)
{
    for (const auto& [path, extension] : TextPairs{{L"C:\\a.b\\file", L""}, {L"file.tar.gz", L".gz"}, {L"name.", L"."}})
        EXPECT_EQ(GetFileExtension(path), extension);
    std::wstring path = L"C:\\a.b\\file";
    // The first call finds no extension, as the dot in `a.b` belongs to the folder, and appends
    // `.tmp`. The second replaces it.
    ReplaceExtension(path, L".tmp");
    ReplaceExtension(path, L".txt");
    EXPECT_EQ(path, L"C:\\a.b\\file.txt");
    EXPECT_EQ(GetParentFolder(L"bare"), L"");
}

TEST(Paths, ForbiddenCharactersAreFoundAndRemoved)
{
    EXPECT_TRUE(IsValidPath(L"C:\\dir\\a.txt"));
    // A colon is accepted only after a drive letter at the start.
    for (const wchar_t* path : {L"C:\\dir:x", L"dir:x", L"C:\\a*"})
        EXPECT_FALSE(IsValidPath(path));
    EXPECT_EQ(RemoveReservedNameChars(L"a/b\\c:d?"), L"abcd");

    // `.txt` alone counts as an extension without a name, so the default goes in front of it. A
    // name with a forbidden character is kept without that character.
    for (const auto& [text, mended] : TextPairs{
             {L"C:\\d\\.txt", L"C:\\d\\Untitled.txt"}, {L"C:\\d\\", L"C:\\d\\Untitled"}, {L"C:\\d\\a?b", L"C:\\d\\ab"}})
    {
        std::wstring path = text;
        EnsureFileName(path, L"Untitled");
        EXPECT_EQ(path, mended);
    }
}

TEST(Files, AreMeasuredAndReadWholeOrInPart)
{
    const CScratchFolder folder;
    // The line break shows that bytes are read untranslated: a text-mode read would turn `\r\n`
    // into one character and return five.
    const std::wstring file = folder.Write(L"data", "01\r\n45");
    EXPECT_EQ(GetFileSize(file), 6);
    EXPECT_EQ(GetFileSize(folder.Path()), -1);

    std::vector<uint8_t> bytes;
    EXPECT_EQ(ReadFileToBuffer(file, bytes), 6u);
    // The count is cut to what remains after offset 4, two bytes. Adding offset and count first
    // would overflow an int.
    EXPECT_TRUE(CFileReader::ReadFile(file, 4, INT_MAX, bytes));
    EXPECT_THAT(bytes, ElementsAre('4', '5'));
    EXPECT_EQ(ReadFileToBuffer(folder / L"missing", bytes), 0u);
}

TEST(Files, TheReaderGivesUpOnALockedFileAfterTwentyAttempts)
{
    const CScratchFolder folder;
    const CHandle lock = HoldExclusively(folder.Write(L"data", "x"));
    const CLogCapture log;
    int size = 1;
    EXPECT_FALSE(CFileReader::GetFileSize(folder / L"data", size));
    EXPECT_EQ(log.Count(L"Error trying to open file"), 20);
}

TEST(Folders, AreListedSortedByNameWithoutDotFolders)
{
    const CScratchFolder folder;
    for (const wchar_t* file : {L"c\\A\\x", L"b\\x", L".dot\\x", L"top.txt", L"top.log"})
        folder.Write(file);

    std::vector<std::wstring> paths;
    ListSubfolders(folder.Path(), L"*", paths, true);
    ListFiles(folder.Path(), L"*.txt", paths);
    // Sorting goes by the folder's own name at any depth, so `c\A` precedes `b`. `ListFiles`
    // appends to the vector and leaves the earlier entries in place.
    EXPECT_THAT(paths, ElementsAre(folder / L"c\\A", folder / L"b", folder / L"c", folder / L"top.txt"));
}

TEST(Folders, AreCopiedAndDeletedWithDotFoldersAndReadOnlyFiles)
{
    const CScratchFolder folder;
    // Windows does not delete a read-only file, so `DeleteFolder` has to deal with the attribute
    // before it can take the tree away.
    SetFileAttributesW(folder.Write(L"from\\.dot\\deep\\x", "content").c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(CopyFolder(folder / L"from", folder / L"to\\new", false), S_OK);
    EXPECT_EQ(ReadWholeFile(folder / L"to\\new\\.dot\\deep\\x"), "content");

    EXPECT_FALSE(RemoveFolder(folder / L"from"));
    EXPECT_TRUE(DeleteFolder(folder / L"from"));
    EXPECT_FALSE(FileExists(folder / L"from"));
}

TEST(Folders, AFileThatFailsIsReportedAndTheOthersAreStillHandled)
{
    const CScratchFolder folder;
    const CHandle lock = HoldExclusively(folder.Write(L"from\\a"));
    folder.Write(L"from\\b");

    EXPECT_EQ(CopyFolder(folder / L"from", folder / L"from\\inside", false), E_FAIL);
    // The locked `a` makes the whole copy report E_FAIL, yet `b` must arrive.
    EXPECT_EQ(CopyFolder(folder / L"from", folder / L"to", false), E_FAIL);
    EXPECT_TRUE(FileExists(folder / L"to\\b"));
    EXPECT_FALSE(EmptyFolder(folder / L"from"));
    EXPECT_FALSE(FileExists(folder / L"from\\b"));
}

TEST(UniqueNames, AvoidWhatExists)
{
    const CScratchFolder folder;
    EXPECT_EQ(MakeUniqueFilePath(folder.Path(), L"a", L".tmp"), folder / L"a.tmp");
    for (const wchar_t* file : {L"a.tmp", L"New\\x", L"New1\\x"})
        folder.Write(file);
    EXPECT_TRUE(MakeUniqueFilePath(folder.Path(), L"a", L".tmp").starts_with(folder / L"a("));
    // `New` and `New1` are taken, so the number goes on to 2. Files get their suffix in
    // parentheses instead.
    EXPECT_EQ(MakeUniqueFolderPath(folder.Path(), L"New"), folder / L"New2");

    const std::wstring id = MakeUniqueId(L"annotation.");
    EXPECT_EQ(id.size(), 36u);
    // Index 10 is the dot of the 11-character prefix, so the other 25 characters are all digits or
    // letters up to V.
    EXPECT_EQ(id.find_last_not_of(L"0123456789ABCDEFGHIJKLMNOPQRSTUV"), 10u);
    EXPECT_NE(id, MakeUniqueId(L"annotation."));
}

TEST(StatCollector, WritesEachRecordAtOnceAndTakesItsFileAway)
{
    const CScratchFolder folder;
    DestroyStatCollector();
    CreateStatCollector(true, L"usage", folder.Path());
    // While a collector exists a second creation changes nothing: statistics stay enabled and the
    // records go to `usage.log`.
    CreateStatCollector(false, L"ignored");
    EXPECT_TRUE(IsUsageStatisticsEnabled());

    // Each letter of the format stands for one argument: `siub` writes the text, the number, the
    // wide text as an ANSI byte and the flag as 1. In the next record the 5 passed for `x` gets no
    // field of its own.
    GetStatCollector()->Record(StatCategory::Application, "siub", "Name", -4, std::wstring(L"\u00E9"), true);
    GetStatCollector()->Record(StatCategory::Sharing, "sx", "Short", 5);
    // The collector is still alive here, so the records must have reached the file without waiting
    // for it to close.
    EXPECT_THAT(ReadWholeFile(folder / L"usage.log"),
                testing::MatchesRegex("10,Name,-4,\xE9,1,\\d+\r\n0,Short,\\d+\r\n"));

    DestroyStatCollector();
    EXPECT_FALSE(FileExists(folder / L"usage.log"));
    // With no collector left, `GetStatCollector` still returns an object that can be called.
    EXPECT_EQ(GetStatCollector()->GetStartTick(), 0u);
}
