#include "sharing/capture/ScopedWindowDisabler.h"

namespace CorvaneClient
{

CScopedWindowDisabler::CScopedWindowDisabler(CWindow window, CWindowDisablerOwner* owner)
    : m_window(window), m_owner(owner)
{
    if (m_window)
        EnableWindow(m_window, FALSE);
    if (m_owner)
        m_owner->m_active = this;
}

CScopedWindowDisabler::~CScopedWindowDisabler()
{
    if (m_window && IsWindow(m_window))
        EnableWindow(m_window, TRUE);
    if (m_owner && m_owner->m_active == this)
        m_owner->m_active = nullptr;
}

} // namespace CorvaneClient
