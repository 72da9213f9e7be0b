// Brings a view of something that changes often up to date a few times a turn, however many changes the turn holds:
// the first few changes of a turn show as soon as the thread has handled the messages already waiting, and the
// changes that follow wait for the turn's end, where one update takes them all. A burst of ten thousand changes so
// costs a few updates a turn, and a single change, or a few, still show at once. User-interface thread only.
#pragma once

#include "foundation/Clock.h"
#include "foundation/Timerable.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace CorvaneClient
{

class CUpdateTurns : private CTimerable
{
public:
    static constexpr UINT kTurnMs = 250;
    static constexpr int kPromptUpdates = 3; // a turn

    // `post` asks the thread to call OnPosted() once it has handled the messages already waiting, as a message posted
    // to a window of the thread does; `update` brings the view up to date. The clock must outlive the object.
    CUpdateTurns(std::function<void()> post, std::function<void()> update,
                 const ISystemFunctions& clock = SystemClock());

    // Posts for itself, to a hidden window of the thread, so that an owner needs no message of its own.
    explicit CUpdateTurns(std::function<void()> update, const ISystemFunctions& clock = SystemClock());
    ~CUpdateTurns() override;

    CUpdateTurns(const CUpdateTurns&) = delete;
    CUpdateTurns& operator=(const CUpdateTurns&) = delete;

    // Something that the view shows has changed.
    void Note();
    void OnPosted();

    // Whether an update waits, of those on this thread that post for themselves: what a test that looks at a window
    // right after a change lets the loop turn for.
    static bool IsAnyUpdateDue();

private:
    static constexpr int kTurnTimer = 0;

    void OnTimer(int timerId) override;
    void Update();

    void PostToThread();

    std::function<void()> m_post;
    std::uint64_t m_postId = 0; // with the thread's hidden window; 0 when the owner posts
    std::function<void()> m_update;
    const ISystemFunctions& m_clock;
    bool m_pending = false;
    std::optional<CStopwatch> m_turn; // since its first update
    int m_updatesInTurn = 0;
};

// A note for a controller's work, for ControllerServices: the object posts for itself, and goes with the last copy.
std::function<void()> FollowTurns(std::function<void()> work);

} // namespace CorvaneClient
