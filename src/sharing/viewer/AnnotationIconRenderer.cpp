#include "sharing/viewer/AnnotationIconRenderer.h"

#include "annotation/PageGeometry.h"
#include "foundation/Log.h"
#include "graphics/Bitmap.h"
#include "graphics/Brush.h"
#include "graphics/GraphicsContext.h"
#include "graphics/Matrix.h"
#include "resources/annotation/AnnotationIds.h"

#include <cmath>

namespace CorvaneClient
{

namespace
{
UINT GetPictureResource(AnnotationIcon icon)
{
    switch (icon)
    {
    case AnnotationIcon::WebLink:
        return IDB_ANNOTATION_WEB_LINK;
    case AnnotationIcon::FileLink:
        return IDB_ANNOTATION_FILE_LINK;
    case AnnotationIcon::PageLink:
        return IDB_ANNOTATION_PAGE_LINK;
    case AnnotationIcon::Sound:
        return IDB_ANNOTATION_SOUND;
    case AnnotationIcon::Attachment:
        return IDB_ANNOTATION_ATTACHMENT;
    case AnnotationIcon::Cloner:
        return IDB_ANNOTATION_CLONER;
    case AnnotationIcon::Lock:
        return IDB_ANNOTATION_LOCK;
    }
    return 0;
}

QDMatrix::Elements GetTransform(const QDGraphicsContext& context)
{
    QDMatrix transform;
    return SUCCEEDED(context.GetTransform(transform)) ? transform.GetElements() : QDMatrix::Elements{};
}

// How many device pixels one unit of the context covers, whatever its rotation or mirroring; 0 when it flattens all.
float GetPixelsPerUnit(const QDMatrix::Elements& transform)
{
    const auto [m11, m12, m21, m22, dx, dy] = transform;
    return std::sqrt(std::abs(m11 * m22 - m12 * m21));
}

// Unless the context turns it, a picture starts on a whole device pixel, so that it is copied pixel for pixel rather
// than blurred across two.
PointF SnapToPixels(const QDMatrix::Elements& transform, PointF corner)
{
    const auto [m11, m12, m21, m22, dx, dy] = transform;
    if (m12 != 0 || m21 != 0 || m11 == 0 || m22 == 0)
        return corner;
    return {(std::round(m11 * corner.X + dx) - dx) / m11, (std::round(m22 * corner.Y + dy) - dy) / m22};
}

bool IsMirroring(const QDMatrix::Elements& transform)
{
    const auto [m11, m12, m21, m22, dx, dy] = transform;
    return m11 * m22 - m12 * m21 < 0;
}

bool IsUsable(const RectF& box)
{
    return box.Width > 0 && box.Height > 0 && std::isfinite(box.Width) && std::isfinite(box.Height) &&
           std::isfinite(box.X) && std::isfinite(box.Y);
}
} // namespace

void CAnnotationIconRenderer::DrawIcon(QDGraphicsContext& context, AnnotationIcon icon, const RectF& box)
{
    const QDMatrix::Elements transform = GetTransform(context);
    const float pixelsPerUnit = GetPixelsPerUnit(transform);
    if (!IsUsable(box) || pixelsPerUnit <= 0)
        return;
    const std::shared_ptr<QDBitmap>& picture = GetPicture(icon);
    if (!picture)
        return;
    const float side = std::min({box.Width, box.Height, kPictureSize / pixelsPerUnit});
    const PointF centre = CentreOf(box);
    const PointF corner = SnapToPixels(transform, {centre.X - side / 2, centre.Y - side / 2});
    const RectF target(corner.X, corner.Y, side, side);
    if (!IsMirroring(transform))
    {
        context.DrawImage(picture, target);
        return;
    }
    // In a mirrored group an icon would read backwards, its arrow pointing the wrong way. Mirrored once more about its
    // own middle it reads right, at most turned.
    QDMatrix saved;
    context.GetTransform(saved);
    const PointF middle = CentreOf(target);
    context.TranslateTransform(middle.X, middle.Y);
    context.ScaleTransform(-1, 1);
    context.TranslateTransform(-middle.X, -middle.Y);
    context.DrawImage(picture, target);
    context.SetTransform(saved);
}

void CAnnotationIconRenderer::DrawButtonFace(QDGraphicsContext& context, const RectF& box)
{
    const QDMatrix::Elements transform = GetTransform(context);
    const float pixelsPerUnit = GetPixelsPerUnit(transform);
    if (!IsUsable(box) || pixelsPerUnit <= 0)
        return;
    // On the same pixels as the picture that goes on it, with an edge of one device pixel.
    const PointF corner = SnapToPixels(transform, {box.X, box.Y});
    const float pixel = 1 / pixelsPerUnit;
    const QDSolidBrush edge(OpaqueArgbFromColorRef(GetSysColor(COLOR_BTNSHADOW)));
    const QDSolidBrush face(OpaqueArgbFromColorRef(GetSysColor(COLOR_BTNFACE)));
    context.FillRectangle(&edge, RectF(corner.X, corner.Y, box.Width, box.Height));
    context.FillRectangle(&face,
                          RectF(corner.X + pixel, corner.Y + pixel, box.Width - 2 * pixel, box.Height - 2 * pixel));
}

const std::shared_ptr<QDBitmap>& CAnnotationIconRenderer::GetPicture(AnnotationIcon icon)
{
    const auto known = m_pictures.find(icon);
    if (known != m_pictures.end())
        return known->second;
    const UINT resource = GetPictureResource(icon);
    std::shared_ptr<QDBitmap> picture = QDBitmapFromResource(resource);
    if (!picture)
        LogWarning(L"The picture %u of an annotation icon cannot be read", resource);
    return m_pictures.emplace(icon, std::move(picture)).first->second;
}

} // namespace CorvaneClient
