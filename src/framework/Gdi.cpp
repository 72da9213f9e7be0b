/*
 * Draws and measures text, fills rectangles, describes fonts and bitmaps, and buffers painting in
 * memory. Text first goes to FaceFallback, which judges it by the font selected into the device
 * context; then either TextRuns takes the pieces, or one font is selected for a single system call
 * and deselected on return.
 */
#include "framework/Gdi.h"

#include "framework/FaceFallback.h"
#include "framework/TextRuns.h"

HFONT GetDefaultGuiFont()
{
    return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

HBRUSH GetStockBrushHandle(int stockIndex)
{
    return static_cast<HBRUSH>(::GetStockObject(stockIndex));
}

LOGFONTW GetLogFont(HFONT font)
{
    LOGFONTW description{};
    ::GetObjectW(font ? font : GetDefaultGuiFont(), sizeof description, &description);
    return description;
}

CSize GetBitmapSize(HBITMAP bitmap)
{
    BITMAP description{};
    ::GetObjectW(bitmap, sizeof description, &description);
    return {description.bmWidth, description.bmHeight};
}

void CDC::FillSolidRect(const CRect& rect, COLORREF colour) const
{
    // Opaque output of no characters fills the rectangle with the background colour, so no brush
    // is needed.
    const COLORREF previous = ::SetBkColor(m_dc, colour);
    ::ExtTextOutW(m_dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    ::SetBkColor(m_dc, previous);
}

void CDC::Draw3dRect(const CRect& rect, COLORREF topLeft, COLORREF bottomRight) const
{
    // The light edges stop a pixel short, leaving the top right and bottom left corners to the
    // other colour: in a 10 by 10 rectangle at 0, 0 this row covers x 0 to 8.
    FillSolidRect({rect.left, rect.top, rect.right - 1, rect.top + 1}, topLeft);
    FillSolidRect({rect.left, rect.top, rect.left + 1, rect.bottom - 1}, topLeft);
    FillSolidRect({rect.right - 1, rect.top, rect.right, rect.bottom}, bottomRight);
    FillSolidRect({rect.left, rect.bottom - 1, rect.right, rect.bottom}, bottomRight);
}

void CDC::DrawLine(CPoint from, CPoint to) const
{
    ::MoveToEx(m_dc, from.x, from.y, nullptr);
    ::LineTo(m_dc, to.x, to.y);
}

int CDC::DrawText(std::wstring_view text, CRect rect, UINT format) const
{
    // A single line keeps to its room; lines that wrap take what room they need, and are measured first.
    const bool oneLineInItsRoom = (format & DT_SINGLELINE) && !(format & DT_CALCRECT);
    const FaceFallback::SFontsForText fonts =
        FaceFallback::FindFontsForText(m_dc, text, oneLineInItsRoom ? rect.Height() : 0);
    if (!fonts.runs.empty() && TextRuns::TakesFormat(format))
    {
        // The rectangle is a copy, so a caller who asks for DT_CALCRECT learns only the height.
        return (format & DT_CALCRECT) ? TextRuns::Measure(m_dc, text, fonts.runs, rect.Width(), format).cy
                                      : TextRuns::Draw(m_dc, text, fonts.runs, rect, format);
    }
    const CAutoSelectObject face(m_dc, fonts.font);
    // DT_MODIFYSTRING would let the system write into characters that the view only lends.
    return ::DrawTextW(m_dc, text.data(), static_cast<int>(text.size()), &rect, format & ~DT_MODIFYSTRING);
}

CSize CDC::GetTextExtent(std::wstring_view text) const
{
    const FaceFallback::SFontsForText fonts = FaceFallback::FindFontsForText(m_dc, text);
    // These flags match GetTextExtentPoint32W, which neither breaks lines nor treats an ampersand
    // as a prefix.
    if (!fonts.runs.empty())
        return TextRuns::Measure(m_dc, text, fonts.runs, 0, DT_SINGLELINE | DT_NOPREFIX);
    CSize extent;
    const CAutoSelectObject face(m_dc, fonts.font);
    ::GetTextExtentPoint32W(m_dc, text.data(), static_cast<int>(text.size()), &extent);
    return extent;
}

CSize CDC::MeasureText(std::wstring_view text, int width, UINT format) const
{
    if (text.empty())
        return {};
    const FaceFallback::SFontsForText fonts = FaceFallback::FindFontsForText(m_dc, text);
    if (!fonts.runs.empty() && TextRuns::TakesFormat(format))
        return TextRuns::Measure(m_dc, text, fonts.runs, width, format);
    CRect rect(0, 0, width, 0);
    const CAutoSelectObject face(m_dc, fonts.font);
    ::DrawTextW(m_dc, text.data(), static_cast<int>(text.size()), &rect, (format | DT_CALCRECT) & ~DT_MODIFYSTRING);
    return rect.Size();
}

// The bitmap is made from the target because a new memory device context is monochrome. The origin
// maps the area's corner to the bitmap's first pixel: with a left of 100, drawing at x 100 lands
// in column 0.
CBufferedDC::CBufferedDC(HDC target, const CRect& area)
    : CAutoCompatibleDC(target), m_target(target), m_area(area),
      m_bitmap(::CreateCompatibleBitmap(target, area.Width(), area.Height())), m_selection(m_dc, m_bitmap)
{
    ::SetWindowOrgEx(m_dc, area.left, area.top, nullptr);
}

// The copy runs before the members are destroyed, while the bitmap is still selected; the target
// must still be valid then.
CBufferedDC::~CBufferedDC()
{
    ::BitBlt(m_target, m_area.left, m_area.top, m_area.Width(), m_area.Height(), m_dc, m_area.left, m_area.top,
             SRCCOPY);
}
