/*
 * Fills a colour matrix and passes it, or a range of colours, to a GDI+ attributes object that a
 * draw call then applies.
 */
#include "graphics/ImageAttributes.h"

#include <iterator>

void QDColorMatrix::SetIdentity()
{
    // The loop writes only the diagonal, so factors left from earlier use have to be cleared
    // first.
    m_matrix = {};
    for (size_t i = 0; i < std::size(m_matrix.m); ++i)
        m_matrix.m[i][i] = 1;
}

QDImageAttributes::QDImageAttributes() : m_attributes(std::make_shared<Gdiplus::ImageAttributes>()) {}

HRESULT QDImageAttributes::SetColorKey(ARGB low, ARGB high, Gdiplus::ColorAdjustType type)
{
    return ResultFromStatus(m_attributes->SetColorKey(low, high, type));
}

HRESULT QDImageAttributes::SetColorMatrix(const QDColorMatrix* matrix)
{
    if (!matrix)
        return E_INVALIDARG;
    return ResultFromStatus(m_attributes->SetColorMatrix(&matrix->GetGdiColorMatrix(), Gdiplus::ColorMatrixFlagsDefault,
                                                         Gdiplus::ColorAdjustTypeDefault));
}
