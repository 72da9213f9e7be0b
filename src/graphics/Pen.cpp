/*
 * Wraps a GDI+ pen and keeps beside it a clone of its texture fill, the kinds of its custom caps
 * and the mask flag. A new fill, whether a brush or a colour, goes through SetBrush, which brings
 * the clone up to date once GDI+ has accepted the brush. GetBrush asks the GDI+ pen for its kind
 * of fill, then builds a brush from the pen's colour or from the clone. The mask flag is only
 * stored here and does not reach the GDI+ pen.
 */
#include "graphics/Pen.h"

#include "graphics/Brush.h"
#include "graphics/CustomLineCap.h"

QDPen::QDPen(ARGB color, float width, bool maskPen)
    : m_pen(std::make_shared<Gdiplus::Pen>(Gdiplus::Color(color), width)), m_maskPen(maskPen)
{
}

QDPen::QDPen(const QDBrush& brush, float width, bool maskPen)
    : m_pen(std::make_shared<Gdiplus::Pen>(brush.GetGdiBrush().get(), width)), m_maskPen(maskPen)
{
    RememberTexture(brush);
}

void QDPen::RememberTexture(const QDBrush& brush)
{
    const auto fill = brush.GetGdiBrush();
    // Any fill but a texture clears the earlier clone. The clone belongs to this pen, so the
    // caller's brush may be changed or destroyed afterwards.
    m_texture.reset(fill && brush.GetBrushType() == QDBrushType::Texture ? fill->Clone() : nullptr);
}

std::unique_ptr<QDBrush> QDPen::GetBrush() const
{
    switch (m_pen->GetPenType())
    {
    case Gdiplus::PenTypeSolidColor:
        return std::make_unique<QDSolidBrush>(GetColor());
    case Gdiplus::PenTypeTextureFill:
        // The cast relies on RememberTexture, which stores only brushes of the Texture type.
        return std::make_unique<QDTextureBrush>(static_cast<const Gdiplus::TextureBrush*>(m_texture.get()));
    default:
        return nullptr;
    }
}

HRESULT QDPen::SetBrush(const QDBrush* brush)
{
    if (!brush)
        return E_INVALIDARG;
    // The clone is renewed only after a success; after a failure the pen still has its old fill,
    // and the old clone must go on matching it.
    const HRESULT result = ResultFromStatus(m_pen->SetBrush(brush->GetGdiBrush().get()));
    if (SUCCEEDED(result))
        RememberTexture(*brush);
    return result;
}

ARGB QDPen::GetColor() const
{
    Gdiplus::Color color;
    const bool solid = m_pen->GetPenType() == Gdiplus::PenTypeSolidColor && m_pen->GetColor(&color) == Gdiplus::Ok;
    return solid ? color.GetValue() : kOpaqueBlack;
}

HRESULT QDPen::SetColor(ARGB color)
{
    // Not every GDI+ lets a colour replace a fill of another kind; a solid brush always does.
    const QDSolidBrush brush(color);
    // Going through SetBrush also drops the clone of an earlier texture. The brush may be a local
    // because the pen copies it.
    return SetBrush(&brush);
}

float QDPen::GetWidth() const
{
    return m_pen->GetWidth();
}

HRESULT QDPen::SetWidth(float width)
{
    return ResultFromStatus(m_pen->SetWidth(width));
}

HRESULT QDPen::SetDashStyle(Gdiplus::DashStyle style)
{
    return ResultFromStatus(m_pen->SetDashStyle(style));
}

HRESULT QDPen::SetStartCap(Gdiplus::LineCap cap)
{
    return ResultFromStatus(m_pen->SetStartCap(cap));
}

HRESULT QDPen::SetEndCap(Gdiplus::LineCap cap)
{
    return ResultFromStatus(m_pen->SetEndCap(cap));
}

Gdiplus::LineJoin QDPen::GetLineJoin() const
{
    return m_pen->GetLineJoin();
}

HRESULT QDPen::SetLineJoin(Gdiplus::LineJoin join)
{
    return ResultFromStatus(m_pen->SetLineJoin(join));
}

HRESULT QDPen::SetMiterLimit(float limit)
{
    return ResultFromStatus(m_pen->SetMiterLimit(limit));
}

HRESULT QDPen::SetCustomStartCap(const QDCustomLineCap* cap)
{
    if (!cap)
        return E_INVALIDARG;
    m_customStartCapKind = cap->GetCapType();
    return ResultFromStatus(m_pen->SetCustomStartCap(cap->GetGdiCap().get()));
}

HRESULT QDPen::SetCustomEndCap(const QDCustomLineCap* cap)
{
    if (!cap)
        return E_INVALIDARG;
    m_customEndCapKind = cap->GetCapType();
    return ResultFromStatus(m_pen->SetCustomEndCap(cap->GetGdiCap().get()));
}
