// Counts the messages of one kind that a window of this thread is sent while the count lives: what a burst cost the
// window. One count at a time.
#pragma once

#include "framework/Win32.h"

class CSentMessageCount
{
public:
    CSentMessageCount(HWND window, UINT message)
    {
        s_window = window;
        s_message = message;
        s_count = 0;
        m_hook = ::SetWindowsHookExW(WH_CALLWNDPROC, &BeforeMessage, nullptr, ::GetCurrentThreadId());
    }
    ~CSentMessageCount()
    {
        if (m_hook)
            ::UnhookWindowsHookEx(m_hook);
    }
    CSentMessageCount(const CSentMessageCount&) = delete;
    CSentMessageCount& operator=(const CSentMessageCount&) = delete;

    bool IsCounting() const { return m_hook != nullptr; }
    int Get() const { return s_count; }

private:
    static LRESULT CALLBACK BeforeMessage(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto& message = *reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && message.hwnd == s_window && message.message == s_message)
            ++s_count;
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline HWND s_window = nullptr;
    static inline UINT s_message = 0;
    static inline int s_count = 0;
    HHOOK m_hook = nullptr;
};
