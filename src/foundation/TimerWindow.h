// The hidden window on which the timers of one CTimerable run. Must be owned by a shared_ptr.
#pragma once

#include "framework/Win32.h"

#include <map>
#include <memory>
#include <mutex>

class ITimerable;

class CTimerWindow : public std::enable_shared_from_this<CTimerWindow>
{
public:
    explicit CTimerWindow(ITimerable& owner);
    ~CTimerWindow() { Destroy(); }

    void AddTimer(int timerId, UINT intervalMs, bool repeat);
    void RemoveTimer(int timerId);
    bool HasTimer(int timerId) const;

    // Kills every timer and the window; the owner is never called again.
    void Destroy();

private:
    struct Entry
    {
        bool repeat = false;
        bool inCallback = false;
    };

    static void CALLBACK TimerWindowTimerProc(HWND window, UINT message, UINT_PTR timerId, DWORD time);
    void DispatchTimer(int timerId);
    // False when the tick is to be dropped.
    bool BeginTick(int timerId);
    void EndTick(int timerId);

    ITimerable& m_owner;
    HWND m_window;
    mutable std::mutex m_mutex; // Guards m_timers; never held while the owner is called.
    std::map<int, Entry> m_timers;
};
