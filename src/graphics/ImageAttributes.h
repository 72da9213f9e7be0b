// Recolours an image while it is drawn.
#pragma once

#include "graphics/GraphicsTypes.h"

#include <memory>

// Five rows of five factors (red, green, blue, alpha, offset), all 0 at first.
class QDColorMatrix
{
public:
    // The row and the column of the factor that scales alpha.
    static constexpr int kAlpha = 3;

    void SetIdentity();

    Gdiplus::ColorMatrix& GetGdiColorMatrix() { return m_matrix; }
    const Gdiplus::ColorMatrix& GetGdiColorMatrix() const { return m_matrix; }

private:
    Gdiplus::ColorMatrix m_matrix{};
};

class QDImageAttributes
{
public:
    QDImageAttributes();
    QDImageAttributes(const QDImageAttributes&) = delete;
    QDImageAttributes& operator=(const QDImageAttributes&) = delete;

    // Colours from `low` to `high` become transparent.
    HRESULT SetColorKey(ARGB low, ARGB high, Gdiplus::ColorAdjustType type = Gdiplus::ColorAdjustTypeDefault);
    // The matrix is copied.
    HRESULT SetColorMatrix(const QDColorMatrix* matrix);

    std::shared_ptr<Gdiplus::ImageAttributes> GetGdiImageAttributes() const { return m_attributes; }

private:
    std::shared_ptr<Gdiplus::ImageAttributes> m_attributes;
};
