// The rectangle that the presenter drags out on a region-selection layer, and the frame drawn around it. The frame is
// the outer half of a band of kFrameWidth around the selection, so it reaches kFrameWidth / 2 beyond each edge.
#pragma once

#include "framework/Geometry.h"

namespace CorvaneClient
{

class CRegionSelectionShape
{
public:
    static constexpr double kFrameWidth = 5.0;
    // How far inside the display a selection's edge is pulled when its frame would leave the display.
    static constexpr int kEdgeInset = 5;
    // The desktop shows through the selection only once the step before it was larger than this both ways, so that
    // a press and the first small step of a drag leave the layer dark.
    static constexpr int kLeastSeeThroughSide = 5;

    // Nothing is drawn until the first drag step.
    void SetVisible() { m_visible = true; }
    bool IsVisible() const { return m_visible; }

    // Placed on a display of `size`: the origin just outside, so that nothing shows.
    void Place(CSize size);

    // The drag from `start` to the current point, either way round.
    void UpdateFromDrag(CPoint start, CPoint point);

    // Pulls the selection in so that its frame lies inside a display of `size`.
    void KeepInside(CSize size);

    // The selection, in client coordinates.
    CRect GetBounds() const { return m_bounds; }
    // What the selection and its frame cover.
    CRect GetOutsideBounds() const { return WithFrame(m_bounds); }
    static CRect WithFrame(CRect selection);
    // What the last step covered, so that what the selection left can be painted over.
    CRect GetPreviousBounds() const { return m_previous; }
    bool HasPrevious() const { return m_hasPrevious; }
    bool ShowsDesktop() const
    {
        return m_hasPrevious && m_previous.Width() > kLeastSeeThroughSide && m_previous.Height() > kLeastSeeThroughSide;
    }

private:
    void SetRect(const CRect& rect);

    CRect m_bounds;
    CRect m_previous;
    bool m_hasPrevious = false;
    bool m_visible = false;
};

} // namespace CorvaneClient
