// A two-dimensional affine transform. Each operation is put in front of the transform so far, so the last one made is
// the first applied to a point. Copies are independent.
#pragma once

#include "graphics/GraphicsTypes.h"

#include <array>
#include <memory>
#include <span>

class QDMatrix
{
public:
    // m11, m12, m21, m22, dx, dy.
    using Elements = std::array<float, 6>;

    // The identity.
    QDMatrix();
    explicit QDMatrix(const Elements& elements);
    explicit QDMatrix(const Gdiplus::Matrix& source);
    QDMatrix(const QDMatrix& other);
    QDMatrix& operator=(const QDMatrix& other);

    HRESULT RotateAt(float degrees, const PointF& centre);
    HRESULT Scale(float sx, float sy);
    HRESULT Translate(float dx, float dy);
    HRESULT Reset();

    Elements GetElements() const;
    HRESULT TransformPoints(std::span<PointF> points) const;
    PointF TransformPoint(PointF point) const;

    // E_FAIL for a singular matrix; `inverse` is then a plain copy.
    HRESULT GetInverse(QDMatrix& inverse) const;
    HRESULT CreateInverse(std::shared_ptr<QDMatrix>& inverse) const;

    std::shared_ptr<QDMatrix> Clone() const;
    std::shared_ptr<Gdiplus::Matrix> GetGdiMatrix() const { return m_matrix; }

private:
    std::shared_ptr<Gdiplus::Matrix> m_matrix;
};
