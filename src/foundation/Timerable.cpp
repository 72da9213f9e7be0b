#include "foundation/Timerable.h"

#include "foundation/TimerWindow.h"

CTimerable::CTimerable() : m_timerWindow(std::make_shared<CTimerWindow>(*this)) {}

CTimerable::~CTimerable()
{
    m_timerWindow->Destroy();
}

void CTimerable::StartTimer(int timerId, UINT intervalMs, bool repeat)
{
    if (!IsTimerRunning(timerId))
        m_timerWindow->AddTimer(timerId, intervalMs, repeat);
}

void CTimerable::StopTimer(int timerId)
{
    m_timerWindow->RemoveTimer(timerId);
}

bool CTimerable::IsTimerRunning(int timerId) const
{
    return m_timerWindow->HasTimer(timerId);
}

void CTimerable::RestartTimer(int timerId, UINT intervalMs, bool repeat)
{
    StopTimer(timerId);
    StartTimer(timerId, intervalMs, repeat);
}
