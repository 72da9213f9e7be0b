#include "libSecureSockets/MessageQueue.h"
#include "libSecureSockets/PostQueue.h"
#include "libSecureSockets/SocketTest.h"
#include "libSecureSockets/VideoPurge.h"
#include "protocol/VideoMessages.h"

#include <future>

namespace libSecureSockets
{
namespace
{

using Ids = std::vector<std::uint32_t>;

Ids GetIds(const auto& frames)
{
    Ids ids;
    for (const CSocketMessageHolder& frame : frames)
        ids.push_back(frame->GetMessageId());
    return ids;
}

TEST(MessageQueue, PriorityPostsOvertakeInTheirOwnOrder)
{
    CMessageQueue queue;
    std::uint32_t id = 0;
    for (const bool priority : {false, false, true, true, false})
        queue.Push(MakeTestFrame(++id), priority);
    EXPECT_EQ(GetIds(queue.TakeBackup().pending), (Ids{3, 4, 1, 2, 5}));
}

TEST(MessageQueue, HistoryKeepsWhatFitsAndAlwaysTheLastFrame)
{
    const std::tuple<std::size_t, std::vector<std::size_t>, Ids> cases[] = {
        {24'384, {10'000, 10'000, 10'000}, {2, 3}},
        {24'384, {10, 1'000'000}, {2}},
        {0, {10}, {}},
    };
    for (const auto& [limit, sizes, kept] : cases)
    {
        CMessageQueue queue;
        queue.SetHistoryLimit(limit);
        std::uint32_t id = 0;
        for (const std::size_t size : sizes)
        {
            queue.Push(MakeTestFrame(++id, FrameKind::Post, Bytes(size)), false);
            queue.PopForSend();
        }
        EXPECT_EQ(GetIds(queue.TakeBackup().history), kept);
    }
}

TEST(MessageQueue, BackupYieldsThePostsBehindTheServersMarkOrRefusesAGap)
{
    CMessageQueue queue;
    queue.SetHistoryLimit(3 * kFrameHeaderSize);
    for (std::uint32_t id = 1; id <= 7; ++id)
        queue.Push(MakeTestFrame(id, id == 4 || id == 7 ? FrameKind::Request : FrameKind::Post), false);
    for (int sent = 0; sent < 5; ++sent)
        queue.PopForSend();
    const FrameBackup backup = queue.TakeBackup();

    EXPECT_EQ(GetIds(backup.GetPostsAfter(5).value()), (Ids{6}));
    EXPECT_EQ(GetIds(backup.GetPostsAfter(3).value()), (Ids{5, 6}));
    EXPECT_EQ(GetIds(backup.GetPostsAfter(2).value()), (Ids{3, 5, 6}));
    EXPECT_EQ(GetIds(backup.GetPostsAfter(kNoMessageId).value()), (Ids{3, 5, 6}));
    EXPECT_FALSE(backup.GetPostsAfter(1));
    EXPECT_FALSE(backup.GetPostsAfter(6));
}

// Links number their frames from 1 each: the hello of a link that broke under it may bear the number of a frame here.
TEST(MessageQueue, BackupRefusesAMarkThatMayNameTheHelloOfALaterLink)
{
    CMessageQueue queue;
    for (std::uint32_t id = 1; id <= 3; ++id)
        queue.Push(MakeTestFrame(id), false);
    queue.SetHistoryLimit(1000);
    queue.PopForSend();
    queue.PopForSend();
    FrameBackup backup = queue.TakeBackup();

    CMessageQueue laterLink;
    laterLink.SetHistoryLimit(1000);
    laterLink.Push(MakeTestFrame(1, FrameKind::Request, {}, DataType::ClientUpdate), false);
    laterLink.Push(MakeTestFrame(2, FrameKind::Request, {}, DataType::ClientHello), false);
    laterLink.Push(MakeTestFrame(3, FrameKind::Request, {}, DataType::ClientHello), false);
    laterLink.PopForSend();
    laterLink.PopForSend();
    backup.AddUnansweredHello(laterLink.TakeBackup());

    EXPECT_FALSE(backup.GetPostsAfter(2)) << "the server may have taken the later link's hello";
    EXPECT_EQ(GetIds(backup.GetPostsAfter(1).value()), (Ids{2, 3})) << "a frame that the later link never sent";
}

TEST(PostQueue, PutBackGoesToTheFrontOfItsClass)
{
    CPostQueue queue;
    queue.Push({false, {'d'}});
    queue.Push({true, {'b'}});
    queue.PutBack({false, {'c'}});
    queue.PutBack({true, {'a'}});
    std::string order;
    while (const auto post = queue.Pop())
        order += AsText(post->data);
    EXPECT_EQ(order, "abcd");
}

TEST(PostQueue, AWakeIsNotLostAndClosingEndsTheWait)
{
    CPostQueue queue;
    queue.Wake();
    EXPECT_TRUE(queue.Wait());

    auto waiting = std::async(std::launch::async, [&] { return queue.Wait(); });
    queue.Close();
    EXPECT_FALSE(waiting.get());
    EXPECT_FALSE(queue.Push({false, {1}}));
}

TEST(VideoPurge, KeepsTheRestOfAFrameThatIsPartlySentAndAllOtherMessages)
{
    using namespace CorvaneClient;
    const auto block = [](std::uint32_t index) { return CVideoDataMessage(1, index, 2, 8, Bytes(4), false).Encode(); };
    const auto post = [](const Bytes& message) { return MakeFrame(CClientUpdate2Message{.data = message}); };
    const auto request = post(block(1));
    request->SetKind(FrameKind::Request);

    const std::pair<CSocketMessageHolder, bool> queued[] = {
        {MakeFrame(CAudioClientHelloMessage{}), false},
        {post(block(1)), false},
        {post(block(0)), true},
        {post(CVideoWindowLayoutMessage().Encode()), false},
        {request, false},
        {post(block(1)), true},
        {post({1, 2, 3}), false},
        {post(block(0)), false},
    };
    CVideoPurge purge;
    for (const auto& entry : queued)
        EXPECT_EQ(purge.ShouldDrop(*entry.first), entry.second) << &entry - queued;
}

} // namespace
} // namespace libSecureSockets
