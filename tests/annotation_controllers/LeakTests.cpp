/*
 * Counts live heap blocks by replacing the global new and delete, and checks that a client taken
 * through both roles frees as many blocks as it allocates.
 */
#include "annotation_controllers/InkMeeting.h"

#include <atomic>

namespace
{
std::atomic<int> g_liveAllocations = 0;
}

[[gnu::noinline]] void* operator new(std::size_t size)
{
    // malloc(0) may return null, which would be taken for a failure.
    void* block = std::malloc(std::max<std::size_t>(size, 1));
    if (!block)
        throw std::bad_alloc();
    ++g_liveAllocations;
    return block;
}

[[gnu::noinline]] void operator delete(void* block) noexcept
{
    if (block)
        --g_liveAllocations;
    std::free(block);
}

// Forwards instead of freeing here, so each block is counted off once.
void operator delete(void* block, std::size_t) noexcept
{
    operator delete(block);
}

namespace CorvaneClient
{
namespace
{

void RunThroughEveryState()
{
    CInkClient client(kViewer, AppState::Viewer);
    client.Draw();
    EXPECT_FALSE(client.manager.GetHostInfoPresenterController(false));

    client.ChangeState(AppState::Presenter);
    // The stroke is left unfinished, so leaving the meeting has to free ink still being drawn.
    client.Press(kRedPen, 3);
    EXPECT_TRUE(client.manager.GetHostInfoPresenterController(false));
    EXPECT_FALSE(client.manager.GetHostInfoClientController(false));

    client.ChangeState(AppState::MeetingList);
    EXPECT_FALSE(client.manager.GetHostInfoPresenterController(false));
    EXPECT_FALSE(client.manager.GetAnnotationsController(false));
}

TEST(Controllers, LeaveNoMemoryBehindAfterAMeetingInBothRoles)
{
    // The first run also builds what the process keeps for good.
    RunThroughEveryState();
    const int before = g_liveAllocations;
    RunThroughEveryState();
    EXPECT_EQ(g_liveAllocations, before);
}

} // namespace
} // namespace CorvaneClient
