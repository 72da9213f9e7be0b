// Brings a view of something that changes often up to date once a turn, however many changes the turn holds: a change
// after a quiet spell is shown as soon as the thread has handled the messages already waiting, and the changes that
// follow within a turn of an update wait for the turn's end. A burst of ten thousand changes so costs a few updates,
// and a single change still shows at once. User-interface thread only.
#pragma once

#include "foundation/Clock.h"
#include "foundation/Timerable.h"

#include <functional>
#include <optional>

namespace CorvaneClient
{

class CUpdateTurns : private CTimerable
{
public:
    static constexpr UINT kTurnMs = 100;

    // `post` asks the thread to call OnPosted() once it has handled the messages already waiting, as a message posted
    // to a window of the thread does; `update` brings the view up to date. The clock must outlive the object.
    CUpdateTurns(std::function<void()> post, std::function<void()> update,
                 const ISystemFunctions& clock = SystemClock());

    // Something that the view shows has changed.
    void Note();
    void OnPosted();
    bool IsPending() const { return m_pending; }

private:
    static constexpr int kTurnTimer = 0;

    void OnTimer(int timerId) override;
    void Update();

    std::function<void()> m_post;
    std::function<void()> m_update;
    const ISystemFunctions& m_clock;
    bool m_pending = false;
    std::optional<CStopwatch> m_sinceUpdate;
};

} // namespace CorvaneClient
