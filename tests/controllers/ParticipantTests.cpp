/*
 * Runs whole test clients through meetings and checks the participant list, raised hands, knocks,
 * notifications and chat. A test feeds records and messages to a client's controllers as if the
 * server had sent them, then reads the models and the hints they gave. With two attendees, what
 * one client sends waits in its own fake server until Deliver, which passes it to both. Time moves
 * when a test advances the client's clock. The last part covers the bounds on chat: lines kept,
 * length of a post, length of a paragraph and number of conversations.
 */
#include "controllers/application/SimpleMessageController.h"
#include "controllers/chat/ConversationDataController.h"
#include "controllers/meeting/ConferenceInfoController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/participants/KnockController.h"
#include "controllers/participants/NotificationController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/participants/RaiseHandController.h"
#include "foundation/ShownText.h"
#include "framework/Format.h"
#include "models/chat/ChatPost.h"
#include "protocol/AudioMessages.h"
#include "protocol/KnockMessages.h"
#include "protocol/LifecycleMessages.h"
#include "protocol/RaiseHandMessages.h"
#include "support/LogCapture.h"
#include "support/controllers/HintRecorder.h"
#include "support/controllers/TestClient.h"

namespace CorvaneClient
{

namespace
{

constexpr std::uint32_t kAnn = 1; // the owner
constexpr std::uint32_t kBob = 2;
constexpr std::uint32_t kCy = 3;

// Builds the record that the server sends about a participant; with present false it reports a
// departure. The other fields keep their defaults, so sending a plain record again also takes back
// a special client type set earlier.
CParticipantMessage Presence(std::uint32_t id, const std::wstring& name, bool present = true)
{
    CParticipantMessage message;
    message.userId = id;
    message.userName = name;
    message.present = present;
    return message;
}

// A client in the meeting of Ann and Bob.
struct CAttendee : CTestClient
{
    explicit CAttendee(std::uint32_t id)
    {
        // The meeting is joined before the records are handed in, with Ann as its owner whichever
        // of the two this client is.
        JoinMeeting(id, kAnn);
        People().HandleParticipantMessage(Presence(kAnn, L"Ann"));
        People().HandleParticipantMessage(Presence(kBob, L"Bob"));
    }

    CParticipantListController& People() { return *manager.GetParticipantListController(); }
    CRaiseHandController& Hands() { return *manager.GetRaiseHandController(); }
    CKnockController& Knocks() { return *manager.GetKnockController(); }
    CConversationDataController& Chat() { return *manager.GetConversationDataController(); }
    INotificationDataModel& Notices() { return manager.GetNotificationController()->GetModel(); }

    bool SeesHandOf(std::uint32_t id) { return People().GetModel().FindParticipant(id).handRaised; }

    // Requests differ in the id alone, so a repeated id is the same knocker knocking again.
    void KnockedAtBy(std::uint32_t id)
    {
        Knocks().AddKnockRequest(
            {L"meeting", id, L"Eve", L"eve", L"Hello", L"entry", L"master", KnockKind::Knock, true});
    }

    // Moving the clock does not fire the timer, so the expiry check is run by hand, once, at the
    // end of the time waited.
    void Wait(DWORD milliseconds)
    {
        clock.Advance(milliseconds);
        manager.GetNotificationController()->OnTimer(CNotificationController::kExpiryTimer);
    }
};

// The server relays hands and chat to everyone, the sender included.
struct TwoAttendees : testing::Test
{
    TwoAttendees()
    {
        // Sets up four paths for each kind of message, from either client to either client. The
        // lambdas copy the pointer to the receiver, because the loop variable is gone by the time
        // a message is delivered.
        for (CAttendee* from : {&ann, &bob})
        {
            for (CAttendee* to : {&ann, &bob})
            {
                from->server.Route<CRaiseHandMessage>([to](const auto& message) {
                    to->Hands().HandleRaiseHandMessage(message.raiseHandType, message.userId);
                });
                from->server.Route<CSendChatMessageMessage>([to](const auto& message) {
                    to->Chat().ReceiveMessage(message.conversationId, message.senderId, message.text);
                });
            }
        }
    }

    // Toggling only sends a request; the hand goes up on both clients when Bob's server delivers
    // it. Called with the hand already up, this would lower it.
    void BobRaisesHisHand()
    {
        bob.Hands().ToggleLocalHand();
        bob.server.Deliver();
    }

    CAttendee ann{kAnn};
    CAttendee bob{kBob};
};

} // namespace

TEST(ParticipantList, KeepsTheConferenceInfoInStepAndIsForgottenAfterTheMeeting)
{
    CAttendee bob(kBob);
    IConferenceInfoModel& conference = bob.manager.GetConferenceInfoController()->GetModel();
    CParticipantMessage room = Presence(kCy, L"Room");
    // The record alone makes Cy owner and administrator, in place of Ann, with whom the client
    // joined.
    room.isOwner = room.inConferenceIdList = true;
    room.clientMode = ClientMode::MeetingRoom;
    bob.People().HandleParticipantMessage(room);
    EXPECT_EQ(conference.GetOwnerID(), kCy);
    EXPECT_TRUE(conference.IsAdministrator(kCy));
    EXPECT_EQ(conference.GetMeetingRoomParticipantCount(), 1);

    room.present = false;
    bob.People().HandleParticipantMessage(room);
    // A second departure of the same participant must change nothing; the room count stays at 0
    // instead of falling below it.
    bob.People().HandleParticipantMessage(room);
    EXPECT_FALSE(conference.IsAdministrator(kCy));
    EXPECT_EQ(conference.GetMeetingRoomParticipantCount(), 0);
    EXPECT_EQ(bob.People().GetModel().GetParticipantCount(), 2);

    bob.ChangeState(AppState::MeetingList);
    EXPECT_EQ(bob.People().GetModel().GetParticipantCount(), 0);
}

TEST(ParticipantList, ARecordSentAgainUpdatesTheEntryTellingOnlyWhatChangedAndKeepsTheNameWhole)
{
    CAttendee bob(kBob);
    bob.People().HandleParticipantMessage(Presence(kCy, L"Cy"));
    // The hand goes up before the recorders are made, so any hint they hold comes from the
    // repeated records.
    bob.Hands().HandleRaiseHandMessage(RaiseHandType::Raised, kCy);
    CHintRecorder hints(bob.People().GetModel());
    CHintRecorder notices(bob.Notices());
    const std::wstring longName(1'000'000, L'x');
    // Four records, one change: the first repeats the known name, the second brings the long one,
    // and the last two repeat that. A departure and new arrival in place of an update would drop
    // the hand and its notice.
    for (const std::wstring& name : {std::wstring(L"Cy"), longName, longName, longName})
        bob.People().HandleParticipantMessage(Presence(kCy, name));

    EXPECT_EQ(bob.People().GetModel().GetParticipantCount(), 3);
    const CParticipantEntry cy = bob.People().GetModel().FindParticipant(kCy);
    EXPECT_TRUE(cy.name == longName) << "the whole name, not a copy of what is shown";
    // The stored name stays whole, and the name for display is cut to one character under the
    // limit to leave room for the mark.
    EXPECT_EQ(cy.shownName, std::wstring(kShownName.characters - 1, L'x') + kCutMark);
    EXPECT_EQ(bob.People().GetModel().FindParticipant(kAnn).shownName, L"Ann");
    EXPECT_EQ(hints.Take(), std::vector{ParticipantListHint::Updated}) << "one new name, and no departure";
    EXPECT_TRUE(cy.handRaised);
    EXPECT_TRUE(notices.Take().empty()) << "the raised hand's notice stays";
    EXPECT_EQ(bob.Notices().GetNotificationCount(), 1);
}

// Each id finds its own entry however many come and go, and the count of devices without audio follows them.
TEST(ParticipantList, FindsEachEntryByItsIdAsOthersComeAndGoAndCountsDevicesWithoutAudio)
{
    CAttendee bob(kBob);
    const CParticipantList& list = bob.People().GetModel();
    for (std::uint32_t id = 10; id < 20; ++id)
        bob.People().HandleParticipantMessage(Presence(id, Format(L"P%u", id)));
    // Takes one entry from the middle, the first of the ten and the last, the places where an
    // index from id to position could go stale. Ann, Bob and seven others make the 9.
    for (const std::uint32_t id : {12u, 10u, 19u})
        bob.People().HandleParticipantMessage(Presence(id, L"", false));
    EXPECT_EQ(list.GetParticipantCount(), 9);
    // Looking up an id that has left gives an entry with an empty name.
    for (std::uint32_t id = 10; id < 20; ++id)
        EXPECT_EQ(list.FindParticipant(id).name, id == 10 || id == 12 || id == 19 ? L"" : Format(L"P%u", id)) << id;
    EXPECT_EQ(list.GetParticipants()[2].id, 11u) << "in the order of arrival, Ann and Bob first";

    CParticipantMessage device = Presence(15, L"Phone");
    device.clientType = ClientType::NoAudioVideo;
    bob.People().HandleParticipantMessage(device);
    EXPECT_TRUE(list.HasNoAudioVideoClients());
    bob.People().HandleParticipantMessage(Presence(15, L"Phone"));
    EXPECT_FALSE(list.HasNoAudioVideoClients()) << "the record sent again tells of audio";
    bob.People().HandleParticipantMessage(device);
    // The departure record carries the default client type, not NoAudioVideo, so the count has to
    // go down by what the entry held and not by what the record says.
    bob.People().HandleParticipantMessage(Presence(15, L"", false));
    EXPECT_FALSE(list.HasNoAudioVideoClients());
    EXPECT_EQ(list.FindParticipant(16).name, L"P16");
}

TEST(ParticipantList, ACrowdsRecordsAreTracedAFewASecondAndTheOthersCounted)
{
    CAttendee ann(kAnn);
    ann.clock.Advance(CLogThrottle::kPeriodMs); // past the records of Ann and Bob
    const CLogCapture log;
    constexpr std::uint32_t kCrowd = 1000;
    for (std::uint32_t id = 100; id < 100 + kCrowd; ++id)
        ann.People().HandleParticipantMessage(Presence(id, Format(L"Guest %u", id)));
    // The count of lines left out is written only along with the next line that is let through, so
    // the period has to pass and one more record has to come.
    ann.clock.Advance(CLogThrottle::kPeriodMs);
    ann.People().HandleParticipantMessage(Presence(kCy, L"Cy"));

    std::vector<std::wstring> traced;
    for (const auto& entry : log.Entries())
    {
        // Other sources log during the crowd's arrival too; the throttle under test is that of
        // this controller.
        if (entry.file.ends_with("ParticipantListController.cpp"))
            traced.push_back(entry.text);
    }
    const std::size_t most = CParticipantListController::kMostTracedRecordsPerSecond;
    // The traced lines are the first ones up to the limit, then the line with the count, then
    // Cy's. The checks below index into them, so a wrong number ends the test here.
    ASSERT_EQ(traced.size(), most + 2);
    EXPECT_THAT(traced[0], testing::HasSubstr(L"Name=Guest 100 "));
    EXPECT_EQ(traced[most], Format(L"%u lines like the next were left out of the log", kCrowd - most));
    EXPECT_THAT(traced[most + 1], testing::HasSubstr(L"Name=Cy "));
    // The throttle holds back log lines, not records: the whole crowd is in the list, with Ann,
    // Bob and Cy.
    EXPECT_EQ(ann.People().GetModel().GetParticipantCount(), static_cast<int>(kCrowd) + 3);
}

TEST(ParticipantList, ReportsOneChangeOfTalkStateAndDelaysInWholeSeconds)
{
    CAttendee bob(kBob);
    CHintRecorder hints(bob.People().GetModel());
    const struct
    {
        int requesting, talking;
        TalkChange change;
    } steps[] = {{1, 0, TalkChange::StartedRequesting},
                 {0, 1, TalkChange::StartedTalking},
                 {0, 1, TalkChange::None},
                 {1, 0, TalkChange::StoppedTalking},
                 {0, 0, TalkChange::StoppedRequesting}};
    for (const auto& step : steps)
    {
        bob.People().HandleTalkStateMessage({kAnn, step.requesting, step.talking});
        // The hint is sent even for the repeated state, with None as the change.
        EXPECT_EQ(hints.Take(), std::vector{ParticipantListHint::TalkState});
        EXPECT_EQ(hints.GetLastData().change, step.change);
        EXPECT_EQ(bob.People().GetModel().IsAnyoneRequesting(), step.requesting != 0);
    }

    // In whole seconds these are 0, 1 and 1, so a single hint is due, at 1500. The exact
    // milliseconds are stored all the same, hence 1999 below.
    for (const int delay : {999, 1500, 1999})
        bob.People().SetParticipantDelay(kAnn, delay);
    EXPECT_EQ(hints.Take(), std::vector{ParticipantListHint::Delay});
    EXPECT_EQ(bob.People().GetModel().FindParticipant(kAnn).delayMs, 1999);
}

TEST(ParticipantList, WarnsOnceWhenTheUserTalksToADeviceWithoutAudio)
{
    CAttendee bob(kBob);
    CHintRecorder alerts(bob.manager.GetSimpleMessageController()->GetModel());
    CParticipantMessage device = Presence(kCy, L"Phone");
    device.clientType = ClientType::NoAudioVideo;
    bob.People().HandleParticipantMessage(device);
    // Ann talking is no reason to warn Bob. The alert is for the local user's own talking, and the
    // repeat of the same state below does not raise it again.
    bob.People().HandleTalkStateMessage({kAnn, 0, 1});
    EXPECT_TRUE(alerts.Take().empty());

    bob.People().HandleTalkStateMessage({kBob, 0, 1});
    bob.People().HandleTalkStateMessage({kBob, 0, 1});
    EXPECT_EQ(alerts.Take().size(), 1u);
}

TEST(MeetingFeatures, AreOnOnlyWhenTheServerSaysSo)
{
    for (const bool answers : {false, true})
    {
        CTestClient client;
        // The server reads the first flag of the two switch queries; the client always sets it.
        std::vector<bool> switchQueries;
        // Without these handlers the queries go unanswered, and each feature has to stay off.
        if (answers)
        {
            const auto enable = [](auto& message) { message.enabled = true; };
            const auto enableSwitch = [&](auto& message) {
                // Runs before the answer is written, so it sees the message as the client sent it:
                // the spare flag set and enabled still false.
                switchQueries.push_back(message.spareFlag && !message.enabled);
                message.enabled = true;
            };
            client.server.Answer<CRaiseHandEnabledOnServerMessage>(enableSwitch);
            client.server.Answer<CKnockEnabledOnServerMessage>(enableSwitch);
            client.server.Answer<CChatEnabledOnServerMessage>(enable);
        }
        // The queries are sent while joining, so the answers have to be in place by now.
        client.JoinMeeting(kBob, kAnn);
        // Two true values when the server answers, one for hands and one for knocks; none when it
        // does not.
        EXPECT_EQ(switchQueries, std::vector<bool>(answers ? 2 : 0, true));
        EXPECT_EQ(client.manager.GetRaiseHandController()->IsRaiseHandEnabled(), answers);
        EXPECT_EQ(client.manager.GetKnockController()->GetModel().IsKnockEnabled(), answers);
        EXPECT_EQ(client.manager.GetConversationDataController()->GetModel().IsChatEnabledOnServer(), answers);
    }
}

TEST_F(TwoAttendees, AHandGoesUpOnceOnBothSidesAndOnlyItsUserAndTheOwnerMayLowerIt)
{
    CHintRecorder hints(bob.Hands().GetModel());
    BobRaisesHisHand();
    // Bob's own request comes back to him through the relay, and the hint still has to be given
    // once.
    EXPECT_EQ(hints.Take(), std::vector{RaiseHandHint::Raised});
    for (CAttendee* attendee : {&ann, &bob})
    {
        EXPECT_TRUE(attendee->SeesHandOf(kBob));
        const auto& notice = *attendee->Notices().GetNotificationAt(0).As<CRaiseHandNotificationItem>();
        EXPECT_EQ(notice.participantName, L"Bob");
        // Both may lower it, for different reasons: Ann as the owner, Bob because the hand is his.
        EXPECT_TRUE(notice.canLower);
    }

    ann.Hands().ToggleLocalHand();
    ann.server.Deliver();
    // Ann's hand is the second notice on Bob's side, and he is neither its user nor the owner.
    EXPECT_FALSE(bob.Notices().GetNotificationAt(1).As<CRaiseHandNotificationItem>()->canLower);
}

TEST_F(TwoAttendees, AHandComesDownOnBothSidesWhoeverLowersIt)
{
    // No client starts a timeout, so the message is handed to both directly, as coming from the
    // server.
    const auto timeOut = [&] {
        for (CAttendee* attendee : {&ann, &bob})
            attendee->Hands().HandleRaiseHandMessage(RaiseHandType::LoweredByTimeout, kBob);
    };
    const std::pair<RaiseHandHint, std::function<void()>> ways[] = {
        {RaiseHandHint::LoweredByUser, [&] { bob.Hands().ToggleLocalHand(); }},
        {RaiseHandHint::LoweredByOwner, [&] { ann.Hands().UserLoweredSomeonesHand(kBob); }},
        {RaiseHandHint::LoweredByTimeout, timeOut}};
    for (const auto& [reason, lower] : ways)
    {
        // Every way leaves the hand down, which the next round needs, since the toggle would
        // otherwise lower it. The recorders come after the raising so that they hold the lowering
        // alone.
        BobRaisesHisHand();
        CHintRecorder annHints(ann.Hands().GetModel());
        CHintRecorder bobHints(bob.Hands().GetModel());
        lower();
        // The lowering may have been sent by either client or by none, so both servers deliver.
        ann.server.Deliver();
        bob.server.Deliver();
        EXPECT_EQ(annHints.Take(), std::vector{reason});
        EXPECT_EQ(bobHints.Take(), std::vector{reason});
        EXPECT_FALSE(ann.SeesHandOf(kBob) || bob.SeesHandOf(kBob) || bob.Hands().GetModel().IsHandRaised());
        EXPECT_FALSE(ann.Notices().AreNotificationsShown() || bob.Notices().AreNotificationsShown());
    }
}

TEST_F(TwoAttendees, ForbiddingHandsAndPrivateChatBindsTheGuest)
{
    for (CAttendee* attendee : {&ann, &bob})
    {
        auto& settings = *attendee->manager.GetControlSettingsController();
        settings.HandleRaiseHandMessage(CSetConferenceControlRaiseHandMessage(false));
        settings.HandleSetChatAllowedByOwnerMessage({true, false});
    }
    // Creating a conversation has to be refused within the client; a query that gets as far as the
    // server fails the test.
    bob.server.Answer<CCreateNewConversationMessage>([](auto&) { ADD_FAILURE(); });
    BobRaisesHisHand();
    EXPECT_FALSE(bob.SeesHandOf(kBob));
    EXPECT_FALSE(bob.Chat().CreateConversation());
    // Ann got the same settings, but they do not bind the owner.
    EXPECT_TRUE(ann.Hands().CanRaiseHand());
}

TEST_F(TwoAttendees, HandsAreListedBeforeKnocksAndAnEqualIdDoesNotConfuseThem)
{
    // The knock uses Bob's id on purpose: a notice has to be found by its kind as well as its id,
    // or answering the knock would remove the hand.
    ann.KnockedAtBy(kBob);
    CHintRecorder hints(ann.Notices());
    BobRaisesHisHand();
    EXPECT_EQ(hints.Take(), (std::vector{NotificationHint::Inserted, NotificationHint::ShownSet}));

    ann.Knocks().HandleKnockResponse(kBob, KnockStatus::Allowed);
    ASSERT_EQ(ann.Notices().GetNotificationCount(), 1);
    EXPECT_TRUE(ann.Notices().GetNotificationAt(0).As<CRaiseHandNotificationItem>());

    // The notice of a raised hand goes away with the participant who raised it.
    ann.People().HandleParticipantMessage(Presence(kBob, L"Bob", false));
    EXPECT_EQ(ann.Notices().GetNotificationCount(), 0);
}

TEST(Knock, LosesItsButtonsWhenAnsweredAndARefusalStaysForFiveSeconds)
{
    CAttendee ann(kAnn);
    ann.KnockedAtBy(kCy);
    EXPECT_TRUE(ann.Notices().GetNotificationAt(0).As<CKnockRequestNotificationItem>()->showBlockButton);

    CHintRecorder knocks(ann.Knocks().GetModel());
    // Denying tells the answer and takes the buttons away, but the request stays in the model
    // until the server's response arrives.
    ann.Knocks().DenyRequest(kCy);
    EXPECT_EQ(knocks.GetLastData().response, KnockStatus::Denied);
    EXPECT_EQ(knocks.GetLastData().masterServerName, L"master");
    EXPECT_EQ(ann.Knocks().GetModel().GetRequestCount(), 1);
    EXPECT_FALSE(ann.Notices().GetNotificationAt(0).As<CKnockRequestNotificationItem>()->showAnswerButtons);

    ann.Knocks().HandleKnockResponse(kCy, KnockStatus::Denied);
    EXPECT_EQ(ann.Knocks().GetModel().GetRequestCount(), 0);
    // 4900 ms is just short of the five seconds. The next 300 make 5200, and the check at that
    // point removes the notice.
    ann.Wait(4900);
    EXPECT_TRUE(ann.Notices().GetNotificationAt(0).As<CKnockResponseNotificationItem>());
    ann.Wait(300);
    EXPECT_EQ(ann.Notices().GetNotificationCount(), 0);
}

TEST(Knock, OneThatFollowsARefusalDoesNotExpireWithIt)
{
    CAttendee ann(kAnn);
    ann.KnockedAtBy(kCy);
    ann.Knocks().HandleKnockResponse(kCy, KnockStatus::Denied);
    // The same id now has a refusal and a fresh request. After six seconds the refusal is past its
    // time, while the request has none and must still be there.
    ann.KnockedAtBy(kCy);
    ann.Wait(6000);
    EXPECT_EQ(ann.Notices().GetKnockRequestNotifications().size(), 1u);
}

TEST(Hands, OneOfSomebodyNotInTheMeetingIsIgnored)
{
    CAttendee ann(kAnn);
    ann.Hands().HandleRaiseHandMessage(RaiseHandType::Raised, kCy);
    EXPECT_EQ(ann.Notices().GetNotificationCount(), 0);
    // The same message for somebody in the meeting does give a notice, which shows that it was the
    // missing participant that made the difference.
    ann.Hands().HandleRaiseHandMessage(RaiseHandType::Raised, kBob);
    EXPECT_EQ(ann.Notices().GetNotificationCount(), 1);
}

TEST(Knock, BeyondFiftyWaitingANewOneIsLeftOutAndAKnownOneStillRepeats)
{
    CAttendee ann(kAnn);
    constexpr std::uint32_t kFirstKnocker = 100;
    // The ids 100 to 150 are 51 knockers, so 150 is the one left out.
    for (std::uint32_t knocker = kFirstKnocker; knocker < kFirstKnocker + 51; ++knocker)
        ann.KnockedAtBy(knocker);
    EXPECT_EQ(ann.Knocks().GetModel().GetRequestCount(), 50);
    EXPECT_EQ(ann.Notices().GetKnockRequestNotifications().size(), 50u);
    EXPECT_FALSE(ann.Knocks().GetModel().FindRequest(kFirstKnocker + 50));

    // A knock from somebody already waiting takes no new place, so the bound does not apply to it.
    ann.KnockedAtBy(kFirstKnocker);
    EXPECT_EQ(ann.Knocks().GetModel().GetRequestCount(), 50);
    // Answering one knock frees a place, and the knocker turned away before now gets it.
    ann.Knocks().HandleKnockResponse(kFirstKnocker, KnockStatus::Allowed);
    ann.KnockedAtBy(kFirstKnocker + 50);
    EXPECT_TRUE(ann.Knocks().GetModel().FindRequest(kFirstKnocker + 50));
}

// A crowd of ten thousand at the door, past the fifty who wait: each of those who wait is logged, and those left out
// only as the first of them and then at each tenfold count.
TEST(Knock, ACrowdLeftOutIsLoggedAtEachTenfoldCount)
{
    CAttendee ann(kAnn);
    const CLogCapture log;
    constexpr std::uint32_t kFirstKnocker = 100, kLeftOut = 10'000;
    for (std::uint32_t knocker = kFirstKnocker; knocker < kFirstKnocker + 50 + kLeftOut; ++knocker)
        ann.KnockedAtBy(knocker);
    EXPECT_EQ(ann.Knocks().GetModel().GetRequestCount(), 50);
    EXPECT_EQ(log.Count(L"Received knock to join request"), 50);
    EXPECT_EQ(log.Count(L"Ignoring the knock of"), 5); // the 1st, 10th, 100th, 1,000th and 10,000th
    // The line for the 10,000th gives the running total, so the size of the crowd can be read from
    // the log.
    EXPECT_TRUE(log.Contains(L"(10000 left out in all)"));
}

TEST_F(TwoAttendees, AChatMessageIsStoredWhenTheServerRelaysIt)
{
    bob.Chat().SendChatMessage(L"Grüße");
    // Sending stores nothing locally. Bob's message reaches his own list by the relay, as it
    // reaches Ann's, so neither client shows it twice.
    EXPECT_TRUE(bob.Chat().GetModel().GetMessages(kMeetingConversationId).empty());
    bob.server.Deliver();
    for (CAttendee* attendee : {&ann, &bob})
    {
        const auto messages = attendee->Chat().GetModel().GetMessages(kMeetingConversationId);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].senderName + L": " + messages[0].text, L"Bob: Grüße");
    }
}

// A pasted document goes whole as one post, and arrives whole: another client shows it under one "Name:" line.
TEST_F(TwoAttendees, ALongTextGoesAsOnePostAndIsKeptWhole)
{
    std::wstring text;
    // Every fiftieth word ends with a line break and the others with a space, so line ends are
    // also checked to arrive unchanged.
    for (int i = 0; text.size() < 30'000; ++i)
        text += L"word" + std::to_wstring(i) + (i % 50 == 49 ? L"\r\n" : L" ");
    text += L"\U0001F600"; // a character of two halves, at the very end
    bob.Chat().SendChatMessage(text);
    bob.server.Deliver();
    const auto messages = ann.Chat().GetModel().GetMessages(kMeetingConversationId);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, text);
}

// However many posts arrive, a conversation keeps its newest lines within a count and a number of characters, and
// always the newest whole.
TEST(ChatLines, KeepTheNewestWithinTheirBoundsAndTheNewestAlways)
{
    const struct
    {
        const char* what;
        size_t posts;
        size_t length;
        size_t kept;
    } cases[] = {
        {"a few", 10, 20, 10},
        {"ten thousand lines", 10'000, 20, CChatLines::kMostLines},
        {"ten thousand long posts", 10'000, 1000, CChatLines::kMostCharacters / 1000 - 1},
        {"the longest posts", 5, kLongestChatPost, 1},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.what);
        CChatLines lines;
        size_t dropped = 0;
        for (size_t i = 0; i < test.posts; ++i)
        {
            // Each post starts with its number and is filled up with x, so the first and last kept
            // can be told apart: with 10,000 posts the newest starts with 9999.
            std::wstring text = std::to_wstring(i);
            text.resize(test.length, L'x');
            // Add returns how many old lines it pushed out, and together with those kept they must
            // account for all the posts.
            dropped += lines.Add({L"Bob", text, {}});
        }
        ASSERT_EQ(lines.size(), test.kept);
        EXPECT_EQ(dropped, test.posts - test.kept);
        EXPECT_EQ(lines.HasDropped(), dropped > 0);
        EXPECT_TRUE(lines[test.kept - 1].text.starts_with(std::to_wstring(test.posts - 1)));
        EXPECT_TRUE(lines[0].text.starts_with(std::to_wstring(test.posts - test.kept)));
        EXPECT_EQ(lines[test.kept - 1].text.size(), test.length);
    }
}

// A paragraph longer than a page lays out quickly is shown as several, broken after a word where one is near.
TEST(ChatParagraphs, ALongParagraphBreaksAfterAWordAndTheTextStaysAsItWas)
{
    std::wstring words;
    for (int i = 0; words.size() < 2500; ++i)
        words += L"word" + std::to_wstring(i) + L" ";
    const std::wstring unbroken(2500, L'x');
    const std::wstring pair = L"\U0001F600";
    const struct
    {
        const char* what;
        std::wstring text;
        size_t breaks;
    } cases[] = {
        {"a line", L"See you at three", 0},
        {"lines of their own", std::wstring(900, L'a') + L"\r\n" + std::wstring(900, L'b') + L"\n\n", 0},
        {"words", words, 2},
        {"no space", unbroken, 2},
        {"a pair across the bound", std::wstring(999, L'x') + pair + L"y", 1},
        {"a long line after a short", L"Hi\r\n" + words, 2},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.what);
        const std::wstring broken = BreakLongParagraphs(test.text);
        // The text again, each break that was put in aside.
        size_t at = 0;
        size_t added = 0;
        size_t paragraph = 0;
        for (size_t i = 0; i < broken.size(); ++i)
        {
            const wchar_t c = broken[i];
            // Walks both texts together. A character that does not match the original must be a
            // line feed that was put in, so nothing may be lost, replaced or moved.
            if (at < test.text.size() && c == test.text[at])
                ++at;
            else
            {
                ASSERT_EQ(c, L'\n');
                EXPECT_FALSE(i > 0 && IS_HIGH_SURROGATE(broken[i - 1]));
                ++added;
            }
            // The length since the last line end, whether that was in the text or put in; no
            // paragraph may pass the limit.
            paragraph = c == L'\r' || c == L'\n' ? 0 : paragraph + 1;
            EXPECT_LE(paragraph, kLongestChatParagraph);
        }
        EXPECT_EQ(at, test.text.size());
        EXPECT_EQ(added, test.breaks);
    }
    const size_t firstBreak = BreakLongParagraphs(words).find(L'\n');
    EXPECT_EQ(words[firstBreak - 1], L' ');
    // The break falls after a space within the last quarter of the limit, so that keeping words
    // whole does not make paragraphs much shorter than they may be.
    EXPECT_GT(firstBreak, kLongestChatParagraph * 3 / 4);
}

// What a hostile server or peer may send: each is kept and shown as at most the longest post, with a mark of the cut.
TEST_F(TwoAttendees, AReceivedPostIsKeptAtMostAsLongAsTheLongestPostWithHalvesAndNullsShownAsReplacements)
{
    const std::wstring bound(kLongestChatPost, L'a');
    const std::wstring pair = L"\U0001F600";
    const struct
    {
        const char* what;
        std::wstring sent;
        std::wstring shownStart;
        bool cut;
    } cases[] = {
        {"ten megabytes", std::wstring(5'000'000, L'x'), std::wstring(kLongestChatPost, L'x'), true},
        {"just the bound", bound, bound, false},
        {"a pair across the bound", bound.substr(1) + pair, bound.substr(1), true},
        {"lone halves",
         {L'a', wchar_t{0xD800}, L'b', wchar_t{0xDC00}, wchar_t{0xD83D}},
         L"a\uFFFDb\uFFFD\uFFFD",
         false},
        {"a null and a bell", std::wstring(L"up\0to\a here\tand\r\nthere", 22), L"up\uFFFDto\uFFFD here\tand\r\nthere",
         false},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.what);
        // The cases share one client, and each expects to find its own post alone.
        ann.Chat().ClearMessages(kMeetingConversationId);
        ann.Chat().ReceiveMessage(kMeetingConversationId, kBob, test.sent);
        const auto messages = ann.Chat().GetModel().GetMessages(kMeetingConversationId);
        ASSERT_EQ(messages.size(), 1u);
        const std::wstring& shown = messages[0].text;
        EXPECT_TRUE(shown.starts_with(test.shownStart));
        const std::wstring rest = shown.substr(std::min(shown.size(), test.shownStart.size()));
        if (test.cut)
            EXPECT_NE(rest.find(std::to_wstring(test.sent.size() - test.shownStart.size()) + L" more characters"),
                      std::wstring::npos)
                << std::string(rest.begin(),
                               rest.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(rest.size(), 80)));
        else
            EXPECT_EQ(rest, L"");
    }
}

// Past the bound of conversations the server's further ones are turned away, and so are their posts, unseen and
// unkept, however many come.
TEST(Chat, PostsToAConversationThatIsNotOpenAreNeitherToldNorKept)
{
    CAttendee bob(kBob);
    // Fills the conversations up to the bound, so the id after the last is one that is not open.
    for (std::uint32_t id = 1; id <= CConversationDataController::kMaxConversations; ++id)
        bob.Chat().AddConversation(id);
    const std::uint32_t turnedAway = CConversationDataController::kMaxConversations + 1;
    ASSERT_FALSE(bob.Chat().GetModel().HasConversation(turnedAway));
    CHintRecorder hints(bob.Chat().GetModel());
    for (int post = 0; post < 1000; ++post)
        bob.Chat().ReceiveMessage(turnedAway, kAnn, L"Hello");
    EXPECT_TRUE(hints.Take().empty());
    EXPECT_TRUE(bob.Chat().GetModel().GetMessages(turnedAway).empty());

    // An open conversation still works at the bound, so the silence above comes from the closed
    // one and not from a full client.
    bob.Chat().ReceiveMessage(1, kAnn, L"Hello");
    EXPECT_EQ(hints.Take(), std::vector{ConversationHint::Message}) << "an open one still gets its posts";
}

// The server may open a conversation with users whose records have not come, or never come: those are named once
// they do, and the others are left out of the names, which are then empty, for the tab's "No Users".
TEST(Chat, AConversationIsNamedAfterTheUsersThatTheMeetingKnows)
{
    CAttendee bob(kBob);
    constexpr std::uint32_t kId = 7;
    constexpr std::uint32_t kStranger = 90;
    constexpr std::uint32_t kLate = 91;
    bob.Chat().AddConversation(kId);
    for (const std::uint32_t user : {kBob, kStranger, kLate})
        bob.Chat().AddUser(kId, user, true);
    // Bob is known to the meeting, but a user's own name is left out of the names; the other two
    // have no record yet.
    EXPECT_EQ(bob.Chat().GetConversationUserNames(kId), L"");
    bob.People().HandleParticipantMessage(Presence(kLate, L"Liu"));
    // The names are looked up when asked for, so a late record is enough and the user need not be
    // added again. They come in the order of adding.
    EXPECT_EQ(bob.Chat().GetConversationUserNames(kId), L"Liu");
    bob.Chat().AddUser(kId, kAnn, true);
    EXPECT_EQ(bob.Chat().GetConversationUserNames(kId), L"Liu, Ann");
}

TEST(Chat, APrivateConversationNeedsAnIdFromTheServerAndEndsWhenTheUserLeavesIt)
{
    CAttendee bob(kBob);
    // With no answer from the server there is no id, and so no conversation.
    EXPECT_FALSE(bob.Chat().CreateConversation());
    std::uint32_t id = CCreateNewConversationMessage::kRefused;
    // The handler reads id at the time of the query, so changing the variable below changes the
    // server's next answer.
    bob.server.Answer<CCreateNewConversationMessage>([&](auto& message) { message.conversationId = id; });
    EXPECT_FALSE(bob.Chat().CreateConversation());
    id = 7;
    ASSERT_EQ(bob.Chat().CreateConversation(), id);

    bob.Chat().AddUser(id, kBob, true);
    // The last argument tells a change reported by the server from one made here. Of the three
    // calls only this one, with false, is sent on, and the report that follows does not list Ann
    // twice.
    bob.Chat().AddUser(id, kAnn, false);
    bob.Chat().AddUser(id, kAnn, true);
    EXPECT_EQ(bob.server.Take<CAddUserToConversationMessage>().size(), 1u);
    EXPECT_EQ(bob.Chat().GetConversationUserNames(id), L"Ann");

    // Posts go to the current conversation, so the message must carry its id and not the
    // meeting's.
    bob.Chat().SetCurrentConversation(id);
    bob.Chat().SendChatMessage(L"Psst");
    EXPECT_EQ(bob.server.Take<CSendChatMessageMessage>().at(0).conversationId, id);

    // Leaving the private conversation is told to the server and removes it. The meeting's own can
    // be neither left nor removed, so the next two calls send nothing and it alone remains.
    bob.Chat().RemoveUser(id, kBob, false);
    bob.Chat().RemoveUser(kMeetingConversationId, kBob, false);
    bob.Chat().RemoveConversation(kMeetingConversationId);
    EXPECT_EQ(bob.server.Take<CRemoveUserFromConversationMessage>().size(), 1u);
    EXPECT_EQ(bob.Chat().GetModel().GetConversationIds(), std::vector{kMeetingConversationId});
}

} // namespace CorvaneClient
