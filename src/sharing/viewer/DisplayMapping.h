// How a window that shows a shared display maps the display's pixels to its own. Desktop coordinates are pixels of
// the display from its top-left corner; window coordinates are the window's client pixels. Points and rectangles are
// converted by size alone.
#pragma once

#include "framework/Geometry.h"

namespace CorvaneClient
{

struct FloatPoint
{
    float x = 0;
    float y = 0;
};

struct ScaleFactors
{
    float x = 1;
    float y = 1;
};

class CDisplayMapping
{
public:
    CDisplayMapping(const CRect& display, CSize client) : m_display(display), m_client(client) {}

    const CRect& GetDisplayRect() const { return m_display; }
    CSize GetClientSize() const { return m_client; }

    // Client size over display size, per axis; 1 for an empty display.
    ScaleFactors GetScaleFactors() const;

    // Unchanged while the display (or, the other way, the client area) has no width or height.
    FloatPoint DesktopToWindow(float x, float y) const;
    FloatPoint WindowToDesktop(float x, float y) const;
    CPoint DesktopToWindow(CPoint point) const;
    CPoint WindowToDesktop(CPoint point) const;

    // Each corner rounded to the nearest window pixel.
    CRect DesktopRectToWindow(const CRect& rect) const;

    // Into the display rectangle, its right and bottom edges included.
    CPoint ClampToDisplay(CPoint point) const;

private:
    CRect m_display;
    CSize m_client;
};

// The largest rectangle at the top-left of `inner` with the display's aspect, no larger than the display itself.
// Empty for an empty display.
CRect FitDisplayInto(const CRect& inner, CSize display);

// `rect` centred in `area` along each axis where it is smaller.
CRect CentreIn(const CRect& rect, const CRect& area);

} // namespace CorvaneClient
