// An area in world coordinates that can be tested, emptied and measured. Copies are independent.
#pragma once

#include "graphics/GraphicsTypes.h"

#include <memory>

class QDGraphicsContext;
class QDGraphicsPath;

class QDRegion
{
public:
    // The infinite region.
    QDRegion();
    explicit QDRegion(const RectF& rect);
    // The path's interior; infinite when SetPath fails.
    explicit QDRegion(const QDGraphicsPath* path);
    QDRegion(const QDRegion& other);
    QDRegion& operator=(const QDRegion&) = delete;

    HRESULT MakeEmpty();
    // A failure leaves the region as it was.
    HRESULT SetPath(const QDGraphicsPath* path);
    // The region becomes the part of the path's interior that lies outside it.
    HRESULT Complement(const QDGraphicsPath* path);

    bool IsVisible(const PointF& point) const;
    bool IsEmpty(const QDGraphicsContext& context) const;
    HRESULT GetBounds(RectF& bounds, const QDGraphicsContext& context) const;

    std::shared_ptr<Gdiplus::Region> GetGdiRegion() const { return m_region; }

private:
    std::shared_ptr<Gdiplus::Region> m_region;
};
