// A half-transparent dark layer over one shared display, on which the presenter drags out the region to share. The
// selection shows the desktop through the layer, framed in dark grey. Releasing the button switches the display's
// region option off, and the application then takes the selection of the display where it was made.
#pragma once

#include "controls/BubbleWindow.h"
#include "framework/Wnd.h"
#include "sharing/dialogs/RegionSelectionShape.h"

#include <memory>

namespace CorvaneClient
{

class CRegionSelectionWindow : public CWnd
{
public:
    static constexpr COLORREF kKeyColour = RGB(255, 0, 255);
    static constexpr BYTE kOpacity = 128;

    CRegionSelectionWindow(int displayId, CWindow owner);
    ~CRegionSelectionWindow() override;

    bool Create();

    // `display` in virtual-screen coordinates: shows the instructions and covers the display.
    void ShowOnMonitor(const CRect& display);
    void PlaceOnMonitor(const CRect& display);
    void ShowInstructions();

    int GetDisplayId() const { return m_displayId; }
    // In client coordinates: the display's top-left corner is (0, 0).
    CRect GetSelection() const { return m_shape.GetBounds(); }
    bool IsDragging() const { return m_dragging; }

private:
    void OnPaint();
    void OnLButtonDown(UINT keys, CPoint point);
    void OnMouseMove(UINT keys, CPoint point);
    void OnLButtonUp(UINT keys, CPoint point);
    void Redraw(HDC dc) const;
    void RedrawNow() const;
    void ReleaseMouse() const;
    CRect GetDisplayRect() const;

    const int m_displayId;
    const CWindow m_owner;
    CRect m_display; // virtual-screen coordinates
    CRegionSelectionShape m_shape;
    std::unique_ptr<CBubbleWindow> m_balloon;
    CPoint m_dragStart;
    CPoint m_lastPoint{-1, -1};
    bool m_dragging = false;
};

} // namespace CorvaneClient
