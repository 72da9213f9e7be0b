// The fills of the graphics layer: solid, texture, linear gradient and hatch.
#pragma once

#include "graphics/GraphicsTypes.h"

#include <memory>
#include <span>

class QDImage;
class QDImageAttributes;

// The layer's own numbering, which differs from that of GDI+.
enum class QDBrushType
{
    Solid = 0,
    Texture = 1,
    LinearGradient = 2,
    Hatch = 3,
};

class QDBrush
{
public:
    static constexpr int kNoId = -1;

    virtual ~QDBrush() = default;
    QDBrush(const QDBrush&) = delete;
    QDBrush& operator=(const QDBrush&) = delete;

    virtual QDBrushType GetBrushType() const = 0;
    // E_FAIL for every kind but the solid brush.
    virtual HRESULT SetColor(ARGB color);
    // S_FALSE, without effect, for every kind but the texture brush.
    virtual HRESULT TranslateTransform(float dx, float dy);

    // The id of the page definition that the brush was built from.
    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }

    // Empty for a brush copied from no source.
    std::shared_ptr<Gdiplus::Brush> GetGdiBrush() const { return m_brush; }

protected:
    explicit QDBrush(std::shared_ptr<Gdiplus::Brush> brush) : m_brush(std::move(brush)) {}

    template <class GdiBrush>
    GdiBrush* As() const
    {
        return static_cast<GdiBrush*>(m_brush.get());
    }

private:
    std::shared_ptr<Gdiplus::Brush> m_brush;
    int m_id = kNoId;
};

class QDSolidBrush : public QDBrush
{
public:
    explicit QDSolidBrush(ARGB color);
    explicit QDSolidBrush(const Gdiplus::SolidBrush* source);

    QDBrushType GetBrushType() const override { return QDBrushType::Solid; }
    HRESULT SetColor(ARGB color) override;
};

// The brush takes its own copy of the image's pixels.
class QDTextureBrush : public QDBrush
{
public:
    QDTextureBrush(const QDImage& image, Gdiplus::WrapMode wrapMode);
    QDTextureBrush(const QDImage& image, Gdiplus::WrapMode wrapMode, const RectF& sourceRect);
    QDTextureBrush(const QDImage& image, const RectF& sourceRect, const QDImageAttributes* attributes);
    explicit QDTextureBrush(const Gdiplus::TextureBrush* source);

    QDBrushType GetBrushType() const override { return QDBrushType::Texture; }
    HRESULT TranslateTransform(float dx, float dy) override;
    HRESULT ResetTransform();
};

class QDLinearGradientBrush : public QDBrush
{
public:
    QDLinearGradientBrush(const RectF& rect, ARGB color1, ARGB color2, Gdiplus::LinearGradientMode mode);
    // The mode and the rectangle are derived from the two points.
    QDLinearGradientBrush(const PointF& start, const PointF& end, ARGB color1, ARGB color2);

    QDBrushType GetBrushType() const override { return QDBrushType::LinearGradient; }

    // One position for each factor.
    HRESULT SetBlend(std::span<const float> factors, std::span<const float> positions);
    HRESULT SetBlendBellShape(float focus, float scale);
    HRESULT SetBlendTriangularShape(float focus, float scale);
    HRESULT SetTransform(const Gdiplus::Matrix& matrix);
    HRESULT RotateTransform(float degrees, Gdiplus::MatrixOrder order);

    // The values of construction, whatever transform was set since.
    Gdiplus::LinearGradientMode GetMode() const { return m_mode; }
    RectF GetRectangle() const { return m_rect; }
    void GetLinearColors(ARGB& color1, ARGB& color2) const;

private:
    Gdiplus::LinearGradientMode m_mode;
    RectF m_rect;
    ARGB m_color1;
    ARGB m_color2;
};

class QDHatchBrush : public QDBrush
{
public:
    QDHatchBrush(Gdiplus::HatchStyle style, ARGB foreColor, ARGB backColor);

    QDBrushType GetBrushType() const override { return QDBrushType::Hatch; }
};
