/*
 * Drives the application-level controllers directly and checks their models and the hints they
 * send to observers. Small controllers are created on their own, while those that depend on
 * others, such as the about box or one-touch sharing, are reached through the manager of a
 * CTestClient. A CHintRecorder subscribes to a model when it is constructed, so a test creates it
 * after the set-up whose hints it does not want. Taking the hints empties the recorder, which lets
 * one test check several steps in turn.
 */
#include "controllers/application/AboutBoxController.h"
#include "controllers/application/AutoJoinController.h"
#include "controllers/application/EnableUIController.h"
#include "controllers/application/ExitController.h"
#include "controllers/application/ExternalCommandController.h"
#include "controllers/application/LanguageController.h"
#include "controllers/application/OneTouchShareController.h"
#include "controllers/application/VardelIntegrationController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/server/ServiceInfoController.h"
#include "registrations/RegistryNames.h"
#include "settings/Registry.h"
#include "support/LogCapture.h"
#include "support/controllers/HintRecorder.h"
#include "support/controllers/TestClient.h"

namespace CorvaneClient
{

// Four calls give three hints: the first sets code and reason, the second repeats both and is
// silent, the third changes only the reason and the fourth only the code.
TEST(Exit, NotifiesWhenTheCodeOrTheReasonChanges)
{
    CExitController exit;
    CHintRecorder hints(exit.GetModel());
    exit.SetExitState(ExitCode::Unexpected, L"a");
    exit.SetExitState(ExitCode::Unexpected, L"a");
    exit.SetExitState(ExitCode::Unexpected, L"b");
    exit.SetExitState(ExitCode::Quit, L"b");
    EXPECT_EQ(hints.Take().size(), 3u);
}

TEST(EnableUI, SwitchesBothElementsInOrder)
{
    CEnableUIController controller;
    CHintRecorder hints(controller.GetModel());
    controller.EnableUI(true);
    EXPECT_EQ(hints.Take(), (std::vector{EnableUIHint::PrimaryControls, EnableUIHint::SecondaryControls}));
    EXPECT_TRUE(hints.GetLastData());
}

TEST(AboutBox, OpensTheServersPageWithItsPortUnlessThatIsTheDefault)
{
    CTestClient client;
    std::wstring opened;
    // The URL has to be read inside the callback, since the model holds it only while the
    // observers are being told; the last check of the test finds it empty again.
    IExternalCommandDataObserver view([&] { opened = view->GetUrl(); });
    view.Subscribe(client.manager.GetExternalCommandController());

    // Port 0 counts as the default just as 80 does, so both leave the port out of the address;
    // 8080 has to appear in it.
    for (const auto& [port, url] : {std::pair(80, L"http://master/SourceDistribution.html"),
                                    {0, L"http://master/SourceDistribution.html"},
                                    {8080, L"http://master:8080/SourceDistribution.html"}})
    {
        client.manager.GetMasterServerConnectionController()->SetConnectedServer(L"master", port);
        client.manager.GetAboutBoxController()->OpenServerWebPage();
        EXPECT_EQ(opened, url);
    }
    EXPECT_EQ(view->GetUrl(), L"");
}

TEST(AutoJoin, IsCarriedOutOnceAndOnlyWithAMeetingId)
{
    CAutoJoinController autoJoin;
    // Without a meeting id nothing becomes pending, even though server and user name are given.
    autoJoin.SetAutoJoin(L"server", L"", L"Ann");
    EXPECT_FALSE(autoJoin.GetModel().IsAutoJoinPending());

    autoJoin.SetAutoJoin(L"server", L"42", L"Ann");
    // Created after SetAutoJoin, so that the list holds only what performing and cancelling send.
    // The second PerformAutoJoin and the CancelAutoJoin find nothing pending and add no hint.
    CHintRecorder hints(autoJoin.GetModel());
    autoJoin.PerformAutoJoin();
    autoJoin.PerformAutoJoin();
    autoJoin.CancelAutoJoin();
    EXPECT_EQ(hints.Take(), std::vector{AutoJoinHint::Started});
    EXPECT_EQ(hints.GetLastData(), L"server");
    // Carrying out the join uses up the meeting id, which is what keeps it from running twice; the
    // user name stays.
    EXPECT_EQ(autoJoin.GetModel().GetAutoJoinMeetingId(), L"");
    EXPECT_EQ(autoJoin.GetModel().GetAutoJoinUserName(), L"Ann");
}

// A link's USERNAME: or a stored name is sent as the client has it, and every client of the meeting shows it.
TEST(UserName, TheClientGoesByNoLongerANameThanItsEntriesTake)
{
    // This character takes two UTF-16 units in a Windows wstring. After 63 letters it would end at
    // unit 65, over the limit of 64, and is dropped whole, because cutting at 64 would leave half
    // a pair. After 62 letters it ends exactly at 64 and stays.
    const std::wstring grinning = L"\U0001F600";
    const struct
    {
        std::wstring given;
        std::wstring kept;
    } cases[] = {
        {L"Ann", L"Ann"},
        {std::wstring(64, L'a'), std::wstring(64, L'a')},
        {std::wstring(20'000, L'a'), std::wstring(64, L'a')},
        {std::wstring(63, L'a') + grinning, std::wstring(63, L'a')},
        {std::wstring(62, L'a') + grinning, std::wstring(62, L'a') + grinning},
    };
    for (const auto& [given, kept] : cases)
    {
        CAutoJoinController autoJoin;
        autoJoin.SetAutoJoin(L"server", L"42", given);
        EXPECT_EQ(autoJoin.GetModel().GetAutoJoinUserName(), kept);
        // The name can also be set without a new join, and that way has to apply the same limit.
        autoJoin.SetAutoJoinUserName(given);
        EXPECT_EQ(autoJoin.GetModel().GetAutoJoinUserName(), kept);

        CUserInfoController user;
        user.SetUserName(given);
        EXPECT_EQ(user.GetModel().GetUserName(), kept);
        // The limit holds for each entry of the list of names as well as for the current name; the
        // short second entry comes through unchanged.
        user.SetUserDetails(given, {given, L"Bo"}, 7, {}, {}, {});
        EXPECT_EQ(user.GetModel().GetUserName(), kept);
        EXPECT_EQ(user.GetModel().GetUserNames(), (std::vector{kept, std::wstring(L"Bo")}));
    }
}

TEST(AutoJoin, WithdrawsTheShortcutOfferWhenTheUserWantsNone)
{
    CAutoJoinController autoJoin;
    autoJoin.SetPromptToSaveShortcut(true);
    autoJoin.SetAutoJoin(L"server", L"42", L"Ann");
    EXPECT_TRUE(autoJoin.GetModel().IsShortcutOffered());
    // The offer was made by the SetAutoJoin above; switching the prompt off has to take back an
    // offer already made, not just prevent the next one.
    autoJoin.SetPromptToSaveShortcut(false);
    EXPECT_FALSE(autoJoin.GetModel().IsShortcutOffered());
}

TEST(OneTouchShare, TakesTheHostedServiceUnlessAServerWasChosen)
{
    for (const bool chosen : {true, false})
    {
        CTestClient client;
        CMasterServerConnectionController& master = *client.manager.GetMasterServerConnectionController();
        if (chosen)
            master.SetMasterServer(L"mine", 8080);
        // Stored before the share starts, so that the check can tell whether starting clears it.
        // With the hosted service the password ends up empty and the port is 80; with a chosen
        // server both keep their values.
        client.manager.GetServiceInfoController()->SetAccountPassword(L"stored");
        client.manager.GetOneTouchShareController()->SetOneTouchShare(OneTouchShareMode::Join, L"join");
        client.manager.GetOneTouchShareController()->StartOneTouchShare();

        EXPECT_EQ(master.GetCommandModel().GetServerPort(), chosen ? 8080 : 80);
        EXPECT_EQ(client.manager.GetServiceInfoController()->GetModel().GetAccountPassword(), chosen ? L"stored" : L"");
    }
}

TEST(OneTouchShare, ConnectsToThePortThatTheServicesHostNamesAndElseTo80)
{
    struct Case
    {
        OneTouchShareMode mode;
        const wchar_t* setting;
        const wchar_t* configured;
        const wchar_t* host;
        int port;
    };
    for (const Case& each : {
             Case{OneTouchShareMode::Support, L"SupportServiceHost", L"localhost:8080", L"localhost", 8080},
             Case{OneTouchShareMode::Support, L"SupportServiceHost", L"support.example", L"support.example", 80},
             Case{OneTouchShareMode::Create, L"HostedServiceHost", L"127.0.0.1:8443", L"127.0.0.1", 8443},
             Case{OneTouchShareMode::Join, L"HostedServiceHost", L"hosted.example", L"hosted.example", 80},
         })
    {
        // The setting is written before the client exists and removed right after the share has
        // started, so that neither the next case nor another test finds it. Support has a setting
        // of its own, while Create and Join share one. A failed write ends the test, since the
        // remaining checks would then say nothing.
        ASSERT_EQ(RegWriteString(HKEY_CURRENT_USER, RegistryKey::kProduct, each.setting, each.configured),
                  ERROR_SUCCESS);
        CTestClient client;
        client.manager.GetOneTouchShareController()->SetOneTouchShare(each.mode, L"");
        client.manager.GetOneTouchShareController()->StartOneTouchShare();
        RegDeleteNamedValue(HKEY_CURRENT_USER, RegistryKey::kProduct, each.setting);

        const auto& command = client.manager.GetMasterServerConnectionController()->GetCommandModel();
        // A port after the colon is split off: "localhost:8080" gives the name "localhost" and
        // port 8080, and a host without a colon gets port 80.
        EXPECT_EQ(command.GetServerName(), each.host) << each.configured;
        EXPECT_EQ(command.GetServerPort(), each.port) << each.configured;
    }
}

TEST(Language, MatchesAWindowsLanguageByFamilyAndChineseByScript)
{
    // Hong Kong, Singapore, Brazil, the United Kingdom, Austria.
    for (const auto& [system, expected] :
         {std::pair(3076, 1028), {4100, 2052}, {1046, 2070}, {2057, 4105}, {3079, 1031}})
    {
        CLanguageController selecting;
        CLanguageController storing;
        // Selecting and storing are separate entry points and get a controller each, so that
        // neither can profit from the other's result.
        EXPECT_TRUE(selecting.SelectLanguageById(system));
        EXPECT_TRUE(storing.SetLanguageAvailable(system));
        EXPECT_EQ(selecting.GetModel().GetLanguageId(), expected);
        EXPECT_EQ(storing.GetModel().GetLanguageId(), expected);
        EXPECT_EQ(storing.GetModel().GetStoredLanguageName(), selecting.GetModel().GetLanguageName());
    }

    CLanguageController language;
    // Finnish has no entry to fall back on, so the call reports false and the language stays
    // English. The id built here is the 1035 that the list is asked for below.
    EXPECT_FALSE(language.SelectLanguageById(MAKELANGID(LANG_FINNISH, SUBLANG_DEFAULT)));
    EXPECT_EQ(language.GetModel().GetLanguageName(), L"English");
    EXPECT_EQ(language.IsLanguageListed(1035), -1);

    // Macau is of neither script: both Chinese entries are weighed, and English stays.
    const CLogCapture log;
    EXPECT_FALSE(language.SelectLanguageById(MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_MACAU)));
    EXPECT_EQ(language.GetModel().GetLanguageName(), L"English");
    // The sublanguage of Macau is 5 and is logged once for each Chinese entry it is compared with,
    // hence two lines. The entries' own sublanguages are 2 for 2052 and 1 for 1028.
    EXPECT_EQ(log.Count(L"HIBYTE: 5"), 2);
    EXPECT_TRUE(log.Contains(L"SubLang: 2") && log.Contains(L"SubLang: 1"));
}

TEST(Language, AnnouncesTheUsersChoiceOnlyWhenItIsNew)
{
    CLanguageController language;
    CHintRecorder hints(language.GetModel());
    const int french = language.IsLanguageListed(1036);
    // Only the first call changes anything: the second names the language already chosen, and -1
    // and 21 are not accepted as indexes. One change sends two hints, Stored before Chosen.
    for (const int index : {french, french, -1, 21})
        language.ChangeLanguage(index);
    EXPECT_EQ(hints.Take(), (std::vector{LanguageHint::Stored, LanguageHint::Chosen}));
    EXPECT_EQ(language.GetModel().GetLanguageName(), L"French");

    // Loading sends its own hint even though French is already the language, and it neither stores
    // nor announces a choice.
    language.SetCurrentLanguage(french);
    EXPECT_EQ(hints.Take(), std::vector{LanguageHint::Loaded});
    EXPECT_EQ(hints.GetLastData(), 7);
}

TEST(Integration, RandomDigitsAreDigitsAndUseThemAll)
{
    // With evenly drawn digits the chance that one of the ten is missing from 1000 is about 10 ×
    // 0.9^1000, less than 10^-44, so the test does not fail by bad luck.
    const std::wstring digits = CVardelIntegrationController::GenerateRandomDigits(1000);
    EXPECT_EQ(digits.size(), 1000u);
    const std::set<wchar_t> used(digits.begin(), digits.end());
    // The set is sorted and free of duplicates, so a single comparison finds a missing digit as
    // well as a character that is no digit.
    EXPECT_EQ(std::wstring(used.begin(), used.end()), L"0123456789");
}

} // namespace CorvaneClient
