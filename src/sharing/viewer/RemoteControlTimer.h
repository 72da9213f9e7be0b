// Merges a viewer's mouse moves over a shared display into at most one remote move per tick, always the latest.
// User-interface thread.
#pragma once

#include "foundation/Timerable.h"
#include "framework/Geometry.h"

#include <functional>

namespace CorvaneClient
{

class CRemoteControlTimer : public CTimerable
{
public:
    static constexpr int kMoveTimer = 0;
    static constexpr UINT kMoveIntervalMs = 40;

    // Sends one remote move, in desktop coordinates.
    using MoveSender = std::function<void(CPoint)>;

    explicit CRemoteControlTimer(MoveSender send) : m_send(std::move(send)) {}
    ~CRemoteControlTimer() override { Stop(); }

    void Start() { StartTimer(kMoveTimer, kMoveIntervalMs, true); }
    void Stop() { StopTimer(kMoveTimer); }

    // Kept for the next tick.
    void SetPendingPosition(CPoint point);
    // Sent at once, as while drawing; what was pending is forgotten.
    void SendPositionNow(CPoint point);

    bool IsPending() const { return m_pending; }

    void OnTimer(int timerId) override;

private:
    MoveSender m_send;
    CPoint m_pendingPoint;
    bool m_pending = false;
};

} // namespace CorvaneClient
