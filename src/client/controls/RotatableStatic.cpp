#include "client/controls/RotatableStatic.h"

#include "client/controls/ControlDrawing.h"

namespace CorvaneClient
{

namespace
{
constexpr int kVerticalBottomMargin = 2;
}

CRotatableStatic::CRotatableStatic()
{
    On<WM_PAINT>(&CRotatableStatic::OnPaint);
    On<WM_SETTEXT>(&CRotatableStatic::OnSetText);
    On<WM_ERASEBKGND>([] { return false; });
}

// The standard label paints a new text at once, and always across.
LRESULT CRotatableStatic::OnSetText()
{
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
    const CPoint centred = client.CenterPoint() - CSize(text.cx / 2, text.cy / 2);
    const int sideTop = m_vertical ? centred.y : client.top;
    switch (m_alignment)
    {
    case Alignment::Right:
        return {CPoint(client.right - text.cx, sideTop), text};
    case Alignment::Left:
        return {CPoint(client.left, sideTop), text};
    case Alignment::Top:
        return {CPoint(centred.x, client.top), text};
    case Alignment::Bottom:
        break;
    }
    return {CPoint(centred.x, client.bottom - text.cy - (m_vertical ? kVerticalBottomMargin : 0)), text};
}

} // namespace CorvaneClient
