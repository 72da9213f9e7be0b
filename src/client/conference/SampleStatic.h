// The preview of the pen in the tool configuration dialog: a line of sample letters in colour, crossed by a wave drawn
// with the pen's width and colour, see-through when the pen is. Owner-drawn; bind it to an SS_OWNERDRAW static.
#pragma once

#include "framework/Controls.h"
#include "registrations/LayoutMetrics.h"

namespace CorvaneClient
{

class CSampleStatic : public CStatic
{
public:
    static constexpr COLORREF kDefaultColor = RGB(0, 0, 255);

    // Without a repaint, for a control that is not yet shown.
    void SetValues(int width, bool transparent, COLORREF color);
    // Each repaints.
    void SetWidth(int width);
    void SetTransparent(bool transparent);
    void SetColor(COLORREF color);

    int GetPenWidth() const { return m_width; }
    bool IsTransparent() const { return m_transparent; }
    COLORREF GetColor() const { return m_color; }

private:
    void DrawItem(const DRAWITEMSTRUCT& item) override;
    void DrawLetters(CDC dc, const CRect& inside, int start) const;
    void DrawWave(CDC dc, int start) const;

    int m_width = LayoutMetrics::kSampleDefaultPenWidth;
    COLORREF m_color = kDefaultColor;
    bool m_transparent = false;
};

} // namespace CorvaneClient
