#include "graphics/Region.h"

#include "graphics/GraphicsContext.h"
#include "graphics/GraphicsPath.h"

QDRegion::QDRegion() : m_region(std::make_shared<Gdiplus::Region>()) {}

QDRegion::QDRegion(const RectF& rect) : m_region(std::make_shared<Gdiplus::Region>(rect)) {}

QDRegion::QDRegion(const QDGraphicsPath* path) : QDRegion()
{
    SetPath(path);
}

QDRegion::QDRegion(const QDRegion& other) : m_region(other.m_region->Clone())
{
    if (!m_region)
        m_region = std::make_shared<Gdiplus::Region>();
}

HRESULT QDRegion::MakeEmpty()
{
    return ResultFromStatus(m_region->MakeEmpty());
}

HRESULT QDRegion::SetPath(const QDGraphicsPath* path)
{
    if (!path)
        return E_INVALIDARG;
    auto region = std::make_shared<Gdiplus::Region>(path->GetGdiPath().get());
    if (region->GetLastStatus() != Gdiplus::Ok)
        return E_FAIL;
    m_region = std::move(region);
    return S_OK;
}

HRESULT QDRegion::Complement(const QDGraphicsPath* path)
{
    return path ? ResultFromStatus(m_region->Complement(path->GetGdiPath().get())) : E_INVALIDARG;
}

bool QDRegion::IsVisible(const PointF& point) const
{
    return m_region->IsVisible(point, nullptr);
}

bool QDRegion::IsEmpty(const QDGraphicsContext& context) const
{
    return m_region->IsEmpty(context.GetGdiGraphics().get());
}

HRESULT QDRegion::GetBounds(RectF& bounds, const QDGraphicsContext& context) const
{
    return ResultFromStatus(m_region->GetBounds(&bounds, context.GetGdiGraphics().get()));
}
