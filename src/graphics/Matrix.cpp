/*
 * Holds a GDI+ matrix through a shared pointer and forwards the operations to it. A
 * Gdiplus::Matrix cannot be copied directly, so copies read out the six elements and build a new
 * matrix from them. Scaling, moving, rotating and resetting change the held matrix in place, which
 * a holder of the pointer from GetGdiMatrix sees. Assignment puts a new matrix in its place, so
 * such a holder keeps the old one.
 */
#include "graphics/Matrix.h"

namespace
{
QDMatrix::Elements ElementsOf(const Gdiplus::Matrix& matrix)
{
    QDMatrix::Elements elements{};
    matrix.GetElements(elements.data());
    return elements;
}

std::shared_ptr<Gdiplus::Matrix> MakeMatrix(const QDMatrix::Elements& elements)
{
    const auto [m11, m12, m21, m22, dx, dy] = elements;
    return std::make_shared<Gdiplus::Matrix>(m11, m12, m21, m22, dx, dy);
}
} // namespace

QDMatrix::QDMatrix() : m_matrix(std::make_shared<Gdiplus::Matrix>()) {}

QDMatrix::QDMatrix(const Elements& elements) : m_matrix(MakeMatrix(elements)) {}

QDMatrix::QDMatrix(const Gdiplus::Matrix& source) : QDMatrix(ElementsOf(source)) {}

QDMatrix::QDMatrix(const QDMatrix& other) : QDMatrix(other.GetElements()) {}

QDMatrix& QDMatrix::operator=(const QDMatrix& other)
{
    if (this != &other)
        m_matrix = MakeMatrix(other.GetElements());
    return *this;
}

HRESULT QDMatrix::RotateAt(float degrees, const PointF& centre)
{
    // A point meets these steps in reverse: the centre moves to the origin, the rotation follows,
    // and the centre moves back. With centre (10, 0) and 90 degrees, (12, 0) becomes (2, 0), then
    // (0, 2), then (10, 2).
    Translate(centre.X, centre.Y);
    m_matrix->Rotate(degrees, Gdiplus::MatrixOrderPrepend);
    return Translate(-centre.X, -centre.Y);
}

HRESULT QDMatrix::Scale(float sx, float sy)
{
    return ResultFromStatus(m_matrix->Scale(sx, sy, Gdiplus::MatrixOrderPrepend));
}

HRESULT QDMatrix::Translate(float dx, float dy)
{
    return ResultFromStatus(m_matrix->Translate(dx, dy, Gdiplus::MatrixOrderPrepend));
}

HRESULT QDMatrix::Reset()
{
    return ResultFromStatus(m_matrix->SetElements(1, 0, 0, 1, 0, 0));
}

QDMatrix::Elements QDMatrix::GetElements() const
{
    return ElementsOf(*m_matrix);
}

HRESULT QDMatrix::TransformPoints(std::span<PointF> points) const
{
    return ResultFromStatus(m_matrix->TransformPoints(points.data(), std::ssize(points)));
}

PointF QDMatrix::TransformPoint(PointF point) const
{
    // The span covers the by-value parameter, so the caller's own point does not change.
    TransformPoints({&point, 1});
    return point;
}

HRESULT QDMatrix::GetInverse(QDMatrix& inverse) const
{
    // Invert works in place, so it is given a copy.
    inverse = *this;
    return ResultFromStatus(inverse.m_matrix->Invert());
}

HRESULT QDMatrix::CreateInverse(std::shared_ptr<QDMatrix>& inverse) const
{
    // `inverse` may be this matrix's last holder, so it is replaced last.
    auto result = std::make_shared<QDMatrix>();
    const HRESULT status = GetInverse(*result);
    // This happens on failure too, so the caller gets a matrix either way and has to look at the
    // status.
    inverse = std::move(result);
    return status;
}

std::shared_ptr<QDMatrix> QDMatrix::Clone() const
{
    return std::make_shared<QDMatrix>(*this);
}
