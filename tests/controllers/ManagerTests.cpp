/*
 * Checks how the controller manager creates and destroys its groups of controllers as the
 * application state changes, and what it writes to the log and to the usage statistics meanwhile.
 * A CTestClient supplies the manager and moves it between states; observers that lose their
 * subscription show that a controller is gone. The statistics tests run a whole client inside
 * RecordRun and examine the file it leaves behind. That collector is global, so RecordRun replaces
 * it before each run and removes it afterwards.
 */
#include "controllers/audio/AudioInfoController.h"
#include "controllers/board/QuelmBoardController.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/meeting/ConferenceListController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "foundation/StatCollector.h"
#include "support/LogCapture.h"
#include "support/controllers/TestClient.h"

#include <filesystem>
#include <fstream>
#include <functional>

namespace CorvaneClient
{

TEST(ControllerManager, KeepsEachGroupForItsStatesOnly)
{
    CTestClient client;
    CControllerManager& manager = client.manager;
    // The callbacks do nothing because only the subscriptions matter: an observer is unsubscribed
    // when its controller is destroyed.
    const auto ignore = [] {};
    IConferenceInfoObserver global(ignore);
    IConferenceListObserver meetingList(ignore);
    IControlSettingsObserver conference(ignore);
    global.Subscribe(manager.GetConferenceInfoController());
    meetingList.Subscribe(manager.GetConferenceListController());
    EXPECT_TRUE(meetingList.IsSubscribed());
    // The false says that a missing controller is expected here, before a meeting has been joined.
    EXPECT_EQ(manager.GetControlSettingsController(false), nullptr);

    client.JoinMeeting(1, 7);
    EXPECT_FALSE(meetingList.IsSubscribed());
    conference.Subscribe(manager.GetControlSettingsController());

    // Presenter and Viewer are both states within a meeting, so moving between them must keep the
    // meeting's controllers and their observers.
    client.ChangeState(AppState::Presenter);
    client.ChangeState(AppState::Viewer);
    EXPECT_TRUE(conference.IsSubscribed());

    client.ChangeState(AppState::MeetingList);
    EXPECT_FALSE(conference.IsSubscribed());
    EXPECT_NE(manager.GetConferenceListController(), nullptr);
    ASSERT_TRUE(global.IsSubscribed());
    // The controller outlives the meeting but its data does not: the owner 7 set on joining is
    // back to 0.
    EXPECT_EQ(global->GetOwnerID(), 0u);

    // Going to None ends the global group too, which no change between the other states has done.
    manager.DestroyData(AppState::None, AppState::MeetingList);
    EXPECT_FALSE(global.IsSubscribed());
    EXPECT_EQ(manager.GetConferenceListController(false), nullptr);
}

TEST(ControllerManager, DestroysAControllerWhileThoseBeforeItStillExist)
{
    struct CFirst
    {
    };
    struct CSecond
    {
        // Asks the first slot during destruction; it would give null if the first controller had
        // already been destroyed.
        ~CSecond() { foundFirst = first(false) != nullptr; }
        CControllerSlot<CFirst>& first;
        bool& foundFirst;
    };
    CControllerSlot<CFirst> first("First");
    CControllerSlot<CSecond> second("Second");
    // Declared outside the group's scope, because the destructor writes to it when the group ends
    // and the check reads it after that.
    bool foundFirst = false;
    {
        CControllerGroup group(L"Test");
        group.Add(first);
        // The arguments after the slot are passed on to build the CSecond, which thereby refers to
        // the first slot and to the flag.
        group.Add(second, first, foundFirst);
    }
    EXPECT_TRUE(foundFirst);
    EXPECT_EQ(first(false), nullptr);
}

TEST(ControllerManager, LogsTheEndOfTheMeetingListAndPresenterControllersOneByOne)
{
    CTestClient client;
    // Starts after the client exists, so its creation is not captured. Joining leaves the meeting
    // list and the step down to Viewer ends presenting.
    CLogCapture log;
    client.JoinMeeting(1, 7, AppState::Presenter);
    client.ChangeState(AppState::Viewer);

    const std::vector<std::wstring> expected = {
        L"DestroyKnockeToJoinControllers", L"DestroyConfListControllers", L"DestroyPresenterControllers",
        L"Destroyed HostInfoPresenterController", L"Destroyed ImageCompressorController"};
    std::vector<std::wstring> lines;
    for (const CLogCapture::Entry& entry : log.Entries())
    {
        // Other log lines may come in between. The expected ones keep their order and repetitions,
        // so a controller destroyed twice would fail the comparison.
        if (std::ranges::find(expected, entry.text) != expected.end())
            lines.push_back(entry.text);
    }
    EXPECT_EQ(lines, expected);
}

TEST(ControllerManager, LogsAMissingControllerUnlessTheCallerExpectsIt)
{
    CTestClient client;
    CLogCapture log;
    client.manager.GetAnnotationsController(false);
    // Has to be checked before the second call, which asks for the same absent controller and does
    // leave a line.
    EXPECT_FALSE(log.Contains(L"GetController"));
    client.manager.GetAnnotationsController();
    EXPECT_TRUE(log.Contains(L"In GetController(Annotations) macro"));
}

TEST(ControllerManager, GrantsAllRightsUnlessAPortalLimitsThem)
{
    CTestClient client;
    CMasterServerConnectionController& master = *client.manager.GetMasterServerConnectionController();
    master.SetPermissions(kRightShareWebcam);
    // The permissions are already stored but have no effect until portal mode is on; until then
    // all 32 bits are granted.
    EXPECT_EQ(client.manager.GetMasterServerRights(), 0xFFFFFFFFu);
    master.SetPortalMode(true);
    EXPECT_EQ(client.manager.GetMasterServerRights(), 16u);
}

namespace
{

// The usage-statistics record of a whole run of a client, which the function is given to drive.
std::string RecordRun(const std::function<void(CTestClient&)>& run)
{
    // Drops a collector that an earlier test may have left, so the record starts empty.
    DestroyStatCollector();
    CreateStatCollector(true, L"ManagerTests");
    {
        // The inner scope destroys the client before the file is read, so that what it records at
        // its end is included.
        CTestClient client;
        run(client);
    }
    std::string record;
    const auto& collector = dynamic_cast<CCorvaneStatCollector&>(*GetStatCollector());
    // With a null character as the delimiter, getline reads past the line breaks and takes the
    // whole text at once. The path comes from the collector, so this has to happen before the
    // collector is destroyed.
    std::getline(std::ifstream(std::filesystem::path(collector.GetFilePath())), record, '\0');
    DestroyStatCollector();
    return record;
}

} // namespace

TEST(ControllerManager, RecordsAMeetingOnceAndNeverItsServersName)
{
    const std::string record = RecordRun([](CTestClient& client) {
        client.manager.GetMasterServerConnectionController()->SetConnectedServer(L"private.example", 80);
        client.JoinMeeting(1, 1);
        client.ChangeState(AppState::Presenter);
    });

    EXPECT_TRUE(record.starts_with("10,State,2,")) << record;
    EXPECT_NE(record.find("20,ServerID,"), record.npos);
    // Equal first and last positions mean a single entry. The check above is needed as well, since
    // both searches would also agree if there were none.
    EXPECT_EQ(record.find("20,ServerID,"), record.rfind("20,ServerID,"));
    EXPECT_EQ(record.find("private.example"), record.npos);
}

TEST(ControllerManager, RecordsTheMostDevicesAndTheBestBoardStateThatTheRunSaw)
{
    const std::string record = RecordRun([](CTestClient& client) {
        CAudioInfoController& audio = *client.manager.GetAudioInfoController();
        // The counts rise and fall between the two calls: inputs go from 2 to 1 and outputs from 3
        // to 5. The record must keep the larger of each, 2 and 5, which neither call alone would
        // give.
        audio.SetDeviceLists({{1, L"Headset"}, {2, L"Webcam"}}, {{1, L"A"}, {2, L"B"}, {3, L"C"}});
        audio.SetDeviceLists({{1, L"Headset"}}, {{1, L"A"}, {2, L"B"}, {3, L"C"}, {4, L"D"}, {5, L"E"}});
        // Ends on NoBoard, so that the best state differs from the last one.
        for (const BoardState state : {BoardState::Started, BoardState::Connected, BoardState::NoBoard})
            client.manager.GetQuelmBoardController()->SetBoardState(state);
    });

    EXPECT_NE(record.find("10,BoardState,3,"), record.npos) << record;
    const std::size_t outputs = record.find("2,NumOutputDevices,5,");
    const std::size_t inputs = record.find("2,NumInputDevices,2,");
    ASSERT_NE(inputs, record.npos) << record;
    // A missing output entry fails here too, because npos is greater than any real position.
    EXPECT_LT(outputs, inputs) << record;
}

TEST(ApplicationState, RefusesAClientModeThatIsNotTheApplications)
{
    CApplicationState state;
    // The first mode is taken; the second is refused without an error and leaves the first in
    // place.
    state.SetClientMode(ClientMode::MeetingRoom);
    state.SetClientMode(ClientMode::NoAudio);
    EXPECT_EQ(state.GetClientMode(), ClientMode::MeetingRoom);
}

} // namespace CorvaneClient
