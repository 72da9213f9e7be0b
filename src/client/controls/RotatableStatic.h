// A label whose text runs across or downwards. The setters take effect with the next repaint.
#pragma once

#include "framework/Controls.h"

namespace CorvaneClient
{

class CRotatableStatic : public CStatic
{
public:
    CRotatableStatic();

    // Vertical text is drawn in the text font, which must have the escapement 2700 and stays the caller's.
    void SetVertical(bool vertical) { m_vertical = vertical; }
    void SetTextFont(HFONT font) { m_textFont = font; }
    void SetBackgroundColor(COLORREF colour) { m_backgroundColour = colour; }

    void SetAlignRight() { m_alignment = Alignment::Right; }
    void SetAlignLeft() { m_alignment = Alignment::Left; }
    void SetAlignTop() { m_alignment = Alignment::Top; }
    void SetAlignBottom() { m_alignment = Alignment::Bottom; }

private:
    enum class Alignment
    {
        Right,
        Left,
        Top,
        Bottom
    };

    LRESULT OnSetText();
    void OnPaint();
    CRect PlaceText(const CRect& client, CSize text) const;

    bool m_vertical = false;
    Alignment m_alignment = Alignment::Right;
    HFONT m_textFont = nullptr;
    COLORREF m_backgroundColour = GetSysColor(COLOR_BTNFACE);
};

} // namespace CorvaneClient
