// A colour swatch with an optional frame, picture and text. Every setter repaints.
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

    // A packed device-independent bitmap, stretched over the face in place of the colour.
    void SetBackgroundBitmap(CGlobalMemory bitmap, CSize size);

    // The border is raised unless it is made sunken. One that is neither is an etched line at the left.
    void SetBorder(bool border) { ChangeFont(m_border, border); }
    void SetRaised(bool raised) { Change(m_raised, raised); }
    void SetSunken(bool sunken) { Change(m_sunken, sunken); }
    void SetBorderWidth(int pixels) { Change(m_borderWidth, pixels); }
    void SetBorderColor(COLORREF colour) { Change(m_borderColour, colour); }

    void SetTextColor(COLORREF colour) { Change(m_textColour, colour); }
    void SetTextInset(int pixels) { Change(m_textInset, pixels); }
    void SetCentreText(bool centre) { Change(m_centreText, centre); }
    void SetSingleLine(bool singleLine) { Change(m_singleLine, singleLine); }
    void SetFontHeight(int height) { ChangeFont(m_fontHeight, height); }
    void SetBold(bool bold) { ChangeFont(m_bold, bold); }
    void SetItalic(bool italic) { ChangeFont(m_italic, italic); }
    void SetUnderline(bool underline) { ChangeFont(m_underline, underline); }

private:
    template <class T>
    void Change(T& field, T value)
    {
        field = value;
        Invalidate(false);
    }
    template <class T>
    void ChangeFont(T& field, T value)
    {
        Change(field, value);
        RebuildFont();
    }

    void RebuildFont();
    void OnPaint();
    void FillFace(CDC dc, const CRect& face, COLORREF colour) const;
    void DrawSunkenBorder(CDC dc, CRect& face) const;
    void DrawRaisedBorder(CDC dc, CRect& face) const;
    void DrawEtchedLine(CDC dc, CRect& face) const;
    void DrawLabel(CDC dc, CRect face) const;

    COLORREF m_colour = GetSysColor(COLOR_BTNFACE);
    CGlobalMemory m_backgroundBitmap;
    CSize m_bitmapSize;

    bool m_border = false;
    bool m_raised = true;
    bool m_sunken = false;
    int m_borderWidth = 1;
    COLORREF m_borderColour = RGB(0, 0, 0);

    CFont m_font;
    COLORREF m_textColour = GetSysColor(COLOR_BTNTEXT);
    int m_textInset = 3;
    int m_fontHeight = 10;
    bool m_centreText = false;
    bool m_singleLine = false;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
};

} // namespace CorvaneClient
