// A colour swatch with an optional frame.
#pragma once

#include "framework/Wnd.h"

namespace CorvaneClient
{

class CColorStatic : public CWnd
{
public:
    CColorStatic();

    void SetColor(COLORREF colour) { Change(m_colour, colour); }
    COLORREF GetColor() const { return m_colour; }

    // A one-pixel frame: black, or the button shadow around a swatch of the button face.
    void SetBorder(bool border) { Change(m_border, border); }

private:
    template <class T>
    void Change(T& field, T value)
    {
        field = value;
        Invalidate(false);
    }

    void OnPaint();

    COLORREF m_colour = GetSysColor(COLOR_BTNFACE);
    bool m_border = false;
};

} // namespace CorvaneClient
