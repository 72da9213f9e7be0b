/*
 * Wraps GDI+ fonts and families, and reads their metrics for laying out text.
 */
#include "graphics/Font.h"

#include "graphics/GraphicsContext.h"

QDFontFamily::QDFontFamily() : m_family(std::make_shared<Gdiplus::FontFamily>()) {}

UINT16 QDFontFamily::GetCellAscent(int style) const
{
    return m_family->GetCellAscent(style);
}

UINT16 QDFontFamily::GetLineSpacing(int style) const
{
    return m_family->GetLineSpacing(style);
}

QDFont::QDFont(const std::wstring& familyName, float emSize, int style, Gdiplus::Unit unit)
    : m_font(std::make_shared<Gdiplus::Font>(familyName.c_str(), emSize, style, unit))
{
    // A GDI+ constructor cannot return an error, so the status must be asked for. The replacement
    // keeps the size, style and unit.
    if (m_font->GetLastStatus() != Gdiplus::Ok)
        m_font = std::make_shared<Gdiplus::Font>(Gdiplus::FontFamily::GenericSansSerif(), emSize, style, unit);
}

float QDFont::GetHeight(float dpi) const
{
    return m_font->GetHeight(dpi);
}

float QDFont::GetHeight(const QDGraphicsContext& context) const
{
    return m_font->GetHeight(context.GetGdiGraphics().get());
}

HRESULT QDFont::GetFamily(QDFontFamily& family) const
{
    // GDI+ fills the family object that the caller already holds, replacing what it described
    // before.
    return ResultFromStatus(m_font->GetFamily(family.GetGdiFontFamily().get()));
}
