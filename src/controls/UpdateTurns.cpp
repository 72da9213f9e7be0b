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
    // The turn's age is read once: a tick between two reads could pass the turn's end after the first had found it
    // running, and the time left to it would then wrap to some 49 days.
    const DWORD turnAgeMs = m_turn ? m_turn->ElapsedMs() : kTurnMs;
    if (turnAgeMs >= kTurnMs)
    {
        m_turn.emplace(m_clock);
        m_updatesInTurn = 0;
    }
    if (m_updatesInTurn < kPromptUpdates)
        return Update();
    StartTimer(kTurnTimer, kTurnMs - turnAgeMs, false);
}

// The turn's end takes what waited, and begins the next turn.
void CUpdateTurns::OnTimer(int timerId)
{
    if (timerId != kTurnTimer || !m_pending)
        return;
    m_turn.emplace(m_clock);
    m_updatesInTurn = 0;
    Update();
}

void CUpdateTurns::Update()
{
    // Changes that the update itself makes, or that come while it runs, are noted for a later one.
    m_pending = false;
    ++m_updatesInTurn;
    m_update();
}

} // namespace CorvaneClient
