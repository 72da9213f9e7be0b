// Asks a window to be drawn again once until it next paints. A burst of changes, each of which would invalidate the
// window, then costs one invalidation: Wine takes a round trip to its server for each, which a burst of ten thousand
// participant records felt. The window calls Painted() as it paints. User-interface thread only.
#pragma once

#include "framework/Window.h"

namespace CorvaneClient
{

class CPendingRepaint
{
public:
    void Request(CWindow window)
    {
        if (m_pending || !window.IsWindow())
            return;
        m_pending = true;
        ++m_invalidations;
        window.Invalidate(false);
    }

    void Painted() { m_pending = false; }

    // How often the window was invalidated: the work that a burst cost.
    int GetInvalidationCount() const { return m_invalidations; }

private:
    bool m_pending = false;
    int m_invalidations = 0;
};

} // namespace CorvaneClient
