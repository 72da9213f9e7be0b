/*
 * Tests the shared settings functions, which take a scope and a path, and the key objects from
 * LocateSettingsKey, which work on the registry or on an INI file. The registry side is
 * cross-checked with the raw helpers, the INI side by reading the file's text or reading back
 * through the key. Each INI test has its own scratch folder. The last tests cover the lookup of
 * the INI file's name and the data folders of products.
 */
#include "SettingsFixture.h"

#include "settings/SettingsLibrary.h"
#include "settings/SettingsStore.h"
#include "support/ScratchFolder.h"

using SharedSettings = SettingsFixture;

TEST_F(SharedSettings, PathsAreNormalisedAndOtherDomainsAreSubkeys)
{
    // Slashes, a leading separator and a trailing one are all removed or turned round, so the
    // three spellings used here reach the same key.
    SettingsSetString(SettingsScope::User, L"/Software/Quelm Technologies/Test/", L"name", L"plain");
    // The domain becomes a subkey, so this value and the one above can share the name without one
    // replacing the other.
    SettingsSetString(SettingsScope::User, kTestKey + L'\\', L"name", L"in domain", L"com.example");
    EXPECT_EQ(SettingsGetString(SettingsScope::User, L'\\' + kTestKey, L"name"), L"plain");
    EXPECT_EQ(StoredText(HKEY_CURRENT_USER, kTestKey + L"\\com.example", L"name"), L"in domain");

    // The vector starts with an entry to show that enumeration appends and doesn't clear it.
    std::vector<std::wstring> names{L"earlier"};
    SettingsEnumSubkeys(SettingsScope::User, kTestKey, names);
    EXPECT_THAT(names, testing::ElementsAre(L"earlier", L"com.example"));

    EXPECT_EQ(SettingsDeleteKey(SettingsScope::User, kTestKey), ERROR_SUCCESS);
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, kTestKey));
}

TEST_F(SharedSettings, FailuresGiveTheDefaultAndTheReason)
{
    LONG error = 0;
    EXPECT_EQ(SettingsGetDWORD(SettingsScope::Machine, kTestKey, L"n", 9, &error), 9u);
    EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(SettingsGetString(SettingsScope::Machine, kTestKey, L"n", L"default"), L"default");
    // The key itself is absent. Deleting a value there reports ERROR_BADKEY, while reading one
    // reports ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(SettingsDeleteValue(SettingsScope::Machine, kTestKey, L"n"), ERROR_BADKEY);
    // After normalising, "//" is an empty path, which must be refused and not taken for the root.
    EXPECT_EQ(SettingsDeleteKey(SettingsScope::User, L"//"), ERROR_BADKEY);
    EXPECT_EQ(SettingsSetString(static_cast<SettingsScope>(3), kTestKey, L"n", L"x"), ERROR_FILE_NOT_FOUND);
}

TEST_F(SharedSettings, TheIniFileTakesOnlyTheCompanysUserAndMachineKeys)
{
    const CScratchFolder folder;
    const std::wstring ini = folder / L"board.ini";
    // Numbers are written to the file as signed decimals: this DWORD is 4294967294 and appears as
    // -2.
    LocateSettingsKey(HKEY_CURRENT_USER, kTestKey, ini)->Write(L"Number", static_cast<DWORD>(-2));
    // The company's name is matched without regard to case and as a prefix, so the " Inc." behind
    // it still goes to the file.
    LocateSettingsKey(HKEY_LOCAL_MACHINE, L"SOFTWARE\\QUELM TECHNOLOGIES Inc.", ini)->Write(L"Text", L"x");
    // This write and the next go to the registry although a file is given: one has the wrong root,
    // the other the wrong path.
    LocateSettingsKey(HKEY_CLASSES_ROOT, kTestKey, ini)->Write(L"Text", L"classes");
    LocateSettingsKey(HKEY_CURRENT_USER, L"Software\\Elsewhere", ini)->Write(L"Text", L"elsewhere");

    EXPECT_EQ(ReadWholeFile(ini), "[HKEY_CU\\Software\\Quelm Technologies\\Test]\r\nNumber=-2\r\n"
                                  "[HKEY_LM\\SOFTWARE\\QUELM TECHNOLOGIES Inc.]\r\nText=x\r\n");
    // Success proves that the two writes landed in the registry. It also cleans up, as the
    // fixture's TearDown covers neither place.
    EXPECT_EQ(RegDeleteKeyTree(HKEY_CLASSES_ROOT, kCompanyKey), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyTree(HKEY_CURRENT_USER, L"Software\\Elsewhere"), ERROR_SUCCESS);
}

TEST_F(SharedSettings, IniTextsAreCutAndDeletingAKeyKeepsThoseBelowIt)
{
    const CScratchFolder folder;
    const auto key = LocateSettingsKey(HKEY_CURRENT_USER, kTestKey, folder / L"board.ini");
    const auto below = LocateSettingsKey(HKEY_CURRENT_USER, kTestKey + L"\\Below", folder / L"board.ini");
    key->Write(L"Text", L"x");
    // The text is longer than the INI side keeps: of 300 characters, 254 are read back.
    below->Write(L"Text", std::wstring(300, L'x'));

    // Each key is a section of its own in the file, so this removes Test and leaves Test\Below,
    // unlike a registry tree delete.
    EXPECT_EQ(key->Delete(), ERROR_SUCCESS);
    EXPECT_EQ(key->Delete(), ERROR_BADKEY);
    std::wstring text;
    EXPECT_EQ(key->Read(L"Text", text), ERROR_BADKEY);
    EXPECT_EQ(below->Read(L"Text", text), ERROR_SUCCESS);
    EXPECT_EQ(text, std::wstring(254, L'x'));
}

TEST_F(SharedSettings, AMissingIniNumberKeepsItsDefaultAndIsReported)
{
    const CScratchFolder folder;
    const auto key = LocateSettingsKey(HKEY_LOCAL_MACHINE, kTestKey, folder / L"board.ini");
    DWORD number = 7;
    EXPECT_EQ(key->Read(L"Number", number), ERROR_BADKEY);
    EXPECT_EQ(number, 7u);
    key->Write(L"Number", DWORD{12});
    EXPECT_EQ(key->Read(L"Number", number), ERROR_SUCCESS);
    EXPECT_EQ(number, 12u);
}

TEST_F(SharedSettings, InstalledDriversEraseTheIniFileName)
{
    RegWriteString(HKEY_CURRENT_USER, kCompanyKey, L"Board_INI_Settings_File", L"C:\\board.ini");
    EXPECT_EQ(LookUpBoardIniSettingsFile(), L"C:\\board.ini");

    RegWriteString(HKEY_LOCAL_MACHINE, kCompanyKey + L"\\Quelm Board Drivers\\Install Information",
                   L"Drivers Directory", L"C:\\Drivers");
    // With a drivers directory registered, the lookup gives nothing and also empties the stored
    // name, so a call that looks like a plain read changes the registry.
    EXPECT_EQ(LookUpBoardIniSettingsFile(), L"");
    // An empty text, not "(missing)", means that the value is still there and was overwritten.
    EXPECT_EQ(StoredText(HKEY_CURRENT_USER, kCompanyKey, L"Board_INI_Settings_File"), L"");
}

TEST_F(SharedSettings, ProductsHaveAgreedDataFolders)
{
    EXPECT_TRUE(GetProductUserDataFolder(L"CORVANE").ends_with(L"\\Application Data\\Quelm Technologies\\Corvane"));
    // Product names match in any case, and the folder can differ from the name: "quelm inkwold"
    // gives "Inkwold Software".
    EXPECT_TRUE(GetProductUserDataFolder(L"quelm inkwold").ends_with(L"\\Inkwold Software"));
    EXPECT_TRUE(GetProductUserDataFolder(L"Other").starts_with(L"C:\\Documents and Settings\\"));
}
