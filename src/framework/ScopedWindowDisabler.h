// Disables a window for the length of a scope, so that a command which runs a message loop cannot be started again.
#pragma once

#include "framework/Window.h"

#include <utility>

class CScopedWindowDisabler
{
public:
    // Lets other code see that a disabler is at work. It must outlive the disabler.
    class Owner
    {
    public:
        bool IsActive() const { return m_active != nullptr; }

    private:
        friend class CScopedWindowDisabler;
        const CScopedWindowDisabler* m_active = nullptr;
    };

    explicit CScopedWindowDisabler(CWindow window, Owner* owner = nullptr)
        : m_window(window), m_owner(owner), m_outer(owner ? std::exchange(owner->m_active, this) : nullptr)
    {
        m_window.Enable(false);
    }
    CScopedWindowDisabler(const CScopedWindowDisabler&) = delete;
    CScopedWindowDisabler& operator=(const CScopedWindowDisabler&) = delete;

    // Enables the window, whatever its state was before.
    ~CScopedWindowDisabler()
    {
        m_window.Enable(true);
        if (m_owner)
            m_owner->m_active = m_outer;
    }

private:
    CWindow m_window;
    Owner* m_owner;
    const CScopedWindowDisabler* m_outer;
};
