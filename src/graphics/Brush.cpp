/*
 * Wraps GDI+ brushes so that the graphics context can fill with them. A constructor builds the
 * GDI+ brush, or clones a given one, and hands it to the base class, which owns it from then on.
 * The methods reach it through As, an unchecked cast that relies on each class storing its own
 * GDI+ type, and turn the GDI+ status into an HRESULT. A solid or texture brush cloned from null
 * holds no GDI+ brush, so the methods of those two classes test for that first.
 */
#include "graphics/Brush.h"

#include "graphics/Image.h"
#include "graphics/ImageAttributes.h"

#include <algorithm>
#include <cmath>

namespace
{
// Clone makes a new object, which the shared pointer then owns; the source stays with its owner. A
// null source gives an empty pointer.
std::shared_ptr<Gdiplus::Brush> CopyOf(const Gdiplus::Brush* source)
{
    return std::shared_ptr<Gdiplus::Brush>(source ? source->Clone() : nullptr);
}

// The first test that holds decides, so their order matters. Equal x gives vertical; then an end
// that is no lower than the start gives horizontal. What is left runs downwards: (0, 0) to (10,
// 10) is forward, (10, 0) to (0, 10) is backward.
Gdiplus::LinearGradientMode GradientModeBetween(const PointF& start, const PointF& end)
{
    if (start.X == end.X)
        return Gdiplus::LinearGradientModeVertical;
    if (start.Y >= end.Y)
        return Gdiplus::LinearGradientModeHorizontal;
    return start.X < end.X ? Gdiplus::LinearGradientModeForwardDiagonal : Gdiplus::LinearGradientModeBackwardDiagonal;
}
} // namespace

HRESULT QDBrush::SetColor(ARGB)
{
    return E_FAIL;
}

HRESULT QDBrush::TranslateTransform(float, float)
{
    return S_FALSE;
}

QDSolidBrush::QDSolidBrush(ARGB color) : QDBrush(std::make_shared<Gdiplus::SolidBrush>(color)) {}

QDSolidBrush::QDSolidBrush(const Gdiplus::SolidBrush* source) : QDBrush(CopyOf(source)) {}

HRESULT QDSolidBrush::SetColor(ARGB color)
{
    auto* brush = As<Gdiplus::SolidBrush>();
    return brush ? ResultFromStatus(brush->SetColor(color)) : E_FAIL;
}

QDTextureBrush::QDTextureBrush(const QDImage& image, Gdiplus::WrapMode wrapMode)
    : QDBrush(std::make_shared<Gdiplus::TextureBrush>(image.GetGdiImage().get(), wrapMode))
{
}

QDTextureBrush::QDTextureBrush(const QDImage& image, Gdiplus::WrapMode wrapMode, const RectF& sourceRect)
    : QDBrush(std::make_shared<Gdiplus::TextureBrush>(image.GetGdiImage().get(), wrapMode, sourceRect))
{
}

// Null attributes are passed on as null, which GDI+ takes as no adjustment.
QDTextureBrush::QDTextureBrush(const QDImage& image, const RectF& sourceRect, const QDImageAttributes* attributes)
    : QDBrush(std::make_shared<Gdiplus::TextureBrush>(image.GetGdiImage().get(), sourceRect,
                                                      attributes ? attributes->GetGdiImageAttributes().get() : nullptr))
{
}

QDTextureBrush::QDTextureBrush(const Gdiplus::TextureBrush* source) : QDBrush(CopyOf(source)) {}

HRESULT QDTextureBrush::TranslateTransform(float dx, float dy)
{
    auto* brush = As<Gdiplus::TextureBrush>();
    // Prepending makes the shift act before the transform already set, so a brush scaled by 2 and
    // then shifted by 5 moves its texture by 10.
    return brush ? ResultFromStatus(brush->TranslateTransform(dx, dy, Gdiplus::MatrixOrderPrepend)) : E_FAIL;
}

HRESULT QDTextureBrush::ResetTransform()
{
    auto* brush = As<Gdiplus::TextureBrush>();
    return brush ? ResultFromStatus(brush->ResetTransform()) : E_FAIL;
}

QDLinearGradientBrush::QDLinearGradientBrush(const RectF& rect, ARGB color1, ARGB color2,
                                             Gdiplus::LinearGradientMode mode)
    : QDBrush(std::make_shared<Gdiplus::LinearGradientBrush>(rect, color1, color2, mode)), m_mode(mode), m_rect(rect),
      m_color1(color1), m_color2(color2)
{
}

// The GDI+ brush works from the points themselves; the mode and rectangle are derived for the
// getters. From (30, 10) to (10, 50) the rectangle is x 10, y 10, width 20, height 40, and the
// mode is backward diagonal.
QDLinearGradientBrush::QDLinearGradientBrush(const PointF& start, const PointF& end, ARGB color1, ARGB color2)
    : QDBrush(std::make_shared<Gdiplus::LinearGradientBrush>(start, end, color1, color2)),
      m_mode(GradientModeBetween(start, end)),
      m_rect(std::min(start.X, end.X), std::min(start.Y, end.Y), std::abs(end.X - start.X), std::abs(end.Y - start.Y)),
      m_color1(color1), m_color2(color2)
{
}

HRESULT QDLinearGradientBrush::SetBlend(std::span<const float> factors, std::span<const float> positions)
{
    // GDI+ gets one count for both arrays, so a shorter positions array would be read past its
    // end.
    if (factors.size() != positions.size())
        return E_INVALIDARG;
    // No null test is needed in this class: both constructors build a brush, and neither clones
    // one.
    return ResultFromStatus(
        As<Gdiplus::LinearGradientBrush>()->SetBlend(factors.data(), positions.data(), std::ssize(factors)));
}

HRESULT QDLinearGradientBrush::SetBlendBellShape(float focus, float scale)
{
    return ResultFromStatus(As<Gdiplus::LinearGradientBrush>()->SetBlendBellShape(focus, scale));
}

HRESULT QDLinearGradientBrush::SetBlendTriangularShape(float focus, float scale)
{
    return ResultFromStatus(As<Gdiplus::LinearGradientBrush>()->SetBlendTriangularShape(focus, scale));
}

HRESULT QDLinearGradientBrush::SetTransform(const Gdiplus::Matrix& matrix)
{
    return ResultFromStatus(As<Gdiplus::LinearGradientBrush>()->SetTransform(&matrix));
}

HRESULT QDLinearGradientBrush::RotateTransform(float degrees, Gdiplus::MatrixOrder order)
{
    // MinGW's header misspells the brush's own RotateTransform.
    Gdiplus::Matrix rotation;
    rotation.Rotate(degrees);
    // The matrix starts as the identity and so holds the rotation alone; `order` decides whether
    // it acts before or after the brush's present transform.
    return ResultFromStatus(As<Gdiplus::LinearGradientBrush>()->MultiplyTransform(&rotation, order));
}

void QDLinearGradientBrush::GetLinearColors(ARGB& color1, ARGB& color2) const
{
    color1 = m_color1;
    color2 = m_color2;
}

QDHatchBrush::QDHatchBrush(Gdiplus::HatchStyle style, ARGB foreColor, ARGB backColor)
    : QDBrush(std::make_shared<Gdiplus::HatchBrush>(style, foreColor, backColor))
{
}
