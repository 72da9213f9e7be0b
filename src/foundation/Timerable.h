// A mix-in that gives any object timers, each known by an id that is unique within that object.
//
// Create the object, start and stop its timers, and destroy it on one thread, which must run a message loop; OnTimer()
// is called there. It may start and stop timers, run a modal loop, or delete the object.
#pragma once

#include "framework/Win32.h"

#include <functional>
#include <memory>

class CTimerWindow;

class ITimerable
{
public:
    virtual ~ITimerable() = default;

    // A one-shot timer has already stopped. Ticks of a repeating timer that arrive during the call are dropped.
    virtual void OnTimer(int timerId) = 0;

    // Does nothing when the timer is running.
    virtual void StartTimer(int timerId, UINT intervalMs, bool repeat) = 0;
    virtual void StopTimer(int timerId) = 0;
    virtual bool IsTimerRunning(int timerId) const = 0;
    virtual void RestartTimer(int timerId, UINT intervalMs, bool repeat) = 0;
};

class CTimerable : public ITimerable
{
public:
    CTimerable();
    ~CTimerable() override;
    CTimerable(const CTimerable&) = delete;
    CTimerable& operator=(const CTimerable&) = delete;

    void StartTimer(int timerId, UINT intervalMs, bool repeat) override;
    void StopTimer(int timerId) override;
    bool IsTimerRunning(int timerId) const override;
    void RestartTimer(int timerId, UINT intervalMs, bool repeat) override;

private:
    // Shared with a dispatch in progress, which may outlive this object.
    std::shared_ptr<CTimerWindow> m_timerWindow;
};

// The application switches this off when it begins to exit: timers still run out, but no owner is called.
void SetTimersEnabled(bool enabled);

// `handler` is called, inside the catch block, for the first exception that escapes an OnTimer(); later ones are only
// logged. Set it at start-up, before any timer runs.
void SetTimerExceptionHandler(std::function<void()> handler);
