#include "SharedViewCode/LanguageHelperView.h"
#include "SharedViewCode/SharingHelpers.h"
#include "client/join/AccountInfoDlg.h"
#include "client/options/PreferencesDialog.h"
#include "client/shell/AboutDlg.h"
#include "client/shell/DownloadingFileDlg.h"
#include "client/shell/OnlineHelp.h"
#include "controllers/application/ExternalCommandController.h"
#include "controllers/application/LanguageController.h"
#include "controllers/application/SimpleMessageController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/chat/ConversationDataController.h"
#include "controllers/display/MonitorController.h"
#include "controllers/files/FileTransferController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "controllers/windows/WindowPositionController.h"
#include "foundation/ResourceDllHelper.h"
#include "foundation/UserFolders.h"
#include "framework/Format.h"
#include "localisation/LocaleNames.h"
#include "localisation/PseudoTranslation.h"
#include "protocol/SharingMessages.h"
#include "registrations/RegistryNames.h"
#include "resources/options/OptionsIds.h"
#include "settings/Registry.h"
#include "settings/Version.h"
#include "sharing/dialogs/SharingStart.h"
#include "support/LayoutCheck.h"
#include "support/Waiting.h"
#include "support/WindowDriver.h"
#include "support/controllers/TestClient.h"

#include <gmock/gmock.h>

#include <filesystem>

using namespace CorvaneClient;
using namespace testing;

namespace
{
constexpr std::uint32_t kMe = 1;
constexpr std::uint32_t kOther = 2;
constexpr LANGID kGerman = 1031;

class Options : public Test
{
protected:
    Options()
    {
        browser.Subscribe(manager.GetExternalCommandController());
        for (const auto& [name, value] : kDeployment)
            RegWriteString(HKEY_CURRENT_USER, RegistryKey::kProduct, name, value);
    }
    ~Options() override
    {
        for (const auto& [name, value] : kDeployment)
            RegDeleteNamedValue(HKEY_CURRENT_USER, RegistryKey::kProduct, name);
        InitResourceManagerFromResourceDll(kBuiltInLanguageId, {});
    }

    void Show(WindowKind kind) { manager.GetWindowPositionController()->HandleSetWindowVisible(kind, true); }
    IControlSettingsModel& Settings() const { return manager.GetControlSettingsController()->GetModel(); }

    std::unique_ptr<CPreferencesDialog> OpenSheet()
    {
        auto sheet = std::make_unique<CPreferencesDialog>();
        EXPECT_TRUE(sheet->Create(nullptr));
        EXPECT_FALSE(sheet->IsVisible());
        Show(WindowKind::Preferences);
        return sheet;
    }

    static void ExpectSoundLayout(CWindow window, const std::wstring& name)
    {
        SaveScreenshot(window, name);
        EXPECT_THAT(FindLayoutFaults(window), IsEmpty());
    }

    static constexpr std::pair<const wchar_t*, const wchar_t*> kDeployment[] = {
        {L"HelpHost", L"help.example"},  {L"WebSiteHost", L"www.example"}, {L"SupportStreet", L"1 Main Street"},
        {L"SupportCity", L"Exampleton"}, {L"SupportCountry", L"Nowhere"},  {L"SupportPhone", L"555 0100"}};

    CTestClient client;
    CControllerManager& manager = client.manager;
    std::wstring openedUrl;
    CObserver<CExternalCommandData> browser{[this] {
        if (!browser->GetUrl().empty())
            openedUrl = browser->GetUrl();
    }};
};

TEST_F(Options, TheOwnersChangesTakeEffectOnOkOnly)
{
    client.JoinMeeting(kMe, kMe);
    manager.GetConversationDataController()->SetChatEnabledOnServer(true);
    const auto sheet = OpenSheet();
    const CWindow apply = sheet->GetDlgItem(CPropertySheet::kApplyButton);
    EXPECT_FALSE(apply.IsEnabled());

    ClickControl(*sheet, IDC_SETTINGS_SHARE);
    EXPECT_TRUE(apply.IsEnabled());
    ClickControl(*sheet, IDCANCEL);
    EXPECT_FALSE(sheet->IsVisible());
    EXPECT_TRUE(Settings().IsShareAllowed());

    Show(WindowKind::Preferences);
    EXPECT_FALSE(apply.IsEnabled());
    ClickControl(*sheet, IDC_SETTINGS_CHAT);
    EXPECT_FALSE(FindControl(*sheet, IDC_SETTINGS_PRIVATE_CHAT).IsEnabled());
    ClickControl(*sheet, IDOK);
    EXPECT_TRUE(Settings().IsShareAllowed());
    EXPECT_FALSE(Settings().IsPublicChatAllowed());
    EXPECT_FALSE(Settings().IsPrivateChatAllowed());

    Show(WindowKind::Preferences);
    sheet->Send(WM_SYSCOMMAND, SC_CLOSE);
    EXPECT_TRUE(sheet->IsWindow() && !sheet->IsVisible());
}

TEST_F(Options, AParticipantSeesTheSettingsFollowButCannotChangeThem)
{
    client.JoinMeeting(kMe, kOther);
    const auto sheet = OpenSheet();
    const CWindow page = sheet->GetPage(0);
    EXPECT_FALSE(page.GetDlgItem(IDC_SETTINGS_SHARE).IsEnabled());
    EXPECT_FALSE(page.GetDlgItem(IDC_SETTINGS_FAST_SHARING).IsVisible());
    EXPECT_EQ(page.GetDlgItem(IDC_SETTINGS_DRAW).GetWindowRect().top,
              page.GetDlgItem(IDC_SETTINGS_REQUEST_TO_TALK).GetWindowRect().top);

    client.manager.GetControlSettingsController()->HandleShareMessage({});
    EXPECT_FALSE(page.IsDlgButtonChecked(IDC_SETTINGS_SHARE));
    EXPECT_FALSE(sheet->GetDlgItem(CPropertySheet::kApplyButton).IsEnabled());
}

TEST_F(Options, ThePresenterChoosesTheSpeedAndHiddenOptionsStayAsTheyAre)
{
    client.monitors.Add({1920, 0, 3840, 1080});
    manager.GetMonitorController()->RefreshMonitors();
    client.JoinMeeting(kMe, kOther, AppState::Presenter);
    manager.GetAudioInfoController()->SetAudioEnabledOnServer(true, AudioMode::Computer);
    manager.GetHostInfoPresenterController()->StartSharingDisplay({{0, 0, 640, 480}, 32, 0});
    const auto sheet = OpenSheet();
    ExpectSoundLayout(*sheet, L"options-meeting");
    // The groups end below what they hold: no empty band opens where options are not offered.
    const CWindow page = sheet->GetPage(0);
    const CRect options = page.GetDlgItem(IDC_SETTINGS_OPTIONS_GROUP).GetWindowRect();
    EXPECT_LT(options.bottom - page.GetDlgItem(IDC_SETTINGS_SLOW_SHARING).GetWindowRect().bottom, 30);
    EXPECT_LT(page.GetDlgItem(IDC_SETTINGS_MONITOR_GROUP).GetWindowRect().top - options.bottom, 30);

    ClickControl(*sheet, IDC_SETTINGS_SLOW_SHARING);
    ClickControl(*sheet, CPropertySheet::kApplyButton);
    EXPECT_TRUE(manager.GetHostInfoPresenterController()->GetScreenCaptureCommandModel().GetSlowCapture());
    EXPECT_TRUE(Settings().IsPublicChatAllowed());
    EXPECT_TRUE(sheet->IsVisible());
}

TEST_F(Options, AChosenLanguageIsFetchedAndThenRewritesOpenWindows)
{
    std::wstring folder;
    ASSERT_TRUE(EnsureVersionDataFolder(folder, kClientVersion));
    const std::filesystem::path germanFolder = folder + L"de_DE";
    std::filesystem::remove_all(germanFolder);
    const std::wstring strings =
        L"\uFEFF\"Options\" = \"Optionen\";\r\n\"Language:\" = \"Sprache der Anwendung:\";\r\n";
    client.downloads.Offer(L"de_DE/Localizable.strings",
                           {reinterpret_cast<const char*>(strings.data()), strings.size() * sizeof(wchar_t)});
    const CLanguageHelperView view(manager);
    manager.GetMasterServerConnectionController()->SetConnectedServer(L"srv", 80);
    manager.GetMasterServerConnectionController()->HandleSetConnectionState(MasterServerState::LoggedIn);
    client.JoinMeeting(kMe, kMe);

    const auto sheet = OpenSheet();
    const auto choose = [&](LANGID language) {
        sheet->SetActivePage(sheet->GetPageCount() - 1);
        ChooseItem(FindControl(*sheet, IDC_LANGUAGES_LIST), CLanguageInfo::IsLanguageListed(language));
        ClickControl(*sheet, CPropertySheet::kApplyButton);
    };
    choose(kGerman);
    EXPECT_TRUE(WaitUntil([&] { return sheet->GetText() == L"Optionen"; }));
    ExpectSoundLayout(*sheet, L"options-languages");
    choose(kBuiltInLanguageId);
    EXPECT_EQ(sheet->GetText(), L"Options");
    std::filesystem::remove_all(germanFolder);
}

TEST_F(Options, ApplyIsOfferedOnlyForALanguageOtherThanTheCurrentOne)
{
    manager.GetLanguageController()->SelectLanguage(L"English");
    client.JoinMeeting(kMe, kMe);
    const auto sheet = OpenSheet();
    sheet->SetActivePage(sheet->GetPageCount() - 1);
    const CWindow list = FindControl(*sheet, IDC_LANGUAGES_LIST);
    const CWindow apply = FindControl(*sheet, CPropertySheet::kApplyButton);
    const int current = manager.GetLanguageController()->GetModel().GetLanguageIndex();

    ChooseItem(list, CLanguageInfo::IsLanguageListed(kGerman));
    EXPECT_TRUE(apply.IsEnabled());
    ChooseItem(list, current);
    EXPECT_FALSE(apply.IsEnabled());
}

TEST_F(Options, TheFirstLanguageIsTheMeetingRoomsThenTheStoredOneThenTheBoards)
{
    constexpr LANGID kFrench = 1036;
    constexpr LANGID kItalian = 1040;
    const std::wstring setup = L"Software\\Quelm Technologies\\Language Setup\\";
    RegWriteDWORD(HKEY_CURRENT_USER, setup + L"Zorbel", L"LanguageID", kFrench);
    RegWriteDWORD(HKEY_CURRENT_USER, setup + L"Quelm Board", L"LanguageID", kItalian);

    struct Case
    {
        ClientMode mode;
        const wchar_t* stored;
        LANGID chosen;
    };
    for (const Case test : {Case{ClientMode::MeetingRoom, L"German", kFrench},
                            Case{ClientMode::Normal, L"German", kGerman}, Case{ClientMode::Normal, L"", kItalian}})
    {
        manager.GetApplicationStateModel().SetClientMode(test.mode);
        manager.GetLanguageController()->SetStoredLanguage(test.stored);
        const CLanguageHelperView view(manager);
        EXPECT_EQ(manager.GetLanguageController()->GetModel().GetLanguageId(), test.chosen) << test.stored;
    }
    RegDeleteKeyTree(HKEY_CURRENT_USER, setup);
}

TEST_F(Options, TheAboutBoxShowsOneTabAtATimeAndOnlyHides)
{
    const auto about = std::make_unique<CAboutDlg>();
    ASSERT_TRUE(about->Create(nullptr));
    Show(WindowKind::About);
    const CWindow tabs = about->GetDlgItem(IDC_ABOUT_TABS);
    for (int tab = 0; tab < 3; ++tab)
    {
        tabs.Send(TCM_SETCURFOCUS, tab);
        EXPECT_EQ(about->GetDlgItem(IDC_ABOUT_TROUBLESHOOTING).IsVisible(), tab == 2);
        ExpectSoundLayout(*about, Format(L"about-%d", tab));
    }
    ClickControl(*about, IDC_ABOUT_SUPPORT_LINK);
    EXPECT_EQ(openedUrl, L"http://www.example/contactsupport");
    ClickControl(*about, IDC_ABOUT_TROUBLESHOOTING);
    EXPECT_TRUE(manager.GetWindowPositionController()->GetModel().IsStoredWindowVisible(WindowKind::Troubleshooting));

    about->Send(WM_CLOSE);
    EXPECT_TRUE(WaitUntil([&] { return !about->IsVisible(); }));
    Show(WindowKind::About);
    EXPECT_TRUE(about->GetDlgItem(IDC_ABOUT_TROUBLESHOOTING).IsVisible());
}

TEST_F(Options, TheAboutBoxTranslatesItselfAgainWhileItIsOpen)
{
    const auto pseudoTranslate = [](bool on) {
        RegWriteDWORD(HKEY_CURRENT_USER, RegistryKey::kLanguage, L"EnablePseudoTranslation", on);
        RegWriteDWORD(HKEY_CURRENT_USER, RegistryKey::kLanguage, L"PseudoTranslation", on);
        InitPseudoTranslation();
    };
    const auto about = std::make_unique<CAboutDlg>();
    ASSERT_TRUE(about->Create(nullptr));
    Show(WindowKind::About);
    pseudoTranslate(true);
    manager.GetLanguageController()->SetCurrentLanguage(0);

    wchar_t tabText[64] = {};
    TCITEMW tab{.mask = TCIF_TEXT, .pszText = tabText, .cchTextMax = std::size(tabText)};
    about->GetDlgItem(IDC_ABOUT_TABS).Send(TCM_GETITEMW, 2, &tab);
    EXPECT_EQ(tabText, PseudoTranslate(L"Technical Support"));
    EXPECT_EQ(about->GetDlgItem(IDC_ABOUT_HELP).GetText(), PseudoTranslate(L"Help"));
    ExpectSoundLayout(*about, L"about-pseudo");
    pseudoTranslate(false);
}

TEST_F(Options, TheAccountDialogRefusesOnlyAnEmptyName)
{
    CAccountInfoDlg dialog({}, nullptr);
    CModalScript script;
    script.When(L"Account Information", [&](CWindow window) {
        ExpectSoundLayout(window, L"account");
        ClickControl(window, IDOK);
        EXPECT_EQ(manager.GetSimpleMessageController()->GetModel().GetMessage().text,
                  L"Please enter a valid account name.");
        Type(window.GetDlgItem(IDC_ACCOUNT_NAME), L" ");
        ClickControl(window, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetAccountName(), L" ");
}

TEST_F(Options, ALongDownloadShowsItsProgressUntilItIsCancelled)
{
    CSharingDownloadData sharing;
    const auto dialog = std::make_unique<CDownloadingFileDlg>(&sharing);
    ASSERT_TRUE(dialog->Create());
    client.downloads.Offer(L"redrawhooks.dll", std::string(1'000'000, 'x')).slow = true;
    manager.GetFileTransferController()->StartDownload(
        {L"redrawhooks.dll", std::filesystem::temp_directory_path().wstring()}, {L"srv", 80});
    EXPECT_FALSE(dialog->IsVisible());
    ASSERT_TRUE(WaitUntil([&] { return dialog->IsVisible(); }));
    ExpectSoundLayout(*dialog, L"download");

    sharing.SetDownloadState(SharingDownloadState::Installing);
    EXPECT_FALSE(dialog->GetDlgItem(IDCANCEL).IsEnabled());
    sharing.SetDownloadState(SharingDownloadState::Downloading);
    ClickControl(*dialog, IDCANCEL);
    EXPECT_FALSE(dialog->IsVisible());
    EXPECT_TRUE(manager.GetFileTransferController()->GetModel().IsIdle());

    for (const wchar_t* file : {L"nb_NO/Localizable.strings", L"es_ES/Localizable.strings", L"libffmpeg.zip"})
        EXPECT_FALSE(DescribeDownload(file).empty());
    EXPECT_TRUE(DescribeDownload(L"RedrawHooks.dll").empty());
}

TEST_F(Options, HelpDescribesTheLanguageAndTheKindOfServer)
{
    manager.GetLanguageController()->SelectLanguage(L"German");
    OpenHelp();
    EXPECT_EQ(openedUrl, L"http://help.example/redirect/?lang=de&project=Corvane&version=4.6.0&system=windows");
    manager.GetMasterServerConnectionController()->SetAccountMode(true);
    OpenWhatsNew();
    EXPECT_TRUE(openedUrl.ends_with(L"project=Corvaneservice&version=4.6.0&system=windows&context=whatsnew"));
}

TEST_F(Options, SharingStartsOnTheMonitorThatHoldsTheWholeArea)
{
    client.monitors.Add({1920, 0, 3840, 1080});
    client.JoinMeeting(kMe, kMe);
    CMonitorController& monitors = *manager.GetMonitorController();
    monitors.SetSharedRect({1900, 0, 2000, 100});
    EXPECT_FALSE(HandleTryToStartSharing());
    HandleStartSharingResponse(true);
    EXPECT_EQ(manager.GetApplicationState(), AppState::Viewer);

    monitors.SetSharedRect({3000, 500, 3840, 1080});
    EXPECT_TRUE(HandleTryToStartSharing());
    EXPECT_THAT(monitors.GetModel().GetSharedMonitors(), ElementsAre(1));
    HandleStartSharingResponse(true);
    EXPECT_EQ(manager.GetApplicationState(), AppState::Presenter);
}
} // namespace
