/*
 * Shows one flat colour over the whole client area, inside a one-pixel frame if there is a border,
 * and repaints whenever a setter changes either.
 */
#include "controls/ColorStatic.h"

namespace CorvaneClient
{

namespace
{
constexpr COLORREF kFrameColour = RGB(0, 0, 0);
}

CColorStatic::CColorStatic()
{
    On<WM_PAINT>(&CColorStatic::OnPaint);
    // OnPaint covers the whole client area itself, so erasing first would only add flicker.
    On<WM_ERASEBKGND>([] { return true; });
}

void CColorStatic::OnPaint()
{
    const CPaintDC screen(m_hWnd);
    CRect face = GetClientRect();
    const CBufferedDC dc(screen, face);

    if (m_border)
    {
        if (m_colour == GetSysColor(COLOR_BTNFACE))
            FrameRect(dc, &face, GetSysColorBrush(COLOR_BTNSHADOW));
        else
            dc.FillSolidRect(face, kFrameColour);
        face.DeflateRect(1, 1);
    }
    dc.FillSolidRect(face, m_colour);
}

} // namespace CorvaneClient
