/*
 * Converts points and rectangles between a display and a window by the ratio of their sizes, each
 * axis on its own, and fits and centres a picture in a frame. The integer conversions go through
 * the float ones, and the position of the display rectangle plays no part except in the clamp.
 */
#include "sharing/viewer/DisplayMapping.h"

#include <algorithm>

namespace CorvaneClient
{

ScaleFactors CDisplayMapping::GetScaleFactors() const
{
    if (m_display.IsRectEmpty())
        return {};
    return {static_cast<float>(m_client.cx) / static_cast<float>(m_display.Width()),
            static_cast<float>(m_client.cy) / static_cast<float>(m_display.Height())};
}

FloatPoint CDisplayMapping::DesktopToWindow(float x, float y) const
{
    // Guards the divisors. With a display of 1920 by 1080 in a window of 960 by 540, the point
    // (100, 50) becomes (50, 25).
    if (m_display.Width() == 0 || m_display.Height() == 0)
        return {x, y};
    return {static_cast<float>(m_client.cx) * x / static_cast<float>(m_display.Width()),
            static_cast<float>(m_client.cy) * y / static_cast<float>(m_display.Height())};
}

FloatPoint CDisplayMapping::WindowToDesktop(float x, float y) const
{
    if (m_client.cx == 0 || m_client.cy == 0)
        return {x, y};
    return {static_cast<float>(m_display.Width()) * x / static_cast<float>(m_client.cx),
            static_cast<float>(m_display.Height()) * y / static_cast<float>(m_client.cy)};
}

CPoint CDisplayMapping::DesktopToWindow(CPoint point) const
{
    const FloatPoint mapped = DesktopToWindow(static_cast<float>(point.x), static_cast<float>(point.y));
    // The cast cuts the fraction off, so a round trip may lose a pixel: at half size x = 101 gives
    // 50, and 50 gives back 100.
    return {static_cast<int>(mapped.x), static_cast<int>(mapped.y)};
}

CPoint CDisplayMapping::WindowToDesktop(CPoint point) const
{
    const FloatPoint mapped = WindowToDesktop(static_cast<float>(point.x), static_cast<float>(point.y));
    return {static_cast<int>(mapped.x), static_cast<int>(mapped.y)};
}

CRect CDisplayMapping::DesktopRectToWindow(const CRect& rect) const
{
    // Adding a half before the cast rounds non-negative values. The corners are rounded
    // separately, so rectangles that share an edge on the display still share it in the window,
    // with no gap between them.
    constexpr float kHalf = 0.5F;
    const FloatPoint topLeft = DesktopToWindow(static_cast<float>(rect.left), static_cast<float>(rect.top));
    const FloatPoint bottomRight = DesktopToWindow(static_cast<float>(rect.right), static_cast<float>(rect.bottom));
    return {static_cast<int>(topLeft.x + kHalf), static_cast<int>(topLeft.y + kHalf),
            static_cast<int>(bottomRight.x + kHalf), static_cast<int>(bottomRight.y + kHalf)};
}

CPoint CDisplayMapping::ClampToDisplay(CPoint point) const
{
    // std::clamp requires that the upper bound is not below the lower one; std::max ensures it
    // even for an inverted rectangle.
    return {std::clamp<int>(point.x, m_display.left, std::max(m_display.left, m_display.right)),
            std::clamp<int>(point.y, m_display.top, std::max(m_display.top, m_display.bottom))};
}

CRect FitDisplayInto(const CRect& inner, CSize display)
{
    if (display.cx <= 0 || display.cy <= 0)
        return {inner.left, inner.top, inner.left, inner.top};
    CRect fitted = inner;
    // Tries the full height first, then falls back to the full width if that is too wide. For 1920
    // by 1080 in 190 by 140, the height would give a width of 248, so the width becomes 190 and
    // the height 190 * 1080 / 1920 = 106.
    fitted.right = std::min<int>(inner.left + inner.Height() * display.cx / display.cy, inner.left + display.cx);
    if (fitted.right > inner.right)
    {
        fitted.right = inner.right;
        fitted.bottom = inner.top + inner.Width() * display.cy / display.cx;
    }
    // Keeps a small display at its own size: 100 by 50 in 190 by 140 stays 100 by 50.
    fitted.bottom = std::min<int>(fitted.bottom, inner.top + display.cy);
    return fitted;
}

CRect CentreIn(const CRect& rect, const CRect& area)
{
    CRect centred = rect;
    // An axis on which the rectangle fills or exceeds the area is left where it was.
    if (rect.Width() < area.Width())
        centred.OffsetRect(area.left + (area.Width() - rect.Width()) / 2 - rect.left, 0);
    if (rect.Height() < area.Height())
        centred.OffsetRect(0, area.top + (area.Height() - rect.Height()) / 2 - rect.top);
    return centred;
}

} // namespace CorvaneClient
