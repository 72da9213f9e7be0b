// Disables a window for as long as it lives, as a modal step of another window does.
#pragma once

#include "framework/Window.h"

namespace CorvaneClient
{

class CScopedWindowDisabler;

// Knows whether one of its windows is disabled by a disabler.
class CWindowDisablerOwner
{
public:
private:
    friend class CScopedWindowDisabler;
    CScopedWindowDisabler* m_active = nullptr;
};

class CScopedWindowDisabler
{
public:
    explicit CScopedWindowDisabler(CWindow window, CWindowDisablerOwner* owner = nullptr);
    ~CScopedWindowDisabler();
    CScopedWindowDisabler(const CScopedWindowDisabler&) = delete;
    CScopedWindowDisabler& operator=(const CScopedWindowDisabler&) = delete;

private:
    CWindow m_window;
    CWindowDisablerOwner* m_owner;
};

} // namespace CorvaneClient
