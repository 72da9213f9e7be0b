/*
 * Tests the registry helpers directly, without preferences on top. Most tests write below the test
 * key and read back through StoredText or the read helpers, comparing exact Windows error codes.
 * They cover creating, reading, refusing and deleting, including what happens to an output
 * variable when a read fails.
 */
#include "SettingsFixture.h"

#include "framework/Handles.h"

using Registry = SettingsFixture;

TEST_F(Registry, WritesCreateTheirKeysAndReadBackWhole)
{
    const std::wstring key = kTestKey + L"\\a\\b";
    // The two lengths are the extremes: an empty text must stay a present value, and 5000
    // characters, 10,000 bytes, must come back without being cut.
    for (const std::wstring& text : {std::wstring(), std::wstring(5000, L'\u65E5')})
    {
        EXPECT_EQ(RegWriteString(HKEY_CURRENT_USER, key, L"text", text), ERROR_SUCCESS);
        EXPECT_EQ(StoredText(HKEY_CURRENT_USER, key, L"text"), text);
    }

    DWORD number = 0;
    // The top bit is set, so a detour through a signed number that loses it would show.
    EXPECT_EQ(RegWriteDWORD(HKEY_CURRENT_USER, key, L"number", 0xFEDCBA98), ERROR_SUCCESS);
    EXPECT_EQ(RegReadDWORD(HKEY_CURRENT_USER, key, L"number", number), ERROR_SUCCESS);
    EXPECT_EQ(number, 0xFEDCBA98);
    EXPECT_EQ(RegDeleteNamedValue(HKEY_CURRENT_USER, key, L"number"), ERROR_SUCCESS);
    EXPECT_FALSE(RegValueExists(HKEY_CURRENT_USER, key, L"number"));
}

TEST_F(Registry, AFailedReadLeavesItsOutputAlone)
{
    RegWriteString(HKEY_CURRENT_USER, kTestKey, L"text", L"too long for a number");
    DWORD number = 7;
    EXPECT_EQ(RegReadDWORD(HKEY_CURRENT_USER, kTestKey, L"missing", number), ERROR_FILE_NOT_FOUND);
    // The text takes over 40 bytes and a DWORD holds 4, hence ERROR_MORE_DATA.
    EXPECT_EQ(RegReadDWORD(HKEY_CURRENT_USER, kTestKey, L"text", number), ERROR_MORE_DATA);
    EXPECT_EQ(number, 7u);
    // StoredText ignores the error code, so its "(missing)" comes back just because a failed read
    // leaves the output untouched.
    EXPECT_EQ(StoredText(HKEY_CURRENT_USER, kTestKey, L"missing"), L"(missing)");
}

TEST_F(Registry, TextWithoutATerminatorEndsWithItsData)
{
    CKeyHandle key;
    RegCreateKeyPath(HKEY_CURRENT_USER, kTestKey);
    ASSERT_EQ(RegOpenKeyForWrite(HKEY_CURRENT_USER, kTestKey, *key.Put()), ERROR_SUCCESS);
    // Only 6 of the bytes are written, with no terminator and a binary type. The reader has to end
    // at the stored size, giving "abc".
    RegSetValueExW(key, L"raw", 0, REG_BINARY, reinterpret_cast<const BYTE*>(L"abcdef"), 3 * sizeof(wchar_t));
    EXPECT_EQ(StoredText(HKEY_CURRENT_USER, kTestKey, L"raw"), L"abc");
}

TEST_F(Registry, RefusesUnusableKeys)
{
    EXPECT_EQ(RegWriteDWORD(nullptr, kTestKey, L"n", 1), ERROR_CANTOPEN);
    EXPECT_EQ(RegWriteString(HKEY_CURRENT_USER, {}, L"n", L"x"), ERROR_CANTOPEN);
    // A lone backslash names no key below the root. Taking it as a path would aim the delete at
    // the whole hive.
    EXPECT_EQ(RegDeleteKeyTree(HKEY_CURRENT_USER, L"\\"), ERROR_CANTOPEN);
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, {}));
}

TEST_F(Registry, DeletesWholeTrees)
{
    for (const wchar_t* below : {L"\\a\\b\\c", L"\\a\\d", L"\\e"})
        RegCreateKeyPath(HKEY_CURRENT_USER, kTestKey + below);
    EXPECT_EQ(RegDeleteKeyTree(HKEY_CURRENT_USER, kTestKey + L'\\'), ERROR_SUCCESS);
    // The second call finds nothing, which shows that the first removed the top key too and
    // accepted the trailing backslash. The parent must survive both.
    EXPECT_EQ(RegDeleteKeyTree(HKEY_CURRENT_USER, kTestKey), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, kCompanyKey));
}
