// The client's annotation icon renderer, installed for the process while it lives, and the colour of its badges.
#pragma once

#include "sharing/viewer/AnnotationIconRenderer.h"

#include <cstdlib>

namespace CorvaneClient
{

struct CInstalledIcons
{
    CInstalledIcons() { SetAnnotationIconRenderer(&renderer); }
    ~CInstalledIcons() { SetAnnotationIconRenderer(nullptr); }
    CInstalledIcons(const CInstalledIcons&) = delete;
    CInstalledIcons& operator=(const CInstalledIcons&) = delete;

    CAnnotationIconRenderer renderer;
};

// The blue ground of the shortcut, sound and attachment icons.
inline bool IsIconBadge(COLORREF colour)
{
    constexpr int kTolerance = 6;
    const auto isClose = [](int value, int expected) { return std::abs(value - expected) <= kTolerance; };
    return isClose(GetRValue(colour), 0x1f) && isClose(GetGValue(colour), 0x6f) && isClose(GetBValue(colour), 0xd0);
}

} // namespace CorvaneClient
