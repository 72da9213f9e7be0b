#include "SharedViewCode/storage/ExternalStorageView.h"
#include "SharedViewCode/storage/StoredLists.h"
#include "SharedViewCode/storage/StoredValues.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/meeting/SearchHistoryController.h"
#include "controllers/meeting/UserInfoController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/server/MasterServerUserDataController.h"
#include "controllers/server/ServiceInfoController.h"
#include "controllers/sharing/SharingSettingsController.h"
#include "controllers/video/VideoInfoController.h"
#include "controllers/windows/WindowPositionController.h"
#include "foundation/Identifiers.h"
#include "foundation/MeetingConnectionInfo.h"
#include "foundation/StringUtils.h"
#include "framework/Format.h"
#include "framework/Handles.h"
#include "registrations/ProductSettingsKey.h"
#include "settings/Registry.h"
#include "support/ScratchFile.h"
#include "support/controllers/TestClient.h"

#include <gmock/gmock.h>

using namespace CorvaneClient;
using namespace testing;

namespace
{
// One run of the client.
struct Session : CTestClient
{
    explicit Session(const std::wstring& executable = GetModuleFilePath(), bool oneTouchShare = false)
        : view(manager, oneTouchShare)
    {
        application = view.LoadAll(executable);
    }
    CMasterServerUserDataController& Servers() { return *manager.GetMasterServerUserDataController(); }

    CExternalStorageView view;
    StoredApplicationSettings application;
};

class Storage : public Test
{
protected:
    Storage() { UseEmptyProfile(SettingsProfile::HostedService); }
    ~Storage() override { SelectSettingsProfile(SettingsProfile::Standard); }

    static void UseEmptyProfile(SettingsProfile profile)
    {
        SelectSettingsProfile(profile);
        RegDeleteKeyTree(HKEY_CURRENT_USER, ProductSettingsKey());
    }
    static CStoredKey MruItem(int number) { return CStoredKey(L"MRU Master Server List").GetItem(number); }
};

TEST_F(Storage, ChoicesSurviveARestartAndSecretsAreNotReadable)
{
    const CServerListEntry server{L"srv", 8080, true, L"create-secret", L"access-secret"};
    const MasterServerAddress message{L"srv", 8080, L"Hello", COleDateTime(2013, 10, 3, 0, 0, 0)};
    const CRect rect(10, 20, 410, 320);
    {
        Session run;
        run.Servers().SetGCNServerList({{L"srv", 8080}, {L"::1", 443}});
        run.Servers().SetCurrentServerEntry(server, message);
        run.manager.GetUserInfoController()->SetUserName(L"Bob");
        run.manager.GetServiceInfoController()->SetAccountPassword(L"account-secret");
        run.manager.GetAudioInfoController()->SetGenericPhoneDetails(true, L"555", L"phone-secret");
        run.manager.GetSharingSettingsController()->SetFullColorEnabled(false);
        run.manager.GetWindowPositionController()->SetWindowRect(WindowKind::Conference, rect, true);
        run.manager.GetSearchHistoryController()->AddSearch(L"budget");
    }
    for (const std::wstring& stored :
         {MruItem(1).ReadString(L"AccessPasswordClient"), MruItem(1).ReadString(L"CreationPasswordClient"),
          ReadStoredString(L"AccountPassword"), ReadStoredString(L"GenericPasscode")})
        EXPECT_TRUE(stored.starts_with(L"{DPAPI}"));
    EXPECT_EQ(ReadStoredString(L"ConferenceWindow"), L"10 20 410 320 1");
    EXPECT_EQ(CStoredKey(L"MOTD Master Server List\\Item1").ReadString(L"DateSeen"), L"03 Oct 2013");

    Session run;
    EXPECT_THAT(run.Servers().GetModel().GetRecentServers(), ElementsAre(server));
    EXPECT_EQ(run.Servers().GetModel().FindServerAddress(L"srv"), message);
    EXPECT_EQ(run.Servers().GetModel().GetGCNServerCount(L"srv", 8080), 2);
    EXPECT_EQ(run.manager.GetMasterServerConnectionController()->GetCommandModel().GetServerPort(), 8080);
    EXPECT_EQ(run.manager.GetUserInfoController()->GetModel().GetUserName(), L"Bob");
    EXPECT_EQ(run.manager.GetServiceInfoController()->GetModel().GetAccountPassword(), L"account-secret");
    EXPECT_EQ(run.manager.GetAudioInfoController()->GetModel().GetGenericPasscode(), L"phone-secret");
    EXPECT_FALSE(run.manager.GetSharingSettingsController()->GetModel().IsFullColorEnabled());
    EXPECT_EQ(run.manager.GetWindowPositionController()->GetModel().GetStoredWindowRect(WindowKind::Conference), rect);
    EXPECT_THAT(run.manager.GetSearchHistoryController()->GetModel().GetSearchHistory(),
                ElementsAre(Field(&CSearchHistoryItem::text, L"budget")));
}

// An earlier version stored every server that a server listed, and the next start tried them all again.
TEST_F(Storage, ReadsAndStoresOnlyTheFirstServersOfAStoredNetwork)
{
    const CStoredKey list = CStoredKey(L"GCN Master Server List").GetSubkey(L"GCN1");
    for (int number = 1; number <= 300; ++number)
        list.GetItem(number).Write(L"ServerIP", Format(L"h%d:80", number));
    {
        Session run;
        EXPECT_EQ(run.Servers().GetModel().GetGCNServerCount(L"h1", 80), int(CMasterServerUserData::kMostGCNServers));
        run.Servers().SetGCNServerList({{L"other", 80}});
    }
    EXPECT_TRUE(list.GetItem(int(CMasterServerUserData::kMostGCNServers)).Exists());
    EXPECT_FALSE(list.GetItem(int(CMasterServerUserData::kMostGCNServers) + 1).Exists());
}

TEST_F(Storage, ARemovedServerNetworkStaysRemovedAfterARestartEvenWhenItWasTheLast)
{
    {
        Session run;
        run.Servers().SetGCNServerList({{L"srv", 8080}, {L"peer", 443}});
        run.Servers().SetGCNServerList({{L"other", 80}, {L"far", 81}});
        run.Servers().RemoveGCNServerList(L"srv");
    }
    {
        Session run;
        EXPECT_EQ(run.Servers().GetModel().GetGCNServerCount(L"srv", 8080), 0);
        EXPECT_EQ(run.Servers().GetModel().GetGCNServerCount(L"other", 80), 2);
        run.Servers().RemoveGCNServerList(L"far");
    }
    Session run;
    EXPECT_THAT(run.Servers().GetModel().GetGCNServerLists(), IsEmpty());
}

TEST_F(Storage, LoadTakesDefaultsAndOldValuesAndWritesNothingBack)
{
    WriteStoredString(L"DefaultUserName", L"   ");
    WriteStoredString(L"AccountPassword", L"plain");
    Session run;
    EXPECT_EQ(run.manager.GetUserInfoController()->GetModel().GetUserName(), GetLoggedOnUserName());
    EXPECT_EQ(run.manager.GetServiceInfoController()->GetModel().GetAccountPassword(), L"plain");
    EXPECT_TRUE(run.Servers().GetModel().GetPickFastestServer());
    EXPECT_FALSE(run.application.enableRemoteControlOnStart);
    EXPECT_EQ(ReadStoredString(L"DefaultUserName"), L"   ");
    for (const wchar_t* name : {L"AudioInputWizardRun", L"ShortcutAsk", L"Language", L"EnableRedrawHooks"})
        EXPECT_FALSE(StoredValueExists(name));
}

// Every version stores the webcam's friendly name; the path beside it keeps two webcams of one name apart.
TEST_F(Storage, TheChosenWebcamIsStoredByNameAndComesBackAmongWebcamsOfTheSameName)
{
    const VideoDeviceList webcams = {
        {L"\\\\?\\usb#front", L"Front Camera"},
        {L"\\\\?\\usb#desk-1", L"Desk Camera"},
        {L"\\\\?\\usb#desk-2", L"Desk Camera"},
    };
    {
        Session run;
        run.manager.GetVideoInfoController()->SetDeviceList(webcams);
        run.manager.GetVideoInfoController()->SetDeviceSelection(webcams[2].devicePath);
    }
    EXPECT_EQ(ReadStoredString(L"VideoDeviceName"), L"Desk Camera");
    EXPECT_EQ(ReadStoredString(L"VideoDevicePath"), webcams[2].devicePath);

    const struct
    {
        std::wstring name;
        std::optional<std::wstring> path; // none: as a version that stores no path leaves it
        std::wstring selected;
    } cases[] = {
        {L"Desk Camera", webcams[2].devicePath, webcams[2].devicePath},
        {L"desk camera", std::nullopt, webcams[1].devicePath},
        // Another version has chosen again since, and left the path as it was.
        {L"Front Camera", webcams[2].devicePath, webcams[0].devicePath},
        {L"Gone Camera", webcams[2].devicePath, webcams[0].devicePath},
        // As an earlier build of this client stored it.
        {webcams[1].devicePath, std::nullopt, webcams[1].devicePath},
    };
    for (const auto& test : cases)
    {
        WriteStoredString(L"VideoDeviceName", test.name);
        if (test.path)
            WriteStoredString(L"VideoDevicePath", *test.path);
        else
            DeleteStoredValue(L"VideoDevicePath");
        Session run;
        run.manager.GetVideoInfoController()->SetDeviceList(webcams);
        EXPECT_EQ(run.manager.GetVideoInfoController()->GetModel().GetSelectedDevice(), test.selected)
            << test.name << " " << test.path.value_or(L"-");
    }
}

// The server lists are rewritten over what they held, as earlier versions did; the other lists lose their tail.
TEST_F(Storage, ShortenedServerListsKeepTheirTailAndOtherListsLoseIt)
{
    WriteMRUList({{L"a", 80}, {L"b", 80, false, L"x", L"y"}, {L"c", 80}, {L"d", 80}, {L"e", 80}});
    EXPECT_THAT(ReadMRUItems(), SizeIs(4));
    EXPECT_FALSE(MruItem(5).Exists());
    WriteMRUList({{L"c", 80}});
    EXPECT_EQ(ReadMRUItems(), (ServerList{{L"c", 80}, {L"b", 80, false, L"x", L"y"}, {L"c", 80}, {L"d", 80}}));

    WriteMOTDList(std::vector<MasterServerAddress>(12, {L"a", 80}));
    WriteMOTDList({{L"b", 80}});
    const std::vector<MasterServerAddress> messages = ReadMOTDList();
    ASSERT_THAT(messages, SizeIs(12));
    EXPECT_EQ(messages.front().host, L"b");
    EXPECT_EQ(messages.back().host, L"a");

    WriteUserNameList({L"a", L"b"});
    WriteUserNameList({L"c"});
    EXPECT_THAT(ReadUserNameList(), ElementsAre(L"c"));

    WritePhoneNumbers(PhoneList::Own, {L"a", L"b", L"a", L"c", L"d", L"e"});
    EXPECT_THAT(ReadPhoneNumbers(PhoneList::Own), ElementsAre(L"a", L"b", L"c", L"d"));
    WritePhoneNumbers(PhoneList::Own, {L"e"});
    EXPECT_THAT(ReadPhoneNumbers(PhoneList::Own), ElementsAre(L"e"));

    WriteSearchHistory({{L"a"}, {L"b"}});
    WriteSearchHistory({});
    EXPECT_THAT(ReadSearchHistory(), IsEmpty());
}

TEST_F(Storage, TheOlderSingleServerMovesIntoTheListWithItsPassword)
{
    WriteStoredString(L"MasterServerName", L"srv:8080");
    WriteMRUList({{L"other", 80}, {L"srv", 80, false, L"", L"access"}});
    Session run;
    EXPECT_FALSE(StoredValueExists(L"MasterServerName"));
    EXPECT_EQ(ReadMRUItems(), (ServerList{{L"srv", 8080, false, L"", L"access"}, {L"other", 80}}));
}

TEST_F(Storage, ASupportSessionOnlyUpdatesTheInstalledServer)
{
    UseEmptyProfile(SettingsProfile::SupportSession);
    MruItem(1).Write(L"ServerIP", L"srv");
    WriteMRUList({{L"other", 80}});
    EXPECT_EQ(ReadMRUItems(), (ServerList{{L"srv", 80}}));
    WriteMRUList({{L"other", 80}, {L"SRV", 443}});
    EXPECT_EQ(ReadMRUItems(), (ServerList{{L"srv", 443}}));
}

TEST_F(Storage, TheExecutablesServerComesFirstWhileTheDownloadIsFresh)
{
    const CScratchFile executable("MZ#CVDATA#" + WideToAnsi(MakeMeetingInfoXml({L"srv", 443})) + "#CVDATA#");
    const auto firstServer = [&](int ageInMinutes, bool oneTouchShare = false) {
        CTestClient client;
        FILETIME utc;
        FILETIME local;
        const SYSTEMTIME written = *client.clock.Now().PlusSeconds(-60.0 * ageInMinutes).ToSystemTime();
        SystemTimeToFileTime(&written, &local);
        LocalFileTimeToFileTime(&local, &utc);
        SetFileTime(
            CHandle(CreateFileW(executable.Path().c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr)),
            nullptr, nullptr, &utc);

        CExternalStorageView view(client.manager, oneTouchShare);
        EXPECT_EQ(view.LoadAll(executable.Path()).connectionDataFound, !oneTouchShare);
        return client.manager.GetMasterServerConnectionController()->GetCommandModel().GetServerName();
    };
    EXPECT_EQ(firstServer(21), L"srv");
    WriteMRUList({{L"old", 80}});
    EXPECT_EQ(firstServer(21), L"old");
    EXPECT_EQ(firstServer(19), L"srv");
    EXPECT_EQ(firstServer(19, true), L"old");
}

TEST_F(Storage, TheOwnerKeyIsForgottenOnlyByAnOwnerWhoLeaves)
{
    for (const std::uint32_t owner : {2, 1})
    {
        {
            Session run;
            run.JoinMeeting(1, owner);
            run.manager.GetConferenceInfoController()->SetOwnerKey(77 + owner);
        }
        EXPECT_EQ(ReadStoredDWORD(L"OwnerKey"), owner == 1 ? 0u : 79u);
    }
}

// Nobody owns anything before a join, when the owner and the local participant are both still 0.
TEST_F(Storage, AClientThatJoinsNoMeetingKeepsTheStoredOwnerKey)
{
    WriteStoredDWORD(L"OwnerKey", 79);
    {
        Session run;
        EXPECT_EQ(run.manager.GetConferenceInfoController()->GetModel().GetOwnerKey(), 79u);
    }
    EXPECT_EQ(ReadStoredDWORD(L"OwnerKey"), 79u);
}

TEST_F(Storage, AMeetingRoomClientKeepsNeitherPositionsNorPhoneDetails)
{
    Session run;
    run.manager.GetApplicationStateModel().SetClientMode(ClientMode::MeetingRoom);
    run.manager.GetWindowPositionController()->SetWindowRect(WindowKind::ConferenceList, {0, 0, 50, 50}, false);
    run.manager.GetAudioInfoController()->SetGenericPhoneDetails(true, L"555", L"1");
    EXPECT_FALSE(StoredValueExists(L"ClientDlg"));
    EXPECT_FALSE(StoredValueExists(L"GenericPhoneNumber"));
}

TEST(StoredWindowPosition, IsFittedIntoTheScreen)
{
    const CRect one(0, 0, 1920, 1080);
    EXPECT_EQ(ParseWindowPosition(L"100 100 5000 4000 1", one)->rect, CRect(1, 1, 1920, 1080));
    EXPECT_EQ(ParseWindowPosition(L"-3000 10 -2000 500 0", {-1920, 0, 1920, 1080})->rect, CRect(-1920, 10, -920, 500));
    EXPECT_EQ(ParseWindowPosition(L"-2147483647 0 2147483647 9 0", one)->rect, CRect(0, 0, 1919, 9));
    EXPECT_EQ(ParseWindowPosition(L"5000 0 10 10 0", one)->rect, CRect(5000, 0, 10, 10));
    EXPECT_FALSE(ParseWindowPosition(L"1 2 3", one));
}
} // namespace
