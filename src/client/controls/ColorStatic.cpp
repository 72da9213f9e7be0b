/*
 * Paints a static control from its fields: picture or colour first, then the border, then the
 * text. The border functions shrink the face they are handed, so the text is laid out within what
 * remains.
 */
#include "client/controls/ColorStatic.h"

#include "foundation/Dib.h"

namespace CorvaneClient
{

namespace
{
constexpr int kEdgeWidth = 2;
}

CColorStatic::CColorStatic()
{
    On<WM_PAINT>(&CColorStatic::OnPaint);
    // Erasing is reported as done without painting, since OnPaint covers the whole face through a
    // buffer; this avoids flicker.
    On<WM_ERASEBKGND>([] { return true; });
}

void CColorStatic::SetBackgroundBitmap(CGlobalMemory bitmap, CSize size)
{
    m_backgroundBitmap = std::move(bitmap);
    Change(m_bitmapSize, size);
}

void CColorStatic::RebuildFont()
{
    // Without a window there is no font to start from, so only the setter's field has changed.
    if (!m_hWnd)
        return;
    LOGFONTW description = GetLogFont(nullptr);
    description.lfHeight = m_fontHeight;
    description.lfWeight = m_bold ? FW_EXTRABOLD : FW_NORMAL;
    description.lfItalic = m_italic;
    description.lfUnderline = m_underline;
    m_font.Reset(CreateFontIndirectW(&description));
    SetFont(m_font);
}

void CColorStatic::OnPaint()
{
    const CPaintDC screen(m_hWnd);
    CRect face = GetClientRect();
    const CBufferedDC dc(screen, face);

    if (m_backgroundBitmap)
        DrawGlobalDib(m_backgroundBitmap, dc, face, {CPoint(), m_bitmapSize}, SRCCOPY);
    FillFace(dc, face, m_colour);

    // Sunken is tested first because m_raised is true by default.
    if (m_border && m_sunken)
        DrawSunkenBorder(dc, face);
    else if (m_border && m_raised)
        DrawRaisedBorder(dc, face);
    else if (m_border)
        DrawEtchedLine(dc, face);
    DrawLabel(dc, face);
}

void CColorStatic::FillFace(CDC dc, const CRect& face, COLORREF colour) const
{
    // With a picture this does nothing, so later fills do not cover it.
    if (!m_backgroundBitmap)
        dc.FillSolidRect(face, colour);
}

void CColorStatic::DrawSunkenBorder(CDC dc, CRect& face) const
{
    if (m_colour == GetSysColor(COLOR_BTNFACE))
        dc.Draw3dRect(face, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_3DLIGHT));
    else
        DrawEdge(dc, &face, EDGE_SUNKEN, BF_RECT);
    face.DeflateRect(kEdgeWidth, kEdgeWidth);
}

void CColorStatic::DrawRaisedBorder(CDC dc, CRect& face) const
{
    if (m_colour == GetSysColor(COLOR_BTNFACE))
        FrameRect(dc, &face, GetSysColorBrush(COLOR_BTNSHADOW));
    else
        FillFace(dc, face, m_borderColour);
    // The face was filled with the border colour; filling the smaller rectangle leaves a frame of
    // m_borderWidth.
    face.DeflateRect(m_borderWidth, m_borderWidth);
    FillFace(dc, face, m_colour);
}

void CColorStatic::DrawEtchedLine(CDC dc, CRect& face) const
{
    FillFace(dc, face, GetSysColor(COLOR_BTNFACE));
    face.DeflateRect(0, kEdgeWidth);
    const CRect line(face.TopLeft(), CSize(1, face.Height() + 1));
    dc.FillSolidRect(line, GetSysColor(COLOR_BTNSHADOW));
    dc.FillSolidRect(line + CSize(1, 0), GetSysColor(COLOR_3DLIGHT));
}

void CColorStatic::DrawLabel(CDC dc, CRect face) const
{
    const std::wstring text = GetText();
    const CAutoSelectObject font(dc, m_font.Get());
    if (m_border)
        face.DeflateRect(m_textInset, m_textInset);

    const UINT format =
        DT_NOPREFIX | DT_WORDBREAK | (m_centreText ? DT_CENTER : 0) | (m_singleLine ? DT_SINGLELINE : 0);
    // The text is centred vertically by shrinking the face, whatever m_centreText says. A spare
    // height of 20 gives a margin of 9, and text that is too tall gives 0.
    const CSize spare = face.Size() - dc.MeasureText(text, face.Width(), format);
    const auto margin = [](int room) { return std::max(room / 2 - 1, 0); };
    face.DeflateRect(m_centreText ? margin(spare.cx) : 0, margin(spare.cy));

    SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, m_textColour);
    dc.DrawText(text, face, format);
}

} // namespace CorvaneClient
