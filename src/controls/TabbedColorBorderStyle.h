// A coloured frame that also runs around the tab docked to one of its edges. It asks the tab model each time, and is
// always thin.
#pragma once

#include "controls/ColorBorderStyle.h"
#include "models/windows/TabGeometry.h"

namespace CorvaneClient
{

struct DockedTab
{
    TabEdge edge = TabEdge::None;
    CRect rect;
};

class CTabbedColorBorderStyle : public CColorBorderStyle
{
public:
    // Switch it off while the window shows no tab: the region around a tab without an edge is empty.
    void SetTab(bool tabbed, int windowId);

    // Always refused.
    bool SetBorderState(BorderState state) override;

    CRegion GetRegion(const CRect& rect) override;
    void Draw(HDC dc, const CRect& rect, BorderScheme scheme, const CRegion* clip = nullptr) const override;

protected:
    // With its rectangle relative to the frame's corner.
    virtual DockedTab FindTab() const;

private:
    bool m_tabbed = false;
    int m_windowId = 0;
};

} // namespace CorvaneClient
