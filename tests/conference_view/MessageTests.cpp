/*
 * Joins a presenter's client and a viewer's client to fake connections and checks what their
 * models hold, what they send and what they log; a few tests drive a queue, a frame assembler or a
 * lone client instead. A message pushed on a connection waits there until the client ticks, and
 * Receive brings one in and has it handled unless something holds the queue. What a client sends
 * collects on its connection, where Take removes the messages of one type. Nothing passes between
 * the two clients by itself: Relay carries the presenter's messages to the viewer, and the tests
 * hand over the viewer's by themselves. Tests that count sent messages therefore empty the list
 * first, or take what the setup sent.
 */
#include "SharedViewCode/conference/VideoTopic.h"
#include "conference_view/ViewClient.h"
#include "controllers/annotation/AnnotationsController.h"
#include "controllers/annotation/PointerDataController.h"
#include "controllers/audio/AudioDataController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/board/QuelmBoardController.h"
#include "controllers/chat/ConversationDataController.h"
#include "controllers/display/MonitorController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "controllers/participants/KnockController.h"
#include "controllers/server/LogToServerController.h"
#include "controllers/participants/ParticipantListController.h"
#include "controllers/remotecontrol/RemoteControlController.h"
#include "controllers/sharing/DesktopBitmapController.h"
#include "controllers/sharing/HatchingController.h"
#include "controllers/sharing/HostInfoClientController.h"
#include "controllers/sharing/HostInfoPresenterController.h"
#include "controllers/sharing/SharingSettingsController.h"
#include "controllers/video/VideoDecompressorController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "framework/Format.h"
#include "foundation/LogThrottle.h"
#include "foundation/StringUtils.h"
#include "framework/Wnd.h"
#include "graphics/Startup.h"
#include "protocol/ChatMessages.h"
#include "protocol/ControlMessages.h"
#include "protocol/KnockMessages.h"
#include "protocol/SessionMessages.h"
#include "protocol/SharingMessages.h"
#include "support/LogCapture.h"
#include "support/Waiting.h"

#include <random>

namespace CorvaneClient
{
namespace
{

using Bytes = std::vector<std::uint8_t>;

// GoogleTest builds a new fixture for each test, so both clients start freshly joined and the log
// empty of other tests' lines. The log is the last member, so it is built after the clients but
// before the constructor's body has them join, and it goes first at the end.
class Meeting : public testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_EQ(QDStartup(s_graphics), S_OK); }
    static void TearDownTestSuite() { QDShutdown(s_graphics); }

    Meeting()
    {
        presenter.Join(AppState::Presenter);
        viewer.Join();
    }

    CHostInfoPresenterController& Host() { return *presenter.manager.GetHostInfoPresenterController(); }

    // Puts a display on offer as the presenter's window would, ending with the Ready state. The
    // rectangle is 256 by 192 with its corner at (100, 200), and later tests count on these
    // numbers: a desktop point (110, 220) must reach the viewer as (10, 20).
    void StartSharing(int displayId = 0)
    {
        presenter.manager.GetMonitorController()->SetSharedMonitor(displayId);
        Host().StartSharingDisplay({{100, 200, 356, 392}, 32, displayId});
        Host().SetCaptureMethod(CaptureMethod::ScreenGrab, displayId);
        Host().SetDisplayCaptureState(DisplayWindowState::Ready, displayId);
    }

    // As the server does, which fills in the sender of a picture.
    void Relay()
    {
        // Taking the whole list out before the loop leaves the connection empty, so a second Relay
        // carries just what was sent since the first.
        for (const auto& sent : std::exchange(presenter.main->sent, {}))
        {
            CSharingDataMessage block;
            // Picture blocks alone are decoded, because their sender must be set; the rest pass on
            // as the bytes they were sent as.
            if (sent.type == MessageType::SharingData && block.Decode(sent.bytes))
            {
                block.senderId = kOwner;
                viewer.main->Push(block);
            }
            else
                viewer.main->Push(sent.bytes);
        }
        // One tick comes after everything is queued, so the viewer meets the messages as a batch
        // and not one at a time.
        viewer.Tick();
    }

    // Written by the startup and handed back to the shutdown, both static functions that run once
    // for the whole suite, so it can't be a member of each fixture.
    static inline ULONG_PTR s_graphics = 0;
    CViewClient presenter{kOwner};
    CViewClient viewer{kGuest};
    CLogCapture log;
};

TEST(IncomingQueue, UrgentMessagesOvertakeTheOthersInTheirOwnOrder)
{
    CPriorityMessageQueue queue;
    // Urgent are 3 and 5. They come out first and keep their order, and then 1, 2 and 4 follow in
    // theirs.
    for (const std::uint8_t id : {1, 2, 3, 4, 5})
        queue.Push({{id}, id == 3 || id == 5});
    Bytes order;
    // An empty queue gives an entry that tests false, which ends the loop.
    while (const auto entry = queue.PopFront())
        order.push_back(entry->bytes[0]);
    EXPECT_EQ(order, (Bytes{3, 5, 1, 2, 4}));
}

TEST(VideoFrames, OnlyWholeFramesInOrderAreAssembled)
{
    CVideoFrameAssembler assembler;
    // Each block belongs to a frame of three, numbered 0 to 2, and size is the length that the
    // joined frame must have. The result stays empty until a frame is complete.
    const auto add = [&](std::uint32_t sender, std::uint32_t index, std::uint32_t size, Bytes data) {
        return assembler.Add({sender, index, 3, size, data, false});
    };
    // Blocks of senders 7 and 8 alternate, so one shared buffer would mix them. As each call
    // returns nothing, the || goes on to the second call and both blocks are added.
    for (const std::uint8_t index : {0, 1})
        EXPECT_FALSE(add(7, index, 3, {index}) || add(8, index, 3, {9}));
    // Three blocks of one byte make the announced 3 bytes, and no 9 from the other sender is among
    // them.
    EXPECT_EQ(add(7, 2, 3, {2}), (Bytes{0, 1, 2}));
    // Sender 8 has 1 + 1 + 2 = 4 bytes where 3 were announced.
    EXPECT_FALSE(add(8, 2, 3, {9, 9})) << "too long";
    // The lengths add up here, 1 + 2 = 3, so it is the gap at index 1 and not the size that
    // refuses the frame.
    EXPECT_FALSE(add(7, 0, 3, {0}) || add(7, 2, 3, {1, 2})) << "a block is missing";
    // All three blocks arrive in order but bring 3 bytes where 4 were announced.
    EXPECT_FALSE(add(7, 0, 4, {0}) || add(7, 1, 4, {1}) || add(7, 2, 4, {2})) << "too short";
}

TEST_F(Meeting, EveryTypeOfTheConferenceServerHasAHandlerThatSurvivesGarbage)
{
    // Ranges of message type numbers, both ends included: {13, 24} stands for twelve types. A type
    // that gains a handler is covered here once its number is in a range.
    const std::pair<int, int> handled[] = {{8, 8},     {13, 24},   {26, 28},   {32, 32},   {37, 41},   {43, 44},
                                           {46, 52},   {54, 55},   {57, 58},   {73, 73},   {75, 76},   {80, 83},
                                           {85, 85},   {89, 96},   {106, 107}, {109, 114}, {117, 119}, {132, 132},
                                           {140, 144}, {147, 147}, {153, 159}, {162, 165}};
    // A fixed seed gives the same garbage on each run, so a failure can be repeated.
    std::mt19937 random(1);
    for (CViewClient* client : {&presenter, &viewer})
    {
        client->MakeCurrent();
        for (const auto& [first, last] : handled)
        {
            // Twenty attempts go to each type. In the range from 13, attempt 45 has type 13 + 45 /
            // 20 = 15.
            for (int attempt = 0; attempt < (last - first + 1) * 20; ++attempt)
            {
                Bytes bytes = CConferenceMessage(static_cast<MessageType>(first + attempt / 20)).Encode();
                // The tail grows by four bytes with each attempt at a type, from 0 to 76, so
                // messages break off at many different fields. About three bytes in four are zero,
                // which lets small and empty values occur often beside wild ones.
                for (int i = attempt % 20 * 4; i > 0; --i)
                    bytes.push_back(random() % 4 == 0 ? random() : 0);
                // A pending change of state makes messages wait. Asking for the state that the
                // client is already in replaces a change that an earlier message may have asked
                // for, so that the next one is really handled.
                client->manager.GetApplicationStateModel().RequestState(client->manager.GetApplicationState());
                client->main->Push(bytes);
                client->Tick();
            }
        }
    }
    presenter.MakeCurrent();
    // This has to come before the message below, which puts the very line in the same log.
    EXPECT_FALSE(log.Contains(L"we can't handle"));
    // Type 10 is in none of the ranges. The line that it causes proves that a missing handler
    // would have been noticed above.
    viewer.Receive(CConferenceMessage(MessageType::ListOfConferences));
    EXPECT_TRUE(log.Contains(L"Got message type 10 we can't handle"));
}

TEST_F(Meeting, ASettingIsSentOnceAndNotEchoedButAProbeIsAnswered)
{
    // A change made locally goes out once. Take removes it, so the later check sees only what the
    // received message caused.
    presenter.manager.GetControlSettingsController()->SetAnnotateAllowed(false);
    EXPECT_EQ(presenter.main->Take<CSetConferenceControlAnnotateMessage>().size(), 1u);
    // The opposite value is received, so the model has to move, and that change must not be sent
    // on as if the user had made it.
    presenter.Receive(CSetConferenceControlAnnotateMessage(true));
    EXPECT_TRUE(presenter.manager.GetControlSettingsController()->GetModel().IsAnnotateAllowed());
    EXPECT_TRUE(presenter.main->Take<CSetConferenceControlAnnotateMessage>().empty());

    viewer.Receive(CMeetingStartedTimestampMessage(1000));
    // A probe has 0 as its first value, where an answer has an id; the last two values are the
    // sequence number and the sender of the probe.
    viewer.Receive(CDelayMessage(0, 500, 1, kOwner));
    EXPECT_EQ(viewer.main->Take<CDelayMessage>().size(), 1u);
}

// A burst asks for no burst back: the probes that wait together are answered once, the latest of them, and the
// meeting's start time is asked for once for the connect notices that wait together. Another viewer's answer is not
// answered.
TEST_F(Meeting, ProbesAndConnectNoticesThatWaitTogetherAreAnsweredOnce)
{
    viewer.MakeCurrent();
    viewer.Receive(CMeetingStartedTimestampMessage(1000));
    // Pushed without a tick between them, so that all fifty are waiting when the client looks at
    // its queue.
    for (int sequence = 1; sequence <= 50; ++sequence)
        viewer.main->Push(CDelayMessage(0, 500, sequence, kOwner));
    viewer.main->Push(CDelayMessage(kGuest, 900, 50, kOwner)); // another viewer's answer
    for (int i = 0; i < 50; ++i)
        viewer.main->Push(CTypedMessage<MessageType::InitialConnectComplete>());
    viewer.Tick();

    const auto answers = viewer.main->Take<CDelayMessage>();
    ASSERT_EQ(answers.size(), 1u);
    // The answer names the last probe's number and its sender, which lets the owner match it to
    // the probe.
    EXPECT_EQ(answers[0].sequence, 50);
    EXPECT_EQ(answers[0].probeSenderId, kOwner);
    // The viewer asks for the start time with the same type of message that delivers it, so the
    // one found here is the request.
    EXPECT_EQ(viewer.main->Take<CMeetingStartedTimestampMessage>().size(), 1u);
}

// The presenter's answer to a request to share is taken by the viewer who asks, and while he asks: a refusal that came
// again and again was shown again and again, and an acceptance made a viewer who never asked the presenter.
TEST_F(Meeting, AnAnswerToARequestToShareIsTakenOnlyByTheOneWhoAsks)
{
    viewer.MakeCurrent();
    const std::uint32_t me = viewer.manager.GetMyUserId();
    const CHostInfo& hostInfo = viewer.manager.GetHostInfoClientController()->GetModel();
    viewer.Receive(CSharingResponseMessage(me, false));
    EXPECT_TRUE(viewer.shown.empty()) << "an answer to no request";

    // From here on a request is pending, which is what lets an answer with this viewer's id count.
    viewer.manager.GetHostInfoClientController()->RequestToShare();
    viewer.Receive(CSharingResponseMessage(me + 1, false));
    EXPECT_TRUE(viewer.shown.empty()) << "another's answer";
    // An answer meant for someone else must also leave the request open, or the viewer's own
    // answer would later be ignored.
    EXPECT_TRUE(hostInfo.IsSharingRequestPending());

    // The first of the hundred refusals ends the request and is shown. The other ninety-nine then
    // answer no request, just like the one at the start of the test.
    for (int i = 0; i < 100; ++i)
        viewer.main->Push(CSharingResponseMessage(me, false));
    viewer.Tick();
    EXPECT_FALSE(hostInfo.IsSharingRequestPending());
    EXPECT_EQ(viewer.shown.size(), 1u);
}

// The owner's telephone details reach the others through the server. A participant who receives them posts nothing
// back: a burst of them had each go back to the echo guard, which refused it with a log line.
TEST_F(Meeting, TelephoneDetailsGoOutFromTheOwnerAndAreNotPostedBackByTheOthers)
{
    presenter.manager.GetAudioInfoController()->SetConferencePhoneDetails(true, L"+1 555 0100", L"4321#");
    const auto sent = presenter.main->Take<CGenericPhoneConferenceInfoMessage>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].phoneNumber, L"+1 555 0100");

    // Numbers run from 0000 to 0099, each in a message that differs from the one before, so the
    // model changes a hundred times and each change is an occasion to post.
    for (int i = 0; i < 100; ++i)
        viewer.Receive(CGenericPhoneConferenceInfoMessage(true, Format(L"+1 555 %04d", i), L"4321#"));
    EXPECT_EQ(viewer.manager.GetAudioInfoController()->GetModel().GetConferenceGenericPhoneNumber(), L"+1 555 0099");
    // Two checks are needed: nothing was sent, and nothing was tried and then refused, which would
    // show up in the log.
    EXPECT_TRUE(viewer.main->Take<CGenericPhoneConferenceInfoMessage>().empty());
    EXPECT_FALSE(log.Contains(L"Didn't post message to server"));
}

// The chat's send button, clicked while a received post is being handled: a wait inside the handling dispatches the
// click. What the handling itself sends back of a post's type is an echo, and is held.
class CClickedWhileHandling : public CWnd
{
public:
    static constexpr UINT kClick = WM_APP;

    explicit CClickedWhileHandling(CConversationDataController& chat) : m_chat(chat)
    {
        // The handler and the window are in place before the subscription, since a notification
        // sends to the window at once.
        OnMessage(kClick, [this](WPARAM, LPARAM) { m_chat.SendChatMessage(L"typed by the user"); });
        CreateEx(0, nullptr, {}, WS_POPUP, {}, nullptr);
        m_conversations.Subscribe(&chat);
    }
    // The window goes while the members that its handler uses through this still exist.
    ~CClickedWhileHandling() override { DestroyWindow(); }

private:
    void OnConversation(ConversationHint hint, const SConversationUpdate& update)
    {
        // Checking the text keeps the two posts sent below from starting another round, should
        // they come back as updates of the conversation.
        if (hint != ConversationHint::Message || update.text != L"from a participant")
            return;
        m_chat.SendChatMessage(L"an echo");
        // Sent and not posted: the click is handled before this call returns, so while the
        // received post is still being handled.
        Send(kClick);
    }

    CConversationDataController& m_chat;
    IConversationDataObserver m_conversations{this, &CClickedWhileHandling::OnConversation};
};

TEST_F(Meeting, APostThatTheUserSendsWhileAPostIsHandledGoesAndOnlyTheEchoIsHeld)
{
    CClickedWhileHandling button(*viewer.manager.GetConversationDataController());
    viewer.Receive(CSendChatMessageMessage(kMeetingConversationId, kOwner, L"from a participant"));
    const auto sent = viewer.main->Take<CSendChatMessageMessage>();
    // Two posts were attempted during the handling and one went out.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].text, L"typed by the user");
}

TEST_F(Meeting, MessagesWaitForACaptureAndForAPendingChangeOfState)
{
    const auto lines = [&] {
        return viewer.manager.GetConversationDataController()->GetModel().GetMessages(kMeetingConversationId).size();
    };
    // Updates are blocked before the post arrives, so Receive leaves it in the queue.
    viewer.manager.GetAnnotationsController()->SetBlockingSharingUpdates(true);
    viewer.Receive(CSendChatMessageMessage(kMeetingConversationId, kOwner, L"hello"));
    viewer.manager.GetAnnotationsController()->StopBlockingSharingUpdates();
    // The first hold is lifted and the second set before the next tick, so the queue is never free
    // in between. The single check below covers both holds.
    viewer.manager.GetApplicationStateModel().RequestState(AppState::Presenter);
    viewer.Tick();
    EXPECT_EQ(lines(), 0u);

    // Once the state has really changed, the next tick handles the post: it was kept, not dropped.
    viewer.ChangeState(AppState::Presenter);
    viewer.Tick();
    EXPECT_EQ(lines(), 1u);
}

// Each conversation has a tab, whose text is measured with every other tab's whenever one changes.
TEST_F(Meeting, AServerOpensNoMoreThanAHundredConversations)
{
    const CConversationData& chat = viewer.manager.GetConversationDataController()->GetModel();
    const CLogCapture log;
    // Conversations 1 to 100 are opened and 101 to 1000 are ignored, the last with the line looked
    // for below.
    for (std::uint32_t id = 1; id <= 1000; ++id)
        viewer.Receive(CCreateNewConversationMessage(id));
    EXPECT_EQ(chat.GetConversationCount(), CConversationDataController::kMaxConversations);
    EXPECT_TRUE(log.Contains(L"Ignoring the conversation 1000 that the server opened: 100 are open already"));

    // Ending one leaves 99, so number 1000, refused before, now gets in and stands last. The limit
    // counts open conversations and not those ever opened.
    viewer.Receive(CEndConversationMessage(1));
    viewer.Receive(CCreateNewConversationMessage(1000));
    EXPECT_EQ(chat.GetConversationIds().back(), 1000u);
}

TEST_F(Meeting, AServerShowsNoMoreThanAHundredPointers)
{
    const CLogCapture log;
    // Owners 100 to 199 fill the hundred places, which makes 200 the first to be refused.
    for (std::uint32_t owner = 100; owner < 1100; ++owner)
        viewer.Receive(CPointerMessage(owner, 10, 10, 1, false, 0, 0));
    const CPointerData& pointers = viewer.manager.GetPointerDataController()->GetModel();
    EXPECT_EQ(pointers.GetPointers().size(), CPointerData::kMaxPointers);
    EXPECT_TRUE(log.Contains(L"Ignoring the pointer of 200 on display 0: 100 pointers are shown already"));
    // Nine hundred pointers are refused, yet at most five lines may say so.
    EXPECT_LE(log.Count(L"pointers are shown already"), 5);

    // A copy of the position, as the pointer in the model is about to move.
    const CPoint before = pointers.FindPointer(100, 0)->position;
    // Owner 100 is already shown, so the limit must not stop its update even though all places are
    // taken.
    viewer.Receive(CPointerMessage(100, 20, 20, 1, false, 0, 0));
    EXPECT_NE(pointers.FindPointer(100, 0)->position, before) << "one that is shown still moves";
}

// Each of these wrote a line per message, and a burst filled the run's share of the log in minutes.
TEST_F(Meeting, ABurstOfAKindThatWasLoggedPerMessageWritesAFewLinesAndCountsTheRest)
{
    StartSharing();
    constexpr int kBurst = 10'000;
    // Each kind names the client that receives it, a maker of the encoded message and a piece of
    // its log line. The maker gets the index so that neighbours can differ: the owner, for one, is
    // kGuest at even and kOwner at odd indexes.
    const struct
    {
        CViewClient& client;
        std::function<Bytes(int)> make; // encoded
        const wchar_t* line;
    } kinds[] = {
        {viewer, [](int i) { return CChangeOwnerMessage(i % 2 ? kOwner : kGuest, 0).Encode(); }, L"SetOwnerID"},
        {viewer, [](int i) { return CRemoteControlEnabledOnServerMessage(i % 2, true).Encode(); },
         L"RemoteControlEnabledOnServer"},
        {presenter, [](int i) { return CSharingRequestMessage(kGuest, i % 2).Encode(); },
         L"Sharing request of participant"},
        {viewer,
         [](int) {
             return CSharingDataMessage(kOwner, 0, ImageKind::Complete, 0, 1, 4, Bytes{1, 2, 3, 4}, 5).Encode();
         },
         L"Got sharing data"},
        {viewer, [](int i) { return CPointerMessage(kOwner, i % 640, 10, 1, false, 0, 0).Encode(); },
         L"got pointer message"},
    };
    for (const auto& kind : kinds)
    {
        SCOPED_TRACE(testing::Message() << WideToUtf8(kind.line));
        kind.client.MakeCurrent();
        // All kinds write to one log, so the lines already there are subtracted.
        const int before = log.Count(kind.line);
        // A tick after each message keeps them from waiting together, where a later one could
        // stand in for the earlier ones and leave less to log.
        const auto receive = [&](int i) {
            kind.client.main->Push(kind.make(i));
            kind.client.Tick();
        };
        for (int i = 0; i < kBurst; ++i)
            receive(i);
        EXPECT_LE(log.Count(kind.line) - before, 5);

        // After a full period the next message may write its line again, and with it the count of
        // those left out.
        kind.client.clock.Advance(CLogThrottle::kPeriodMs);
        const std::size_t start = log.Entries().size();
        receive(0);
        // Other lines that the kind makes are counted at their own places.
        const auto entries = log.Entries();
        int counts = 0;
        // Looks at neighbouring pairs, a count and the line after it, so it stops one short of the
        // end. The same file and line number on both show that the count was written at the kind's
        // own place; each matching pair adds 1.
        for (std::size_t i = start; i + 1 < entries.size(); ++i)
            counts += entries[i].text.ends_with(L"lines like the next were left out of the log") &&
                      entries[i + 1].text.find(kind.line) != std::wstring::npos &&
                      entries[i].line == entries[i + 1].line && entries[i].file == entries[i + 1].file;
        EXPECT_EQ(counts, 1) << "the kind's own line says how many of it were left out";
    }
}

TEST(SlowConnection, DelaysEachReceivedMessageByATenthOfAMillisecondForEachByte)
{
    const CSendChatMessageMessage chat(kMeetingConversationId, kOwner, std::wstring(1000, L'a'));
    // Whole milliseconds, rounded down: a message of 2,040 bytes would cost 204 ms.
    const DWORD delayMs = static_cast<DWORD>(chat.Encode().size() / 10);
    ASSERT_GT(delayMs, 0u);
    for (const bool slow : {false, true})
    {
        CViewClient client{kGuest, slow};
        client.Join();
        // Joining may have slept too, and only the delay of the chat message is to be compared.
        client.sleeps.clear();
        client.Receive(chat);
        // A fast connection must not sleep at all, not even for 0 ms, as that would leave an entry
        // in the list.
        EXPECT_EQ(client.sleeps, slow ? std::vector<DWORD>{delayMs} : std::vector<DWORD>{}) << slow;
        EXPECT_EQ(client.manager.GetConversationDataController()->GetModel().GetMessages(kMeetingConversationId).size(),
                  1u);
    }
}

// The slow connection's delay stands for the cost of handling each message: a tick goes on for half a second of it at
// most, and the next goes on where it stopped, with no pause of its own.
TEST(SlowConnection, AFloodIsHandledInTicksOfHalfASecondWithoutPauses)
{
    const CSendChatMessageMessage chat(kMeetingConversationId, kOwner, std::wstring(500, L'a'));
    const DWORD delayMs = static_cast<DWORD>(chat.Encode().size() / 10);
    // These bounds make five the right number: five delays of at least 100 ms reach 500 ms, while
    // four of less than 125 ms stay below it.
    ASSERT_GE(delayMs, 100u);
    ASSERT_LT(delayMs, 125u);
    constexpr std::size_t kPerTick = 5; // the fifth reaches half a second
    CViewClient client{kGuest, true};
    client.Join();
    client.sleeps.clear();
    // Three ticks' worth for two ticks, so the second one too stops at its limit and not because
    // the queue ran dry.
    for (std::size_t i = 0; i < 3 * kPerTick; ++i)
        client.main->Push(chat);
    const auto posts = [&] {
        return client.manager.GetConversationDataController()->GetModel().GetMessages(kMeetingConversationId).size();
    };
    client.Tick();
    EXPECT_EQ(posts(), kPerTick);
    client.Tick();
    EXPECT_EQ(posts(), 2 * kPerTick);
    // Ten equal entries, one for each post handled. A pause between the ticks would be an eleventh
    // or have another length.
    EXPECT_EQ(client.sleeps, std::vector<DWORD>(2 * kPerTick, delayMs)) << "no sleep but the delays of the messages";
}

TEST_F(Meeting, AnAutoCaptureAndAPresentersPendingHostHoldBackTheRestOfTheTick)
{
    struct Case
    {
        CViewClient* client;
        Bytes message;
        bool holdsBack;
    };
    // The pending host message occurs twice, because its effect depends on the role: it holds back
    // a presenter's queue and not a viewer's.
    const Case cases[] = {
        {&viewer, CDoAutoCaptureMessage(0, 0, 0, 0).Encode(), true},
        {&presenter, CSharingPendingHostMessage(kOwner).Encode(), true},
        {&viewer, CSharingPendingHostMessage(kOwner).Encode(), false},
    };
    for (const Case& each : cases)
    {
        CViewClient& client = *each.client;
        client.MakeCurrent();
        const auto lines = [&] {
            return client.manager.GetConversationDataController()
                ->GetModel()
                .GetMessages(kMeetingConversationId)
                .size();
        };
        // Read anew for each case, since the viewer has two of them and keeps the post of the
        // first.
        const std::size_t before = lines();
        client.main->Push(each.message);
        // Queued behind the message under test, so it tells whether the same tick went on.
        client.main->Push(CSendChatMessageMessage(kMeetingConversationId, kGuest, L"after"));
        client.Tick();
        EXPECT_EQ(lines(), before + (each.holdsBack ? 0 : 1));
        // A second tick brings the post that was held back and adds nothing where it had already
        // come through.
        client.Tick();
        EXPECT_EQ(lines(), before + 1);
    }
}

// A hand-over can cross the end of this client's presenter state: the successor's start then names the presenter in
// the presenter's own model, while the client's own start sent back leaves its shared area and its picture alone.
TEST_F(Meeting, APresenterRecordsAnotherParticipantsSharingStartButNotItsOwn)
{
    StartSharing();
    presenter.MakeCurrent();
    const CHostInfo& model = Host().GetModel();
    // Kept so that the end of the test can tell whether display 0 still has this same picture.
    const auto picture = presenter.manager.GetDesktopBitmapController()->GetModel().GetBitmap(0);

    // The client's own start comes back with another size and depth, 640 by 480 at 16 bits, so
    // taking it over would show in the checks below.
    presenter.Receive(CSharingStartMessage(kOwner, 640, 480, 16, 0));
    EXPECT_EQ(model.GetPresenterId(), kOwner);
    EXPECT_EQ(model.GetSharedRect(0), CRect(100, 200, 356, 392));
    EXPECT_EQ(model.GetBitsPerPixel(0), 32);

    // What starting to share sent is cleared, so that the empty list below speaks for the
    // successor's start alone.
    presenter.main->sent.clear();
    presenter.Receive(CSharingStartMessage(kGuest, 640, 480, 16, 1));
    EXPECT_EQ(presenter.main->TakeTypes(), std::vector<MessageType>{});
    EXPECT_EQ(model.GetPresenterId(), kGuest);
    // The successor's display 1 takes the place of display 0 in the list. Its area starts at (0,
    // 0), since the message gives a size and no position.
    ASSERT_EQ(model.GetDisplayCount(), 1);
    EXPECT_EQ(model.GetDisplays()[0].displayId, 1);
    EXPECT_EQ(model.GetSharedRect(1), CRect(0, 0, 640, 480));
    EXPECT_EQ(model.GetBitsPerPixel(1), 16);
    EXPECT_FALSE(presenter.manager.IsLocalUserPresenter());
    EXPECT_EQ(presenter.manager.GetDesktopBitmapController()->GetModel().GetBitmap(0), picture);
    // Display 1 has a bitmap object to ask, but no pixels in it yet.
    EXPECT_EQ(presenter.manager.GetDesktopBitmapController()->GetModel().GetBitmap(1)->GetBits(), nullptr);
}

// The server keeps for a viewer whose link is down what it missed, such as the presenter's recovery, begun and ended.
TEST_F(Meeting, AViewerKeepsThePictureThroughAPresenterRecoveryThatEndedBeforeItHeardOfIt)
{
    viewer.MakeCurrent();
    const CHostInfo& hostInfo = viewer.manager.GetHostInfoClientController()->GetModel();
    // Records the state at each notification, so a recovery that was reported and then taken back
    // would show as two entries.
    std::vector<bool> told;
    IHostInfoObserver recovering([&] { told.push_back(hostInfo.IsHostRecovering()); });
    recovering.Subscribe(viewer.manager.GetHostInfoClientController());

    viewer.main->Push(CHostRecoveringMessage(true));
    viewer.main->Push(CSendChatMessageMessage(kMeetingConversationId, kOwner, L"meanwhile"));
    viewer.main->Push(CHostRecoveringMessage(false));
    viewer.Tick();
    // One notification with the value false: the start was passed over because its end was already
    // waiting in the same queue. The chat message between the two doesn't change that.
    EXPECT_EQ(told, std::vector<bool>{false});

    // Heard as it happens, a recovery lasts until its end arrives; one that began again is on.
    viewer.Receive(CHostRecoveringMessage(true));
    EXPECT_TRUE(hostInfo.IsHostRecovering());
    viewer.Receive(CHostRecoveringMessage(false));
    EXPECT_FALSE(hostInfo.IsHostRecovering());
    // The last of those waiting decides, and here it begins a recovery again.
    for (const bool recovers : {true, false, true})
        viewer.main->Push(CHostRecoveringMessage(recovers));
    viewer.Tick();
    EXPECT_TRUE(hostInfo.IsHostRecovering());
}

TEST_F(Meeting, ChangingRolesLeavesEachModelObservedOnce)
{
    presenter.ChangeState(AppState::Viewer);
    // The presenter state has already been left, and entering and leaving are now called once
    // more. A subscription made again at each would have the next two changes reported twice.
    presenter.view->EnterConferenceState();
    presenter.view->LeavePresenterState();
    presenter.manager.GetControlSettingsController()->SetShareAllowed(false);
    presenter.manager.GetHostInfoClientController()->RequestToShare();
    // The exact list matters: one message for the setting and one for the request, in that order.
    EXPECT_EQ(presenter.main->TakeTypes(),
              (std::vector{MessageType::SetConferenceControlShare, MessageType::SharingRequest}));
}

TEST_F(Meeting, APictureTravelsInBlocksWithItsHatchingSentOnce)
{
    StartSharing();
    std::vector<HatchedRegionEntry> window(1);
    // In desktop coordinates, inside the shared area that begins at (100, 200).
    window[0].region.AddRect(110, 220, 130, 240);
    presenter.manager.GetHatchingController()->SetHatchedRegion(window);

    CDesktopBitmapController& bitmaps = *presenter.manager.GetDesktopBitmapController();
    const auto picture = bitmaps.GetModel().GetBitmap(0);
    std::mt19937 random(1);
    for (int frame = 0; frame < 2; ++frame)
    {
        // Random bytes hardly compress, so a picture of 256 * 192 * 4 = 196,608 bytes doesn't fit
        // in one block.
        std::generate_n(picture->GetBits(), 256 * 192 * 4, random);
        bitmaps.HandleBitmapChanged(CRegion(0, 0, 256, 192), 0);
    }
    const auto count = [&](MessageType type) {
        return std::ranges::count(presenter.main->sent, type, &CFakeConnection::Sent::type);
    };
    // Two frames were sent, so more than two blocks mean that at least one frame was split. The
    // hatching didn't change between them and goes out once.
    EXPECT_GT(count(MessageType::SharingData), 2);
    EXPECT_EQ(count(MessageType::Hatching), 1);

    Relay();
    // The viewer has display data only if it could put the blocks together again.
    EXPECT_TRUE(viewer.manager.GetHostInfo()->HasDisplayData(0));
    const auto& regions = viewer.manager.GetHatchingController()->GetModel().GetHatchedRegionRecords();
    ASSERT_EQ(regions.size(), 1u);
    // The shared area's corner is taken off: 110 - 100 = 10 and 220 - 200 = 20, and likewise 30
    // and 40.
    EXPECT_EQ(regions[0].region.GetBoundingBox(), CRect(10, 20, 30, 40));

    Host().HandleTryToStopSharing(kAllDisplays, false);
    Relay();
    // Id 0 stands for no presenter.
    EXPECT_EQ(viewer.manager.GetHostInfo()->GetPresenterId(), 0u);
}

// Each monitor that the presenter chooses is shared as a display of its own, as its presenter window starts it, and
// the viewer holds a picture of each (the conference window gives each a thumbnail).
TEST_F(Meeting, EveryChosenMonitorReachesTheViewerAsADisplayWithItsPicture)
{
    // A second monitor of 1280 by 1024, to the right of the first, which is 1920 wide.
    presenter.monitors.Add({1920, 0, 3200, 1024});
    CMonitorController& monitors = *presenter.manager.GetMonitorController();
    // The monitors are looked up again before the choice, so that index 1 exists when it is
    // shared.
    monitors.CheckMonitors();
    monitors.SetSharedMonitors({0, 1});
    ASSERT_EQ(monitors.GetModel().GetSharedMonitors(), (std::vector{0, 1}));

    CDesktopBitmapController& bitmaps = *presenter.manager.GetDesktopBitmapController();
    for (const int display : monitors.GetModel().GetSharedMonitors())
    {
        const CRect rect = monitors.GetModel().GetMonitorRect(display);
        Host().StartSharingDisplay({rect, 32, display});
        Host().SetCaptureMethod(CaptureMethod::ScreenGrab, display);
        Host().SetDisplayCaptureState(DisplayWindowState::Ready, display);
        const auto picture = bitmaps.GetModel().GetBitmap(display);
        ASSERT_TRUE(picture);
        std::fill_n(picture->GetBits(), rect.Width() * rect.Height() * 4, static_cast<std::uint8_t>(40 + display));
        // The changed region is counted from the picture's own corner: for display 1 it begins at
        // (0, 0), although the monitor begins at x = 1920.
        bitmaps.HandleBitmapChanged(CRegion(CRect({}, rect.Size())), display);
    }
    Relay();

    const CHostInfo& seen = *viewer.manager.GetHostInfo();
    EXPECT_EQ(seen.GetDisplayCount(), 2);
    EXPECT_EQ(seen.GetSharedRect(0).Size(), CSize(1920, 1080));
    EXPECT_EQ(seen.GetSharedRect(1).Size(), CSize(1280, 1024));
    EXPECT_TRUE(seen.HasDisplayData(0));
    EXPECT_TRUE(seen.HasDisplayData(1));
}

TEST_F(Meeting, BoardAreasGoOutInSeriesOf181AndAnEmptyListStillClearsTheViewers)
{
    StartSharing();
    // The viewer has to know the shared display before areas on it arrive.
    Relay();
    // {index, count, rectangles} of each message of the series, in order.
    const auto series = [&] {
        std::vector<std::array<std::size_t, 3>> shape;
        for (const auto& sent : presenter.main->sent)
        {
            CDrawableRectangleMessage message;
            if (sent.type == MessageType::DrawableRectangle && message.Decode(sent.bytes))
                shape.push_back({static_cast<std::size_t>(message.messageIndex),
                                 static_cast<std::size_t>(message.messageCount), message.rectangles.size()});
        }
        return shape;
    };
    CQuelmBoardController& board = *presenter.manager.GetQuelmBoardController();
    const auto& received = viewer.manager.GetQuelmBoardController()->GetModel().GetAwareAreas();

    std::vector<BoardAwareRect> areas;
    // One area more than a message holds, so the series is 181 and 1. Each is a pixel wide, which
    // makes its place in the list readable from its position.
    for (int i = 0; i < 182; ++i)
        areas.push_back({.rect = {100 + i, 200, 101 + i, 201}, .aware = true, .displayId = 0});
    board.UpdateBoardAwareRects(areas);
    EXPECT_EQ(series(), (std::vector<std::array<std::size_t, 3>>{{0, 2, 181}, {1, 2, 1}}));
    Relay();
    ASSERT_EQ(received.size(), 182u);
    // The last area has i = 181, so its left edge is 100 + 181 = 281 on the desktop and 281 - 100
    // = 181 on the display.
    EXPECT_EQ(received.back().rect, CRect(181, 0, 182, 1)) << "relative to the shared display";

    board.UpdateBoardAwareRects({});
    // No areas still make a series of one message with no rectangles. Without it the viewer would
    // go on with the 182 it has.
    EXPECT_EQ(series(), (std::vector<std::array<std::size_t, 3>>{{0, 1, 0}}));
    Relay();
    EXPECT_TRUE(received.empty());
}

TEST_F(Meeting, APointerAppearsAndGoesOnTheOtherSideWithoutAnEcho)
{
    StartSharing();
    const CPointerData& seen = viewer.manager.GetPointerDataController()->GetModel();
    presenter.manager.GetPointerDataController()->AddPointer(0);
    Relay();
    EXPECT_TRUE(seen.FindPointer(kOwner, 0));

    presenter.manager.GetPointerDataController()->RemovePointer(kOwner, 0);
    Relay();
    EXPECT_FALSE(seen.FindPointer(kOwner, 0));
    // The viewer's model changed twice through received messages, and neither change may go back
    // as a pointer of its own.
    EXPECT_TRUE(viewer.main->Take<CPointerMessage>().empty());
}

TEST_F(Meeting, AViewerGivenControlSendsItsKeysAheadOfOtherTraffic)
{
    CRemoteControlController& host = *presenter.manager.GetRemoteControlController();
    CRemoteControlController& guest = *viewer.manager.GetRemoteControlController();
    // Subscribed before the sharing starts, so that the controller hears of the start.
    host.SubscribeToHostInfoPresenter();
    StartSharing();
    for (CViewClient* client : {&presenter, &viewer})
        client->Receive(CRemoteControlEnabledOnServerMessage(true, true));
    host.StartRemoteControlIfEnabled();
    Relay();

    // Disallowing on the viewer's side is what sends the request for control. Relay goes one way
    // only, so the request is carried to the presenter by hand.
    guest.SetRemoteControlAllowed(false);
    for (const auto& request : viewer.main->Take<CRemoteControlRequestMessage>())
        presenter.Receive(request);
    // With a request waiting, this call hands control to the one who asked; the next test confirms
    // it by the remote id.
    host.HandleRevokeRemoteControl();
    Relay();

    viewer.main->sent.clear();
    guest.HandleRemoteKeyEvent(0, 'A', 0);
    ASSERT_EQ(viewer.main->sent.size(), 1u);
    EXPECT_EQ(viewer.main->sent[0].type, MessageType::RemoteControlKey);
    // The flag is what puts a message ahead in a priority queue, so keys don't wait behind other
    // traffic.
    EXPECT_TRUE(viewer.main->sent[0].urgent);
}

// A viewer in control is neither a start nor a stop; a withdrawn request names nobody.
TEST_F(Meeting, RemoteControlGoesOutAsItsStartsStopsAndRequests)
{
    CRemoteControlController& host = *presenter.manager.GetRemoteControlController();
    CRemoteControlController& guest = *viewer.manager.GetRemoteControlController();
    host.SubscribeToHostInfoPresenter();
    StartSharing();
    for (CViewClient* client : {&presenter, &viewer})
        client->Receive(CRemoteControlEnabledOnServerMessage(true, true));
    Relay();
    // Clears what sharing and enabling sent, so that the start counted next comes from the toggle.
    presenter.main->sent.clear();

    host.HandleToggleRemoteControl();
    EXPECT_EQ(presenter.main->Take<CRemoteControlStartMessage>().size(), 1u);
    Relay();

    // The first call asks for control and the second withdraws the request, so two messages go
    // out: one with the viewer's id and one with id 0 and the cancel flag.
    guest.SetRemoteControlAllowed(false);
    guest.SetRemoteControlAllowed(true);
    const auto requests = viewer.main->Take<CRemoteControlRequestMessage>();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(std::pair(requests[0].userId, requests[0].cancel), std::pair(kGuest, false));
    EXPECT_EQ(std::pair(requests[1].userId, requests[1].cancel), std::pair(0u, true));
    EXPECT_TRUE(log.Contains(L"posting remote control request message! my id = 2"));

    // Just the request is delivered and not its withdrawal, so the presenter still has someone to
    // give control to.
    presenter.Receive(requests[0]);
    host.HandleRevokeRemoteControl();
    ASSERT_EQ(host.GetModel().GetRemoteId(), kGuest);
    EXPECT_TRUE(presenter.main->Take<CRemoteControlStartMessage>().empty());
    EXPECT_TRUE(presenter.main->Take<CRemoteControlStopMessage>().empty());

    // Toggling while a viewer is in control ends remote control, and that is the stop the peers
    // are told of.
    host.HandleToggleRemoteControl();
    EXPECT_EQ(presenter.main->Take<CRemoteControlStopMessage>().size(), 1u);
}

// A server that announces again and again who has control: the presenter tells its peers only of a state that moved
// (control coming back from a viewer), and a controller named to the presenter, who alone may name one, is logged a
// few times for the whole burst, with what was left out counted.
TEST_F(Meeting, APresenterSendsBackOnlyAMovedStateAsControlIsAnnouncedAgainAndAgain)
{
    CRemoteControlController& host = *presenter.manager.GetRemoteControlController();
    host.SubscribeToHostInfoPresenter();
    StartSharing();
    presenter.Receive(CRemoteControlEnabledOnServerMessage(true, true));
    host.HandleToggleRemoteControl();
    ASSERT_EQ(host.GetModel().GetState(), RemoteControlState::On);
    presenter.main->sent.clear();

    // Even indexes name the guest and odd ones nobody. The state is On throughout, so none of the
    // two hundred may bring out a start.
    for (int index = 0; index < 200; ++index)
        presenter.Receive(CRemoteControlPermissionChangeMessage(index % 2 == 0 ? kGuest : 0));
    // Lets posted window messages run first, as a start sent from one of them would otherwise come
    // after the check.
    PumpMessages();
    EXPECT_TRUE(presenter.main->Take<CRemoteControlStartMessage>().empty());
    EXPECT_LE(log.Count(L"Presenter receives permission change message"), 10);
    EXPECT_EQ(host.GetModel().GetState(), RemoteControlState::On);

    // Now control is really given to the guest, unlike in the burst, where it was only announced.
    presenter.Receive(CRemoteControlRequestMessage(kGuest, false));
    host.HandleRevokeRemoteControl();
    ASSERT_EQ(host.GetModel().GetRemoteId(), kGuest);
    // Naming nobody takes control back from the viewer. This time the state moves, so one start
    // goes out.
    presenter.Receive(CRemoteControlPermissionChangeMessage(0));
    EXPECT_EQ(presenter.main->Take<CRemoteControlStartMessage>().size(), 1u);
}

TEST_F(Meeting, AViewerFarBehindDropsWhatALaterKeyFrameReplaces)
{
    const auto push = [&](std::uint32_t sender, ImageKind kind, int displayId) {
        viewer.main->Push(CSharingDataMessage(sender, 0, kind, 0, 1, 1, Bytes{0}, displayId));
    };
    // The viewer's own delay is set and the clock moved just over ten seconds, so that the tick
    // looks at the backlog again.
    const auto checkWithDelay = [&](int delayMs) {
        viewer.manager.GetParticipantListController()->SetParticipantDelay(kGuest, delayMs);
        viewer.clock.Advance(10'001);
        viewer.Tick();
    };
    // Blocked updates keep the pictures in the queue, where they can be dropped; otherwise the
    // tick would handle them.
    viewer.manager.GetAnnotationsController()->SetBlockingSharingUpdates(true);
    push(5, ImageKind::Complete, 1);
    push(5, ImageKind::Changes, 1);
    push(5, ImageKind::Changes, 2);
    push(7, ImageKind::Changes, 1);
    // The delay is long enough, but the only key frame stands first and has nothing before it to
    // replace.
    checkWithDelay(30'000);
    push(5, ImageKind::Complete, 1);
    push(5, ImageKind::Changes, 1);
    // Now a later key frame is there, but 29 seconds are not enough.
    checkWithDelay(29'000);
    EXPECT_FALSE(log.Contains(L"Purged"));

    // The queue is the same as at the check before and only the delay has reached 30 seconds, so
    // the limit itself is included. Three of the six messages go.
    checkWithDelay(30'000);
    EXPECT_TRUE(log.Contains(L"Purged 3 data sharing messages"));
}

// A viewer 30 s behind holds the frames of those 30 s in its queue, before the key frame that the presenter forced
// for it: that key frame replaces them all, and the frames after it follow from it.
TEST_F(Meeting, AViewerFarBehindDropsTheBacklogBeforeTheKeyFrameThatCatchesItUp)
{
    const auto push = [&](ImageKind kind, std::uint32_t blockIndex, std::uint32_t blockCount, int displayId = 1) {
        viewer.main->Push(CSharingDataMessage(5, 0, kind, blockIndex, blockCount, blockCount, Bytes{0}, displayId));
    };
    viewer.manager.GetAnnotationsController()->SetBlockingSharingUpdates(true);
    push(ImageKind::Changes, 1, 2); // the rest of a frame that the decoder has begun
    push(ImageKind::Changes, 0, 1);
    push(ImageKind::Changes, 0, 1, 2);
    // The key frame comes in two blocks, both of which must stay or it could not be decoded.
    push(ImageKind::Complete, 0, 2);
    push(ImageKind::Complete, 1, 2);
    push(ImageKind::Changes, 0, 1);
    viewer.manager.GetParticipantListController()->SetParticipantDelay(kGuest, 30'000);
    viewer.clock.Advance(10'001);
    viewer.Tick();
    EXPECT_TRUE(log.Contains(L"Purged 2 data sharing messages"));

    // The rest reach the handler, which takes no sender but the presenter.
    viewer.manager.GetAnnotationsController()->SetBlockingSharingUpdates(false);
    viewer.Tick(); // which yields to the user interface after one message, the clock having jumped
    viewer.Tick();
    // Six were queued and two dropped. Each of the four left writes this line, because sender 5 is
    // not the presenter, which makes them countable.
    EXPECT_EQ(log.Count(L"Got sharing data from 5 who isn't the host"), 4);
}

TEST_F(Meeting, VoiceSkipsTheQueueWhileComputerAudioIsOn)
{
    int heard = 0;
    // Adds 1 for a received packet and 0 for any other hint.
    IAudioDataObserver speaker([&](AudioDataHint hint) { heard += hint == AudioDataHint::Received; });
    speaker.Subscribe(viewer.manager.GetAudioDataController()->GetModel());
    const CAudioDataMessage packet(kOwner, Bytes{1, 2});
    viewer.main->Push(packet);
    viewer.audio->Push(packet);
    viewer.Receive(CAudioEnabledOnServerMessage(true, AudioMode::VoiceBridge));
    // No tick runs between this push and the count, so a packet that had to wait for one would be
    // missing from it.
    viewer.audio->Push(packet);
    EXPECT_EQ(heard, 2);

    viewer.manager.GetAudioDataController()->SetSentPacket(0, packet.data);
    // Sent voice goes out on the audio connection and not on the main one.
    EXPECT_EQ(viewer.audio->TakeTypes(), std::vector{MessageType::AudioData});
}

TEST_F(Meeting, CallOutcomesAreToldByTheCodesOfTheirOwnKind)
{
    // The same code 4 comes once for each kind of call, and the three messages show two texts.
    // Reading both kinds by one table of codes would change what is shown.
    viewer.Receive(CPSTNOutboundCallMessage(L"55", PSTNCallStatus{4}));
    viewer.Receive(CMakeOutboundCallMessage(L"55", kGuest, OutboundCallStatus{4}));
    viewer.Receive(CMakeOutboundCallMessage(L"55", kGuest, OutboundCallStatus{0}));
    EXPECT_EQ(viewer.shown, (Texts{L"Outbound call to 55 failed due to line busy", L"Outbound call to 55 succeeded"}));
}

TEST_F(Meeting, AKnockIsAnsweredWithWhatFindsTheKnocker)
{
    presenter.Receive(
        CKnockToJoinRequestMessage(L"m", 9, L"Bo", L"bo", L"hi", L"entry", L"master", KnockKind::Knock, true));
    // The request is found by its id, 9, the same number that the knock brought.
    presenter.manager.GetKnockController()->AllowRequest(9);
    const auto answers = presenter.main->Take<CKnockToJoinResponseMessage>();
    ASSERT_EQ(answers.size(), 1u);
    // Comparing the encoded bytes covers every field at once: the answer has to return the knock's
    // meeting, id and both entry strings along with the status.
    EXPECT_EQ(answers[0].Encode(),
              CKnockToJoinResponseMessage(L"m", 9, L"entry", L"master", KnockStatus::Allowed).Encode());
}

TEST_F(Meeting, AClientLogLineGoesToTheServerAsItWasWritten)
{
    // The arguments are put into the text before it is sent, so the server gets the finished line,
    // here "lost 3".
    viewer.manager.GetLogToServerController()->LogToServer(L"Tab.cpp", 12, LogLevel::Error, L"lost %d", 3);
    const auto lines = viewer.main->Take<CClientLogToServerMessage>();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Encode(),
              CClientLogToServerMessage(L"Tab.cpp", 12, static_cast<int>(LogLevel::Error), L"lost 3").Encode());
}

TEST_F(Meeting, OnlyTheFirstOtherParticipantBehindAProxyIsWarnedOf)
{
    CParticipantMessage participant;
    participant.present = participant.throughProxy = true;
    // The first id is the viewer's own and brings no warning. Participant 3 is the first other one
    // and is warned of; 4 comes after a warning was given.
    for (const std::uint32_t id : {kGuest, 3u, 4u})
    {
        participant.userId = id;
        participant.userName = std::to_wstring(id);
        viewer.Receive(participant);
    }
    EXPECT_EQ(viewer.proxyWarnings, Texts{L"3"});
}

TEST_F(Meeting, PresentingPutsBackOnlyTheDesktopSettingsThatItChanged)
{
    // Asks Windows itself and not a model, since the setting belongs to the whole desktop.
    const auto isDraggingFullWindows = [] {
        BOOL full = FALSE;
        SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &full, 0);
        return full != FALSE;
    };
    // With the setting on, presenting turns it off and must turn it on again. With it off there is
    // nothing to change, and leaving must not turn it on.
    for (const bool before : {true, false})
    {
        SystemParametersInfoW(SPI_SETDRAGFULLWINDOWS, before, nullptr, 0);
        presenter.view->EnterPresenterState();
        presenter.manager.GetSharingSettingsController()->SetRemoveDesktopOnShare(true);
        EXPECT_FALSE(isDraggingFullWindows());
        presenter.view->LeavePresenterState();
        EXPECT_EQ(isDraggingFullWindows(), before);
    }
}

// A server that switches video on and off at every message changes what the presenter's tab holds at each: where the
// tab stands goes out a few times a turn, as it then stands, not once for each message.
TEST_F(Meeting, APresenterTellsWhereItsTabStandsAFewTimesATurnOfABurst)
{
    StartSharing();
    presenter.manager.GetCorvaneTabController()->HandleInitializeTab(0);
    // Lets the tab's first messages go out and then clears them, so the count covers the burst
    // alone.
    PumpMessages();
    presenter.main->sent.clear();
    const auto tabMoves = [&] {
        return std::ranges::count(presenter.main->sent, MessageType::TabMove,
                                  [](const auto& sent) { return sent.type; });
    };
    CVideoDecompressorController& video = *presenter.manager.GetVideoDecompressorController();
    for (int index = 0; index < 1000; ++index)
        video.SetVideoEnabledOnServer(index % 2 == 1);
    // Tab moves go out later from the message loop, so the test waits for the first one before it
    // sets a limit on their number.
    ASSERT_TRUE(WaitUntil([&] { return tabMoves() > 0; }));
    // Runs whatever is still posted, so that moves that come late are counted too.
    PumpMessages();
    EXPECT_LE(tabMoves(), 10);
}

} // namespace
} // namespace CorvaneClient
