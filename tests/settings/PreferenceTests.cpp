/*
 * Checks the typed preferences and the password protection, mostly against the real registry. A
 * test plants values with the raw registry functions and reads them through preference objects, or
 * sets a preference and looks at what was stored. The two directions together pin the stored
 * format as well as the round trip. The fixture deletes the company's keys afterwards, so no
 * planted version or language reaches the next test.
 */
#include "SettingsFixture.h"

#include "settings/NamedPreferences.h"
#include "settings/ProtectedPassword.h"

namespace
{
const std::wstring kZorbelKey = kCompanyKey + L"\\Quelm Zorbel";
const std::wstring kZorbelVersionKey = kZorbelKey + L"\\Version 1.1";
} // namespace

using Preferences = SettingsFixture;

TEST_F(Preferences, KeepScopesApartAndTakeAnyNumberForTrue)
{
    // Both objects name the same stored value, so each shows what the other wrote: -7 is non-zero
    // and reads as true, and setting true stores 1.
    CIntPreference number(kPerUser, kTestKey, L"value");
    CBoolPreference flag(kPerUser, kTestKey, L"value");
    EXPECT_FALSE(flag.Get());
    number.Set(-7);
    EXPECT_EQ(number.Get(), -7);
    EXPECT_TRUE(flag.Get());
    flag.Set(true);
    EXPECT_EQ(number.Get(), 1);
    EXPECT_FALSE(CIntPreference(kMachineWide, kTestKey, L"value").Exists());
}

TEST_F(Preferences, MeetingRoomValuesLiveUnderTheCurrentVersion)
{
    // The room name is already there, but nothing yet says which version is current, so the
    // preference finds no value and the version is a default CVersion().
    RegWriteString(HKEY_LOCAL_MACHINE, kZorbelVersionKey, L"ZorbelRoomName", L"Boardroom");
    EXPECT_FALSE(CPreferenceZorbelRoomName(kMachineWide).Exists());
    EXPECT_EQ(CPreferenceZorbelVersion().Get(), CVersion());

    // The one text does two jobs: it names the subkey to read from, and it parses to 1, 1, 0, 0.
    RegWriteString(HKEY_LOCAL_MACHINE, kZorbelKey, L"Current Version", L"Version 1.1");
    EXPECT_EQ(CPreferenceZorbelRoomName(kMachineWide).Get(), L"Boardroom");
    EXPECT_EQ(CPreferenceZorbelVersion().Get(), CVersion(1, 1, 0, 0));
    CPreferenceZorbelInstallDir().Set(L"C:\\Zorbel");
    EXPECT_EQ(StoredText(HKEY_LOCAL_MACHINE, kZorbelVersionKey + L"\\Install Information", L"InkwoldExePath"),
              L"C:\\Zorbel");
}

TEST_F(Preferences, PasswordsAreStoredProtectedAndPlainOnesStillRead)
{
    RegWriteString(HKEY_CURRENT_USER, kZorbelKey, L"Current Version", L"Version 1.1");
    RegWriteString(HKEY_CURRENT_USER, kZorbelVersionKey, L"ZorbelCorvaneViewPass", L"plain");
    CPreferenceZorbelCorvaneAccessPassword password(kPerUser);
    EXPECT_EQ(password.Get(), L"plain");

    // The second secret begins like a marker for protected text. It must come back whole and not
    // be taken for something already protected.
    for (const std::wstring secret : {L"s\u00E9cret\u65E5", L"{DPAPI}lookalike"})
    {
        password.Set(secret);
        // Searching, not comparing, also catches a secret stored in the clear behind a prefix.
        EXPECT_EQ(StoredText(HKEY_CURRENT_USER, kZorbelVersionKey, L"ZorbelCorvaneViewPass").find(secret),
                  std::wstring::npos);
        EXPECT_EQ(password.Get(), secret);
    }
}

TEST(ProtectedPassword, EmptyStaysEmptyAndDamagedReadsAsEmpty)
{
    EXPECT_EQ(ProtectPassword({}), L"");
    const std::wstring stored = ProtectPassword(L"secret");
    // The damage is, in turn, a text cut to 7 characters, one cut to 47, and 7 good characters
    // followed by two that are neither hex digits nor Base64.
    for (const std::wstring& damaged : {stored.substr(0, 7), stored.substr(0, 47), stored.substr(0, 7) + L"*?"})
        EXPECT_EQ(UnprotectPassword(damaged), L"");
}

TEST_F(Preferences, TheBoardLanguageFallsBackToInkwoldAndThenTheMachine)
{
    const std::wstring setup = kCompanyKey + L"\\Language Setup\\";
    RegWriteDWORD(HKEY_LOCAL_MACHINE, kCompanyKey + L"\\Language", L"LanguageID", 1031);
    // A stored 0 counts as no choice, so the machine's 1031 still wins here, and Inkwold's 1036
    // wins after the next write.
    RegWriteDWORD(HKEY_CURRENT_USER, setup + L"Quelm Board", L"LanguageID", 0);
    EXPECT_EQ(CPreferenceBoardLanguage().Get(), 1031);
    RegWriteDWORD(HKEY_CURRENT_USER, setup + L"Inkwold", L"LanguageID", 1036);
    EXPECT_EQ(CPreferenceBoardLanguage().Get(), 1036);
    RegWriteDWORD(HKEY_CURRENT_USER, setup + L"Quelm Board", L"LanguageID", 1040);
    EXPECT_EQ(CPreferenceBoardLanguage().Get(), 1040);
}
