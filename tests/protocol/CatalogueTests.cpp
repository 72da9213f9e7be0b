#include "protocol/ChatMessages.h"
#include "protocol/LifecycleMessages.h"
#include "protocol/MessageCatalogue.h"
#include "protocol/SharingMessages.h"

#include <gmock/gmock.h>

#include <set>
#include <vector>

namespace CorvaneClient
{
namespace
{

constexpr std::size_t kTextAtBound = 5000;

TEST(MessageCatalogue, EveryNamedTypeHasEitherItsClassOrAReasonWhyNot)
{
    std::set<MessageType> seen;
    for (const MessageType type : GetNamedMessageTypes())
    {
        const MessageClass* const entry = FindMessageClass(type);
        ASSERT_NE(entry, nullptr) << GetConferenceMessageTypeName(type);
        EXPECT_NE(entry->make == nullptr, entry->reason == nullptr)
            << GetConferenceMessageTypeName(type) << " needs a class or a written reason, and not both";
        if (entry->make)
        {
            EXPECT_EQ(entry->make()->typeId, type) << GetConferenceMessageTypeName(type);
        }
        seen.insert(type);
    }
    EXPECT_EQ(seen.size(), GetMessageClasses().size());
    EXPECT_EQ(FindMessageClass(static_cast<MessageType>(45)), nullptr) << "an id without a name";
}

// Every message of every class reads back as that class, and the contents change from each to the next: a flood of
// one type is not one message repeated.
TEST(MessageVariety, IsWellFormedAndChangesFromEachMessageToTheNextForEveryClass)
{
    for (const MessageClass& entry : GetMessageClasses())
    {
        if (!entry.make)
            continue;
        const std::wstring name = GetConferenceMessageTypeName(entry.type);
        const std::size_t bare = entry.make()->GetEncodedSize();
        CMessageVariety variety(entry.type, kTextAtBound);
        const bool hasFields = bare > CConferenceMessage::GetHeaderSize(kProtocolVersion);
        std::vector<std::uint8_t> previous;
        for (std::size_t i = 0; i < 8; ++i)
        {
            const auto bytes = variety.Next();
            CConferenceMessage header;
            ASSERT_TRUE(header.Decode(bytes)) << name;
            EXPECT_EQ(header.typeId, entry.type) << name;
            EXPECT_TRUE(entry.make()->Decode(bytes)) << name << " message " << i;
            if (hasFields && i > 0)
            {
                EXPECT_NE(bytes, previous) << name << " message " << i << " is the one before it again";
            }
            previous = bytes;
        }
    }
}

// The last of every thousand has each field at its bound, where the class takes it, and the messages around it are
// ordinary ones.
TEST(MessageVariety, PutsEveryThousandthMessageAtItsFieldsBounds)
{
    CMessageVariety posts(MessageType::SendChatMessage, kTextAtBound);
    CMessageVariety records(MessageType::Participant, kTextAtBound);
    for (std::size_t i = 0; i < 2 * CMessageVariety::kAtBoundEvery; ++i)
    {
        CSendChatMessageMessage post;
        ASSERT_TRUE(post.Decode(posts.Next()));
        CParticipantMessage record;
        ASSERT_TRUE(record.Decode(records.Next()));
        if ((i + 1) % CMessageVariety::kAtBoundEvery == 0)
        {
            EXPECT_EQ(post.text.size(), kTextAtBound);
            EXPECT_EQ(post.senderId, UINT32_MAX);
            EXPECT_EQ(record.userName.size(), kTextAtBound);
        }
        else
        {
            EXPECT_LE(post.text.size(), CMessageVariety::kLongestOrdinaryText);
            EXPECT_LE(record.userId, 3u);
        }
    }
}

// Lists of lists of texts at their bounds would fill the memory before a frame's bound could refuse them: the meeting
// list's meetings, each with its fields and lists at their bounds, are made, or else left ordinary, within what a frame
// carries.
TEST(MessageVariety, MakesTheAtBoundMessageOfEveryClassWithinAFramesBytes)
{
    constexpr std::size_t kFrameBytes = 1 << 20;
    for (const MessageClass& entry : GetMessageClasses())
    {
        if (!entry.make)
            continue;
        CMessageVariety variety(entry.type, 65'536, kFrameBytes);
        for (std::size_t i = 0; i + 1 < CMessageVariety::kAtBoundEvery; ++i)
            variety.Next();
        std::vector<std::uint8_t> atBound;
        ASSERT_NO_THROW(atBound = variety.Next()) << GetConferenceMessageTypeName(entry.type);
        EXPECT_LE(atBound.size(), kFrameBytes) << GetConferenceMessageTypeName(entry.type);
        EXPECT_TRUE(entry.make()->Decode(atBound)) << GetConferenceMessageTypeName(entry.type);
    }
}

// A block whose size is a field at its bound, such as a picture of the most that a count holds, cannot be made; that
// message is an ordinary one in place of a refused one.
TEST(MessageVariety, MakesAnOrdinaryMessageWhereTheClassRefusesItsBounds)
{
    CMessageVariety data(MessageType::SharingData, kTextAtBound);
    for (std::size_t i = 0; i < CMessageVariety::kAtBoundEvery; ++i)
    {
        CSharingDataMessage message;
        ASSERT_TRUE(message.Decode(data.Next())) << i;
        EXPECT_FALSE(message.data.empty());
    }
}

// A message at its bounds that is larger than a link's frame carries could not be sent: that one is ordinary too.
TEST(MessageVariety, KeepsItsMessagesAtTheirBoundsWithinTheBytesThatItIsGiven)
{
    constexpr std::size_t kMostBytes = 5'000;
    CMessageVariety unbounded(MessageType::SendChatMessage, kTextAtBound);
    CMessageVariety bounded(MessageType::SendChatMessage, kTextAtBound, kMostBytes);
    for (std::size_t i = 0; i < CMessageVariety::kAtBoundEvery; ++i)
    {
        const auto large = unbounded.Next();
        const auto small = bounded.Next();
        EXPECT_LE(small.size(), kMostBytes);
        if (i + 1 == CMessageVariety::kAtBoundEvery)
        {
            EXPECT_GT(large.size(), kMostBytes) << "the text at its bound is larger";
        }
    }
}

} // namespace
} // namespace CorvaneClient
