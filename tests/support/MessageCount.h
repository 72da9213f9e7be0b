// Counts the messages of one kind that a window of this thread receives while the count lives: what a burst cost the
// window. Sent messages are counted as they reach the window; messages that wait in the queue (a paint, a timer, what
// was posted) as the message loop takes them, so that a paint asked for many times in a turn counts once. One count
// at a time.
#pragma once

#include "framework/Win32.h"

class CMessageCount
{
public:
    enum class Road
    {
        Sent,
        Queued
    };

    CMessageCount(HWND window, UINT message, Road road = Road::Sent)
    {
        s_window = window;
        s_message = message;
        s_count = 0;
        m_hook = road == Road::Sent
                     ? ::SetWindowsHookExW(WH_CALLWNDPROC, &BeforeMessage, nullptr, ::GetCurrentThreadId())
                     : ::SetWindowsHookExW(WH_GETMESSAGE, &OnTaken, nullptr, ::GetCurrentThreadId());
    }
    ~CMessageCount()
    {
        if (m_hook)
            ::UnhookWindowsHookEx(m_hook);
    }
    CMessageCount(const CMessageCount&) = delete;
    CMessageCount& operator=(const CMessageCount&) = delete;

    bool IsCounting() const { return m_hook != nullptr; }
    int Get() const { return s_count; }

private:
    static void Count(int code, HWND window, UINT message)
    {
        if (code == HC_ACTION && window == s_window && message == s_message)
            ++s_count;
    }
    static LRESULT CALLBACK BeforeMessage(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto& message = *reinterpret_cast<const CWPSTRUCT*>(lParam);
        Count(code, message.hwnd, message.message);
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    // Also called for a look at the queue that leaves the message there.
    static LRESULT CALLBACK OnTaken(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto& message = *reinterpret_cast<const MSG*>(lParam);
        if (wParam == PM_REMOVE)
            Count(code, message.hwnd, message.message);
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline HWND s_window = nullptr;
    static inline UINT s_message = 0;
    static inline int s_count = 0;
    HHOOK m_hook = nullptr;
};
