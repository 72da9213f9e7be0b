// Fonts and font families for the text operations of the graphics context.
#pragma once

#include "graphics/GraphicsTypes.h"

#include <memory>
#include <string>

class QDGraphicsContext;

// Empty until QDFont::GetFamily fills it. Metrics are in design units; `style` holds Gdiplus::FontStyle bits.
class QDFontFamily
{
public:
    QDFontFamily();
    QDFontFamily(const QDFontFamily&) = delete;
    QDFontFamily& operator=(const QDFontFamily&) = delete;

    UINT16 GetCellAscent(int style) const;
    UINT16 GetLineSpacing(int style) const;

    std::shared_ptr<Gdiplus::FontFamily> GetGdiFontFamily() const { return m_family; }

private:
    std::shared_ptr<Gdiplus::FontFamily> m_family;
};

class QDFont
{
public:
    // Falls back on the generic sans-serif family when the named one is not installed or lacks the style.
    QDFont(const std::wstring& familyName, float emSize, int style, Gdiplus::Unit unit);
    QDFont(const QDFont&) = delete;
    QDFont& operator=(const QDFont&) = delete;

    // The line spacing, in pixels at that resolution or in the context's units.
    float GetHeight(float dpi) const;
    float GetHeight(const QDGraphicsContext& context) const;

    HRESULT GetFamily(QDFontFamily& family) const;

    std::shared_ptr<Gdiplus::Font> GetGdiFont() const { return m_font; }

private:
    std::shared_ptr<Gdiplus::Font> m_font;
};
