// A top-level window that is not a dialog has the keyboard's focus put on itself whenever it is activated, by the
// default handling of WM_ACTIVATE: a user who left it for another window, or whose window manager told of the
// activation late, would find what he was typing into no longer taking his keys. The window keeps the child that had
// the focus when it was left, and gives it back when it is activated again.
#pragma once

#include "framework/Window.h"

#include <utility>

class CActivationFocus
{
public:
    // From the window's WM_ACTIVATE. True when the focus went back to the child, in place of the default handling,
    // which the caller runs otherwise.
    bool OnActivate(HWND window, UINT state, bool minimized)
    {
        if (state == WA_INACTIVE)
        {
            const HWND focus = ::GetFocus();
            m_focus = focus && ::IsChild(window, focus) ? focus : nullptr;
            return false;
        }
        const HWND kept = std::exchange(m_focus, nullptr);
        if (minimized || !kept || !::IsChild(window, kept) || !::IsWindowVisible(kept) || !::IsWindowEnabled(kept))
            return false;
        ::SetFocus(kept);
        return true;
    }

private:
    HWND m_focus = nullptr;
};
