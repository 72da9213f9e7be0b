/*
 * Exercises the controllers of the meeting list and of a running meeting: its name and link, the
 * merged lists of several servers, the owner's settings, the search history and knocking. Messages
 * from a server are played by calling the handlers directly or through the test client's server,
 * and timers are fired by hand. The knocking tests share a fixture that has two meetings in the
 * list. Which controllers exist depends on the client's state, so a test that joins a meeting
 * loses those of the meeting list.
 */
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/meeting/ConferenceListController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/meeting/KnockToJoinController.h"
#include "controllers/meeting/SearchHistoryController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "protocol/ControlMessages.h"
#include "support/LogCapture.h"
#include "support/controllers/HintRecorder.h"
#include "support/controllers/TestClient.h"

#include <set>

namespace CorvaneClient
{

namespace
{

constexpr std::uint32_t kOwnerId = 1;
constexpr std::uint32_t kGuestId = 2;

// Both the password and knocking are switched on, so a meeting made here can be knocked at unless
// the server as a whole has it off.
CConferenceListEntry Meeting(const std::wstring& id, const std::wstring& name)
{
    CConferenceListEntry meeting;
    meeting.conferenceId = id;
    meeting.conferenceName = name;
    meeting.hasPassword = true;
    meeting.knockEnabled = true;
    return meeting;
}

// Joins the ids in list order, so one string checks content and order together; "213" means the
// meetings 2, 1 and 3.
std::wstring FilteredIds(IConferenceListModel& list)
{
    std::wstring ids;
    for (const CConferenceListEntry& meeting : list.GetFilteredConferences())
        ids += meeting.conferenceId;
    return ids;
}

// The references are bound to controllers of the client, so client has to be declared before them.
// They dangle once the client joins a meeting, because the knock controller is then destroyed.
struct KnockToJoin : testing::Test
{
    KnockToJoin()
    {
        list.SetConferencesForServer({meeting, Meeting(L"2", L"Sales")}, L"server");
        // Meeting 1 becomes the one that a knock is for; an answer naming another id does not
        // belong to it.
        client.manager.GetConferenceInfoController()->SetConferenceId(meeting.conferenceId);
        knock.SetKnockEnabled(true);
    }

    void Knock() { knock.StartKnock(L"Ann", L"ann", L"Let me in"); }

    const CConferenceListEntry meeting = Meeting(L"1", L"Board");
    CTestClient client;
    CConferenceListController& list = *client.manager.GetConferenceListController();
    CKnockToJoinController& knock = *client.manager.GetKnockToJoinController();
    IKnockToJoinModel& model = knock.GetModel();
};

} // namespace

TEST(ConferenceInfo, OnlyTheOwnersRenamingReachesTheOthersAndOnlyThroughTheServer)
{
    CTestClient owner;
    CTestClient guest;
    owner.JoinMeeting(kOwnerId, kOwnerId);
    guest.JoinMeeting(kGuestId, kOwnerId);
    CConferenceInfoController& ownerInfo = *owner.manager.GetConferenceInfoController();
    CConferenceInfoController& guestInfo = *guest.manager.GetConferenceInfoController();
    // Stands in for the server passing the owner's message on to the guest. The final true marks
    // the change as coming from the server, which is why the guest's controller accepts it here
    // but not below.
    owner.server.Route<CSetConferenceNamePasswordMessage>(
        [&](auto& message) { guestInfo.SetConferenceNamePassword(message.conferenceName, message.password, true); });

    guestInfo.SetConferenceNamePassword(L"Mine", L"", false);
    EXPECT_TRUE(guest.server.Take<CSetConferenceNamePasswordMessage>().empty());

    ownerInfo.SetConferenceNamePassword(L"Budget", L"secret", false);
    // The owner's own name does not change on sending either; it waits for the server like
    // everyone else's. The route above leads only to the guest, so the owner is checked before
    // delivery.
    EXPECT_EQ(ownerInfo.GetModel().GetConferenceName(), L"");
    owner.server.Deliver();
    EXPECT_EQ(guestInfo.GetModel().GetConferenceName(), L"Budget");
    EXPECT_TRUE(guestInfo.GetModel().IsPasswordProtected());
}

TEST(ConferenceInfo, HasAJoinLinkOnceServerAndMeetingAreKnown)
{
    CTestClient client;
    CConferenceInfoController& info = *client.manager.GetConferenceInfoController();
    info.SetConferenceId(L"42");
    // The meeting alone is not enough for a link, as no server is known yet.
    EXPECT_EQ(info.GetModel().GetJoinLink(), L"");

    client.manager.GetMasterServerConnectionController()->SetConnectedServer(L"master", 443);
    client.manager.GetMasterServerConnectionController()->SetPrimaryPort(8080);
    info.UpdateJoinLink();
    // Clearing the id does not clear the link that was built with it, which still names meeting
    // 42. The link carries the primary port 8080 and not the connected port 443.
    info.SetConferenceId(L"");
    EXPECT_EQ(info.GetModel().GetJoinLink(), L"http://master:8080/CL?cid=42");
}

// A list of 5,000 meetings, 1.3 MB, wrote a line for each meeting at every push.
TEST(ConferenceList, LogsTheFirstMeetingsOfAPushAndCountsTheOthers)
{
    CLogCapture log;
    CConferenceListController list;
    std::vector<CConferenceListEntry> meetings;
    for (int i = 0; i < 5'000; ++i)
        meetings.push_back(Meeting(std::to_wstring(i), L"Sales"));
    list.SetConferencesForServer(meetings, L"east");

    EXPECT_EQ(list.GetModel().GetFilteredConferences().size(), 5'000u);
    // Twenty meetings may get a line of their own, which leaves 5,000 - 20 = 4,980 for the closing
    // count.
    EXPECT_LE(log.Count(L"Conference list."), 20);
    EXPECT_TRUE(log.Contains(L"4980 more meetings of the list were left out of the log"));
}

TEST(ConferenceList, MergesServersSortsByNameAndKeepsTheSearch)
{
    CConferenceListController list;
    list.SetConferencesForServer({Meeting(L"1", L"sales"), Meeting(L"2", L"Board")}, L"east");
    list.SetConferencesForServer({Meeting(L"2", L"Board"), Meeting(L"3", L"Support")}, L"west");
    // Meeting 2 is on both servers and appears once. Sorting ignores case: Board, sales, Support.
    // By character code "Support" would come before "sales" and give "231".
    EXPECT_EQ(FilteredIds(list.GetModel()), L"213");

    list.SetFilterText(L"S");
    EXPECT_EQ(FilteredIds(list.GetModel()), L"13");
    // The search also applies to looking up by id, so a meeting that is filtered out is not found.
    EXPECT_FALSE(list.GetModel().FindConference(L"2"));

    // A push replaces the server's whole list, so an empty one takes away meeting 1. Meeting 2 is
    // still held for west but does not match the search.
    list.SetConferencesForServer({}, L"east");
    EXPECT_EQ(FilteredIds(list.GetModel()), L"3");
    list.ClearConferences();
    EXPECT_EQ(FilteredIds(list.GetModel()), L"");
    EXPECT_EQ(list.GetModel().GetFilterText(), L"S");
}

// Every push of a network's list may name a server never seen: the lists of the latest servers are kept, each whole,
// and a server pushing again counts as the latest. Pushes are merged once, when the list is next read.
TEST(ConferenceList, KeepsTheListsOfTheLatestServersWholeAndMergesWhenRead)
{
    CLogCapture log;
    CConferenceListController list;
    list.SetConferencesForServer({Meeting(L"home", L"Home")}, L"local");
    for (int i = 0; i < 2'000; ++i)
    {
        const std::wstring n = std::to_wstring(i);
        list.SetConferencesForServer({Meeting(n + L"-a", L"A"), Meeting(n + L"-b", L"B")}, L"gcn" + n);
        // Pushing again every tenth round keeps "local" among the latest, while servers that push
        // only once drop out. The last push of all is this one, as 1999 ends in 9.
        if (i % 10 == 9)
            list.SetConferencesForServer({Meeting(L"home", L"Home")}, L"local");
    }
    EXPECT_EQ(list.GetModel().GetMergeCount(), 0u);

    const CConferenceList& model = list.GetModel();
    EXPECT_EQ(model.GetServerListCount(), CConferenceList::kMostServerLists);
    // One of the kept lists is the local one with a single meeting, and the others have two each.
    // Servers 1984 to 1999 survive, which is 16 lists and 32 meetings, and 33 with the local one.
    EXPECT_EQ(model.GetFilteredConferences().size(), 2 * (CConferenceList::kMostServerLists - 1) + 1);
    EXPECT_TRUE(model.HasConference(L"home"));
    EXPECT_TRUE(model.HasConference(L"1999-a") && model.HasConference(L"1999-b"));
    EXPECT_TRUE(model.HasConference(L"1984-a") && model.HasConference(L"1984-b"));
    EXPECT_FALSE(model.HasConference(L"1983-a") || model.HasConference(L"1983-b"));
    // The size and the lookups above were all answered from a single merge, since no push came in
    // between.
    EXPECT_EQ(model.GetMergeCount(), 1u);
    EXPECT_EQ(log.Count(L"of the oldest lists are no longer kept"), 1);
}

TEST(ControlSettings, FollowTheOwnerAndTheServerButNotAGuest)
{
    CTestClient client;
    client.JoinMeeting(kGuestId, kOwnerId);
    CControlSettingsController& settings = *client.manager.GetControlSettingsController();
    CHintRecorder hints(settings.GetModel());
    // The client is a guest here, so these setters change nothing and send no hint.
    settings.SetShareAllowed(false);
    settings.SetEnableInk(false);
    settings.SetPublicPrivateChat(false, false);
    EXPECT_TRUE(hints.Take().empty());

    // What arrives from the server is applied whoever owns the meeting, unlike the setters above.
    settings.HandleShareMessage(CSetConferenceControlShareMessage(false));
    // Only public chat is switched off. Private chat is given the value it already has, so the
    // hint marks just the public one as changed.
    settings.HandleSetChatAllowedByOwnerMessage({false, true});
    EXPECT_EQ(hints.Take(), (std::vector{ControlSettingsHint::Share, ControlSettingsHint::Chat}));
    EXPECT_TRUE(hints.GetLastData().publicChanged);
    EXPECT_FALSE(hints.GetLastData().privateChanged);

    // Makes this client the owner during the meeting; the same setter that was ignored above now
    // takes effect.
    client.manager.GetConferenceInfoController()->SetOwnerID(kGuestId);
    settings.SetShareAllowed(true);
    EXPECT_TRUE(settings.GetModel().IsShareAllowed());
}

TEST(SearchHistory, KeepsTheTenMostRecentlyUsed)
{
    CManualClock clock;
    CSearchHistoryController history(clock);
    std::vector<CSearchHistoryItem> stored;
    // The text doubles as the age in seconds: "1" was used last and "10" longest ago.
    for (int age = 1; age <= 10; ++age)
        stored.push_back({std::to_wstring(age), 1, clock.Now().PlusSeconds(-age)});
    history.LoadSearchHistory(stored);

    // Using "10" again makes it the most recent, so when "new" needs room the oldest is "9". The
    // entry keeps its place after "8", because the list is not reordered by use.
    history.AddSearch(L"10");
    history.AddSearch(L"new");
    std::wstring texts;
    for (const CSearchHistoryItem& item : history.GetModel().GetSearchHistory())
        texts += item.text + L" ";
    EXPECT_EQ(texts, L"1 2 3 4 5 6 7 8 10 new ");
}

TEST_F(KnockToJoin, IsRefusedLocallyWhenTheServerHasItOff)
{
    // Takes back what the fixture switched on. The meeting itself still allows knocking, so the
    // refusal comes from the server's setting alone.
    knock.SetKnockEnabled(false);
    EXPECT_FALSE(knock.CanKnock(meeting));
    Knock();
    EXPECT_EQ(model.GetStatus(), KnockStatus::Disabled);
}

TEST_F(KnockToJoin, TimesOutWithoutAnAnswerForItsOwnMeeting)
{
    Knock();
    // A block for meeting 2 is remembered, but it does not end the knock at meeting 1 or stop its
    // timer.
    knock.HandleKnockResponse(L"2", KnockStatus::Blocked);
    EXPECT_TRUE(model.IsBlocked(L"2"));
    EXPECT_TRUE(model.IsKnocking());
    EXPECT_TRUE(knock.IsTimerRunning(CKnockToJoinController::kNoResponseTimer));

    knock.OnTimer(CKnockToJoinController::kNoResponseTimer);
    EXPECT_EQ(model.GetStatus(), KnockStatus::TimedOut);
    // The request is emptied once the knock is over, so the name does not stay behind.
    EXPECT_EQ(model.GetRequest().name, L"");
}

TEST_F(KnockToJoin, IgnoresAnAnswerThatComesAfterCancelling)
{
    Knock();
    knock.CancelKnock();
    // The timer is already stopped and nobody is waiting, so even an Allowed must not replace the
    // Cancelled status.
    knock.HandleKnockResponse(L"1", KnockStatus::Allowed);
    EXPECT_EQ(model.GetStatus(), KnockStatus::Cancelled);
    EXPECT_FALSE(knock.IsTimerRunning(CKnockToJoinController::kNoResponseTimer));
}

TEST_F(KnockToJoin, WaitsThirtySecondsAfterADenial)
{
    Knock();
    knock.HandleKnockResponse(L"1", KnockStatus::Denied);
    int seconds = 0;
    // One firing of the countdown timer counts as one second. The bound of 100 ends the loop
    // should the wait never run out.
    for (; !knock.CanKnock(meeting) && seconds < 100; ++seconds)
        knock.OnTimer(CKnockToJoinController::kCountdownTimer);
    EXPECT_EQ(seconds, 30);
}

TEST_F(KnockToJoin, StaysBlockedThroughASearchUntilTheMeetingEnds)
{
    knock.HandleKnockResponse(L"1", KnockStatus::Blocked);
    // The search hides meeting 1 and shows it again. The block depends on the whole list and not
    // on the filtered one, so it survives.
    list.SetFilterText(L"Sales");
    list.SetFilterText(L"");
    Knock();
    EXPECT_EQ(model.GetStatus(), KnockStatus::Blocked);

    // The server's empty list means that the meeting has ended, and the block goes with it.
    list.SetConferencesForServer({}, L"server");
    EXPECT_FALSE(model.IsBlocked(L"1"));
}

// A block is kept for a meeting of the list, whoever knocked; the server's blocks of meetings that the list does not
// hold, in any number, are not kept.
TEST_F(KnockToJoin, KeepsABlockOnlyForAMeetingOfTheList)
{
    // These are 10,000 ids from 100 on, none of them in the fixture's list, which holds only 1 and
    // 2.
    for (int id = 100; id < 10'100; ++id)
        knock.HandleKnockResponse(std::to_wstring(id), KnockStatus::Blocked);
    knock.HandleKnockResponse(L"2", KnockStatus::Blocked);
    EXPECT_EQ(model.GetBlockedMeetings(), std::set<std::wstring>{L"2"});
}

TEST_F(KnockToJoin, AnObserverMayJoinTheMeetingWhenTheKnockIsAllowed)
{
    Knock();
    // Joining destroys the knock controller while its HandleKnockResponse is still running, so
    // that method must not touch its own members after telling the observers. The fixture's knock,
    // list and model must not be used afterwards either, which is why the check goes through the
    // manager.
    IKnockToJoinObserver dialog([&] { client.JoinMeeting(kGuestId, kOwnerId); });
    dialog.Subscribe(model);
    knock.HandleKnockResponse(L"1", KnockStatus::Allowed);
    EXPECT_EQ(client.manager.GetKnockToJoinController(false), nullptr);
}

TEST(KnockResult, HasATextForRefusalsOnly)
{
    std::wstring title;
    std::wstring text;
    for (int status = 0; status <= 11; ++status)
    {
        // Goes through the numbers 0 to 11, so a status that wrongly gains or loses its text is
        // reported with its number.
        const bool isRefusal = std::set{4, 5, 6, 8, 9, 10}.contains(status);
        EXPECT_EQ(CKnockToJoinController::ShowKnockResult(KnockStatus{status}, title, text), isRefusal) << status;
    }

    CKnockToJoinController::ShowKnockResult(KnockStatus::TimedOut, title, text);
    EXPECT_EQ(title, L"No Response");
    EXPECT_EQ(text,
              L"There was no response to your knock.\n\nAsk a meeting participant for the password or knock again.");
}

} // namespace CorvaneClient
