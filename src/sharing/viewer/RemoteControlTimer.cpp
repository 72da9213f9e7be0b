/*
 * A tick sends the held position once and clears it, so a mouse at rest sends nothing.
 */
#include "sharing/viewer/RemoteControlTimer.h"

namespace CorvaneClient
{

void CRemoteControlTimer::SetPendingPosition(CPoint point)
{
    m_pendingPoint = point;
    m_pending = true;
}

void CRemoteControlTimer::SendPositionNow(CPoint point)
{
    // Otherwise the next tick would send an older point after this one.
    m_pending = false;
    m_send(point);
}

void CRemoteControlTimer::OnTimer(int timerId)
{
    if (timerId != kMoveTimer || !m_pending)
        return;
    m_pending = false;
    m_send(m_pendingPoint);
}

} // namespace CorvaneClient
