// The child of the conference window that holds the tab and the presenter's desktop, in one solid colour. Its scroll
// bars scroll the desktop; their messages go to the conference window.
#pragma once

#include "framework/Wnd.h"

namespace CorvaneClient
{

class CDesktopAndTabWindow : public CWnd
{
public:
    CDesktopAndTabWindow();

    void SetBackgroundColor(COLORREF colour) { m_background = colour; }

private:
    void OnPaint();

    COLORREF m_background = RGB(0, 0, 0);
};

} // namespace CorvaneClient
