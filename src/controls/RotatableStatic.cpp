/*
 * Paints a label through a buffer, filling the background and then placing the measured text
 * across or downwards.
 */
#include "controls/RotatableStatic.h"

#include "controls/ControlDrawing.h"

namespace CorvaneClient
{

CRotatableStatic::CRotatableStatic()
{
    On<WM_PAINT>(&CRotatableStatic::OnPaint);
    On<WM_SETTEXT>(&CRotatableStatic::OnSetText);
    // OnPaint covers the whole client area, so erasing first would only flicker.
    On<WM_ERASEBKGND>([] { return false; });
}

// The standard label paints a new text at once, and always across.
LRESULT CRotatableStatic::OnSetText()
{
    // The default handling stores the text but also paints it across, so the invalidation must
    // follow it to have OnPaint draw over that.
    const LRESULT result = Default();
    Invalidate(false);
    return result;
}

void CRotatableStatic::OnPaint()
{
    const CPaintDC screen(m_hWnd);
    const CRect client = GetClientRect();
    if (client.IsRectEmpty())
        return;

    const CBufferedDC dc(screen, client);
    dc.FillSolidRect(client, m_backgroundColour);
    const std::wstring text = GetText();
    if (m_vertical)
    {
        const CAutoSelectObject font(dc, m_textFont ? m_textFont : GetDefaultGuiFont());
        DrawCaptionDownwards(dc, text, PlaceText(client, MeasureCaptionDownwards(dc, text, client.Height())));
    }
    else
    {
        const CAutoSelectObject font(dc, GetFontOrDefault(this));
        DrawCaption(dc, text, PlaceText(client, MeasureCaption(dc, text)).TopLeft());
    }
}

CRect CRotatableStatic::PlaceText(const CRect& client, CSize text) const
{
    // Downwards, a text 40 high in a client area from 0 to 100 starts at 50 - 20 = 30.
    const int top = m_vertical ? client.CenterPoint().y - text.cy / 2 : client.top;
    return {CPoint(m_alignRight ? client.right - text.cx : client.left, top), text};
}

} // namespace CorvaneClient
