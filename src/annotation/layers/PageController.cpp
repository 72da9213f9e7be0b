#include "annotation/layers/PageController.h"

#include "annotation/PageGeometry.h"

namespace
{
template <class Erase>
CRect EraseFromPage(const IPageModel& page, Erase erase)
{
    CRect total;
    for (int i = 0; i < page.GetCount(); ++i)
    {
        IAnnotation4Base& annotation = *page.GetAt(i);
        if (GetPropertyOr(annotation, PropertyId::Lock, 0) != 0)
            continue;
        // A cut can turn or remove a line end far from the eraser, and the dashes of what is left start again after
        // the gap. Afterwards the ink no longer tells that it had a line end.
        const CRect whole = HasLineEnds(annotation) || IsDashed(annotation) ? PaintedAreaOf(annotation) : CRect();
        CRect dirty;
        if (SUCCEEDED(erase(annotation, dirty)) && !dirty.IsRectEmpty())
            total |= dirty | whole;
    }
    return total;
}
} // namespace

bool HasLineEnds(IAnnotation4Base& annotation)
{
    return GetPropertyOr(annotation, PropertyId::StartLineEnd, LineEnd::None) != LineEnd::None ||
           GetPropertyOr(annotation, PropertyId::EndLineEnd, LineEnd::None) != LineEnd::None;
}

bool IsDashed(IAnnotation4Base& annotation)
{
    return GetPropertyOr(annotation, PropertyId::Dash, LineDash::Solid) != LineDash::Solid;
}

void CPageController::DiscardLastAnnotation()
{
    m_page.RemoveLast();
    m_parents.Invalidate(nullptr, false);
}

void CPageController::Clear()
{
    m_page.Clear();
    m_parents.Invalidate(nullptr, false);
}

CRect CPageController::EraseCircle(PointF centre, int radius)
{
    return EraseFromPage(m_page, [&](IAnnotation4Base& annotation, CRect& dirty) {
        return annotation.EraseAtPoint(TruncatePoint(centre), radius, dirty);
    });
}

CRect CPageController::EraseQuadrilateral(const Quad& quad)
{
    return EraseFromPage(
        m_page, [&](IAnnotation4Base& annotation, CRect& dirty) { return annotation.EraseInQuad(quad, dirty); });
}

CRect CPageController::EraseRegion(const QDRegion& region)
{
    return EraseFromPage(
        m_page, [&](IAnnotation4Base& annotation, CRect& dirty) { return annotation.EraseInRegion(region, dirty); });
}
