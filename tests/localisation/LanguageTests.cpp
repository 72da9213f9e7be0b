/*
 * Checks how languages are listed, named and chosen, using a small installed list and values
 * written to the registry. SetUp lays out the files but registers nothing, so each test decides
 * when the code under test can find them. Settings caches read the registry when made and again on
 * Reload, and the tests rely on that delay. The last test covers the locale tables alone.
 */
#include "localisation/LanguageFixture.h"
#include "localisation/LanguageList.h"
#include "localisation/LanguageSettingsCache.h"

using namespace std::literals;

namespace
{

// The list gives ids in hexadecimal: 2058 is 080A and 3082 is 0C0A.
constexpr LANGID kArabic = 1025;
constexpr LANGID kMexicanSpanish = 2058;
constexpr LANGID kSpanish = 3082;

class Languages : public LanguageFixture
{
protected:
    void SetUp() override
    {
        // The variations matter: one entry has no ID and is dropped, one ID is in lower case, and
        // only the last entry brings its own name.
        Install(L"Languages\\languages.xml", R"(<Languages>
            <Language ID="0407" Code="de_DE"/>
            <Language Code="no_ID"/>
            <Language ID="0c0a" Code="es_ES"/>
            <Language ID="080A" Code="es_MX"/>
            <Language ID="03F0" Code="xx_XX" NativeName="Élfico"/>
        </Languages>)"s);
        // The only language file; the other listed languages have none, which keeps them from
        // being offered.
        Install(L"Languages\\es_ES.xml", ""s);
    }

    void RegisterList() const { RegWriteString(HKEY_LOCAL_MACHINE, RegistryKey::kLanguageSetup, L"Path", m_folder); }

    static void Store(const wchar_t* name, LANGID language)
    {
        RegWriteDWORD(HKEY_CURRENT_USER, RegistryKey::kInkwoldLanguageSetup, name, language);
    }
};

TEST_F(Languages, AreLookedUpInTheInstalledList)
{
    // Without a registered list the code falls back to the id in four hexadecimal digits. French
    // does so even afterwards, since the list lacks it.
    EXPECT_EQ(GetLanguageCode(kSpanish), L"0C0A");
    RegisterList();
    EXPECT_EQ(GetLanguageCode(kSpanish), L"es_ES");
    EXPECT_EQ(GetLanguageCode(kFrench), L"040C");
    EXPECT_EQ(GetLanguageName(kGerman), L"Deutsch");
    EXPECT_EQ(GetLanguageName(kMexicanSpanish), L"español (México)");
    EXPECT_EQ(GetLanguageName(0x03F0), L"Élfico");
}

TEST_F(Languages, OnOfferAreEnglishAndThoseWhoseFileIsInstalled)
{
    // Four of the five entries count. Of these only Spanish has a file, and English, which is not
    // in the list, is put in front.
    EXPECT_EQ(ScanLanguages(m_folder).size(), 4u);
    const std::vector<CLanguageListEntry> offered = GetAvailableLanguages(m_folder);
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0].id, 4105);
    EXPECT_EQ(offered[0].name, L"English(US)");
    EXPECT_EQ(offered[1].code, L"es_ES");

    // Replaces the list with XML that breaks off, which leaves English alone on offer.
    Install(L"Languages\\languages.xml", R"(<Languages><Language ID="0c)"s);
    EXPECT_EQ(GetAvailableLanguages(m_folder).size(), 1u);
}

TEST_F(Languages, TheStoredOneIsFittedToThoseInstalled)
{
    // No languages folder is registered yet, so the stored id is taken as it is.
    Store(L"LanguageID", kMexicanSpanish);
    CQuelmLanguageSettingsCache cache(L"Inkwold");
    EXPECT_EQ(cache.GetLanguageId(), kMexicanSpanish);

    // The value names the folder of the files itself, here in other case and with a trailing
    // backslash. The cache keeps its old answer until Reload.
    RegWriteString(HKEY_LOCAL_MACHINE, RegistryKey::kInkwoldLanguageSetup, L"LanguagesFolder",
                   m_folder + L"\\LANGUAGES\\");
    EXPECT_EQ(cache.GetLanguageId(), kMexicanSpanish);
    cache.Reload();
    // Mexican Spanish has no file, so it gives way to the installed Spanish; both ids share the
    // primary language 0x0A.
    EXPECT_EQ(cache.GetLanguageId(), kSpanish);

    Install(L"Languages\\es_MX.xml", ""s);
    cache.Reload();
    EXPECT_EQ(cache.GetLanguageId(), kMexicanSpanish);
    // Nothing is stored for handwriting, and it resolves to Spanish although the display language
    // is Mexican Spanish.
    EXPECT_EQ(cache.GetHandwritingId(), kSpanish);

    Store(L"HandwritingID", 1033);
    cache.Reload();
    EXPECT_EQ(cache.GetHandwritingId(), 4105);
}

TEST_F(Languages, TheDefaultCacheIsTheLastOneAskedFor)
{
    // Addresses are compared to show that each product has one lasting cache; "inkwoldtools"
    // shares Inkwold's.
    const auto* const inkwold = &GetLanguageSettingsCache(L"Inkwold");
    const auto* const zorbel = &GetLanguageSettingsCache(L"Zorbel");
    EXPECT_NE(inkwold, zorbel);
    EXPECT_EQ(&GetLanguageSettingsCache(), zorbel);
    EXPECT_EQ(&GetLanguageSettingsCache(L"inkwoldtools"), inkwold);
}

TEST_F(Languages, WindowsAreMirroredOnlyWhileARightToLeftOneIsCurrent)
{
    Store(L"LanguageID", kArabic);
    // A local object, so it must stop being the current one before the test returns. The checks
    // between are non-fatal, so the reset below is reached even when one fails.
    CQuelmLanguageSettingsCache arabic(L"Inkwold");
    SetCurrentGUILang(&arabic);
    EXPECT_EQ(AddRtlLayoutExStyle(WS_EX_TOPMOST), DWORD{WS_EX_TOPMOST | WS_EX_LAYOUTRTL});
    SetCurrentGUILang(nullptr);
    EXPECT_EQ(AddRtlLayoutExStyle(WS_EX_TOPMOST), DWORD{WS_EX_TOPMOST});
    EXPECT_FALSE(IsRightToLeftLanguage(kGerman));
}

TEST(LocaleNames, ComeFromTheTablesBeforeTheSystem)
{
    EXPECT_EQ(GetLocaleNameFromLcid(1033), L"en_US");
    EXPECT_EQ(GetLocaleNameFromLcid(1044), L"nb_NO");
    // An unknown id gives a bare separator here and an empty text from GetSupportedLanguageCode,
    // not a failure.
    EXPECT_EQ(GetLocaleNameFromLcid(0x03F0), L"_");
    EXPECT_EQ(GetLanguageCodeFromLcid(0xFFFF), L"ff");
    EXPECT_EQ(GetSupportedLanguageCode(kSpanish), L"es");
    EXPECT_EQ(GetSupportedLanguageCode(0x03F0), L"");
}

} // namespace
