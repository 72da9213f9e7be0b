// The development server's bursts: each kind reaches only the participant named, in its number, with texts at their
// bounds, and the senders of private posts open their conversations first, as clients do.
#include "MeetingPeople.h"
#include "foundation/StringUtils.h"
#include "protocol/ChatMessages.h"
#include "protocol/MessageCatalogue.h"
#include "protocol/KnockMessages.h"
#include "protocol/RaiseHandMessages.h"
#include "support/ProcessMemory.h"
#include "support/flood/LogBound.h"
#include "support/Waiting.h"

#include <gmock/gmock.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <set>

namespace CorvaneServer
{
namespace
{

constexpr std::size_t kCount = 40;

// Records from the server besides the flood's: those of the meeting's own participants.
std::vector<CParticipantMessage> Strangers(const CPerson& person, std::set<ClientId> known)
{
    std::vector<CParticipantMessage> strangers;
    for (const CParticipantMessage& record : person.Received<CParticipantMessage>())
        if (!known.contains(record.userId))
            strangers.push_back(record);
    return strangers;
}

TEST_F(Meetings, EachKindOfBurstReachesOnlyItsReceiverInItsNumberWithTextsAtTheirBounds)
{
    CPerson& alice = Create(L"Alice");
    CPerson& bob = Join(L"Bob");
    const std::set<ClientId> known = {alice.GetId(), bob.GetId()};
    alice.Settle();

    ASSERT_EQ(m_server.SendFlood(FloodKind::Posts, kCount, L"Bob", 1), 1u);
    ASSERT_EQ(m_server.SendFlood(FloodKind::Joins, kCount, L"Bob", 1), 1u);
    ASSERT_EQ(m_server.SendFlood(FloodKind::Renames, kCount, L"Bob", 1), 1u);
    ASSERT_EQ(m_server.SendFlood(FloodKind::Hands, kCount, L"Bob", 1), 1u);
    ASSERT_EQ(m_server.SendFlood(FloodKind::Knocks, kCount, L"Bob", 1), 1u);
    ASSERT_TRUE(WaitUntil([&] { return bob.Received<CKnockToJoinRequestMessage>().size() == kCount; }));

    const auto posts = bob.Received<CSendChatMessageMessage>();
    ASSERT_EQ(posts.size(), kCount);
    std::set<std::wstring> texts;
    for (const CSendChatMessageMessage& post : posts)
    {
        EXPECT_EQ(post.conversationId, kMeetingConversationId);
        EXPECT_EQ(post.text.size(), kFloodPostLength);
        texts.insert(post.text);
    }
    EXPECT_EQ(texts.size(), kCount) << "no two posts the same";

    // The joins, the renames of one stranger, and that stranger's record once more before its hand.
    const auto strangers = Strangers(bob, known);
    ASSERT_EQ(strangers.size(), 2 * kCount + 1);
    std::set<ClientId> ids;
    std::set<std::wstring> names;
    for (const CParticipantMessage& record : strangers)
    {
        EXPECT_TRUE(record.present);
        EXPECT_EQ(record.userName.size(), kFloodNameLength);
        ids.insert(record.userId);
        names.insert(record.userName);
    }
    EXPECT_EQ(ids.size(), kCount + 1);
    EXPECT_EQ(names.size(), kCount);

    const auto hands = bob.Received<CRaiseHandMessage>();
    ASSERT_EQ(hands.size(), kCount);
    EXPECT_EQ(hands[0].raiseHandType, RaiseHandType::Raised);
    EXPECT_EQ(hands[1].raiseHandType, RaiseHandType::Lowered);

    for (const CKnockToJoinRequestMessage& knock : bob.Received<CKnockToJoinRequestMessage>())
        EXPECT_EQ(knock.knockerUserName.size(), kFloodNameLength);

    alice.Settle();
    EXPECT_TRUE(alice.Received<CSendChatMessageMessage>().empty());
    EXPECT_TRUE(alice.Received<CKnockToJoinRequestMessage>().empty());
    EXPECT_TRUE(Strangers(alice, known).empty());
}

TEST_F(Meetings, ABurstOfLeavesTakesOutEachStrangerOfABurstOfJoinsOnce)
{
    CPerson& alice = Create(L"Alice");
    CPerson& bob = Join(L"Bob");
    const std::set<ClientId> known = {alice.GetId(), bob.GetId()};

    ASSERT_EQ(m_server.SendFlood(FloodKind::Joins, kCount, L"Bob", 1), 1u);
    ASSERT_EQ(m_server.SendFlood(FloodKind::Leaves, kCount, L"Bob", 1), 1u);
    ASSERT_TRUE(WaitUntil([&] { return Strangers(bob, known).size() == 2 * kCount; }));

    const auto strangers = Strangers(bob, known);
    std::set<ClientId> joined;
    for (std::size_t index = 0; index < kCount; ++index)
    {
        const CParticipantMessage& join = strangers[index];
        const CParticipantMessage& leave = strangers[kCount + index];
        EXPECT_TRUE(join.present);
        EXPECT_FALSE(leave.present);
        EXPECT_EQ(leave.userId, join.userId) << "in the order in which they came";
        EXPECT_EQ(leave.userName.size(), kFloodNameLength);
        joined.insert(join.userId);
    }
    EXPECT_EQ(joined.size(), kCount);
}

TEST_F(Meetings, APrivatePostsSenderComesInAndOpensItsConversationWithTheReceiverBeforeItsFirstPost)
{
    CPerson& alice = Create(L"Alice");
    CPerson& bob = Join(L"Bob");
    const std::set<ClientId> known = {alice.GetId(), bob.GetId()};
    constexpr std::size_t kSenders = 3;

    ASSERT_EQ(m_server.SendFlood(FloodKind::PrivatePosts, kCount, L"Bob", kSenders), 1u);
    ASSERT_TRUE(WaitUntil([&] { return bob.Received<CSendChatMessageMessage>().size() == kCount; }));

    const auto strangers = Strangers(bob, known);
    ASSERT_EQ(strangers.size(), kSenders);
    const auto conversations = bob.Received<CCreateNewConversationMessage>();
    ASSERT_EQ(conversations.size(), kSenders);
    std::set<std::pair<std::uint32_t, std::uint32_t>> members;
    for (const CAddUserToConversationMessage& member : bob.Received<CAddUserToConversationMessage>())
        members.emplace(member.conversationId, member.userId);
    for (std::size_t sender = 0; sender < kSenders; ++sender)
    {
        EXPECT_TRUE(members.contains({conversations[sender].conversationId, strangers[sender].userId}));
        EXPECT_TRUE(members.contains({conversations[sender].conversationId, bob.GetId()}));
    }
    for (const CSendChatMessageMessage& post : bob.Received<CSendChatMessageMessage>())
        EXPECT_TRUE(members.contains({post.conversationId, post.senderId})) << "from a member of its conversation";
}

// Whatever one participant sends, in whatever number, the server stays within its bound and lets others join and
// meet: ten thousand messages of each type that it takes, in the meeting list or in a meeting, from one who is in a
// meeting but does not own it, with contents that change from message to message and a few at their bounds.
TEST_F(Meetings, TenThousandOfEveryTypeThatAParticipantMaySendLeaveItWithinItsBoundAndOpenToOthers)
{
    constexpr std::size_t kBurst = 10'000;
    constexpr std::ptrdiff_t kMostGrowthBytes = 100 << 20;
    Create(L"Owen", L"First");
    const std::vector<MessageType> types = m_server.GetTakenTypes();
    ASSERT_THAT(types, testing::Contains(MessageType::Annotation)) << "a meeting's types are among them";
    for (const MessageType type : types)
    {
        const std::wstring name = GetConferenceMessageTypeName(type);
        SCOPED_TRACE(WideToUtf8(name));
        CPerson& alice = Create(L"Alice", name);
        CPerson& bob = Join(L"Bob");
        alice.Settle();
        const std::ptrdiff_t before = static_cast<std::ptrdiff_t>(GetPrivateBytes());
        const std::size_t received = m_server.CountReceived(type);
        std::optional<CLogCapture> log(std::in_place);
        using Clock = std::chrono::steady_clock;
        const auto seconds = [start = Clock::now()] {
            return std::chrono::duration<double>(Clock::now() - start).count();
        };
        CMessageVariety variety(type, kFloodTextAtBound, kFloodMostMessageBytes);
        for (std::size_t sent = 0; sent < kBurst; ++sent)
            bob.Post(variety.Next());
        // The dearest type takes the server some 23 s of a quiet machine, which a busy one stretches past the usual
        // deadline: this one only gives up on a server that no longer takes what it is sent.
        ASSERT_TRUE(
            WaitUntil([&] { return m_server.CountReceived(type) >= received + kBurst; }, std::chrono::minutes(3)))
            << m_server.CountReceived(type) - received << " of " << kBurst << " arrived";
        const double handled = seconds();

        const std::wstring text = L"Carol after the burst of " + name;
        CPerson& carol = Join(L"Carol");
        ASSERT_NE(carol.GetId(), 0u) << "a newcomer joins";
        carol.Post(CSendChatMessageMessage(kMeetingConversationId, carol.GetId(), text));
        EXPECT_TRUE(alice.WaitFor<CSendChatMessageMessage>([&](const auto& post) { return post.text == text; }))
            << "the newcomer meets the others";
        const double met = seconds() - handled;
        const LogFigures logged = CountLog(*log);
        log.reset();
        for (CPerson* person : {&alice, &bob, &carol})
            person->Forget();
        const std::ptrdiff_t grown = static_cast<std::ptrdiff_t>(GetPrivateBytes()) - before;
        std::printf("%ls: %zu from a participant handled in %.2f s, %.1f us each; the server grew by %.1f MB; a "
                    "newcomer met the others %.2f s later; logged %zu lines, %.1f KB\n",
                    name.c_str(), kBurst, handled, handled * 1e6 / kBurst, grown / 1048576.0, met, logged.lines,
                    logged.bytes / 1024.0);
        EXPECT_LT(grown, kMostGrowthBytes);
        ExpectLogBound(logged, kBurst);
        for (CPerson* person : {&alice, &bob, &carol})
        {
            Leave(*person);
            Disconnect(*person);
        }
    }
}

} // namespace
} // namespace CorvaneServer
