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

    // Across, the text keeps to the top; downwards, it is centred vertically.
    void SetAlignRight() { m_alignRight = true; }
    void SetAlignLeft() { m_alignRight = false; }

private:
    LRESULT OnSetText();
    void OnPaint();
    CRect PlaceText(const CRect& client, CSize text) const;

    bool m_vertical = false;
    bool m_alignRight = true;
    HFONT m_textFont = nullptr;
    COLORREF m_backgroundColour = GetSysColor(COLOR_BTNFACE);
};

} // namespace CorvaneClient
