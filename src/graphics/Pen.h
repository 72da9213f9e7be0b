// A pen with a colour or a brush fill; its width is in world units.
//
// A mask pen is the highlighter: the graphics context combines its colour with the pixels below by a bitwise AND.
#pragma once

#include "graphics/GraphicsTypes.h"

#include <memory>

class QDBrush;
class QDCustomLineCap;

class QDPen
{
public:
    QDPen(ARGB color, float width, bool maskPen = false);
    QDPen(const QDBrush& brush, float width, bool maskPen = false);
    QDPen(const QDPen&) = delete;
    QDPen& operator=(const QDPen&) = delete;

    // A copy of a solid or texture fill; null for any other.
    std::unique_ptr<QDBrush> GetBrush() const;
    // The pen copies the brush.
    HRESULT SetBrush(const QDBrush* brush);

    // Opaque black unless the fill is a solid colour.
    ARGB GetColor() const;
    HRESULT SetColor(ARGB color);

    float GetWidth() const;
    HRESULT SetWidth(float width);

    bool IsMaskPen() const { return m_maskPen; }
    HRESULT SetMaskPen(bool maskPen)
    {
        m_maskPen = maskPen;
        return S_OK;
    }

    HRESULT SetDashStyle(Gdiplus::DashStyle style);
    HRESULT SetStartCap(Gdiplus::LineCap cap);
    HRESULT SetEndCap(Gdiplus::LineCap cap);
    Gdiplus::LineJoin GetLineJoin() const;
    HRESULT SetLineJoin(Gdiplus::LineJoin join);
    HRESULT SetMiterLimit(float limit);

    // The pen copies the cap.
    HRESULT SetCustomStartCap(const QDCustomLineCap* cap);
    HRESULT SetCustomEndCap(const QDCustomLineCap* cap);
    // The type of the custom cap given last; 0 when there was none.
    int GetCustomStartCapKind() const { return m_customStartCapKind; }
    int GetCustomEndCapKind() const { return m_customEndCapKind; }

    std::shared_ptr<Gdiplus::Pen> GetGdiPen() const { return m_pen; }

private:
    void RememberTexture(const QDBrush& brush);

    std::shared_ptr<Gdiplus::Pen> m_pen;
    // Gdiplus::Pen offers no way to read its brush back, so a texture fill is kept here as well.
    std::unique_ptr<Gdiplus::Brush> m_texture;
    int m_customStartCapKind = 0;
    int m_customEndCapKind = 0;
    bool m_maskPen;
};
