// The development server's bursts: each kind reaches only the participant named, in its number, with texts at their
// bounds, and the senders of private posts open their conversations first, as clients do.
#include "MeetingPeople.h"
#include "protocol/ChatMessages.h"
#include "protocol/KnockMessages.h"
#include "protocol/RaiseHandMessages.h"
#include "support/Waiting.h"

#include <gmock/gmock.h>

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

} // namespace
} // namespace CorvaneServer
