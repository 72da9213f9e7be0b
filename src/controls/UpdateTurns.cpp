#include "controls/UpdateTurns.h"

#include <utility>

namespace CorvaneClient
{

CUpdateTurns::CUpdateTurns(std::function<void()> post, std::function<void()> update, const ISystemFunctions& clock)
    : m_post(std::move(post)), m_update(std::move(update)), m_clock(clock)
{
}

void CUpdateTurns::Note()
{
    if (std::exchange(m_pending, true))
        return;
    m_post();
}

void CUpdateTurns::OnPosted()
{
    if (!m_pending || IsTimerRunning(kTurnTimer))
        return;
    const DWORD elapsed = m_sinceUpdate ? m_sinceUpdate->ElapsedMs() : kTurnMs;
    if (elapsed < kTurnMs)
        return StartTimer(kTurnTimer, kTurnMs - elapsed, false);
    Update();
}

void CUpdateTurns::OnTimer(int timerId)
{
    if (timerId == kTurnTimer && m_pending)
        Update();
}

void CUpdateTurns::Update()
{
    // Changes that the update itself makes, or that come while it runs, wait for the next turn.
    m_pending = false;
    m_sinceUpdate.emplace(m_clock);
    m_update();
}

} // namespace CorvaneClient
