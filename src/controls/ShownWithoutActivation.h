// A top-level window that a received message shows, without activation, keeps the keyboard where the user is typing.
#pragma once

#include <windows.h>

#include <utility>

namespace CorvaneClient
{

// Shown with SWP_NOACTIVATE, a window is still offered the focus, again and again, by an X window manager that focuses
// every window it maps; the offer reaches the window as a WM_MOUSEACTIVATE on the menu bar, which a click on a window
// without one never sends. The offers are refused until the user activates the window: a click into it, or its
// activation by any other means (WM_ACTIVATE).
class CShownWithoutActivation
{
public:
    void Shown() { m_refuseOffers = true; }
    void Activated() { m_refuseOffers = false; }

    // For WM_MOUSEACTIVATE: MA_NOACTIVATE to refuse it, or 0 for the default handling.
    int OnMouseActivate(UINT hitTest, UINT mouseMessage)
    {
        if (hitTest == HTMENU && mouseMessage == WM_LBUTTONDOWN && m_refuseOffers)
            return MA_NOACTIVATE;
        m_refuseOffers = false;
        return 0;
    }

private:
    bool m_refuseOffers = false;
};

} // namespace CorvaneClient
