// What the development server does with chat, hands, knocks, the owner's powers and the ink on a shared desktop, seen
// by real connections.
#include "MeetingPeople.h"
#include "protocol/AnnotationMessages.h"
#include "protocol/ChatMessages.h"
#include "protocol/KnockMessages.h"
#include "protocol/RaiseHandMessages.h"
#include "protocol/SharingMessages.h"

#include <gmock/gmock.h>

namespace CorvaneServer
{
namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

template <class Message>
std::size_t CountOf(const CPerson& person)
{
    return person.Received<Message>().size();
}

bool IsLine(const CSendChatMessageMessage& line, std::uint32_t conversation, const std::wstring& text)
{
    return line.conversationId == conversation && line.text == text;
}

TEST_F(Meetings, APublicLineReachesEveryoneOnceAndNamesItsRealSender)
{
    CPerson& alice = Create(L"Alice");
    CPerson& bob = Join(L"Bob");
    CPerson& carol = Join(L"Carol");
    const std::wstring text = L"Привет 你好 Ωmega";
    bob.Post(CSendChatMessageMessage(kMeetingConversationId, alice.GetId(), text)); // claims to be Alice
    bob.Settle();

    for (CPerson* person : {&alice, &bob, &carol})
    {
        const auto line = person->WaitFor<CSendChatMessageMessage>(
            [&](const auto& line) { return IsLine(line, kMeetingConversationId, text); });
        ASSERT_TRUE(line) << person->GetName();
        EXPECT_EQ(line->senderId, bob.GetId());
        person->Settle();
        EXPECT_EQ(CountOf<CSendChatMessageMessage>(*person), 1u) << person->GetName();
    }
}

TEST_F(Meetings, APrivateConversationIsNumberedAndHeardOnlyByItsMembers)
{
    CPerson& alice = Create(L"Alice");
    CPerson& bob = Join(L"Bob");
    CPerson& carol = Join(L"Carol");
    const auto created = alice.Ask(CCreateNewConversationMessage());
    ASSERT_TRUE(created);
    const std::uint32_t id = created->conversationId;
    ASSERT_NE(id, CCreateNewConversationMessage::kRefused);
    EXPECT_NE(id, kMeetingConversationId);
    alice.Post(CAddUserToConversationMessage(id, bob.GetId()));

    // Bob learns of the conversation and of everyone in it.
    ASSERT_TRUE(bob.WaitFor<CCreateNewConversationMessage>([&](const auto& m) { return m.conversationId == id; }));
    ASSERT_TRUE(bob.WaitFor<CAddUserToConversationMessage>([&](const auto& m) { return m.userId == alice.GetId(); }));

    alice.Post(CSendChatMessageMessage(id, 0, L"только тебе"));
    carol.Post(CSendChatMessageMessage(id, 0, L"let me in")); // not a member
    alice.Settle();
    carol.Settle();
    ASSERT_TRUE(
        bob.WaitFor<CSendChatMessageMessage>([&](const auto& line) { return IsLine(line, id, L"только тебе"); }));
    ASSERT_TRUE(
        alice.WaitFor<CSendChatMessageMessage>([&](const auto& line) { return IsLine(line, id, L"только тебе"); }));
    bob.Settle();
    EXPECT_EQ(CountOf<CSendChatMessageMessage>(bob), 1u);
    EXPECT_THAT(carol.Received<CSendChatMessageMessage>(), IsEmpty());
    EXPECT_THAT(carol.Received<CCreateNewConversationMessage>(), IsEmpty());
}

TEST_F(Meetings, TheOwnersChatSwitchesRefuseOthersButNotTheOwner)
{
    CPerson& alice = Create(L"Alice");
    CPerson& bob = Join(L"Bob");
    alice.Post(CSetChatAllowedByOwnerMessage(false, false));
    ASSERT_TRUE(bob.WaitFor<CSetChatAllowedByOwnerMessage>([](const auto& m) { return !m.chatAllowed; }));

    EXPECT_EQ(bob.Ask(CCreateNewConversationMessage())->conversationId, CCreateNewConversationMessage::kRefused);
    EXPECT_NE(alice.Ask(CCreateNewConversationMessage())->conversationId, CCreateNewConversationMessage::kRefused);
    bob.Post(CSendChatMessageMessage(kMeetingConversationId, 0, L"muted"));
    alice.Post(CSendChatMessageMessage(kMeetingConversationId, 0, L"still heard"));
    bob.Settle();
    alice.Settle();
    ASSERT_TRUE(bob.WaitFor<CSendChatMessageMessage>([](const auto& m) { return m.text == L"still heard"; }));
    EXPECT_EQ(CountOf<CSendChatMessageMessage>(bob), 1u);
}

TEST_F(Meetings, AHandIsRaisedOnceByItsOwnerShownToNewcomersAndLoweredByTheOwnerOfTheMeeting)
{
    CPerson& alice = Create(L"Alice");
    CPerson& bob = Join(L"Bob");
    CPerson& carol = Join(L"Carol");
    bob.Post(CRaiseHandMessage(bob.GetId(), RaiseHandType::Raised));
    bob.Post(CRaiseHandMessage(bob.GetId(), RaiseHandType::Raised));           // already up
    carol.Post(CRaiseHandMessage(alice.GetId(), RaiseHandType::Raised));       // not her hand
    carol.Post(CRaiseHandMessage(bob.GetId(), RaiseHandType::LoweredByOther)); // not hers to lower
    bob.Settle();
    carol.Settle();
    ASSERT_TRUE(alice.WaitFor<CRaiseHandMessage>([&](const auto& m) { return m.userId == bob.GetId(); }));
    alice.Settle();
    EXPECT_EQ(CountOf<CRaiseHandMessage>(alice), 1u);

    CPerson& dan = Join(L"Dan");
    const auto shown = dan.WaitFor<CRaiseHandMessage>([&](const auto& m) { return m.userId == bob.GetId(); });
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->raiseHandType, RaiseHandType::Raised);

    alice.Post(CRaiseHandMessage(bob.GetId(), RaiseHandType::LoweredByOther));
    ASSERT_TRUE(bob.WaitFor<CRaiseHandMessage>(
        [&](const auto& m) { return m.userId == bob.GetId() && m.raiseHandType == RaiseHandType::LoweredByOther; }));
    CPerson& eve = Join(L"Eve");
    eve.Settle();
    EXPECT_THAT(eve.Received<CRaiseHandMessage>(), IsEmpty());
}

// The presenter's complete picture is of the desktop alone: one who joins while the acetate is up gets its ink from
// the server, after the acetate, and nothing of an acetate that has gone.
TEST_F(Meetings, ANewcomerGetsTheInkOnTheAcetateThatIsUpAndNoneOfOneThatWent)
{
    CPerson& alice = Create(L"Alice");
    CPerson& bob = Join(L"Bob");
    alice.Post(CSharingRequestMessage(alice.GetId(), false));
    alice.Post(CSharingStartMessage(alice.GetId(), 640, 480, 32, 0));
    alice.Post(CAcetateTypeMessage(AcetateType::Corvane, 0));
    alice.Post(CAnnotationMessage(0, L"<stroke>", false, 0));
    // Bob's ink comes on a link of its own, which could overtake Alice's acetate.
    alice.Settle();
    bob.Post(CAnnotationMessage(0, L"</stroke>", true, 0));
    alice.Post(CEraseMessage(4, 0));
    alice.Post(CAcetateTypeMessage(AcetateType::Corvane, 1));
    alice.Post(CAnnotationMessage(0, L"<line/>", true, 1));
    alice.Post(CAcetateTypeMessage(AcetateType::None, 1));
    alice.Settle();
    bob.Settle();

    CPerson& carol = Join(L"Carol");
    ASSERT_TRUE(carol.WaitFor<CEraseMessage>([](const auto&) { return true; }));
    carol.Settle();
    std::vector<std::pair<std::uint32_t, std::wstring>> ink;
    for (const CAnnotationMessage& annotation : carol.Received<CAnnotationMessage>())
        ink.emplace_back(annotation.senderId, annotation.annotationXml);
    EXPECT_THAT(ink, ElementsAre(std::pair(alice.GetId(), L"<stroke>"), std::pair(bob.GetId(), L"</stroke>")));
    EXPECT_EQ(carol.Received<CAcetateTypeMessage>().size(), 2u);

    alice.Post(CAcetateTypeMessage(AcetateType::None, 0));
    alice.Settle();
    CPerson& dan = Join(L"Dan");
    ASSERT_TRUE(dan.WaitFor<CAcetateTypeMessage>([](const auto& type) { return type.displayId == 0; }));
    dan.Settle();
    EXPECT_THAT(dan.Received<CAnnotationMessage>(), IsEmpty());
    EXPECT_THAT(dan.Received<CEraseMessage>(), IsEmpty());
}

// Ink is kept only for the displays that the presenter shows with our acetate up, and for all of them together within
// one bound: a participant who names any display number, shared or not, has it relayed and nothing more, so that no
// such ink can fill the server or the welcome of a newcomer.
TEST_F(Meetings, KeepsInkOnlyForTheAcetatesThatAreUpAndWithinOneBoundForThemAll)
{
    CPerson& alice = Create(L"Alice");
    CPerson& bob = Join(L"Bob");
    alice.Post(CSharingRequestMessage(alice.GetId(), false));
    alice.Post(CSharingStartMessage(alice.GetId(), 640, 480, 32, 0));
    alice.Post(CAcetateTypeMessage(AcetateType::Corvane, 0));
    alice.Post(CAcetateTypeMessage(AcetateType::Corvane, 1));
    alice.Settle();
    bob.Post(CAnnotationMessage(0, L"<line/>", true, 7)); // a display that nobody shares
    // Ten strokes of a megabyte on each acetate that is up: more than the bound of sixteen for both together.
    const std::wstring stroke(500'000, L'x');
    for (int i = 0; i < 10; ++i)
        for (const int display : {0, 1})
            bob.Post(CAnnotationMessage(0, stroke, true, display));
    bob.Settle();
    ASSERT_TRUE(alice.WaitFor<CAnnotationMessage>([](const auto& ink) { return ink.displayId == 7; }))
        << "relayed all the same";

    CPerson& carol = Join(L"Carol");
    ASSERT_TRUE(carol.WaitFor<CAcetateTypeMessage>([](const auto& type) { return type.displayId == 1; }));
    carol.Settle();
    std::size_t bytes = 0;
    for (const CAnnotationMessage& ink : carol.Received<CAnnotationMessage>())
    {
        EXPECT_NE(ink.displayId, 7);
        bytes += ink.GetEncodedSize();
    }
    EXPECT_GT(bytes, 0u);
    EXPECT_LE(bytes, 16u << 20) << "the ink of both acetates together";
}

class Knocking : public Meetings
{
protected:
    // Alice owns a meeting with a password; Kim knocks at it from the master server.
    Knocking() : alice(Create(L"Alice")), kim(Visit(L"Kim"))
    {
        alice.Post(CSetConferenceNamePasswordMessage(L"Review", L"secret"));
        alice.Settle();
    }

    CKnockToJoinRequestMessage Knock()
    {
        const std::size_t before = CountOf<CKnockToJoinRequestMessage>(alice);
        kim.Post(CKnockToJoinRequestMessage(MeetingId(), 0, L"Kim", {}, L"May I?", {}, L"localhost", KnockKind::Knock,
                                            false));
        EXPECT_TRUE(WaitUntil([&] { return CountOf<CKnockToJoinRequestMessage>(alice) > before; }));
        const auto asked = alice.Received<CKnockToJoinRequestMessage>();
        return asked.empty() ? CKnockToJoinRequestMessage() : asked.back();
    }

    // The answer that Kim gets.
    KnockStatus Answer(const CKnockToJoinRequestMessage& knock, KnockStatus answer)
    {
        alice.Post(CKnockToJoinResponseMessage(knock.conferenceId, knock.clientId, {}, {}, answer));
        return Outcome();
    }

    KnockStatus Outcome(std::size_t which = 0)
    {
        std::ignore = WaitUntil([&] { return kim.Received<CKnockToJoinResponseMessage>().size() > which; });
        const auto answers = kim.Received<CKnockToJoinResponseMessage>();
        return answers.size() > which ? answers[which].responseType : KnockStatus::None;
    }

    bool KimMayJoinWithoutThePassword(ClientId knocker)
    {
        CPerson& joiner = Join(L"Kim");
        CParticipantMessage request;
        request.conferenceId = MeetingId();
        request.userName = L"Kim";
        request.validationId = knocker;
        const auto reply = joiner.Ask(request);
        return reply && reply->resultCode == ConferenceResult::Success;
    }

    CPerson& alice;
    CPerson& kim;
};

TEST_F(Knocking, AnAllowedKnockerMayJoinOnceWithoutThePassword)
{
    const CKnockToJoinRequestMessage knock = Knock();
    EXPECT_EQ(knock.knockerUserName, L"Kim");
    EXPECT_TRUE(knock.enableBlocking);
    EXPECT_EQ(Answer(knock, KnockStatus::Allowed), KnockStatus::Allowed);
    EXPECT_TRUE(KimMayJoinWithoutThePassword(knock.clientId));
    EXPECT_FALSE(KimMayJoinWithoutThePassword(knock.clientId));
}

TEST_F(Knocking, ADeniedKnockerStaysOutAndMayKnockAgain)
{
    const CKnockToJoinRequestMessage knock = Knock();
    EXPECT_EQ(Answer(knock, KnockStatus::Denied), KnockStatus::Denied);
    EXPECT_FALSE(KimMayJoinWithoutThePassword(knock.clientId));
    EXPECT_EQ(Knock().clientId, knock.clientId);
}

TEST_F(Knocking, ABlockedKnockerIsRefusedAtOnceWithoutAskingTheOwner)
{
    const CKnockToJoinRequestMessage knock = Knock();
    EXPECT_EQ(Answer(knock, KnockStatus::Blocked), KnockStatus::Blocked);
    kim.Post(CKnockToJoinRequestMessage(MeetingId(), 0, L"Kim", {}, {}, {}, {}, KnockKind::Knock, false));
    EXPECT_EQ(Outcome(1), KnockStatus::Blocked);
    alice.Settle();
    EXPECT_EQ(CountOf<CKnockToJoinRequestMessage>(alice), 1u);
}

TEST_F(Knocking, OnlyThoseAskedMayAnswerAndTheOwnerMayCloseTheDoor)
{
    CPerson& bob = Join(L"Bob", MeetingId(), L"secret");
    const CKnockToJoinRequestMessage knock = Knock();
    bob.Post(CKnockToJoinResponseMessage(knock.conferenceId, knock.clientId, {}, {}, KnockStatus::Allowed));
    bob.Settle();
    EXPECT_FALSE(KimMayJoinWithoutThePassword(knock.clientId));
    EXPECT_EQ(Answer(knock, KnockStatus::Denied), KnockStatus::Denied);

    alice.Post(CSetConferenceControlKnockMessage(false));
    alice.Settle();
    kim.Post(CKnockToJoinRequestMessage(MeetingId(), 0, L"Kim", {}, {}, {}, {}, KnockKind::Knock, false));
    EXPECT_EQ(Outcome(1), KnockStatus::Disabled);
}

TEST_F(Meetings, TheOwnerRenamesAndSetsThePasswordButOthersCannot)
{
    CPerson& alice = Create(L"Alice", L"Review");
    CPerson& bob = Join(L"Bob");
    bob.Post(CSetConferenceNamePasswordMessage(L"Bob's", L""));
    bob.Settle();
    alice.Post(CSetConferenceNamePasswordMessage(L"Обзор 会议", L"secret"));
    const auto renamed = bob.WaitFor<CSetConferenceNamePasswordMessage>([](const auto&) { return true; });
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->conferenceName, L"Обзор 会议");
    bob.Settle();
    EXPECT_EQ(CountOf<CSetConferenceNamePasswordMessage>(bob), 1u);
    ASSERT_EQ(List().size(), 1u);
    EXPECT_EQ(List()[0].conferenceName, L"Обзор 会议");
    EXPECT_TRUE(List()[0].hasPassword);

    EXPECT_EQ(Join(L"Carol").GetId(), 0u);
    EXPECT_NE(Join(L"Carol", MeetingId(), L"secret").GetId(), 0u);
}

TEST_F(Meetings, OwnershipPassesToTheLongestPresentOrToWhoeverHoldsTheKey)
{
    CPerson& alice = Create(L"Alice");
    CPerson& bob = Join(L"Bob");
    CPerson& carol = Join(L"Carol");
    Leave(alice);
    ASSERT_TRUE(carol.WaitFor<CChangeOwnerMessage>([&](const auto& m) { return m.userId == bob.GetId(); }));
    EXPECT_EQ(List()[0].ownerName, L"Bob");

    // Alice comes back, with the key that the meeting gave her when she created it.
    CPerson& again = Join(L"Alice");
    again.Post(CChangeOwnerMessage(again.GetId(), alice.GetOwnerKey() + 1)); // a guess
    again.Settle();
    EXPECT_EQ(List()[0].ownerName, L"Bob");
    again.Post(CChangeOwnerMessage(again.GetId(), alice.GetOwnerKey()));
    ASSERT_TRUE(bob.WaitFor<CChangeOwnerMessage>([&](const auto& m) { return m.userId == again.GetId(); }));
    EXPECT_EQ(List()[0].ownerName, L"Alice");
}

TEST_F(Meetings, TheOwnerExpelsAParticipantButNobodyExpelsTheOwner)
{
    CPerson& alice = Create(L"Alice");
    CPerson& bob = Join(L"Bob");
    CPerson& carol = Join(L"Carol");
    bob.Post(CExpelledFromConferenceMessage(alice.GetId(), bob.GetId(), L"out"));
    bob.Post(CExpelledFromConferenceMessage(carol.GetId(), bob.GetId(), L"out"));
    bob.Settle();
    EXPECT_EQ(List()[0].participantCount, 3);

    alice.Post(CExpelledFromConferenceMessage(bob.GetId(), alice.GetId(), L"Bye, Bob"));
    const auto expelled = bob.WaitFor<CExpelledFromConferenceMessage>([](const auto&) { return true; });
    ASSERT_TRUE(expelled);
    EXPECT_EQ(expelled->messageText, L"Bye, Bob");
    ASSERT_TRUE(
        carol.WaitFor<CParticipantMessage>([&](const auto& m) { return m.userId == bob.GetId() && !m.present; }));
    EXPECT_EQ(List()[0].participantCount, 2);
    EXPECT_THAT(carol.Received<CExpelledFromConferenceMessage>(), IsEmpty());
}

TEST_F(Meetings, TheOwnerMovesTheOthersAndEndsTheMeetingForThem)
{
    CPerson& alice = Create(L"Alice");
    CPerson& bob = Join(L"Bob");
    bob.Post(CMoveToConferenceMessage(L"elsewhere", {}, L"7"));
    bob.Settle();
    alice.Post(CMoveToConferenceMessage(L"localhost", L"pw", L"2"));
    const auto moved = bob.WaitFor<CMoveToConferenceMessage>([](const auto&) { return true; });
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->conferenceId, L"2");
    alice.Settle();
    EXPECT_THAT(alice.Received<CMoveToConferenceMessage>(), IsEmpty());
    bob.Settle();
    EXPECT_EQ(CountOf<CMoveToConferenceMessage>(bob), 1u);

    bob.Post(CEndConferenceMessage(MeetingId(), false, 0, {}, EndReason::Owner)); // not his to end: he leaves
    ASSERT_TRUE(
        alice.WaitFor<CParticipantMessage>([&](const auto& m) { return m.userId == bob.GetId() && !m.present; }));
    CPerson& carol = Join(L"Carol");
    alice.Post(CEndConferenceMessage(MeetingId(), false, alice.GetId(), {}, EndReason::Owner));
    const auto ended = carol.WaitFor<CEndConferenceMessage>([](const auto&) { return true; });
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->endReason, EndReason::Owner);
    EXPECT_TRUE(WaitUntil([&] { return List().empty(); }));
}

} // namespace
} // namespace CorvaneServer
